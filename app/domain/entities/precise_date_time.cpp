/*
 * Converts between ISO 8601 text, QDateTime and a count of microseconds since the Unix epoch.
 * Parsing computes milliseconds as if the clock reading were UTC, then makes them an instant with
 * the written offset or, without one, through the ZoneOffsets passed in. Writing goes the other
 * way with the offset at that instant. Both directions share one check of the local year, so a
 * text that parses can be written again in the same zone. The microseconds below a millisecond are
 * kept apart from this arithmetic.
 */
#include "precise_date_time.h"

#include "record_format_error.h"
#include "zone_offsets.h"

#include <QRegularExpression>

#include <chrono>
#include <cstdio>

namespace zelk {

namespace {

using std::chrono::days;
using std::chrono::milliseconds;

constexpr qint64 microsecondsPerMillisecond = 1000;
constexpr qint64 millisecondsPerSecond = 1000;

// Calendar date, then optionally "T" or a space, the time with optional minutes, seconds and a
// fraction, and an optional zone designator ("Z" or an offset).
const QRegularExpression &isoPattern() {
    // A compact date is resolved by backtracking: on 20240102 the year first takes six digits,
    // then gives two back so that month and day can match. The zone sits inside the optional time
    // group, so a date alone cannot carry one.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    return pattern;
}

// The values are the numbers of the pattern's capturing groups, counted by opening parenthesis, so
// a group added to the pattern shifts those after it.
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

// A group that took no part in the match is captured as an empty text and becomes 0, which makes a
// bare date midnight.
int capturedInt(const QRegularExpressionMatch &match, Capture capture) {
    return match.captured(capture).toInt();
}

// The fraction of a second as microseconds; digits beyond the sixth are dropped.
int fractionMicroseconds(const QString &digits) {
    // The padding gives the digits their place value: "5" becomes 500000, and no digits become 0.
    // Cutting first keeps a long fraction from overflowing the int.
    return digits.left(6).leftJustified(6, QLatin1Char('0')).toInt();
}

// The zone designator of the text: no offset without one; not valid with hours past 23 or
// minutes past 59.
struct Designator {
    bool valid = true;
    std::optional<int> offsetSeconds;
};

Designator designatorOf(const QRegularExpressionMatch &match) {
    if (match.captured(Zone).isEmpty())
        return {};
    // A designator without a sign can only be Z, which is an offset of 0 rather than none.
    if (match.captured(OffsetSign).isEmpty())
        return {true, 0};
    const int hours = capturedInt(match, OffsetHours);
    const int minutes = capturedInt(match, OffsetMinutes);
    if (hours > 23 || minutes > 59)
        return {false, std::nullopt};
    const int seconds = hours * 3600 + minutes * 60;
    return {true, match.captured(OffsetSign) == QLatin1String("-") ? -seconds : seconds};
}

qint64 floorDiv(qint64 value, qint64 divisor) {
    const qint64 quotient = value / divisor;
    // Division truncates towards zero, so a negative remainder needs one step down: -1 / 1000 is 0
    // with remainder -1, and the result is -1. The divisor must be positive.
    return (value % divisor < 0) ? quotient - 1 : quotient;
}

// Milliseconds since the epoch of a date and time of day read as if they were UTC. The year is
// checked before the calendar sees it (its years are 16 bits wide and would wrap).
std::optional<qint64> wallClockMilliseconds(int year, int month, int day, int hour, int minute,
                                            int second, int millisecond) {
    // One year of margin on each side is let through, because the offset can still move the
    // instant into the allowed local years; writableWallClockAt makes the final decision.
    if (year < PreciseDateTime::firstYear - 1 || year > PreciseDateTime::lastYear + 1)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    // ok() rejects days that the month lacks, such as 30 February. A leap second written as 60 is
    // refused too.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const qint64 dayMilliseconds =
        milliseconds(std::chrono::sys_days(date).time_since_epoch()).count();
    return dayMilliseconds + ((hour * 60 + minute) * 60 + second) * millisecondsPerSecond +
           millisecond;
}

struct WallClock {
    std::chrono::year_month_day date;
    std::chrono::hh_mm_ss<milliseconds> time;
};

constexpr qint64 millisecondsAtStartOf(int year) {
    return milliseconds(std::chrono::sys_days(std::chrono::year(year) / 1 / 1).time_since_epoch())
        .count();
}

// The local date and time of an instant, when its year is one that the text form can hold.
std::optional<WallClock> writableWallClockAt(qint64 utcMilliseconds, ZoneOffsets &zone) {
    constexpr qint64 first = millisecondsAtStartOf(PreciseDateTime::firstYear);
    constexpr qint64 end = millisecondsAtStartOf(PreciseDateTime::lastYear + 1);
    const qint64 local =
        utcMilliseconds + zone.offsetAtInstant(utcMilliseconds) * millisecondsPerSecond;
    // The range is half open: the last millisecond of lastYear passes, the first of the next year
    // does not.
    if (local < first || local >= end)
        return std::nullopt;
    const std::chrono::sys_time<milliseconds> moment{milliseconds(local)};
    // Rounding down keeps the time of day from going negative before 1970: -1 ms falls on 31
    // December 1969 at 23:59:59.999.
    const auto day = std::chrono::floor<days>(moment);
    return WallClock{std::chrono::year_month_day(day), std::chrono::hh_mm_ss(moment - day)};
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
    return parseIso(text, ZoneOffsets::local());
}

std::optional<PreciseDateTime> PreciseDateTime::parseIso(const QString &text, ZoneOffsets &zone) {
    const QRegularExpressionMatch match = isoPattern().match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int micros = fractionMicroseconds(match.captured(Fraction));
    const std::optional<qint64> wallClock = wallClockMilliseconds(
        capturedInt(match, Year), capturedInt(match, Month), capturedInt(match, Day),
        capturedInt(match, Hour), capturedInt(match, Minute), capturedInt(match, Second),
        micros / 1000);
    const Designator designator = designatorOf(match);
    if (!wallClock || !designator.valid)
        return std::nullopt;
    // An offset east of UTC is subtracted: 12:00+03:00 is 09:00 UTC.
    const std::optional<qint64> utcMilliseconds =
        designator.offsetSeconds
            ? std::optional<qint64>(*wallClock - *designator.offsetSeconds * millisecondsPerSecond)
            : zone.instantAtWallClock(*wallClock);
    if (!utcMilliseconds || !writableWallClockAt(*utcMilliseconds, zone))
        return std::nullopt;
    // With a fraction of .123456, 123 ms went into the wall clock and the remaining 456 µs are
    // added here.
    return PreciseDateTime(*utcMilliseconds * microsecondsPerMillisecond + micros % 1000);
}

QDateTime PreciseDateTime::toLocalDateTime() const {
    return QDateTime::fromMSecsSinceEpoch(floorDiv(m_microseconds, microsecondsPerMillisecond),
                                          Qt::LocalTime);
}

QString PreciseDateTime::toLocalIsoString() const {
    return toLocalIsoString(ZoneOffsets::local());
}

QString PreciseDateTime::toLocalIsoString(ZoneOffsets &zone) const {
    // Rounding down keeps extraMicros within 0 to 999 before 1970 too: -1 µs splits into -1 ms and
    // 999 µs.
    const qint64 utcMilliseconds = floorDiv(m_microseconds, microsecondsPerMillisecond);
    const int extraMicros = int(m_microseconds - utcMilliseconds * microsecondsPerMillisecond);
    const std::optional<WallClock> local = writableWallClockAt(utcMilliseconds, zone);
    if (!local)
        throw RecordFormatError(
            QStringLiteral("a data está fora dos anos %1 a %2").arg(firstYear).arg(lastYear));
    char buffer[40];
    int length = std::snprintf(
        buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", int(local->date.year()),
        unsigned(local->date.month()), unsigned(local->date.day()),
        int(local->time.hours().count()), int(local->time.minutes().count()),
        int(local->time.seconds().count()), int(local->time.subseconds().count()));
    if (extraMicros != 0)
        length += std::snprintf(buffer + length, sizeof buffer - length, "%03d", extraMicros);
    return QString::fromLatin1(buffer, length);
}

} // namespace zelk
