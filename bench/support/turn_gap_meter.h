#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QTimer>

#include <chrono>

// Records the time between consecutive turns of the event loop while it runs: the longest gap
// is the longest the window could not react. With no interval the loop never sleeps and takes a
// core of its own; a tick of a millisecond leaves the other threads the machine, as a window
// that waits for events does, and adds at most that millisecond to each gap. Asked to, it also
// tells how much of the longest gap this thread spent on a processor; the rest it spent waiting
// for one.
class TurnGapMeter {
public:
    enum class ProcessorTime { Ignored, Measured };

    explicit TurnGapMeter(std::chrono::milliseconds tick = std::chrono::milliseconds(0),
                          ProcessorTime processorTime = ProcessorTime::Ignored);

    void start();
    void stop();
    double longestMs() const;
    // The longest gap less the tick: how long the loop was held up beyond its own wait.
    double longestHoldUpMs() const;
    // This thread's processor time within the longest gap; 0 unless measured.
    double longestGapProcessorMs() const { return m_longestGapProcessor / 1e6; }
    double percentileMs(double share) const;
    qsizetype turns() const { return m_gaps.size(); }

private:
    void turn();

    QTimer m_tick;
    const ProcessorTime m_processorTime;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    QList<qint64> m_gaps;
    qint64 m_lastProcessor = 0;
    qint64 m_longestGap = 0;
    qint64 m_longestGapProcessor = 0;
};
