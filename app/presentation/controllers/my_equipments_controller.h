#pragma once

#include "controller.h"
#include "equipment_group.h"
#include "equipment_storage_datasource.h"
#include "id_generator.h"
#include "observable_list.h"
#include "observable_map.h"
#include "same_device_index.h"
#include "saved_equipment.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class QTimer;

namespace zelk {

class ConnectionAttempt;
class Device;

namespace backup_files {
struct Contents;
}

// The model behind "Meus Dispositivos": the saved equipment and groups, every change to them
// (stored at once), the reachability checks and the backup files.
class MyEquipmentsController : public state::Controller {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultCheckPeriod{10'000};
    static inline const QString defaultGroupName = QStringLiteral("Geral");

    explicit MyEquipmentsController(std::chrono::milliseconds checkPeriod = defaultCheckPeriod,
                                    QObject *parent = nullptr);
    ~MyEquipmentsController() override;

    state::ObservableList<SavedEquipment> equipments;
    state::ObservableList<EquipmentGroup> groups;
    // Whether a group's card is open; a missing entry counts as open.
    state::ObservableMap<QString, bool> expandedGroups;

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
                                         QString porta);
    QCoro::Task<bool> addEquipmentFromDiscovered(Device device, QString customName,
                                                 std::optional<QString> groupId);
    bool isDeviceAlreadySaved(const Device &device) const;
    QCoro::Task<> removeEquipment(QString equipmentId);
    QCoro::Task<> updateEquipmentGroup(QString equipmentId, QString groupId);

    // Connection checks (TCP connect to the trimmed address and the web port).
    QCoro::Task<> checkConnection(SavedEquipment equipment);
    QCoro::Task<> checkAllConnections();
    bool isAutoPingActive() const;

    // Backup files.
    QCoro::Task<> exportBackup();
    QCoro::Task<> exportSpecificGroup(QString groupId, QStringList selectedEquipmentIds);
    QCoro::Task<> importBackup();

protected:
    void onInit() override;
    void onClose() override;

private:
    void _onActiveTabChanged(int tab);
    void _startAutoPing();
    void _stopAutoPing();
    void _updateEquipmentStatus(const QString &equipmentId, bool isOnline);
    ConnectionAttempt *_attemptFor(const QString &equipmentId, const QString &host, qint64 port);

    QCoro::Task<> _keepUnreadableLists(QStringList keys);
    // Repairs equipment whose group is missing or unknown; true when any was moved.
    bool _moveOrphansToFirstGroup();
    QString _newGroupId();
    QString _newEquipmentId();
    bool _hasGroupNamed(const QString &trimmedName,
                        const std::optional<QString> &exceptGroupId = std::nullopt) const;
    void _appendGroup(const EquipmentGroup &group);
    QCoro::Task<> _appendAndCheck(SavedEquipment equipment);
    const SameDeviceIndex &_sameDeviceIndex() const;

    // False when the user cancelled the dialog; throws when writing fails.
    QCoro::Task<bool> _exportToChosenFile(QString text, QString suggestedName);
    // Adds what is new in the backup and stores both lists; returns the numbers of groups and
    // equipment added. When storing fails, the lists are put back as they were.
    QCoro::Task<std::pair<qsizetype, qsizetype>> _mergeBackup(backup_files::Contents contents);

    EquipmentStorageDatasource m_storage;
    IdGenerator m_ids;
    std::chrono::milliseconds m_checkPeriod;
    QTimer *m_autoPingTimer = nullptr;
    QHash<QString, QPointer<ConnectionAttempt>> m_pendingAttempts;
    mutable std::unique_ptr<SameDeviceIndex> m_sameDeviceIndex;
};

} // namespace zelk
