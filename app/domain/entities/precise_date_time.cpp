#include "precise_date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <chrono>
#include <cstdio>

namespace zelk {

namespace {

constexpr qint64 microsecondsPerMillisecond = 1000;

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
    const QDate date(capturedInt(match, Year), capturedInt(match, Month), capturedInt(match, Day));
    const int micros = fractionMicroseconds(match.captured(Fraction));
    const QTime time(capturedInt(match, Hour), capturedInt(match, Minute),
                     capturedInt(match, Second), micros / 1000);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const std::optional<int> offset = zoneOffsetSeconds(match);
    const QDateTime dateTime = offset ? QDateTime(date, time, QTimeZone::utc()).addSecs(-*offset)
                                      : QDateTime(date, time, Qt::LocalTime);
    if (!dateTime.isValid())
        return std::nullopt;
    return PreciseDateTime(dateTime.toMSecsSinceEpoch() * microsecondsPerMillisecond +
                           micros % 1000);
}

QDateTime PreciseDateTime::toLocalDateTime() const {
    return QDateTime::fromMSecsSinceEpoch(floorDiv(m_microseconds, microsecondsPerMillisecond),
                                          Qt::LocalTime);
}

QString PreciseDateTime::toLocalIsoString() const {
    const qint64 milliseconds = floorDiv(m_microseconds, microsecondsPerMillisecond);
    const int extraMicros = int(m_microseconds - milliseconds * microsecondsPerMillisecond);
    const QDateTime local = toLocalDateTime();
    const QDate date = local.date();
    const QTime time = local.time();
    const int year = date.year();
    char buffer[48];
    const char *yearFormat = (year >= 0 && year <= 9999) ? "%04d" : "%+07d";
    int length = std::snprintf(buffer, sizeof buffer, yearFormat, year);
    length += std::snprintf(buffer + length, sizeof buffer - length,
                            "-%02d-%02dT%02d:%02d:%02d.%03d", date.month(), date.day(), time.hour(),
                            time.minute(), time.second(), time.msec());
    if (extraMicros != 0)
        length += std::snprintf(buffer + length, sizeof buffer - length, "%03d", extraMicros);
    return QString::fromLatin1(buffer, length);
}

} // namespace zelk
