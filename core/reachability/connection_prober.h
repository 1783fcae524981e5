#pragma once

#include "core/data/network/tcp_connector.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <deque>
#include <optional>

class QTcpSocket;

namespace zelk {

struct ProbeRequest {
    quint64 ticket = 0;
    QString host;
    quint16 port = 0;
};

struct ProbeResult {
    quint64 ticket = 0;
    bool reachable = false;
    // From the start of the connection to its acceptance; none when it failed.
    std::optional<double> connectMilliseconds;
};

// Runs TCP connection attempts in the thread it lives in (not the user-interface thread): at
// most `capacity` sockets open at once, the rest queued in order. Numeric addresses go to a
// TcpConnector; host names to a QTcpSocket each, which looks them up. Of the attempts, at most a
// window of recent ones run at once: thousands of answers come quicker a window at a time, and
// the network is not flooded. An attempt still pending after a moment (an address that does not
// answer, waiting for the system's time-out) leaves the window, so it holds no others up. An
// accepted connection is closed at once without sending anything. Connections go straight to
// the device, never through a proxy: a proxy would accept them for a device that is down. With
// a time limit, an attempt not ended that long after it was enqueued (waiting in the queue
// included) fails. Results are sent in batches, at most one per batch interval, so that the
// receiving thread is woken once per frame however many attempts end.
class ConnectionProber : public QObject {
    Q_OBJECT
public:
    static constexpr int window = 2048;
    static constexpr std::chrono::milliseconds youngFor{500};

    ConnectionProber(long capacity, std::chrono::milliseconds batchInterval,
                     std::optional<std::chrono::milliseconds> timeLimit = std::nullopt);

    void enqueue(const QList<ProbeRequest> &requests);

    // Readable from any thread.
    int mostSocketsOpen() const { return m_mostOpen.load(); }
    void resetMostSocketsOpen() { m_mostOpen.store(m_open.load()); }

Q_SIGNALS:
    void resultsReady(QList<zelk::ProbeResult> results);

private:
    struct Queued {
        ProbeRequest request;
        qint64 enqueuedAt = 0;
    };

    void startWhatFits();
    void ageAttempts();
    void armAgeTimer();
    void endOverdueAttempts();
    void armDeadlineTimer();
    void scheduleStarts();
    void start(const Queued &queued);
    void startLookingUp(quint64 ticket, const ProbeRequest &request);
    bool isRunning(quint64 ticket) const;
    void close(quint64 ticket);
    void finish(quint64 ticket, std::optional<double> connectMilliseconds);
    void addResult(ProbeResult result);
    void sendBatch();

    const long m_capacity;
    const std::chrono::milliseconds m_batchInterval;
    const std::optional<std::chrono::milliseconds> m_timeLimit;
    std::deque<Queued> m_queue;
    // Attempts still in the window, oldest first, with their start times.
    std::deque<std::pair<quint64, qint64>> m_youngByAge;
    QSet<quint64> m_young;
    QElapsedTimer m_clock;
    QTimer m_ageTimer;
    TcpConnector m_connector;
    // The attempts to host names, by ticket.
    QHash<quint64, QTcpSocket *> m_sockets;
    // With a time limit: every started attempt with the time it was enqueued, oldest first.
    std::deque<std::pair<quint64, qint64>> m_startedByEnqueueTime;
    QTimer m_deadlineTimer;
    bool m_startsScheduled = false;
    QList<ProbeResult> m_batch;
    QTimer m_batchTimer;
    QElapsedTimer m_sinceLastBatch;
    std::atomic<int> m_open{0};
    std::atomic<int> m_mostOpen{0};
};

} // namespace zelk
