#include "presentation/controllers/device_merger.h"

#include <algorithm>

namespace zelk {

namespace {

// Replies without a MAC address are never merged with another entry.
bool identifiesDevice(const QString &mac) {
    return !mac.isEmpty() && mac != Device::placeholder;
}

} // namespace

DeviceMerger::DeviceMerger(int deviceLimit) : m_deviceLimit(deviceLimit) {}

quint64 DeviceMerger::restart() {
    return ++m_requestedGeneration;
}

void DeviceMerger::_catchUp() {
    const quint64 requested = m_requestedGeneration;
    if (requested == m_generation)
        return;
    m_generation = requested;
    m_rows = 0;
    m_rowByMac.clear();
}

// One lookup per reply: the row the MAC address holds, or, while the list has room, the next
// row, taken at once for a new device (and always for a reply without a MAC address).
DeviceMerger::Place DeviceMerger::_placeOf(const QString &mac) {
    if (!identifiesDevice(mac))
        return m_rows < m_deviceLimit ? Place{m_rows++, true} : Place{};
    const qsizetype known = m_rowByMac.size();
    int &row = m_rowByMac[mac];
    if (m_rowByMac.size() == known)
        return {row, false};
    if (m_rows >= m_deviceLimit) {
        m_rowByMac.remove(mac);
        return {};
    }
    row = m_rows++;
    return {row, true};
}

DeviceMerger::Result DeviceMerger::merge(std::vector<Device> replies) {
    const std::lock_guard guard(m_lock);
    _catchUp();
    Result result;
    result.generation = m_generation;
    result.fresh.reserve(replies.size());
    const int listed = m_rows;
    // Rows replaced in this batch, by position in `replaced`, so that a device answering
    // several times in one batch is replaced once, with its last answer.
    QHash<int, std::size_t> replacedAt;
    for (Device &reply : replies) {
        const Place place = _placeOf(reply.mac());
        if (place.row < 0) {
            result.refused = true;
        } else if (place.isNew) {
            result.fresh.push_back(DeviceRow::prepare(std::move(reply)));
        } else if (place.row >= listed) {
            result.fresh[std::size_t(place.row - listed)] = DeviceRow::prepare(std::move(reply));
        } else if (const auto at = replacedAt.constFind(place.row); at != replacedAt.cend()) {
            result.replaced[at.value()].second = std::move(reply);
        } else {
            replacedAt.insert(place.row, result.replaced.size());
            result.replaced.emplace_back(place.row, std::move(reply));
        }
    }
    std::sort(result.replaced.begin(), result.replaced.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    return result;
}

} // namespace zelk
