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

DeviceMerger::Result DeviceMerger::merge(std::vector<Device> replies) {
    const std::lock_guard guard(m_lock);
    _catchUp();
    Result result;
    result.generation = m_generation;
    const int listed = m_rows;
    // Rows replaced in this batch, by position in `replaced`, so that a device answering
    // several times in one batch is replaced once, with its last answer.
    QHash<int, std::size_t> replacedAt;
    for (Device &reply : replies) {
        const bool identified = identifiesDevice(reply.mac());
        const auto known = identified ? m_rowByMac.constFind(reply.mac()) : m_rowByMac.cend();
        if (known != m_rowByMac.cend()) {
            const int row = known.value();
            if (row >= listed) {
                result.fresh[std::size_t(row - listed)] = std::move(reply);
                continue;
            }
            const auto at = replacedAt.constFind(row);
            if (at != replacedAt.cend()) {
                result.replaced[at.value()].second = std::move(reply);
                continue;
            }
            replacedAt.insert(row, result.replaced.size());
            result.replaced.emplace_back(row, std::move(reply));
            continue;
        }
        if (m_rows >= m_deviceLimit) {
            result.refused = true;
            continue;
        }
        if (identified)
            m_rowByMac.insert(reply.mac(), m_rows);
        ++m_rows;
        result.fresh.push_back(std::move(reply));
    }
    std::sort(result.replaced.begin(), result.replaced.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    return result;
}

} // namespace zelk
