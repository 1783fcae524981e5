#include "core/domain/entities/zone_offsets.h"

#include <QDateTime>

#include <cstdlib>
#include <limits>

namespace zelk {

namespace {

constexpr qint64 earliest = std::numeric_limits<qint64>::min();
constexpr qint64 latest = std::numeric_limits<qint64>::max();
constexpr qint64 zoneMillisecondsPerSecond = 1000;
// Farther than any offset a zone ever had from UTC (local mean times stay within 16 hours).
constexpr qint64 offsetReachMilliseconds = 18 * 3600 * zoneMillisecondsPerSecond;

QTimeZone systemZone() {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone.isValid() ? zone : QTimeZone::utc();
}

} // namespace

ZoneOffsets::ZoneOffsets(QTimeZone zone)
    : m_zone(std::move(zone)), m_hasTransitions(m_zone.hasTransitions()) {}

ZoneOffsets &ZoneOffsets::local() {
    struct Local {
        std::optional<QByteArray> setting;
        std::optional<ZoneOffsets> offsets;
    };
    thread_local Local local;
    const char *variable = std::getenv("TZ");
    std::optional<QByteArray> setting;
    if (variable)
        setting = QByteArray(variable);
    if (!local.offsets || local.setting != setting) {
        local.setting = std::move(setting);
        local.offsets.emplace(systemZone());
    }
    return *local.offsets;
}

int ZoneOffsets::offsetAtInstant(qint64 utcMilliseconds) {
    return spanAt(utcMilliseconds).offsetSeconds;
}

std::optional<qint64> ZoneOffsets::instantAtWallClock(qint64 wallClockMilliseconds) {
    // Every instant that could show this time lies within the reach of the largest offset;
    // the spans there are visited in time order, so the first match is the earlier one.
    const qint64 last = wallClockMilliseconds + offsetReachMilliseconds;
    qint64 probe = wallClockMilliseconds - offsetReachMilliseconds;
    while (probe <= last) {
        const Span span = spanAt(probe);
        const qint64 candidate =
            wallClockMilliseconds - span.offsetSeconds * zoneMillisecondsPerSecond;
        if (span.contains(candidate))
            return candidate;
        if (span.end == latest)
            break;
        probe = span.end;
    }
    return std::nullopt;
}

const ZoneOffsets::Span &ZoneOffsets::spanAt(qint64 utcMilliseconds) {
    for (int i = 0; i < m_spanCount; ++i)
        if (m_spans[i].contains(utcMilliseconds))
            return m_spans[i];
    Span &slot = m_spans[m_nextSlot];
    slot = computeSpan(utcMilliseconds);
    m_nextSlot = (m_nextSlot + 1) % rememberedSpans;
    m_spanCount = std::min(m_spanCount + 1, rememberedSpans);
    return slot;
}

ZoneOffsets::Span ZoneOffsets::computeSpan(qint64 utcMilliseconds) const {
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(utcMilliseconds, QTimeZone::utc());
    const int offset = m_zone.offsetFromUtc(at);
    const Span instantOnly{utcMilliseconds, utcMilliseconds + 1, offset};
    if (!m_hasTransitions)
        return {earliest, latest, offset};

    Span span{earliest, latest, offset};
    const QTimeZone::OffsetData previous = m_zone.previousTransition(at.addMSecs(1));
    if (previous.atUtc.isValid()) {
        // A span whose transition disagrees with the offset asked directly is not trusted.
        if (previous.offsetFromUtc != offset)
            return instantOnly;
        span.start = previous.atUtc.toMSecsSinceEpoch();
    }
    const QTimeZone::OffsetData next = m_zone.nextTransition(at);
    if (next.atUtc.isValid())
        span.end = next.atUtc.toMSecsSinceEpoch();
    return span.contains(utcMilliseconds) ? span : instantOnly;
}

} // namespace zelk
