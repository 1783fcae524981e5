#include "precise_date_time.h"

#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>

#include <chrono>
#include <cstdio>

namespace zelk {

namespace {

using std::chrono::days;
using std::chrono::milliseconds;

constexpr qint64 microsecondsPerMillisecond = 1000;
constexpr qint64 millisecondsPerSecond = 1000;
// Every zone's offset is a multiple of 15 minutes and changes at a local time that is one too,
// so the offset is constant within each 15-minute slice of time.
constexpr qint64 offsetSliceMilliseconds = 15 * 60 * 1000;
constexpr qsizetype offsetCacheLimit = 4096;

// Calendar date, then optionally "T" or a space, the time with optional minutes, seconds and a
// fraction, and an optional zone designator ("Z" or an offset).
const QRegularExpression &isoPattern() {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    return pattern;
}

enum Capture {
    Year = 1,
    Month,
    Day,
    Hour,
    Minute,
    Second,
    Fraction,
    Zone,
    OffsetSign,
    OffsetHours,
    OffsetMinutes
};

int capturedInt(const QRegularExpressionMatch &match, Capture capture) {
    return match.captured(capture).toInt();
}

// The fraction of a second as microseconds; digits beyond the sixth are dropped.
int fractionMicroseconds(const QString &digits) {
    return digits.left(6).leftJustified(6, QLatin1Char('0')).toInt();
}

std::optional<int> zoneOffsetSeconds(const QRegularExpressionMatch &match) {
    if (match.captured(Zone).isEmpty())
        return std::nullopt;
    if (match.captured(OffsetSign).isEmpty())
        return 0;
    const int seconds =
        capturedInt(match, OffsetHours) * 3600 + capturedInt(match, OffsetMinutes) * 60;
    return match.captured(OffsetSign) == QLatin1String("-") ? -seconds : seconds;
}

qint64 floorDiv(qint64 value, qint64 divisor) {
    const qint64 quotient = value / divisor;
    return (value % divisor < 0) ? quotient - 1 : quotient;
}

// Asking the system for the local offset is slow (microseconds per call), and lists of
// thousands of records are written and read at once, so offsets are remembered per slice.
class OffsetCache {
public:
    template <typename Compute>
    std::optional<int> offsetSeconds(qint64 milliseconds, Compute compute) {
        const qint64 slice = floorDiv(milliseconds, offsetSliceMilliseconds);
        const auto it = m_offsets.constFind(slice);
        if (it != m_offsets.cend())
            return *it;
        const std::optional<int> offset = compute(slice * offsetSliceMilliseconds);
        if (!offset)
            return std::nullopt;
        if (m_offsets.size() >= offsetCacheLimit)
            m_offsets.clear();
        m_offsets.insert(slice, *offset);
        return offset;
    }

private:
    QHash<qint64, int> m_offsets;
};

// Offset of local time from UTC at an instant.
int offsetAtInstant(qint64 utcMilliseconds) {
    static OffsetCache cache;
    return *cache.offsetSeconds(utcMilliseconds, [](qint64 sliceStart) {
        return std::optional<int>(
            QDateTime::fromMSecsSinceEpoch(sliceStart, Qt::LocalTime).offsetFromUtc());
    });
}

// Offset of local time from UTC for a local wall-clock time (given as if it were UTC); empty
// when that wall-clock time does not exist locally.
std::optional<int> offsetAtLocalTime(qint64 wallClockMilliseconds) {
    static OffsetCache cache;
    return cache.offsetSeconds(wallClockMilliseconds, [](qint64 sliceStart) {
        const QDateTime wallClock = QDateTime::fromMSecsSinceEpoch(sliceStart, QTimeZone::utc());
        const QDateTime local(wallClock.date(), wallClock.time(), Qt::LocalTime);
        return local.isValid() ? std::optional<int>(local.offsetFromUtc()) : std::nullopt;
    });
}

// Milliseconds since the epoch of a date and time of day read as if they were UTC.
std::optional<qint64> wallClockMilliseconds(int year, int month, int day, int hour, int minute,
                                            int second, int millisecond) {
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    if (!date.ok() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const qint64 dayMilliseconds =
        milliseconds(std::chrono::sys_days(date).time_since_epoch()).count();
    return dayMilliseconds + ((hour * 60 + minute) * 60 + second) * millisecondsPerSecond +
           millisecond;
}

} // namespace

PreciseDateTime PreciseDateTime::now() {
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    return PreciseDateTime(duration_cast<microseconds>(sinceEpoch).count());
}

PreciseDateTime PreciseDateTime::fromDateTime(const QDateTime &dateTime) {
    return PreciseDateTime(dateTime.toMSecsSinceEpoch() * microsecondsPerMillisecond);
}

std::optional<PreciseDateTime> PreciseDateTime::parseIso(const QString &text) {
    const QRegularExpressionMatch match = isoPattern().match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int micros = fractionMicroseconds(match.captured(Fraction));
    const std::optional<qint64> wallClock = wallClockMilliseconds(
        capturedInt(match, Year), capturedInt(match, Month), capturedInt(match, Day),
        capturedInt(match, Hour), capturedInt(match, Minute), capturedInt(match, Second),
        micros / 1000);
    if (!wallClock)
        return std::nullopt;
    std::optional<int> offset = zoneOffsetSeconds(match);
    if (!offset)
        offset = offsetAtLocalTime(*wallClock);
    if (!offset)
        return std::nullopt;
    const qint64 utcMilliseconds = *wallClock - *offset * millisecondsPerSecond;
    return PreciseDateTime(utcMilliseconds * microsecondsPerMillisecond + micros % 1000);
}

QDateTime PreciseDateTime::toLocalDateTime() const {
    return QDateTime::fromMSecsSinceEpoch(floorDiv(m_microseconds, microsecondsPerMillisecond),
                                          Qt::LocalTime);
}

QString PreciseDateTime::toLocalIsoString() const {
    const qint64 utcMilliseconds = floorDiv(m_microseconds, microsecondsPerMillisecond);
    const int extraMicros = int(m_microseconds - utcMilliseconds * microsecondsPerMillisecond);
    const qint64 wallClock =
        utcMilliseconds + offsetAtInstant(utcMilliseconds) * millisecondsPerSecond;
    const std::chrono::sys_time<milliseconds> moment{milliseconds(wallClock)};
    const auto day = std::chrono::floor<days>(moment);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{moment - day};

    const int year = int(date.year());
    char buffer[48];
    const char *yearFormat = (year >= 0 && year <= 9999) ? "%04d" : "%+07d";
    int length = std::snprintf(buffer, sizeof buffer, yearFormat, year);
    length += std::snprintf(
        buffer + length, sizeof buffer - length, "-%02u-%02uT%02d:%02d:%02d.%03d",
        unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
        int(time.minutes().count()), int(time.seconds().count()), int(time.subseconds().count()));
    if (extraMicros != 0)
        length += std::snprintf(buffer + length, sizeof buffer - length, "%03d", extraMicros);
    return QString::fromLatin1(buffer, length);
}

} // namespace zelk
