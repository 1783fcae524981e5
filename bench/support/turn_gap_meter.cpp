#include "turn_gap_meter.h"

#include <algorithm>

TurnGapMeter::TurnGapMeter(std::chrono::milliseconds tick) {
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setInterval(tick);
    QObject::connect(&m_tick, &QTimer::timeout, &m_tick, [this] {
        const qint64 now = m_clock.nsecsElapsed();
        m_gaps.append(now - m_last);
        m_last = now;
    });
}

void TurnGapMeter::start() {
    m_gaps.clear();
    m_clock.start();
    m_last = 0;
    m_tick.start();
}

void TurnGapMeter::stop() {
    m_tick.stop();
}

double TurnGapMeter::longestMs() const {
    return percentileMs(1.0);
}

double TurnGapMeter::percentileMs(double share) const {
    if (m_gaps.isEmpty())
        return 0;
    QList<qint64> sorted = m_gaps;
    std::sort(sorted.begin(), sorted.end());
    const qsizetype index =
        std::min<qsizetype>(sorted.size() - 1, qsizetype(share * sorted.size()));
    return sorted.at(index) / 1e6;
}
