#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Measures the longest time the event loop went without serving a 1 ms timer.
class StallMeter : public QObject {
public:
    StallMeter();

    double longestStallMilliseconds() const { return m_longest / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};
