#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QTimer>

#include <chrono>

// Records the time between consecutive turns of the event loop while it runs: the longest gap
// is the longest the window could not react. With no interval the loop never sleeps and takes a
// core of its own; a tick of a millisecond leaves the other threads the machine, as a window
// that waits for events does, and adds at most that millisecond to each gap.
class TurnGapMeter {
public:
    explicit TurnGapMeter(std::chrono::milliseconds tick = std::chrono::milliseconds(0));

    void start();
    void stop();
    double longestMs() const;
    double percentileMs(double share) const;
    qsizetype turns() const { return m_gaps.size(); }

private:
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    QList<qint64> m_gaps;
};
