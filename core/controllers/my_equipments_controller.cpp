/*
 * Carries out the user's changes to the saved equipment and its groups. An operation changes the
 * in-memory lists obtained from the store first, then waits for the store to write them, and where
 * an address is new or edited it ends with a connection check. Results the user should hear of
 * travel as optional outcomes, emitted as one signal when present. The matcher and the
 * reachability monitor work on the same equipment list, so they need no copy of their own, and
 * their signals are passed on from here.
 */
#include "core/controllers/my_equipments_controller.h"

#include "core/domain/entities/device.h"

namespace zelk {

namespace {

// Fills the fields that a manually entered equipment has no value for.
const QString absentText = QStringLiteral("---");
const QString manualHost = QStringLiteral("Manual");
const QString webProtocol = QStringLiteral("http");

} // namespace

MyEquipmentsController::MyEquipmentsController(platform::PreferencesStore &preferences,
                                               platform::FileDialogService &fileDialogs,
                                               std::chrono::milliseconds checkPeriod,
                                               QObject *parent)
    : QObject(parent), m_store(preferences), m_equipments(m_store.equipments()),
      m_groups(m_store.groups()), m_grouped(&m_groups, &m_equipments),
      m_matcher(m_equipments, m_groups), m_reachability(m_equipments, checkPeriod, this),
      m_backups(m_store, fileDialogs) {
    // Lets the outcome type be carried by queued connections.
    qRegisterMetaType<EquipmentOutcome>();
    connect(&m_equipments, &SavedEquipmentListModel::countsChanged, this,
            &MyEquipmentsController::countsChanged);
    connect(&m_matcher, &SavedDeviceMatcher::savedDevicesChanged, this,
            &MyEquipmentsController::savedDevicesChanged);
    connect(&m_reachability, &ReachabilityMonitor::monitoringChanged, this,
            &MyEquipmentsController::monitoringChanged);
    connect(&m_reachability, &ReachabilityMonitor::newsGathered, this,
            &MyEquipmentsController::reachabilityNews);
    // Started after the connections above, so that changes made by loading are passed on. A QCoro
    // task begins running at the call, without being awaited.
    loadData();
}

MyEquipmentsController::~MyEquipmentsController() {
    // The monitor works on the equipment list, so it is stopped before any member is destroyed.
    m_reachability.stop();
}

std::optional<SavedEquipment>
MyEquipmentsController::equipmentWithId(const QString &equipmentId) const {
    const qsizetype row = m_equipments.rowOf(equipmentId);
    // Returns a copy, which stays valid when the list changes later.
    return row < 0 ? std::nullopt : std::optional<SavedEquipment>(m_equipments.peek().at(row));
}

void MyEquipmentsController::setGroupExpanded(const QString &groupId, bool expanded) {
    m_groups.setExpanded(groupId, expanded);
}

QCoro::Task<> MyEquipmentsController::loadData() {
    const std::optional<EquipmentOutcome> loaded = co_await m_store.load();
    // Told in a later turn: loading may run while whoever asked for this controller is still
    // setting up to listen.
    if (loaded)
        QMetaObject::invokeMethod(
            this, [this, outcome = *loaded] { Q_EMIT this->outcome(outcome); },
            Qt::QueuedConnection);
    // Waits for the load, as the list to check is filled by it, and runs whether or not there was
    // an outcome to tell.
    checkAllConnections();
}

QCoro::Task<> MyEquipmentsController::saveEquipments() {
    co_await m_store.saveEquipments();
}

QCoro::Task<> MyEquipmentsController::saveGroups() {
    co_await m_store.saveGroups();
}

void MyEquipmentsController::tell(const std::optional<EquipmentOutcome> &outcome) {
    // The parameter hides the signal of the same name, hence this->.
    if (outcome)
        Q_EMIT this->outcome(*outcome);
}

QCoro::Task<bool> MyEquipmentsController::addGroup(QString name) {
    const QString trimmed = name.trimmed();
    // A name of blanks only is refused without an outcome, while a taken name is told to the user.
    // Surrounding blanks are dropped before both tests.
    if (trimmed.isEmpty())
        co_return false;
    if (m_store.hasGroupNamed(trimmed)) {
        tell(EquipmentOutcome{.kind = EquipmentOutcome::Kind::GroupNameTaken});
        co_return false;
    }
    m_store.appendGroup(EquipmentGroup(m_store.newGroupId(), trimmed));
    co_await saveGroups();
    co_return true;
}

QCoro::Task<bool> MyEquipmentsController::editGroupName(QString groupId, QString name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        co_return false;
    if (m_store.hasGroupNamed(trimmed, groupId)) {
        tell(EquipmentOutcome{.kind = EquipmentOutcome::Kind::GroupNameTaken});
        co_return false;
    }
    const qsizetype index = m_groups.indexWhere(
        [&groupId](const EquipmentGroup &group) { return group.id() == groupId; });
    if (index < 0)
        co_return false;
    // The id stays the same, so equipment that refers to the group by id remains in it.
    m_groups.replace(index, EquipmentGroup(groupId, trimmed));
    co_await saveGroups();
    co_return true;
}

QCoro::Task<> MyEquipmentsController::deleteGroup(QString groupId) {
    m_groups.removeIf([&groupId](const EquipmentGroup &group) { return group.id() == groupId; });
    m_groups.forgetExpanded(groupId);
    // The ids are gathered before the removal, since the signal sent afterwards needs them and the
    // list no longer has them.
    QStringList removed;
    for (const SavedEquipment &equipment : m_equipments.peek())
        if (equipment.groupId() == groupId)
            removed.append(equipment.id());
    m_equipments.removeIf(
        [&groupId](const SavedEquipment &equipment) { return equipment.groupId() == groupId; });
    if (!removed.isEmpty())
        Q_EMIT equipmentRemoved(removed);
    // Both lists have changed before this first wait, so code that runs during the writes does not
    // find the group's equipment without its group.
    co_await saveGroups();
    co_await saveEquipments();
}

QCoro::Task<QString> MyEquipmentsController::ensureGroupForNewEquipment() {
    // The first group in the list serves as the default; one is created only when there are none.
    if (!m_groups.peek().isEmpty())
        co_return m_groups.peek().first().id();
    const QString id = m_store.newGroupId();
    m_store.appendGroup(EquipmentGroup(id, defaultGroupName));
    co_await saveGroups();
    co_return id;
}

QCoro::Task<bool> MyEquipmentsController::addManualEquipment(QString customName, QString groupId,
                                                             QString ip, QString port) {
    // One reading of the clock serves both stamps, so a new equipment has equal creation and
    // update times.
    const PreciseDateTime now = PreciseDateTime::now();
    SavedEquipment equipment({
        .id = m_store.newEquipmentId(),
        .customName = customName,
        .host = manualHost,
        .mac = absentText,
        .ip = ip,
        .port = port,
        .firmware = absentText,
        .hardware = absentText,
        .model = absentText,
        .groupId = groupId,
        .protocol = webProtocol,
        .createdAt = now,
        .updatedAt = now,
    });
    // There is no search for duplicates here: the entry has no MAC address of its own, and true is
    // returned once it is stored.
    co_await appendAndCheck(std::move(equipment));
    co_return true;
}

QCoro::Task<bool>
MyEquipmentsController::addEquipmentFromDiscovered(Device device, QString customName,
                                                   std::optional<QString> groupId) {
    // Tested before a group is chosen, so that a refused device does not leave a newly created
    // group behind.
    if (isDeviceAlreadySaved(device)) {
        tell(EquipmentOutcome{.kind = EquipmentOutcome::Kind::AlreadySaved});
        co_return false;
    }
    // A group id that is absent or no longer in the list leads to the fallback below. With groups
    // A and B, the id of a deleted C puts the device in A.
    const bool groupExists =
        groupId && m_groups.indexWhere([&groupId](const EquipmentGroup &group) {
            return group.id() == *groupId;
        }) >= 0;
    QString targetGroupId;
    if (groupExists)
        targetGroupId = *groupId;
    else
        targetGroupId = co_await ensureGroupForNewEquipment();
    const PreciseDateTime now = PreciseDateTime::now();
    // An empty custom name falls back to the device's host, so the entry still gets that as its
    // name.
    SavedEquipment equipment({
        .id = m_store.newEquipmentId(),
        .customName = customName.isEmpty() ? device.host() : customName,
        .host = device.host(),
        .mac = device.mac(),
        .ip = device.ip(),
        .port = device.port(),
        .firmware = device.firmware(),
        .hardware = device.hardware(),
        .model = device.model(),
        .groupId = targetGroupId,
        .protocol = webProtocol,
        .createdAt = now,
        .updatedAt = now,
    });
    co_await appendAndCheck(std::move(equipment));
    co_return true;
}

QCoro::Task<> MyEquipmentsController::appendAndCheck(SavedEquipment equipment) {
    // Appends a copy, as the equipment is needed again for the check after the save.
    m_equipments.append(equipment);
    co_await saveEquipments();
    checkConnection(equipment);
}

bool MyEquipmentsController::isDeviceAlreadySaved(const Device &device) const {
    return m_matcher.isAlreadySaved(device);
}

QCoro::Task<bool> MyEquipmentsController::editEquipment(QString equipmentId, QString customName,
                                                        QString ip, QString port) {
    const qsizetype index = m_equipments.rowOf(equipmentId);
    if (index < 0)
        co_return false;
    // Only these three fields are handed to copyWith. The row index is used before the wait and
    // not after it, since rows can move meanwhile.
    m_equipments.replace(index, m_equipments.peek().at(index).copyWith(
                                    {.customName = customName, .ip = ip, .port = port}));
    co_await saveEquipments();
    // Looked up again by id, because the equipment may have been removed or changed while the save
    // was pending; a removed one is not checked.
    if (const std::optional<SavedEquipment> edited = equipmentWithId(equipmentId))
        checkConnection(*edited);
    co_return true;
}

QCoro::Task<> MyEquipmentsController::removeEquipment(QString equipmentId) {
    // The signal is sent only if something was removed, but the list is saved either way.
    if (m_equipments.removeIf([&equipmentId](const SavedEquipment &equipment) {
            return equipment.id() == equipmentId;
        }) > 0)
        Q_EMIT equipmentRemoved({equipmentId});
    co_await saveEquipments();
}

QCoro::Task<> MyEquipmentsController::updateEquipmentGroup(QString equipmentId, QString groupId) {
    const qsizetype index = m_equipments.rowOf(equipmentId);
    // An unknown id ends here without a write.
    if (index < 0)
        co_return;
    m_equipments.replace(index, m_equipments.peek().at(index).copyWith({.groupId = groupId}));
    // Moving to another group leaves the address as it was, so no connection check follows, unlike
    // in editEquipment.
    co_await saveEquipments();
}

QCoro::Task<> MyEquipmentsController::exportBackup() {
    tell(co_await m_backups.exportAll());
}

QCoro::Task<> MyEquipmentsController::exportSpecificGroup(QString groupId,
                                                          QStringList selectedEquipmentIds) {
    // The arguments are the coroutine's own copies, so they can be moved on.
    tell(co_await m_backups.exportGroup(std::move(groupId), std::move(selectedEquipmentIds)));
}

QCoro::Task<> MyEquipmentsController::importBackup() {
    // The controller may be destroyed while the import is awaited; the pointer is tested before
    // its members are used again.
    const QPointer<MyEquipmentsController> alive(this);
    const std::optional<EquipmentOutcome> imported = co_await m_backups.importFile();
    if (!alive)
        co_return;
    // Only a completed import brings in equipment to check; any other outcome is just told.
    if (imported && imported->kind == EquipmentOutcome::Kind::BackupImported)
        checkAllConnections();
    tell(imported);
}

} // namespace zelk
