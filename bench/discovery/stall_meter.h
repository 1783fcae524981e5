#pragma once

#include "bench_clock.h"

#include <QTimer>

// A 1 ms ticker: a gap between two ticks beyond 1 ms is time the event loop was held up. It also
// tells how much of the longest gap this thread spent on a processor; the rest it spent waiting
// for one.
class StallMeter {
public:
    StallMeter();
    void start();
    double longestStallMs() const;
    double longestStallCpuMs() const { return m_longestCpuSeconds * 1000; }

private:
    void tick();

    QTimer m_ticker;
    bench_clock::Clock::time_point m_last{};
    double m_lastCpu = 0;
    bench_clock::Clock::duration m_longest{};
    double m_longestCpuSeconds = 0;
};
