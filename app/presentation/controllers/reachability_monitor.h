#pragma once

#include "domain/entities/saved_equipment.h"
#include "presentation/controllers/reachability_news.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <chrono>
#include <memory>
#include <optional>

class QTimer;

namespace zelk {

class ConnectionAttempt;
class ConnectionChecker;
class PassProgress;
class SavedEquipmentListModel;

// Checks whether the saved equipment answers: a TCP connection to each one's trimmed address
// and web port, for one equipment or for all at once, the attempts run by a ConnectionChecker
// off this thread and their results noted on the equipment model by id (a result for an address
// the equipment no longer has is dropped). While monitoring, every equipment is checked at once
// and then every period, and the state changes the passes bring are gathered into news.
class ReachabilityMonitor : public QObject {
    Q_OBJECT
public:
    ReachabilityMonitor(SavedEquipmentListModel &equipments, std::chrono::milliseconds period,
                        QObject *parent = nullptr);
    ~ReachabilityMonitor() override;

    void setMonitoring(bool monitoring);
    bool isMonitoring() const { return m_monitoring; }
    bool isPeriodicCheckActive() const { return m_periodicTimer != nullptr; }
    void stop();
    const ConnectionChecker &checker() const { return *m_checker; }

    QCoro::Task<> checkConnection(SavedEquipment equipment);
    QCoro::Task<> checkAllConnections();

Q_SIGNALS:
    void monitoringChanged(bool monitoring);
    // Sent while monitoring, at the end of a pass or after the gathering time of a long one.
    void newsGathered(const zelk::ReachabilityNews &news);

private:
    ConnectionAttempt *attemptFor(const QString &equipmentId, const QString &host, qint64 port);
    void takeResult(const QString &equipmentId, ConnectionAttempt *attempt);
    void waitInPass(ConnectionAttempt *attempt, PassProgress &pass);
    void noteStateChange(const QString &equipmentId, bool wasOnline);
    void announceStateChanges();
    void startPeriodicChecks();
    void stopPeriodicChecks();

    SavedEquipmentListModel &m_equipments;
    const std::chrono::milliseconds m_period;
    bool m_monitoring = false;
    QTimer *m_periodicTimer = nullptr;
    std::unique_ptr<ConnectionChecker> m_checker;
    QHash<QString, QPointer<ConnectionAttempt>> m_pendingAttempts;
    // The passes waiting for each pending attempt.
    QHash<const ConnectionAttempt *, QList<PassProgress *>> m_waitingPasses;
    // Ids of the devices that went offline or came back since the last news.
    QSet<QString> m_wentOffline;
    QSet<QString> m_cameBack;
    QTimer *m_newsTimer = nullptr;
};

} // namespace zelk
