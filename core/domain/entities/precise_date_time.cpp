/*
 * Converts between microsecond instants and local ISO 8601 text. Reading tries the fixed written
 * form first and the regular expression second; both yield DateTimeFields, which become
 * milliseconds as if they were UTC and are then shifted by the text's own offset or by the zone.
 * Writing runs the other way, from instant to local fields to digits. Calendar and zone work is
 * done in milliseconds, with the last three microsecond digits split off before and put back
 * after. Both directions use writableWallClockAt, so they share one range of years.
 */
#include "core/domain/entities/precise_date_time.h"

#include "core/domain/entities/record_format_error.h"
#include "core/domain/entities/zone_offsets.h"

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
    // Compiled once, at the first call. The hyphens are optional and the year gives digits back
    // when needed: "20240305" ends up as 2024, 03, 05. The zone sits inside the optional time
    // group, so a date alone cannot carry one.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    return pattern;
}

// The values are the pattern's group numbers; adding or moving a capturing group there means
// changing them here.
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

// A group that took no part captures an empty text, which toInt makes 0, so a date without a time
// means midnight.
int capturedInt(const QRegularExpressionMatch &match, Capture capture) {
    return match.captured(capture).toInt();
}

// The fraction of a second as microseconds; digits beyond the sixth are dropped.
int fractionMicroseconds(const QString &digits) {
    // Padding on the right keeps the place value: "5" becomes 500000, and "1234567" becomes
    // 123456.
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
    // "Z" has no sign group. It gives an offset of 0, which differs from no offset at all: that
    // one means local time.
    if (match.captured(OffsetSign).isEmpty())
        return {true, 0};
    const int hours = capturedInt(match, OffsetHours);
    const int minutes = capturedInt(match, OffsetMinutes);
    if (hours > 23 || minutes > 59)
        return {false, std::nullopt};
    // "-03:30" gives 3 * 3600 + 30 * 60 = 12600, returned as -12600.
    const int seconds = hours * 3600 + minutes * 60;
    return {true, match.captured(OffsetSign) == QLatin1String("-") ? -seconds : seconds};
}

// Rounds down where plain division rounds toward zero. For -1 and 1000 the quotient is 0 and the
// remainder -1, so the result is -1. This holds for positive divisors.
qint64 floorDiv(qint64 value, qint64 divisor) {
    const qint64 quotient = value / divisor;
    return (value % divisor < 0) ? quotient - 1 : quotient;
}

struct DateTimeFields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int micros = 0;
    Designator designator;
};

std::optional<DateTimeFields> isoFields(const QString &text) {
    const QRegularExpressionMatch match = isoPattern().match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return DateTimeFields{capturedInt(match, Year),
                          capturedInt(match, Month),
                          capturedInt(match, Day),
                          capturedInt(match, Hour),
                          capturedInt(match, Minute),
                          capturedInt(match, Second),
                          fractionMicroseconds(match.captured(Fraction)),
                          designatorOf(match)};
}

// The form the writer uses, "2024-03-05T14:07:09.123" or with six fraction digits, read
// without the general pattern: stored lists hold two of these per equipment.
std::optional<DateTimeFields> writtenFormFields(QStringView text) {
    // Each d stands for a digit and the rest must match exactly. A text of 23 characters ends the
    // loop after three fraction digits; a text of any other form is left to the general pattern.
    static constexpr char shape[] = "dddd-dd-ddTdd:dd:dd.dddddd";
    constexpr qsizetype shortLength = 23;
    constexpr qsizetype longLength = 26;
    if (text.size() != shortLength && text.size() != longLength)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (shape[i] == 'd' ? (c < u'0' || c > u'9') : c != QLatin1Char(shape[i]))
            return std::nullopt;
    }
    const auto number = [text](qsizetype from, qsizetype length) {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i)
            value = value * 10 + (text[i].unicode() - u'0');
        return value;
    };
    const int fraction = number(20, text.size() - 20);
    // Three digits are milliseconds, so "123" becomes 123000 microseconds; six are taken as they
    // are. The empty designator marks local time.
    return DateTimeFields{number(0, 4),
                          number(5, 2),
                          number(8, 2),
                          number(11, 2),
                          number(14, 2),
                          number(17, 2),
                          text.size() == shortLength ? fraction * 1000 : fraction,
                          {}};
}

// Milliseconds since the epoch of a date and time of day read as if they were UTC. The year is
// checked before the calendar sees it (its years are 16 bits wide and would wrap).
std::optional<qint64> wallClockMilliseconds(int year, int month, int day, int hour, int minute,
                                            int second, int millisecond) {
    // One year of margin on each side, because the offset is not applied yet:
    // 10000-01-01T01:00+02:00 is still 9999-12-31 in UTC. writableWallClockAt makes the final
    // decision on the year.
    if (year < PreciseDateTime::firstYear - 1 || year > PreciseDateTime::lastYear + 1)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    // ok() refuses dates such as 30 February. A second of 60 is refused too, so leap seconds do
    // not parse.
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
    // The range is half open, from the start of year 1 up to but not including year 10000, and is
    // tested on local time before the calendar conversion.
    constexpr qint64 first = millisecondsAtStartOf(PreciseDateTime::firstYear);
    constexpr qint64 end = millisecondsAtStartOf(PreciseDateTime::lastYear + 1);
    const qint64 local =
        utcMilliseconds + zone.offsetAtInstant(utcMilliseconds) * millisecondsPerSecond;
    if (local < first || local >= end)
        return std::nullopt;
    const std::chrono::sys_time<milliseconds> moment{milliseconds(local)};
    // floor keeps the time of day from going negative before 1970: -1 ms falls on 1969-12-31 with
    // 86399999 ms left, which is 23:59:59.999.
    const auto day = std::chrono::floor<days>(moment);
    return WallClock{std::chrono::year_month_day(day), std::chrono::hh_mm_ss(moment - day)};
}

// Writes value, which is below 10^width and not negative, in width digits.
char *writeDigits(char *out, int value, int width) {
    // Fills from the right, so short values get leading zeros: 7 in width 2 becomes "07".
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

} // namespace

PreciseDateTime PreciseDateTime::now() {
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    return PreciseDateTime(duration_cast<microseconds>(sinceEpoch).count());
}

PreciseDateTime PreciseDateTime::fromDateTime(const QDateTime &dateTime) {
    // The source stops at milliseconds, so the last three microsecond digits are 0.
    return PreciseDateTime(dateTime.toMSecsSinceEpoch() * microsecondsPerMillisecond);
}

std::optional<PreciseDateTime> PreciseDateTime::parseIso(const QString &text) {
    return parseIso(text, ZoneOffsets::local());
}

std::optional<PreciseDateTime> PreciseDateTime::parseIso(const QString &text, ZoneOffsets &zone) {
    // A text that fails the quick form gets a second chance with the pattern, so the quick form
    // may refuse but must not accept anything the pattern reads differently.
    std::optional<DateTimeFields> fields = writtenFormFields(text);
    if (!fields)
        fields = isoFields(text);
    if (!fields || !fields->designator.valid)
        return std::nullopt;
    const std::optional<qint64> wallClock =
        wallClockMilliseconds(fields->year, fields->month, fields->day, fields->hour,
                              fields->minute, fields->second, fields->micros / 1000);
    if (!wallClock)
        return std::nullopt;
    const std::optional<int> offset = fields->designator.offsetSeconds;
    // Local time is UTC plus the offset, so the offset is subtracted: 12:00+02:00 becomes 10:00
    // UTC. Without an offset the zone decides, and may find no instant.
    const std::optional<qint64> utcMilliseconds =
        offset ? std::optional<qint64>(*wallClock - *offset * millisecondsPerSecond)
               : zone.instantAtWallClock(*wallClock);
    // Tested even when the text brought its own offset, because writing uses this zone; only
    // whether a result exists matters here.
    if (!utcMilliseconds || !writableWallClockAt(*utcMilliseconds, zone))
        return std::nullopt;
    // Of 123456 microseconds, 123 ms already went through the wall clock, and the remaining 456
    // are added back.
    return PreciseDateTime(*utcMilliseconds * microsecondsPerMillisecond + fields->micros % 1000);
}

QDateTime PreciseDateTime::toLocalDateTime() const {
    // Drops what is finer than a millisecond, rounding down also before 1970, as toLocalIsoString
    // does.
    return QDateTime::fromMSecsSinceEpoch(floorDiv(m_microseconds, microsecondsPerMillisecond),
                                          Qt::LocalTime);
}

QString PreciseDateTime::toLocalIsoString() const {
    return toLocalIsoString(ZoneOffsets::local());
}

QString PreciseDateTime::toLocalIsoString(ZoneOffsets &zone) const {
    const qint64 utcMilliseconds = floorDiv(m_microseconds, microsecondsPerMillisecond);
    // Lies in 0 to 999 because the division rounds down: an instant of -1 gives -1 ms and 999
    // extra microseconds.
    const int extraMicros = int(m_microseconds - utcMilliseconds * microsecondsPerMillisecond);
    const std::optional<WallClock> local = writableWallClockAt(utcMilliseconds, zone);
    if (!local)
        throw RecordFormatError(
            QStringLiteral("a data está fora dos anos %1 a %2").arg(firstYear).arg(lastYear));
    // The longest text has 26 characters. No terminating zero is written, so the length is passed
    // on explicitly below.
    char buffer[32];
    char *end = buffer;
    const auto field = [&end](int value, int width, char separator) {
        end = writeDigits(end, value, width);
        // A separator of 0 means none, which lets the two fraction parts join without a gap.
        if (separator)
            *end++ = separator;
    };
    field(int(local->date.year()), 4, '-');
    field(int(unsigned(local->date.month())), 2, '-');
    field(int(unsigned(local->date.day())), 2, 'T');
    field(int(local->time.hours().count()), 2, ':');
    field(int(local->time.minutes().count()), 2, ':');
    field(int(local->time.seconds().count()), 2, '.');
    field(int(local->time.subseconds().count()), 3, 0);
    // 123 ms and 45 extra microseconds end in ".123045"; with no extra the text stops at ".123".
    // Both lengths fit writtenFormFields.
    if (extraMicros != 0)
        field(extraMicros, 3, 0);
    const qsizetype length = end - buffer;
    return QString::fromLatin1(buffer, length);
}

} // namespace zelk
