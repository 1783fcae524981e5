#include "core/reachability/reachability_monitor.h"

#include "core/models/saved_equipment_list_model.h"
#include "core/reachability/connection_attempt.h"
#include "core/reachability/connection_checker.h"
#include "core/reachability/pass_progress.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace zelk {

namespace {

// Time per turn of the event loop spent starting a pass's checks; handing results over takes
// as much at most, so a turn that does both still leaves room to paint within a frame.
constexpr std::chrono::milliseconds startSlice{2};
// How long state changes are gathered into one piece of news when the pass lasts longer.
constexpr std::chrono::milliseconds newsGatheringTime{2000};
// How long a story may go on with passes that started after the one it began in.
constexpr std::chrono::minutes longestStory{5};

} // namespace

ReachabilityMonitor::ReachabilityMonitor(SavedEquipmentListModel &equipments,
                                         std::chrono::milliseconds period, QObject *parent)
    : QObject(parent), m_equipments(equipments), m_period(period),
      m_checker(std::make_unique<ConnectionChecker>()) {
    // Removed equipment is in no news.
    connect(&m_equipments, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                for (int row = first; row <= last; ++row) {
                    const QString &id = m_equipments.peek().at(row).id();
                    m_wentOffline.remove(id);
                    m_cameBack.remove(id);
                }
            });
    connect(&m_equipments, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_wentOffline.clear();
        m_cameBack.clear();
    });
}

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
        endStory();
    }
    Q_EMIT monitoringChanged(monitoring);
}

void ReachabilityMonitor::stop() {
    stopPeriodicChecks();
}

// While a check of the same equipment, address and port is under way, its result is awaited
// instead of opening another socket: an unreachable address holds one socket however many
// passes run. A check of another address takes over the passes that waited for the old one.
void ReachabilityMonitor::check(const QString &equipmentId, const QString &host, qint64 port,
                                PassProgress *pass) {
    PendingCheck &pending = m_pending[equipmentId];
    if (pending.serial == 0 || pending.host != host || pending.port != port) {
        pending.serial = m_nextSerial++;
        pending.host = host;
        pending.port = port;
        m_checker->submit(host, port,
                          [this, equipmentId, serial = pending.serial](
                              bool reachable, std::optional<double> connectMilliseconds) {
                              takeResult(equipmentId, serial, reachable, connectMilliseconds);
                          });
    }
    if (pass) {
        pending.passes.append(pass);
        pass->expect();
    }
}

// The result is noted once per check, however many passes wait for it; a result that a newer
// check of the equipment replaced is dropped.
void ReachabilityMonitor::takeResult(const QString &equipmentId, quint64 serial, bool reachable,
                                     std::optional<double> connectMilliseconds) {
    const auto it = m_pending.find(equipmentId);
    if (it == m_pending.end() || it->serial != serial)
        return;
    const PendingCheck check = std::move(it.value());
    m_pending.erase(it);
    noteResult(equipmentId, check, reachable, connectMilliseconds);
    for (PassProgress *pass : check.passes)
        pass->attemptEnded();
}

void ReachabilityMonitor::noteResult(const QString &equipmentId, const PendingCheck &check,
                                     bool reachable, std::optional<double> connectMilliseconds) {
    const qsizetype row = m_equipments.rowOf(equipmentId);
    if (row < 0)
        return; // removed while the check was under way
    // The result of an address the equipment no longer has (it was edited or moved while the
    // check waited, maybe minutes for an address that no longer answers) would show the new
    // address with the old one's state: it is dropped.
    const SavedEquipment &current = m_equipments.peek().at(row);
    if (current.ip().trimmed() != check.host ||
        ConnectionAttempt::portFromText(current.port()) != check.port)
        return;
    const bool checkedBefore = m_equipments.hasBeenChecked(equipmentId);
    const bool wasOnline = current.isOnline();
    m_equipments.recordCheck(row, reachable, connectMilliseconds);
    Q_EMIT resultNoted(equipmentId, reachable, connectMilliseconds,
                       check.host + QLatin1Char(':') + QString::number(check.port));
    if (checkedBefore && wasOnline != reachable && m_monitoring)
        noteStateChange(equipmentId, wasOnline);
}

QCoro::Task<> ReachabilityMonitor::checkConnection(SavedEquipment equipment) {
    const auto progress = std::make_unique<PassProgress>();
    check(equipment.id(), equipment.ip().trimmed(),
          ConnectionAttempt::portFromText(equipment.port()), progress.get());
    if (!progress->isDone())
        co_await qCoro(progress.get(), &PassProgress::done);
}

void ReachabilityMonitor::noteStateChange(const QString &equipmentId, bool wasOnline) {
    QSet<QString> &changed = wasOnline ? m_wentOffline : m_cameBack;
    QSet<QString> &opposite = wasOnline ? m_cameBack : m_wentOffline;
    // Back and forth within one story is no change.
    if (!opposite.remove(equipmentId))
        changed.insert(equipmentId);
    m_untold = true;
    if (m_story == 0) {
        m_story = ++m_lastStory;
        m_storyClock.start();
        m_storyPass = m_runningPasses.isEmpty() ? 0 : m_runningPasses.first();
    }
    // A pass held open by devices that never answer still tells what it found so far.
    if (!m_newsTimer) {
        m_newsTimer = new QTimer(this);
        m_newsTimer->setSingleShot(true);
        m_newsTimer->setInterval(newsGatheringTime);
        connect(m_newsTimer, &QTimer::timeout, this, [this] {
            tellStory();
            // A change that came outside any pass (one device checked) is a story of its own.
            if (m_storyPass == 0)
                endStory();
        });
    }
    if (!m_newsTimer->isActive())
        m_newsTimer->start();
}

namespace {

// How many devices changed, and the names of the first few.
void describe(const QSet<QString> &ids, const SavedEquipmentListModel &equipments, qsizetype &count,
              QStringList &names) {
    count = ids.size();
    for (auto it = ids.cbegin(); it != ids.cend() && names.size() < ReachabilityNews::namesKept;
         ++it)
        if (const qsizetype row = equipments.rowOf(*it); row >= 0)
            names << equipments.peek().at(row).customName();
}

} // namespace

// Every change of the story so far, however many.
void ReachabilityMonitor::tellStory() {
    if (m_newsTimer)
        m_newsTimer->stop();
    if (!std::exchange(m_untold, false))
        return;
    ReachabilityNews news;
    describe(m_wentOffline, m_equipments, news.wentOfflineCount, news.wentOffline);
    describe(m_cameBack, m_equipments, news.cameBackCount, news.cameBack);
    news.story = m_story;
    if (!news.isEmpty() && m_monitoring)
        Q_EMIT newsGathered(news);
}

void ReachabilityMonitor::endStory() {
    if (m_newsTimer)
        m_newsTimer->stop();
    m_wentOffline.clear();
    m_cameBack.clear();
    m_story = 0;
    m_storyPass = 0;
    m_untold = false;
}

// While changes still come in from a pass that started meanwhile (thousands of devices that
// stopped answering fail a few hundred a second), the story goes on with that pass, for a few
// minutes at most: a device that comes and goes at every pass makes no story without end.
void ReachabilityMonitor::endPass(quint64 pass) {
    m_runningPasses.removeOne(pass);
    if (pass != m_storyPass || m_story == 0)
        return;
    const bool stillComing = m_untold && !m_runningPasses.isEmpty() &&
                             std::chrono::milliseconds(m_storyClock.elapsed()) < longestStory;
    tellStory();
    if (stillComing)
        m_storyPass = m_runningPasses.first();
    else
        endStory();
}

// Every check is handed to the checker's thread at once, but a long list is handed over in
// slices of a few milliseconds with a turn of the event loop in between, so the window stays
// responsive. The pass goes by the ids the list had when it began and reads each equipment's
// address when its turn comes, so that it holds no copy of the list while results change it;
// equipment removed meanwhile is left out. The pass then waits for its last check: one waiter,
// not one per equipment.
QCoro::Task<> ReachabilityMonitor::checkAllConnections() {
    const quint64 pass = m_nextPass++;
    m_runningPasses.append(pass);
    Q_EMIT passStarted();
    QList<QString> ids;
    ids.reserve(m_equipments.peek().size());
    for (const SavedEquipment &equipment : m_equipments.peek())
        ids.append(equipment.id());
    // Room for the pass's checks at once: growing a table of a hundred thousand entries while
    // results come in would hold the window up.
    m_pending.reserve(m_pending.size() + ids.size());
    m_wentOffline.reserve(m_wentOffline.size() + ids.size());
    m_cameBack.reserve(m_cameBack.size() + ids.size());
    m_checker->reserve(ids.size());
    const auto progress = std::make_unique<PassProgress>();
    const QPointer<ReachabilityMonitor> alive(this);
    QElapsedTimer slice;
    slice.start();
    for (const QString &id : std::as_const(ids)) {
        if (const qsizetype row = m_equipments.rowOf(id); row >= 0) {
            const SavedEquipment &equipment = m_equipments.peek().at(row);
            check(id, equipment.ip().trimmed(), ConnectionAttempt::portFromText(equipment.port()),
                  progress.get());
        }
        if (std::chrono::nanoseconds(slice.nsecsElapsed()) >= startSlice) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (!alive)
                co_return;
            slice.restart();
        }
    }
    if (!progress->isDone())
        co_await qCoro(progress.get(), &PassProgress::done);
    if (alive)
        endPass(pass);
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
