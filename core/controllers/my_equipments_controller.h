#pragma once

#include "core/domain/entities/equipment_group.h"
#include "core/domain/entities/saved_equipment.h"
#include "core/equipment/equipment_backups.h"
#include "core/equipment/equipment_outcome.h"
#include "core/equipment/equipment_store.h"
#include "core/equipment/saved_device_matcher.h"
#include "core/models/grouped_equipment_model.h"
#include "core/reachability/reachability_monitor.h"

#include <QCoroTask>
#include <QStringList>

#include <chrono>
#include <optional>
#include <utility>

class QAbstractItemModel;

namespace zelk {

class ConnectionChecker;
class Device;

// The model behind "Meus Dispositivos": every change to the saved equipment and groups (stored
// at once). The lists and their storage are EquipmentStore's, the backup files
// EquipmentBackups', the reachability checks ReachabilityMonitor's and the links to discovered
// devices SavedDeviceMatcher's, all reached through here. What the user is to be told comes out
// as an outcome, which the user interface words.
//
// The lists are read-only from outside: views follow them through the item models (one row per
// group, one row per equipment, in stored order, and the two as a tree) and the count
// properties, and change them only through the operations below.
class MyEquipmentsController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int onlineCount READ onlineCount NOTIFY countsChanged)
    Q_PROPERTY(int offlineCount READ offlineCount NOTIFY countsChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY countsChanged)
    Q_PROPERTY(bool monitoring READ isMonitoring WRITE setMonitoring NOTIFY monitoringChanged)
public:
    static constexpr std::chrono::milliseconds defaultCheckPeriod{10'000};
    static inline const QString defaultGroupName = EquipmentStore::defaultGroupName;

    // Starts loading both lists at once; what loading came to is told in a later turn.
    MyEquipmentsController(platform::PreferencesStore &preferences,
                           platform::FileDialogService &fileDialogs,
                           std::chrono::milliseconds checkPeriod = defaultCheckPeriod,
                           QObject *parent = nullptr);
    ~MyEquipmentsController() override;

    const QList<SavedEquipment> &equipments() const { return m_equipments.peek(); }
    const QList<EquipmentGroup> &groups() const { return m_groups.peek(); }
    std::optional<SavedEquipment> equipmentWithId(const QString &equipmentId) const;

    // Rows of SavedEquipmentListModel and EquipmentGroupListModel, with their roles, and both
    // as the page shows them: GroupedEquipmentModel, groups with their equipment as children.
    QAbstractItemModel *equipmentModel() { return &m_equipments; }
    QAbstractItemModel *groupModel() { return &m_groups; }
    QAbstractItemModel *groupedEquipmentModel() { return &m_grouped; }

    int onlineCount() const { return m_equipments.onlineCount(); }
    int offlineCount() const { return totalCount() - onlineCount(); }
    int totalCount() const { return int(m_equipments.peek().size()); }

    // Opens or folds a group's card (the group model's ExpandedRole); a group never folded is
    // open.
    void setGroupExpanded(const QString &groupId, bool expanded);

    // While monitoring (the saved devices page is shown) every equipment is checked at once and
    // then every check period; stopping cancels the periodic checks.
    void setMonitoring(bool monitoring) { m_reachability.setMonitoring(monitoring); }
    bool isMonitoring() const { return m_reachability.isMonitoring(); }
    // Equipment whose check has not ended yet.
    qsizetype pendingChecks() const { return m_reachability.pendingChecks(); }
    // The monitor behind the checks, for those who follow its results (the history).
    ReachabilityMonitor &reachabilityMonitor() { return m_reachability; }
    // The checker that runs the attempts off this thread (its figures are read by benchmarks).
    const ConnectionChecker &connectionChecker() const { return m_reachability.checker(); }

    QCoro::Task<> loadData();
    QCoro::Task<> saveEquipments();
    QCoro::Task<> saveGroups();

    QCoro::Task<bool> addGroup(QString name);
    QCoro::Task<bool> editGroupName(QString groupId, QString name);
    // Deletes the group together with its equipment.
    QCoro::Task<> deleteGroup(QString groupId);
    // The id of the first group, creating "Geral" when there is none.
    QCoro::Task<QString> ensureGroupForNewEquipment();

    QCoro::Task<bool> addManualEquipment(QString customName, QString groupId, QString ip,
                                         QString port);
    QCoro::Task<bool> addEquipmentFromDiscovered(Device device, QString customName,
                                                 std::optional<QString> groupId);
    bool isDeviceAlreadySaved(const Device &device) const;
    // Gives the equipment the name, address and port as they are passed, stores the list and
    // starts a check of the new address. False, with nothing stored, when the id is unknown.
    QCoro::Task<bool> editEquipment(QString equipmentId, QString customName, QString ip,
                                    QString port);
    QCoro::Task<> removeEquipment(QString equipmentId);
    QCoro::Task<> updateEquipmentGroup(QString equipmentId, QString groupId);

    // Saved devices known by their MAC address (case and separators ignored; missing and
    // zeroed addresses match nothing).
    std::optional<SavedEquipment> savedWithMac(const QString &mac) const;
    // The name of the group of the saved device with that MAC address.
    std::optional<QString> savedGroupNameForMac(const QString &mac) const;
    // What discovery sees, kept in memory only: which saved devices the last search saw, and
    // the address a saved device answered from when it is not the saved one.
    void noteSearchStarted();
    void noteDiscoveredDevice(const Device &device);
    void noteSearchFinished();
    // Gives the equipment the address and port discovery saw it answer from, stores the list
    // and checks the new address. False when there is no such address (or equipment).
    QCoro::Task<bool> moveToDiscoveredAddress(QString equipmentId);
    // Takes host, MAC, address, port, firmware, hardware and model of the discovered device
    // into the saved record (name, group and creation time stay), stores and checks it.
    QCoro::Task<bool> updateFromDiscovered(QString equipmentId, Device device);

    // Connection checks (TCP connect to the trimmed address and the web port).
    QCoro::Task<> checkConnection(SavedEquipment equipment) {
        return m_reachability.checkConnection(std::move(equipment));
    }
    QCoro::Task<> checkAllConnections() { return m_reachability.checkAllConnections(); }

    // Backup files.
    QCoro::Task<> exportBackup();
    QCoro::Task<> exportSpecificGroup(QString groupId, QStringList selectedEquipmentIds);
    QCoro::Task<> importBackup();

Q_SIGNALS:
    void countsChanged();
    // The saved MAC addresses or group names may have changed.
    void savedDevicesChanged();
    void monitoringChanged(bool monitoring);
    // While monitoring: the devices that went offline or came back in the last passes.
    void reachabilityNews(const zelk::ReachabilityNews &news);
    // What an operation came to, when the user is to be told (a list that did not read at
    // loading included).
    void outcome(const zelk::EquipmentOutcome &outcome);
    // The user deleted these equipment (one, or a group's); sent once they left the list.
    void equipmentRemoved(const QStringList &equipmentIds);

private:
    QCoro::Task<> appendAndCheck(SavedEquipment equipment);
    void tell(const std::optional<EquipmentOutcome> &outcome);

    EquipmentStore m_store;
    SavedEquipmentListModel &m_equipments;
    EquipmentGroupListModel &m_groups;
    GroupedEquipmentModel m_grouped;
    SavedDeviceMatcher m_matcher;
    ReachabilityMonitor m_reachability;
    EquipmentBackups m_backups;
};

} // namespace zelk
