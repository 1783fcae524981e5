#include "presentation/controllers/reachability_monitor.h"

#include "presentation/controllers/connection_attempt.h"
#include "presentation/controllers/connection_checker.h"
#include "presentation/controllers/pass_progress.h"
#include "presentation/models/saved_equipment_list_model.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

namespace zelk {

namespace {

constexpr qint64 startSliceMilliseconds = 3;
// How long state changes are gathered into one piece of news when the pass lasts longer.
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

ReachabilityMonitor::ReachabilityMonitor(SavedEquipmentListModel &equipments,
                                         std::chrono::milliseconds period, QObject *parent)
    : QObject(parent), m_equipments(equipments), m_period(period),
      m_checker(std::make_unique<ConnectionChecker>()) {}

ReachabilityMonitor::~ReachabilityMonitor() = default;

void ReachabilityMonitor::setMonitoring(bool monitoring) {
    if (monitoring == m_monitoring)
        return;
    m_monitoring = monitoring;
    if (monitoring) {
        checkAllConnections();
        startPeriodicChecks();
    } else {
        stopPeriodicChecks();
    }
    Q_EMIT monitoringChanged(monitoring);
}

void ReachabilityMonitor::stop() {
    stopPeriodicChecks();
}

// While an attempt for the same equipment, address and port is still pending, its result is
// awaited instead of opening another socket: an unreachable address holds one socket however
// many passes run.
ConnectionAttempt *ReachabilityMonitor::attemptFor(const QString &equipmentId, const QString &host,
                                                   qint64 port) {
    const QPointer<ConnectionAttempt> pending = m_pendingAttempts.value(equipmentId);
    if (pending && !pending->isFinished() && pending->host() == host && pending->port() == port)
        return pending;

    auto *attempt = new ConnectionAttempt(host, port, this);
    m_pendingAttempts.insert(equipmentId, attempt);
    // Connected before any waiter: the result is noted once per attempt, however many passes
    // wait for it.
    connect(attempt, &ConnectionAttempt::finished, this, [this, equipmentId, attempt]() {
        takeResult(equipmentId, attempt);
        for (PassProgress *pass : m_waitingPasses.take(attempt))
            pass->attemptEnded();
    });
    attempt->start(*m_checker);
    return attempt;
}

void ReachabilityMonitor::takeResult(const QString &equipmentId, ConnectionAttempt *attempt) {
    const auto it = m_pendingAttempts.constFind(equipmentId);
    if (it != m_pendingAttempts.cend() && it->data() == attempt)
        m_pendingAttempts.erase(it);
    const qsizetype row = m_equipments.rowOf(equipmentId);
    if (row < 0)
        return; // removed while the attempt was pending
    // The result of an address the equipment no longer has (it was edited or moved while the
    // attempt waited, maybe minutes for an address that no longer answers) would show the new
    // address with the old one's state: it is dropped.
    const SavedEquipment &current = m_equipments.peek().at(row);
    if (current.ip().trimmed() != attempt->host() ||
        ConnectionAttempt::portFromText(current.porta()) != attempt->port())
        return;
    const bool checkedBefore =
        m_equipments.reachabilityOf(equipmentId).lastCheckAnswered.has_value();
    const bool wasOnline = current.isOnline();
    const bool isOnline = attempt->isReachable();
    m_equipments.recordCheck(row, isOnline, attempt->connectMilliseconds());
    if (checkedBefore && wasOnline != isOnline && m_monitoring)
        noteStateChange(equipmentId, wasOnline);
}

QCoro::Task<> ReachabilityMonitor::checkConnection(SavedEquipment equipment) {
    const QString host = equipment.ip().trimmed();
    const qint64 port = ConnectionAttempt::portFromText(equipment.porta());
    co_await resultOf(attemptFor(equipment.id(), host, port));
}

void ReachabilityMonitor::noteStateChange(const QString &equipmentId, bool wasOnline) {
    QSet<QString> &changed = wasOnline ? m_wentOffline : m_cameBack;
    QSet<QString> &opposite = wasOnline ? m_cameBack : m_wentOffline;
    // Back and forth within one piece of news is no change.
    if (!opposite.remove(equipmentId))
        changed.insert(equipmentId);
    // A pass held open by devices that never answer still reports what it found.
    if (!m_newsTimer) {
        m_newsTimer = new QTimer(this);
        m_newsTimer->setSingleShot(true);
        m_newsTimer->setInterval(newsGatheringTime);
        connect(m_newsTimer, &QTimer::timeout, this, &ReachabilityMonitor::announceStateChanges);
    }
    if (!m_newsTimer->isActive())
        m_newsTimer->start();
}

// One piece of news for the state changes that a pass brought, however many.
void ReachabilityMonitor::announceStateChanges() {
    if (m_newsTimer)
        m_newsTimer->stop();
    ReachabilityNews news;
    for (const QString &id : std::exchange(m_wentOffline, {}))
        if (const qsizetype row = m_equipments.rowOf(id); row >= 0)
            news.wentOffline << m_equipments.peek().at(row).customName();
    for (const QString &id : std::exchange(m_cameBack, {}))
        if (const qsizetype row = m_equipments.rowOf(id); row >= 0)
            news.cameBack << m_equipments.peek().at(row).customName();
    if (!news.isEmpty() && m_monitoring)
        Q_EMIT newsGathered(news);
}

// Overlapping passes share the attempts still pending; each pass only counts on being told
// when they end, a pointer per pass and attempt.
void ReachabilityMonitor::waitInPass(ConnectionAttempt *attempt, PassProgress &pass) {
    if (attempt->isFinished())
        return;
    m_waitingPasses[attempt].append(&pass);
    pass.expect();
}

// Every attempt is handed to the checker's thread at once, but a long list is handed over in
// slices of a few milliseconds with a turn of the event loop in between, so the window stays
// responsive. The pass then waits for its last attempt: one waiter, not one per equipment.
QCoro::Task<> ReachabilityMonitor::checkAllConnections() {
    const QList<SavedEquipment> snapshot = m_equipments.peek();
    const auto progress = std::make_unique<PassProgress>();
    const QPointer<ReachabilityMonitor> alive(this);
    QElapsedTimer slice;
    slice.start();
    for (const SavedEquipment &equipment : snapshot) {
        waitInPass(attemptFor(equipment.id(), equipment.ip().trimmed(),
                              ConnectionAttempt::portFromText(equipment.porta())),
                   *progress);
        if (slice.elapsed() >= startSliceMilliseconds) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (!alive)
                co_return;
            slice.restart();
        }
    }
    if (!progress->isDone())
        co_await qCoro(progress.get(), &PassProgress::done);
    if (alive)
        announceStateChanges();
}

void ReachabilityMonitor::startPeriodicChecks() {
    stopPeriodicChecks();
    m_periodicTimer = new QTimer(this);
    m_periodicTimer->setInterval(m_period);
    connect(m_periodicTimer, &QTimer::timeout, this, [this]() {
        if (!m_equipments.peek().isEmpty())
            checkAllConnections();
    });
    m_periodicTimer->start();
}

void ReachabilityMonitor::stopPeriodicChecks() {
    delete m_periodicTimer;
    m_periodicTimer = nullptr;
}

} // namespace zelk
