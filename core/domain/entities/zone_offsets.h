#pragma once

#include <QByteArray>
#include <QTimeZone>

#include <array>
#include <optional>

namespace zelk {

// Offsets of one time zone from UTC, from Qt's time-zone data. Between two transitions of a
// zone its offset does not change, so the offset of each span between transitions is asked
// once and remembered; any offset works, including the historical local mean times that are
// not whole minutes (Africa/Monrovia, -0:44:30 until 1972).
class ZoneOffsets {
public:
    explicit ZoneOffsets(QTimeZone zone);

    // The zone this machine is set to, one instance per thread. It follows a change of the TZ
    // variable; without a usable system zone it is UTC.
    static ZoneOffsets &local();

    const QTimeZone &zone() const { return m_zone; }

    // Offset in seconds at an instant given in milliseconds since the epoch.
    int offsetAtInstant(qint64 utcMilliseconds);
    // The instant at which the zone's clocks show a wall-clock time (given in milliseconds
    // since the epoch as if it were UTC): the earlier one when clocks turned back and show it
    // twice, empty when clocks jumped over it.
    std::optional<qint64> instantAtWallClock(qint64 wallClockMilliseconds);

private:
    // Instants in [start, end) have the same offset.
    struct Span {
        qint64 start = 0;
        qint64 end = 0;
        int offsetSeconds = 0;
        bool contains(qint64 instant) const { return instant >= start && instant < end; }
    };

    const Span &spanAt(qint64 utcMilliseconds);
    Span computeSpan(qint64 utcMilliseconds) const;

    static constexpr int rememberedSpans = 16;

    QTimeZone m_zone;
    bool m_hasTransitions = false;
    std::array<Span, rememberedSpans> m_spans{};
    int m_spanCount = 0;
    int m_nextSlot = 0;
};

} // namespace zelk
