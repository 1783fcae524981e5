// Reachability checks of MyEquipmentsController: one TCP connection attempt per equipment,
// for one equipment, for all at once, and periodically while the saved devices tab is shown.
#include "presentation/controllers/my_equipments_controller.h"

#include "presentation/controllers/connection_attempt.h"
#include "presentation/controllers/connection_checker.h"
#include "presentation/notifications/notifier.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QTimer>

#include <vector>

namespace zelk {

namespace {

constexpr qint64 startSliceMilliseconds = 3;
// How long state changes are gathered into one notification when the pass lasts longer.
constexpr std::chrono::milliseconds newsGatheringTime{2000};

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
        // The result of an address the equipment no longer has (it was edited or moved while
        // the attempt waited, maybe minutes for an address that no longer answers) would show
        // the new address with the old one's state: it is dropped.
        const qsizetype row = m_equipments.rowOf(equipmentId);
        if (row < 0)
            return;
        const SavedEquipment &current = m_equipments.peek().at(row);
        if (current.ip().trimmed() != attempt->host() ||
            ConnectionAttempt::portFromText(current.porta()) != attempt->port())
            return;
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
    const bool checkedBefore =
        m_equipments.reachabilityOf(equipmentId).lastCheckAnswered.has_value();
    const bool wasOnline = m_equipments.peek().at(index).isOnline();
    m_equipments.recordCheck(index, isOnline, connectMilliseconds);
    if (checkedBefore && wasOnline != isOnline && m_monitoring)
        _noteStateChange(m_equipments.peek().at(index), wasOnline);
}

void MyEquipmentsController::_noteStateChange(const SavedEquipment &equipment, bool wasOnline) {
    QSet<QString> &changed = wasOnline ? m_wentOffline : m_cameBack;
    QSet<QString> &opposite = wasOnline ? m_cameBack : m_wentOffline;
    // Back and forth within one notification is no change.
    if (!opposite.remove(equipment.id()))
        changed.insert(equipment.id());
    // A pass held open by devices that never answer still reports what it found.
    if (!m_newsTimer) {
        m_newsTimer = new QTimer(this);
        m_newsTimer->setSingleShot(true);
        m_newsTimer->setInterval(newsGatheringTime);
        connect(m_newsTimer, &QTimer::timeout, this,
                &MyEquipmentsController::_announceStateChanges);
    }
    if (!m_newsTimer->isActive())
        m_newsTimer->start();
}

namespace {

QString nameOrCount(const QStringList &names, const QString &one, const QString &many) {
    return names.size() == 1 ? QStringLiteral("\"%1\" %2").arg(names.first(), one)
                             : QStringLiteral("%1 dispositivos %2").arg(names.size()).arg(many);
}

} // namespace

// One notification for the state changes that a pass brought, however many.
void MyEquipmentsController::_announceStateChanges() {
    if (m_newsTimer)
        m_newsTimer->stop();
    QStringList wentOffline;
    QStringList cameBack;
    for (const QString &id : std::exchange(m_wentOffline, {}))
        if (const qsizetype row = m_equipments.rowOf(id); row >= 0)
            wentOffline << m_equipments.peek().at(row).customName();
    for (const QString &id : std::exchange(m_cameBack, {}))
        if (const qsizetype row = m_equipments.rowOf(id); row >= 0)
            cameBack << m_equipments.peek().at(row).customName();
    QStringList parts;
    if (!wentOffline.isEmpty())
        parts << nameOrCount(wentOffline, QStringLiteral("ficou offline"),
                             QStringLiteral("ficaram offline"));
    if (!cameBack.isEmpty())
        parts << nameOrCount(cameBack, QStringLiteral("voltou a ficar online"),
                             QStringLiteral("voltaram a ficar online"));
    if (parts.isEmpty() || !m_monitoring)
        return;
    showCompactSnackbar(wentOffline.isEmpty() ? QStringLiteral("Dispositivos de volta")
                                              : QStringLiteral("Dispositivos offline"),
                        parts.join(QStringLiteral("; ")), !wentOffline.isEmpty());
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
    // Checks end in any order; going through the ended ones, and freeing them, is sliced too.
    slice.restart();
    for (QCoro::Task<> &check : checks) {
        co_await check;
        QCoro::Task<> ended = std::move(check);
        if (slice.elapsed() >= startSliceMilliseconds) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            slice.restart();
        }
    }
    if (alive)
        _announceStateChanges();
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
