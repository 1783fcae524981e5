#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace zelk {

class ConnectionChecker;

// One TCP connection attempt to a saved equipment's web port, as the user-interface thread
// sees it: the socket work runs in the ConnectionChecker's thread, which delivers the result
// here. An accepted connection is the whole test. The attempt has no time limit of its own;
// it ends when the connection is established or the system reports a failure. It deletes
// itself after announcing the result.
class ConnectionAttempt : public QObject {
    Q_OBJECT
public:
    static constexpr int fallbackPort = 80;

    // The number written in porta, or 80 when porta is not a decimal integer. A number outside
    // the port range makes the attempt fail.
    static qint64 portFromText(const QString &text);

    ConnectionAttempt(QString host, qint64 port, QObject *parent = nullptr);

    void start(ConnectionChecker &checker);
    // Called by the checker with the outcome.
    void deliver(bool reachable, std::optional<double> connectMilliseconds);

    const QString &host() const { return m_host; }
    qint64 port() const { return m_port; }
    bool isFinished() const { return m_finished; }
    bool isReachable() const { return m_reachable; }
    std::optional<double> connectMilliseconds() const { return m_connectMilliseconds; }

Q_SIGNALS:
    void finished(bool reachable);

private:
    QString m_host;
    qint64 m_port;
    bool m_finished = false;
    bool m_reachable = false;
    std::optional<double> m_connectMilliseconds;
};

} // namespace zelk
