#include "core/reachability/connection_attempt.h"

#include "core/reachability/connection_checker.h"

namespace zelk {

qint64 ConnectionAttempt::portFromText(const QString &text) {
    bool ok = false;
    const qint64 port = text.trimmed().toLongLong(&ok, 10);
    return ok ? port : fallbackPort;
}

ConnectionAttempt::ConnectionAttempt(QString host, qint64 port, QObject *parent)
    : QObject(parent), m_host(std::move(host)), m_port(port) {}

void ConnectionAttempt::start(ConnectionChecker &checker) {
    checker.submit(this);
}

void ConnectionAttempt::deliver(bool reachable, std::optional<double> connectMilliseconds) {
    if (m_finished)
        return;
    m_finished = true;
    m_reachable = reachable;
    m_connectMilliseconds = reachable ? connectMilliseconds : std::nullopt;
    Q_EMIT finished(reachable);
    // Waiters get `finished` through queued calls; the deletion is queued behind them, so a
    // flush of deferred deletions (QTest does that) cannot drop a result on its way.
    QMetaObject::invokeMethod(this, &QObject::deleteLater, Qt::QueuedConnection);
}

} // namespace zelk
