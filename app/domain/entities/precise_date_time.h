#pragma once

#include <QDateTime>
#include <QString>

#include <compare>
#include <optional>

namespace zelk {

// An instant with microsecond precision (QDateTime stops at milliseconds). Written as local
// ISO 8601 text without a zone designator: three fraction digits, or six when the microseconds
// are not zero.
class PreciseDateTime {
public:
    constexpr PreciseDateTime() = default;

    static PreciseDateTime now();
    static constexpr PreciseDateTime fromMicrosecondsSinceEpoch(qint64 microseconds) {
        return PreciseDateTime(microseconds);
    }
    static PreciseDateTime fromDateTime(const QDateTime &dateTime);

    // ISO 8601 text: without a zone it is local time, with "Z" or an offset that instant.
    // Empty when the text is not ISO 8601 or names no valid date and time.
    static std::optional<PreciseDateTime> parseIso(const QString &text);

    QString toLocalIsoString() const;
    QDateTime toLocalDateTime() const;
    constexpr qint64 microsecondsSinceEpoch() const { return m_microseconds; }

    constexpr auto operator<=>(const PreciseDateTime &) const = default;

private:
    constexpr explicit PreciseDateTime(qint64 microseconds) : m_microseconds(microseconds) {}

    qint64 m_microseconds = 0;
};

} // namespace zelk
