#include "core/data/network/datagram_reader.h"

#include <iterator>
#include <utility>

namespace zelk {

void DatagramReader::run() {
    Batch pending;
    while (!m_stopping) {
        const bool room = pending.size() < maxPending;
        const bool drained = room ? !readAvailable(pending) : false;
        if (m_stopping)
            break;
        if (!pending.empty() && !m_batchInFlight) {
            m_batchInFlight = true;
            m_deliver(takeBatch(pending));
            continue;
        }
        if (!drained && room)
            continue; // more waits in the socket
        // Nothing to read (or no room): sleep until the socket or the receiver.
        wait(room);
    }
}

DatagramReader::Batch DatagramReader::takeBatch(Batch &pending) {
    if (pending.size() <= maxBatch) {
        Batch batch = std::exchange(pending, {});
        pending.reserve(maxBatch); // read into without growing
        return batch;
    }
    const auto end = pending.begin() + std::ptrdiff_t(maxBatch);
    Batch batch(std::make_move_iterator(pending.begin()), std::make_move_iterator(end));
    pending.erase(pending.begin(), end);
    return batch;
}

} // namespace zelk
