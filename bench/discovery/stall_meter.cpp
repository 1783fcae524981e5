/*
 * Each tick compares wall and processor time with the previous tick, and the longest wall gap is
 * kept together with its own processor time.
 */
#include "stall_meter.h"

#include <algorithm>

using namespace bench_clock;

StallMeter::StallMeter() {
    m_ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_ticker, &QTimer::timeout, &m_ticker, [this] { tick(); });
}

void StallMeter::start() {
    m_last = Clock::now();
    m_lastCpu = threadCpuSeconds();
    m_ticker.start(1);
}

void StallMeter::tick() {
    const auto now = Clock::now();
    const double cpu = threadCpuSeconds();
    if (now - m_last > m_longest) {
        m_longest = now - m_last;
        m_longestCpuSeconds = cpu - m_lastCpu;
    }
    m_last = now;
    m_lastCpu = cpu;
}

double StallMeter::longestStallMs() const {
    // The timer's own interval is taken off: a 17 ms gap counts as 16.
    return std::max(0.0, milliseconds(m_longest) - 1.0);
}
