#include "core/discovery/device_merger.h"

#include <algorithm>
#include <optional>

namespace zelk {

namespace {

// Replies without a MAC address are never merged with another entry.
bool identifiesDevice(const QString &mac) {
    return !mac.isEmpty() && mac != Device::placeholder;
}

constexpr qsizetype packedMacLength = 17; // "HH:HH:HH:HH:HH:HH"

// The hexadecimal value of an ASCII digit, with whether it was a small letter; -1 for no digit.
int hexValue(char16_t c, bool &small) {
    small = c >= u'a' && c <= u'f';
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return small ? c - u'a' + 10 : -1;
}

// A MAC address written as six pairs of hexadecimal digits between colons, as one number: its
// 48 bits, and above them which of its twelve digits are small letters, so that two texts give
// the same number only when they are the same text. Nothing for any other text.
std::optional<quint64> packedMac(const QString &mac) {
    if (mac.size() != packedMacLength)
        return std::nullopt;
    quint64 value = 0;
    quint64 smallLetters = 0;
    for (qsizetype at = 0, digit = 0; at < packedMacLength; ++at) {
        const char16_t c = mac.at(at).unicode();
        if (at % 3 == 2) {
            if (c != u':')
                return std::nullopt;
            continue;
        }
        bool small = false;
        const int nibble = hexValue(c, small);
        if (nibble < 0)
            return std::nullopt;
        value = (value << 4) | quint64(nibble);
        smallLetters |= quint64(small) << digit++;
    }
    return value | (smallLetters << 48);
}

} // namespace

DeviceMerger::DeviceMerger(int deviceLimit, const ProductCatalogue &catalogue)
    : m_deviceLimit(deviceLimit), m_catalogue(catalogue) {}

quint64 DeviceMerger::restart() {
    return ++m_requestedGeneration;
}

void DeviceMerger::catchUp() {
    const quint64 requested = m_requestedGeneration;
    if (requested == m_generation)
        return;
    m_generation = requested;
    m_rows = 0;
    m_rowByPackedMac.clear();
    m_rowByMacText.clear();
}

// One lookup per reply: the row the MAC address holds, or, while the list has room, the next
// row, taken at once for a new device (and always for a reply without a MAC address).
DeviceMerger::Place DeviceMerger::placeOf(const QString &mac) {
    if (!identifiesDevice(mac))
        return m_rows < m_deviceLimit ? Place{m_rows++, true} : Place{};
    if (const std::optional<quint64> packed = packedMac(mac))
        return placeOf(m_rowByPackedMac, *packed);
    return placeOf(m_rowByMacText, mac);
}

template <typename Key>
DeviceMerger::Place DeviceMerger::placeOf(QHash<Key, int> &rowByKey, const Key &key) {
    const qsizetype known = rowByKey.size();
    int &row = rowByKey[key];
    if (rowByKey.size() == known)
        return {row, false};
    if (m_rows >= m_deviceLimit) {
        rowByKey.remove(key);
        return {};
    }
    row = m_rows++;
    return {row, true};
}

DeviceMerger::Result DeviceMerger::merge(std::vector<Device> replies) {
    const std::lock_guard guard(m_lock);
    catchUp();
    Result result;
    result.generation = m_generation;
    result.fresh.reserve(replies.size());
    const int listed = m_rows;
    // Rows replaced in this batch, by position in `replaced`, so that a device answering
    // several times in one batch is replaced once, with its last answer.
    QHash<int, std::size_t> replacedAt;
    for (Device &reply : replies) {
        const Place place = placeOf(reply.mac());
        if (place.row < 0) {
            result.refused = true;
        } else if (place.isNew) {
            result.fresh.push_back(DeviceRow::prepare(std::move(reply), m_catalogue));
        } else if (place.row >= listed) {
            result.fresh[std::size_t(place.row - listed)] =
                DeviceRow::prepare(std::move(reply), m_catalogue);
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
