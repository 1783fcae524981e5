#pragma once

#include "core/domain/entities/saved_equipment.h"
#include "core/reachability/reachability_news.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>

#include <chrono>
#include <memory>
#include <optional>

class QTimer;

namespace zelk {

class ConnectionChecker;
class PassProgress;
class SavedEquipmentListModel;

// Checks whether the saved equipment answers: a TCP connection to each one's trimmed address
// and web port, for one equipment or for all at once, the attempts run by a ConnectionChecker
// off this thread and their results noted on the equipment model by id (a result for an address
// the equipment no longer has is dropped). While monitoring, every equipment is checked at once
// and then every period, and the state changes the passes bring are gathered into news: one
// story per pass that brings changes (the oldest under way when the first change came, and the
// passes after it while changes still come in at its end), told every gathering time while it
// runs with every change so far, and once more at its end.
class ReachabilityMonitor : public QObject {
    Q_OBJECT
public:
    ReachabilityMonitor(SavedEquipmentListModel &equipments, std::chrono::milliseconds period,
                        QObject *parent = nullptr);
    ~ReachabilityMonitor() override;

    void setMonitoring(bool monitoring);
    bool isMonitoring() const { return m_monitoring; }
    void stop();
    const ConnectionChecker &checker() const { return *m_checker; }
    // Equipment whose check has not ended yet.
    qsizetype pendingChecks() const { return m_pending.size(); }

    QCoro::Task<> checkConnection(SavedEquipment equipment);
    QCoro::Task<> checkAllConnections();

Q_SIGNALS:
    void monitoringChanged(bool monitoring);
    // Sent while monitoring, at the end of a pass or after each gathering time of a long one;
    // the news of one story counts every change since it began.
    void newsGathered(const zelk::ReachabilityNews &news);
    // A check's result was noted on the equipment (results for an address the equipment no
    // longer has are not); address is "host:port" as checked.
    void resultNoted(const QString &equipmentId, bool reachable,
                     std::optional<double> connectMilliseconds, const QString &address);
    // A pass over every equipment began.
    void passStarted();

private:
    // The check under way for one equipment, and the passes waiting for it.
    struct PendingCheck {
        quint64 serial = 0;
        QString host;
        qint64 port = 0;
        QList<PassProgress *> passes;
    };

    // Starts a check of the equipment at host:port, or finds the one under way; the pass, when
    // given, waits for its end.
    void check(const QString &equipmentId, const QString &host, qint64 port,
               PassProgress *pass = nullptr);
    void takeResult(const QString &equipmentId, quint64 serial, bool reachable,
                    std::optional<double> connectMilliseconds);
    void noteResult(const QString &equipmentId, const PendingCheck &check, bool reachable,
                    std::optional<double> connectMilliseconds);
    void noteStateChange(const QString &equipmentId, bool wasOnline);
    void tellStory();
    void endStory();
    void endPass(quint64 pass);
    void startPeriodicChecks();
    void stopPeriodicChecks();

    SavedEquipmentListModel &m_equipments;
    const std::chrono::milliseconds m_period;
    bool m_monitoring = false;
    QTimer *m_periodicTimer = nullptr;
    std::unique_ptr<ConnectionChecker> m_checker;
    QHash<QString, PendingCheck> m_pending;
    quint64 m_nextSerial = 1;
    // The passes under way, oldest first.
    QList<quint64> m_runningPasses;
    quint64 m_nextPass = 1;
    // Ids of the devices that went offline or came back since the story began.
    QSet<QString> m_wentOffline;
    QSet<QString> m_cameBack;
    // The story under way (none: 0), the pass it ends with (none: 0, it ends when first told),
    // and whether it changed since it was last told.
    quint64 m_story = 0;
    quint64 m_storyPass = 0;
    quint64 m_lastStory = 0;
    bool m_untold = false;
    QElapsedTimer m_storyClock;
    QTimer *m_newsTimer = nullptr;
};

} // namespace zelk
