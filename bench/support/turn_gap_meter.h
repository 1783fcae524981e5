#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QTimer>

// Records the time between consecutive turns of the event loop while it runs: the longest gap
// is the longest the window could not react.
class TurnGapMeter {
public:
    TurnGapMeter();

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
