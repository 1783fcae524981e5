#pragma once

#include <QObject>
#include <QString>

class QTcpSocket;

namespace zelk {

// One TCP connection attempt to a saved equipment's web port. An accepted connection is the
// whole test: it is closed at once without sending anything. The attempt has no time limit
// of its own; it ends when the connection is established or the system reports a failure.
// It deletes itself after announcing the result.
class ConnectionAttempt : public QObject {
    Q_OBJECT
public:
    static constexpr int fallbackPort = 80;

    // The number written in porta, or 80 when porta is not a decimal integer. A number outside
    // the port range makes the attempt fail.
    static qint64 portFromText(const QString &porta);

    ConnectionAttempt(QString host, qint64 port, QObject *parent = nullptr);

    void start();

    const QString &host() const { return m_host; }
    qint64 port() const { return m_port; }
    bool isFinished() const { return m_finished; }
    bool isReachable() const { return m_reachable; }

Q_SIGNALS:
    void finished(bool reachable);

private:
    void finish(bool reachable);

    QString m_host;
    qint64 m_port;
    QTcpSocket *m_socket = nullptr;
    bool m_finished = false;
    bool m_reachable = false;
};

} // namespace zelk
