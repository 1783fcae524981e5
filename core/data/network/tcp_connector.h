#pragma once

#include <QHash>
#include <QObject>

#include <functional>
#include <optional>

class QHostAddress;
class QSocketNotifier;
class QWinEventNotifier;

namespace zelk {

// Opens TCP connections to numeric addresses without blocking, thousands at once, and says how
// each one ended. On Linux the sockets are watched through one epoll set behind one socket
// notifier, so a turn of the event loop costs what ended in it, not what is open; on Windows
// through one event that every pending socket sets, behind one event notifier. A connection is
// closed as soon as it is established, without sending anything; nothing goes through a proxy.
class TcpConnector : public QObject {
    Q_OBJECT
public:
    // The ticket of an attempt and, when it connected, the milliseconds it took.
    using Ended = std::function<void(quint64 ticket, std::optional<double> connectMilliseconds)>;

    explicit TcpConnector(Ended ended, QObject *parent = nullptr);
    ~TcpConnector() override;
    TcpConnector(const TcpConnector &) = delete;
    TcpConnector &operator=(const TcpConnector &) = delete;

    // Starts connecting. An attempt that ends at once (a refusal the system knows already, no
    // descriptor left) is reported from within this call.
    void start(quint64 ticket, const QHostAddress &address, quint16 port);
    // Closes the attempt without reporting it; false when it is not pending.
    bool cancel(quint64 ticket);
    bool isPending(quint64 ticket) const { return m_pending.contains(ticket); }

private:
    struct Pending {
        qintptr descriptor = -1;
        qint64 startedNanoseconds = 0;
    };

    void takeEndedConnections();
    void end(quint64 ticket, bool connected);

    const Ended m_ended;
    // The epoll set, on Linux.
    const int m_epoll;
    QSocketNotifier *m_notifier = nullptr;
    // The event every pending socket sets, on Windows.
    QWinEventNotifier *m_event = nullptr;
    QHash<quint64, Pending> m_pending;
};

} // namespace zelk
