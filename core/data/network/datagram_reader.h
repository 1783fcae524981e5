#pragma once

#include "core/data/network/received_datagram.h"

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace zelk {

// Takes datagrams off a bound UDP socket on a thread of its own, many per system call
// (recvmmsg on Linux), with the index of the card each arrived on (IP_PKTINFO), and hands them over
// in batches: the next batch waits until the receiver has taken the last one, and meanwhile the
// reader reads on. While a batch waits, at most `maxPending` datagrams are held; past that the
// reader stops reading and the socket's own buffer holds (and, full, drops) the rest.
class DatagramReader {
public:
    using Datagram = ReceivedDatagram;
    using Batch = std::vector<Datagram>;
    // Called on the reader's thread with each batch; the receiver calls batchTaken() on its own
    // thread once it has taken it.
    using Deliver = std::function<void(Batch)>;

    static constexpr std::size_t maxPending = 100'000;
    // The most one batch holds. The receiver's event loop turns between batches (to paint, to
    // take input), so a batch is kept small enough to take in a few milliseconds.
    static constexpr std::size_t maxBatch = 2'000;

    DatagramReader(qintptr socketDescriptor, Deliver deliver);
    ~DatagramReader();
    DatagramReader(const DatagramReader &) = delete;
    DatagramReader &operator=(const DatagramReader &) = delete;

    void batchTaken();

private:
    void run();
    bool readAvailable(Batch &pending);
    void wait(bool forSocket);
    static Batch takeBatch(Batch &pending);

    const qintptr m_fd;
    // What wakes the reader: an eventfd on Linux; on Windows the event that the socket's
    // arrivals also set.
    const qintptr m_wake;
    const Deliver m_deliver;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_batchInFlight{false};
    std::thread m_thread;
};

} // namespace zelk
