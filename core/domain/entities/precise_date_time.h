#pragma once

#include <QDateTime>
#include <QString>

#include <compare>
#include <optional>

namespace zelk {

class ZoneOffsets;

// An instant with microsecond precision (QDateTime stops at milliseconds). Written as local
// ISO 8601 text without a zone designator: a four-digit year, and three fraction digits, or six
// when the microseconds are not zero. Only instants whose local date lies in the years 1 to
// 9999 have such a text, so reading accepts exactly those: whatever reads can be written back,
// and whatever is written reads back.
class PreciseDateTime {
public:
    static constexpr int firstYear = 1;
    static constexpr int lastYear = 9999;

    constexpr PreciseDateTime() = default;

    static PreciseDateTime now();
    static constexpr PreciseDateTime fromMicrosecondsSinceEpoch(qint64 microseconds) {
        return PreciseDateTime(microseconds);
    }
    static PreciseDateTime fromDateTime(const QDateTime &dateTime);

    // ISO 8601 text: without a zone it is local time, with "Z" or an offset that instant.
    // Empty when the text is not ISO 8601, names no valid date and time, names a local time
    // that the clocks skipped, or an instant whose local year is outside 1 to 9999. A local
    // time that the clocks show twice is the earlier instant.
    static std::optional<PreciseDateTime> parseIso(const QString &text);
    static std::optional<PreciseDateTime> parseIso(const QString &text, ZoneOffsets &zone);

    // Throws RecordFormatError when the local year is outside 1 to 9999.
    QString toLocalIsoString() const;
    QString toLocalIsoString(ZoneOffsets &zone) const;
    QDateTime toLocalDateTime() const;
    constexpr qint64 microsecondsSinceEpoch() const { return m_microseconds; }

    constexpr auto operator<=>(const PreciseDateTime &) const = default;

private:
    constexpr explicit PreciseDateTime(qint64 microseconds) : m_microseconds(microseconds) {}

    qint64 m_microseconds = 0;
};

} // namespace zelk
