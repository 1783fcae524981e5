// Reachability checks of MyEquipmentsController: one TCP connection attempt per equipment,
// for one equipment, for all at once, and periodically while the saved devices tab is shown.
#include "presentation/controllers/my_equipments_controller.h"

#include "presentation/controllers/connection_attempt.h"
#include "presentation/controllers/connection_checker.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QTimer>

#include <vector>

namespace zelk {

namespace {

constexpr qint64 startSliceMilliseconds = 4;

// The result of an attempt that may already have ended (a refused connection on loopback can
// be reported before the caller gets to wait).
QCoro::Task<std::optional<bool>> resultOf(QPointer<ConnectionAttempt> attempt) {
    if (!attempt)
        co_return std::nullopt;
    if (attempt->isFinished())
        co_return attempt->isReachable();
    const std::optional<bool> reachable =
        co_await qCoro(attempt.data(), &ConnectionAttempt::finished, std::chrono::milliseconds{-1});
    co_return reachable;
}

} // namespace

// While an attempt for the same equipment, address and port is still pending, its result is
// awaited instead of opening another socket: an unreachable address holds one socket however
// many passes run.
ConnectionAttempt *MyEquipmentsController::_attemptFor(const QString &equipmentId,
                                                       const QString &host, qint64 port) {
    const QPointer<ConnectionAttempt> pending = m_pendingAttempts.value(equipmentId);
    if (pending && !pending->isFinished() && pending->host() == host && pending->port() == port)
        return pending;

    auto *attempt = new ConnectionAttempt(host, port, this);
    m_pendingAttempts.insert(equipmentId, attempt);
    // Connected before any waiter: the result is noted once per attempt, however many passes
    // wait for it.
    connect(attempt, &ConnectionAttempt::finished, this, [this, equipmentId, attempt]() {
        const auto it = m_pendingAttempts.constFind(equipmentId);
        if (it != m_pendingAttempts.cend() && it->data() == attempt)
            m_pendingAttempts.erase(it);
        _updateEquipmentStatus(equipmentId, attempt->isReachable(), attempt->connectMilliseconds());
    });
    attempt->start(*m_checker);
    return attempt;
}

QCoro::Task<> MyEquipmentsController::checkConnection(SavedEquipment equipment) {
    const QString host = equipment.ip().trimmed();
    const qint64 port = ConnectionAttempt::portFromText(equipment.porta());
    co_await resultOf(_attemptFor(equipment.id(), host, port));
}

void MyEquipmentsController::_updateEquipmentStatus(const QString &equipmentId, bool isOnline,
                                                    std::optional<double> connectMilliseconds) {
    const qsizetype index = m_equipments.rowOf(equipmentId);
    if (index < 0)
        return; // removed while the attempt was pending
    m_equipments.recordCheck(index, isOnline, connectMilliseconds);
}

// Every attempt is handed to the checker's thread at once, but a long list is handed over in
// slices of a few milliseconds with a turn of the event loop in between, so the window stays
// responsive.
QCoro::Task<> MyEquipmentsController::checkAllConnections() {
    const QList<SavedEquipment> snapshot = m_equipments.peek();
    std::vector<QCoro::Task<>> checks;
    checks.reserve(snapshot.size());
    const QPointer<MyEquipmentsController> alive(this);
    QElapsedTimer slice;
    slice.start();
    for (const SavedEquipment &equipment : snapshot) {
        checks.push_back(checkConnection(equipment));
        if (slice.elapsed() >= startSliceMilliseconds) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (!alive)
                co_return;
            slice.restart();
        }
    }
    for (QCoro::Task<> &check : checks)
        co_await check;
}

bool MyEquipmentsController::isAutoPingActive() const {
    return m_autoPingTimer != nullptr;
}

void MyEquipmentsController::_startAutoPing() {
    _stopAutoPing();
    m_autoPingTimer = new QTimer(this);
    m_autoPingTimer->setInterval(m_checkPeriod);
    connect(m_autoPingTimer, &QTimer::timeout, this, [this]() {
        if (!m_equipments.peek().isEmpty())
            checkAllConnections();
    });
    m_autoPingTimer->start();
}

void MyEquipmentsController::_stopAutoPing() {
    delete m_autoPingTimer;
    m_autoPingTimer = nullptr;
}

} // namespace zelk
