/*
 * A repeating timer calls turn(), which stores the nanoseconds since the previous call, and the
 * figures are worked out from that list when asked for. start() drops the earlier run and sets the
 * reference points before the timer runs, so the first gap counts from start(). stop() only halts
 * the timer, so the results stay readable.
 */
#include "turn_gap_meter.h"

#include <algorithm>
#include <ctime>

namespace {

qint64 threadProcessorNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

TurnGapMeter::TurnGapMeter(std::chrono::milliseconds tick, ProcessorTime processorTime)
    : m_processorTime(processorTime) {
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setInterval(tick);
    QObject::connect(&m_tick, &QTimer::timeout, &m_tick, [this] { turn(); });
}

void TurnGapMeter::start() {
    m_gaps.clear();
    m_longestGap = 0;
    m_longestGapProcessor = 0;
    m_clock.start();
    m_last = 0;
    if (m_processorTime == ProcessorTime::Measured)
        m_lastProcessor = threadProcessorNanoseconds();
    m_tick.start();
}

void TurnGapMeter::stop() {
    m_tick.stop();
}

void TurnGapMeter::turn() {
    const qint64 now = m_clock.nsecsElapsed();
    const qint64 gap = now - m_last;
    m_gaps.append(gap);
    m_last = now;
    if (m_processorTime == ProcessorTime::Ignored)
        return;
    const qint64 processor = threadProcessorNanoseconds();
    // Strictly longer, so among equal gaps the first one keeps its processor time.
    if (gap > m_longestGap) {
        m_longestGap = gap;
        m_longestGapProcessor = processor - m_lastProcessor;
    }
    m_lastProcessor = processor;
}

double TurnGapMeter::longestMs() const {
    return percentileMs(1.0);
}

double TurnGapMeter::longestHoldUpMs() const {
    // With a tick of 1 and no gaps yet the difference would be -1, so it is held at 0.
    return std::max(0.0, longestMs() - double(m_tick.interval()));
}

double TurnGapMeter::percentileMs(double share) const {
    if (m_gaps.isEmpty())
        return 0;
    QList<qint64> sorted = m_gaps;
    std::sort(sorted.begin(), sorted.end());
    // Of 10 gaps, a share of 0.5 takes index 5, the sixth shortest; a share of 1.0 gives 10, which
    // is capped at 9, the longest.
    const qsizetype index =
        std::min<qsizetype>(sorted.size() - 1, qsizetype(share * sorted.size()));
    return sorted.at(index) / 1e6;
}
