/*
 * Each timer tick compares the clock with the previous tick and keeps the longest gap seen.
 */
#include "stall_meter.h"

StallMeter::StallMeter() {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, [this]() {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    });
    m_clock.start();
    m_timer.start();
}
