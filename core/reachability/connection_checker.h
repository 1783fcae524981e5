#pragma once

#include "core/reachability/connection_prober.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

namespace zelk {

class ConnectionAttempt;

// Runs connection attempts off the user-interface thread: a ConnectionProber in a thread of
// its own opens the sockets; results come back in batches, at most one per frame, and are
// handed to their attempts a few milliseconds at a time, the rest a little later.
// Attempts beyond the descriptors the process has left wait in a queue instead of failing.
class ConnectionChecker : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds frameInterval{16};
    // Results are handed over at most this often, for this long each time; what is left waits
    // for the next time. Twice a frame keeps up with thousands of answers a second while a turn
    // of the event loop stays short.
    static constexpr std::chrono::milliseconds handOverInterval{8};
    static constexpr std::chrono::milliseconds handOverBudget{2};
    // Descriptors left to the rest of the program when the capacity is taken from the limit.
    static constexpr long reservedDescriptors = 128;

    // capacity: sockets open at once; by default every descriptor left but the reserve.
    // timeLimit: how long an attempt may take from its submission, waiting included; by
    // default none, and an attempt ends only when the system says how it went.
    explicit ConnectionChecker(std::optional<long> capacity = std::nullopt,
                               std::optional<std::chrono::milliseconds> timeLimit = std::nullopt,
                               QObject *parent = nullptr);
    ~ConnectionChecker() override;

    // How an attempt ended: whether it connected and, when it did, in how many milliseconds.
    using Delivery = std::function<void(bool reachable, std::optional<double> connectMilliseconds)>;

    // Starts an attempt; its delivery is called in a later turn of the event loop, unless the
    // checker is destroyed first. A port outside 1 to 65535 fails without a connection.
    void submit(const QString &host, qint64 port, Delivery delivery);
    void submit(ConnectionAttempt *attempt);
    // Makes room for that many more attempts at once.
    void reserve(qsizetype attempts) { m_waiting.reserve(m_waiting.size() + attempts); }

    long capacity() const { return m_capacity; }
    int mostSocketsOpen() const { return m_prober->mostSocketsOpen(); }
    void resetMostSocketsOpen() { m_prober->resetMostSocketsOpen(); }

private:
    void sendRequests();
    void takeResults(const QList<ProbeResult> &results);
    void handOver();

    const long m_capacity;
    QThread m_thread;
    ConnectionProber *const m_prober;
    quint64 m_nextTicket = 1;
    QHash<quint64, Delivery> m_waiting;
    QList<ProbeRequest> m_outbox;
    std::deque<ProbeResult> m_inbox;
    QTimer m_handOverTimer;
    QElapsedTimer m_sinceHandOver;
};

} // namespace zelk
