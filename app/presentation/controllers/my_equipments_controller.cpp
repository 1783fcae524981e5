/*
 * Holds the lists of saved equipment and groups in memory and writes a changed list to storage
 * through an awaited save. Opening the controller starts loadData, which fills the lists, repairs
 * them so that each device belongs to a known group, and starts the connection checks. An edit
 * changes the in-memory list first and saves it afterwards, so the pages see the change before the
 * store does. Ids link the two lists: a device carries the id of its group, and both kinds of id
 * come from one generator that is told which ids are taken. Methods that wait take their arguments
 * by value, because the caller's strings may be gone when they resume.
 */
#include "presentation/controllers/my_equipments_controller.h"

#include "domain/entities/device.h"
#include "domain/entities/record_format_error.h"
#include "platform/preferences_store.h"
#include "presentation/notifications/notifier.h"

#include <algorithm>

namespace zelk {

namespace {

// Fills the fields that a device typed in by hand has no value for.
const QString absentText = QStringLiteral("---");
const QString manualHost = QStringLiteral("Manual");
const QString webProtocol = QStringLiteral("http");

// The stored list, or empty when it could not be read for any reason: loading then goes on
// without it, and its text is kept aside before anything is saved.
template <typename Record>
QCoro::Task<std::optional<QList<Record>>> readable(QCoro::Task<QList<Record>> read) {
    // Awaiting inside the try makes an exception from the read surface here. A list that reads
    // well but is empty still comes back as a value, so the caller can tell it from an unreadable
    // one.
    try {
        QList<Record> records = co_await read;
        co_return records;
    } catch (const std::exception &) {
    }
    co_return std::nullopt;
}

// A linear scan that serves groups and equipment alike, as both have id(); the two id methods
// below use it to rule out ids in use.
template <typename Record> bool hasRecordWithId(const QList<Record> &records, const QString &id) {
    return std::any_of(records.cbegin(), records.cend(),
                       [&id](const Record &record) { return record.id() == id; });
}

} // namespace

// The connections are made before onInit starts loading, so changes caused by the first load are
// already passed on.
MyEquipmentsController::MyEquipmentsController(std::chrono::milliseconds checkPeriod,
                                               QObject *parent)
    : state::Controller(parent), m_grouped(&m_groups, &m_equipments),
      m_matcher(m_equipments, m_groups), m_reachability(m_equipments, checkPeriod, this) {
    connect(&m_equipments, &SavedEquipmentListModel::countsChanged, this,
            &MyEquipmentsController::countsChanged);
    connect(&m_matcher, &SavedDeviceMatcher::savedDevicesChanged, this,
            &MyEquipmentsController::savedDevicesChanged);
    connect(&m_reachability, &ReachabilityMonitor::monitoringChanged, this,
            &MyEquipmentsController::monitoringChanged);
    connect(&m_reachability, &ReachabilityMonitor::newsGathered, this,
            &MyEquipmentsController::reachabilityNews);
}

MyEquipmentsController::~MyEquipmentsController() = default;

// The task is not awaited: it runs up to its first real wait, then continues from the event loop,
// so onInit can return before the lists are filled.
void MyEquipmentsController::onInit() {
    state::Controller::onInit();
    loadData();
}

// The checks stop before the base class closes the controller.
void MyEquipmentsController::onClose() {
    m_reachability.stop();
    state::Controller::onClose();
}

// Gives a copy rather than a reference, so the caller can keep it while rows are replaced or
// removed. An unknown id gives nullopt.
std::optional<SavedEquipment>
MyEquipmentsController::equipmentWithId(const QString &equipmentId) const {
    const qsizetype row = m_equipments.rowOf(equipmentId);
    return row < 0 ? std::nullopt : std::optional<SavedEquipment>(m_equipments.peek().at(row));
}

bool MyEquipmentsController::isGroupExpanded(const QString &groupId) const {
    return m_groups.isExpanded(groupId);
}

// Nothing is saved here, and loadData opens every group again, so a closed group stays closed only
// until the next load.
void MyEquipmentsController::setGroupExpanded(const QString &groupId, bool expanded) {
    m_groups.setExpanded(groupId, expanded);
}

// Loading: a stored list that does not read is set aside under a side key before anything is
// saved, the user is told once, and loading goes on as if that list were empty, so neither the
// unreadable text nor the other list is lost by the next save.
QCoro::Task<> MyEquipmentsController::loadData() {
    QStringList unreadableKeys;
    const std::optional<QList<EquipmentGroup>> storedGroups =
        co_await readable(m_storage.getGroups());
    if (!storedGroups)
        unreadableKeys << EquipmentStorageDatasource::groupsKey;
    m_groups.assign(storedGroups.value_or(QList<EquipmentGroup>{}));
    const std::optional<QList<SavedEquipment>> storedEquipments =
        co_await readable(m_storage.getEquipments());
    if (!storedEquipments)
        unreadableKeys << EquipmentStorageDatasource::equipmentsKey;
    m_equipments.assign(storedEquipments.value_or(QList<SavedEquipment>{}));

    // Has to come before the saves below, which would write over the unreadable text. With
    // unreadable groups, for instance, the list counts as empty, the default group is created and
    // saveGroups replaces what was stored.
    if (!unreadableKeys.isEmpty())
        co_await _keepUnreadableLists(unreadableKeys);
    // From here on there is at least one group, which the repair of orphans needs when it takes
    // the first one.
    if (m_groups.peek().isEmpty()) {
        m_groups.append(EquipmentGroup(_newGroupId(), defaultGroupName));
        co_await saveGroups();
    }
    if (_moveOrphansToFirstGroup())
        co_await saveEquipments();
    for (const EquipmentGroup &group : m_groups.peek())
        m_groups.setExpanded(group.id(), true);
    // Not awaited, so loading ends without waiting for devices that are slow to answer.
    checkAllConnections();
}

// With groups g1 and g2, a device without a group and one pointing at g9 both move to g1, while
// one in g2 stays. The group list must not be empty when there is equipment. Nothing is saved
// here: the result tells the caller whether to do so.
bool MyEquipmentsController::_moveOrphansToFirstGroup() {
    if (m_equipments.peek().isEmpty())
        return false;
    const QString firstGroupId = m_groups.peek().first().id();
    QSet<QString> groupIds;
    for (const EquipmentGroup &group : m_groups.peek())
        groupIds.insert(group.id());
    bool moved = false;
    // Walks by index because rows of the same list are replaced on the way.
    for (qsizetype i = 0; i < m_equipments.peek().size(); ++i) {
        const SavedEquipment &equipment = m_equipments.peek().at(i);
        if (!equipment.groupId() || !groupIds.contains(*equipment.groupId())) {
            m_equipments.replace(i, equipment.copyWith({.groupId = firstGroupId}));
            moved = true;
        }
    }
    return moved;
}

// One message covers all the keys, and it mentions the copy as soon as one of them could be kept.
QCoro::Task<> MyEquipmentsController::_keepUnreadableLists(QStringList keys) {
    bool copied = false;
    for (const QString &key : keys) {
        const bool kept = co_await m_storage.keepUnreadableCopy(key);
        copied = copied || kept;
    }
    const QString message =
        copied ? QStringLiteral("Não foi possível ler a lista salva de Meus Dispositivos. Uma "
                                "cópia dos dados originais foi guardada.")
               : QStringLiteral("Não foi possível ler a lista salva de Meus Dispositivos.");
    showCompactSnackbar(QStringLiteral("Erro"), message, true);
}

// Stores the whole list as it stands. An exception from the store goes on to the caller, and the
// in-memory change is not undone here; _mergeBackup does its own rollback.
QCoro::Task<> MyEquipmentsController::saveEquipments() {
    co_await m_storage.saveEquipments(m_equipments.peek());
}

QCoro::Task<> MyEquipmentsController::saveGroups() {
    co_await m_storage.saveGroups(m_groups.peek());
}

QString MyEquipmentsController::_newGroupId() {
    return m_ids.next([this](const QString &id) { return hasRecordWithId(m_groups.peek(), id); });
}

QString MyEquipmentsController::_newEquipmentId() {
    return m_ids.next(
        [this](const QString &id) { return hasRecordWithId(m_equipments.peek(), id); });
}

// Compares without regard to case; the caller has already trimmed the wanted name. Without
// exceptGroupId no group is left out. A rename passes its own id, so "casa" can become "Casa"
// without clashing with itself.
bool MyEquipmentsController::_hasGroupNamed(const QString &trimmedName,
                                            const std::optional<QString> &exceptGroupId) const {
    const QString wanted = trimmedName.toLower();
    for (const EquipmentGroup &group : m_groups.peek())
        if (group.id() != exceptGroupId && group.name().toLower() == wanted)
            return true;
    return false;
}

// Changes memory only; the callers save the groups afterwards.
void MyEquipmentsController::_appendGroup(const EquipmentGroup &group) {
    m_groups.append(group);
    m_groups.setExpanded(group.id(), true);
}

// A blank name is refused silently, a taken one with a message: "  Sala " is trimmed and refused
// when "sala" exists.
QCoro::Task<bool> MyEquipmentsController::addGroup(QString name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        co_return false;
    if (_hasGroupNamed(trimmed)) {
        showCompactSnackbar(QStringLiteral("Erro"),
                            QStringLiteral("Já existe um grupo com este nome"), true);
        co_return false;
    }
    _appendGroup(EquipmentGroup(_newGroupId(), trimmed));
    co_await saveGroups();
    co_return true;
}

QCoro::Task<bool> MyEquipmentsController::editGroupName(QString groupId, QString name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        co_return false;
    if (_hasGroupNamed(trimmed, groupId)) {
        showCompactSnackbar(QStringLiteral("Erro"),
                            QStringLiteral("Já existe um grupo com este nome"), true);
        co_return false;
    }
    const qsizetype index = m_groups.indexWhere(
        [&groupId](const EquipmentGroup &group) { return group.id() == groupId; });
    if (index < 0)
        co_return false;
    // The id is kept, so the equipment of the group stays linked to it and only the groups need
    // saving.
    m_groups.replace(index, EquipmentGroup(groupId, trimmed));
    co_await saveGroups();
    co_return true;
}

// Both lists change before the first wait, so the event loop never runs with the group gone and
// its equipment still listed. The groups are stored first: if only that save succeeds, the stored
// equipment points at an unknown group and the next load moves it to the first one. The last group
// may be deleted too; ensureGroupForNewEquipment then creates another when needed.
QCoro::Task<> MyEquipmentsController::deleteGroup(QString groupId) {
    m_groups.removeIf([&groupId](const EquipmentGroup &group) { return group.id() == groupId; });
    m_groups.forgetExpanded(groupId);
    m_equipments.removeIf(
        [&groupId](const SavedEquipment &equipment) { return equipment.groupId() == groupId; });
    co_await saveGroups();
    co_await saveEquipments();
}

QCoro::Task<QString> MyEquipmentsController::ensureGroupForNewEquipment() {
    if (!m_groups.peek().isEmpty())
        co_return m_groups.peek().first().id();
    const QString id = _newGroupId();
    _appendGroup(EquipmentGroup(id, defaultGroupName));
    co_await saveGroups();
    co_return id;
}

// The group id is taken as given. If it is unknown, the device is moved to the first group at the
// next load.
QCoro::Task<bool> MyEquipmentsController::addManualEquipment(QString customName, QString groupId,
                                                             QString ip, QString porta) {
    const PreciseDateTime now = PreciseDateTime::now();
    SavedEquipment equipment({
        .id = _newEquipmentId(),
        .customName = customName,
        .host = manualHost,
        .mac = absentText,
        .ip = ip,
        .porta = porta,
        .zelkOs = absentText,
        .hardware = absentText,
        .modelo = absentText,
        .groupId = groupId,
        .protocol = webProtocol,
        .createdAt = now,
        .updatedAt = now,
    });
    co_await _appendAndCheck(std::move(equipment));
    co_return true;
}

QCoro::Task<bool>
MyEquipmentsController::addEquipmentFromDiscovered(Device device, QString customName,
                                                   std::optional<QString> groupId) {
    if (isDeviceAlreadySaved(device)) {
        showCompactSnackbar(
            QStringLiteral("Atenção"),
            QStringLiteral("Este dispositivo já está cadastrado em Meus Equipamentos"), true);
        co_return false;
    }
    // The chosen group may be missing or no longer exist; the device then goes to the first group,
    // which is created if there is none.
    const bool groupExists =
        groupId && m_groups.indexWhere([&groupId](const EquipmentGroup &group) {
            return group.id() == *groupId;
        }) >= 0;
    QString targetGroupId;
    if (groupExists)
        targetGroupId = *groupId;
    else
        targetGroupId = co_await ensureGroupForNewEquipment();
    // The id is chosen after the possible wait above, with no other wait before the row is
    // appended, so it is checked against the list it joins.
    const PreciseDateTime now = PreciseDateTime::now();
    SavedEquipment equipment({
        .id = _newEquipmentId(),
        .customName = customName.isEmpty() ? device.host() : customName,
        .host = device.host(),
        .mac = device.mac(),
        .ip = device.ip(),
        .porta = device.porta(),
        .zelkOs = device.zelkOs(),
        .hardware = device.hardware(),
        .modelo = device.modelo(),
        .groupId = targetGroupId,
        .protocol = webProtocol,
        .createdAt = now,
        .updatedAt = now,
    });
    co_await _appendAndCheck(std::move(equipment));
    co_return true;
}

// The list is stored before the check starts, and the check is not awaited, so adding a device
// does not last as long as its connection attempt.
QCoro::Task<> MyEquipmentsController::_appendAndCheck(SavedEquipment equipment) {
    m_equipments.append(equipment);
    co_await saveEquipments();
    checkConnection(equipment);
}

bool MyEquipmentsController::isDeviceAlreadySaved(const Device &device) const {
    return m_matcher.isAlreadySaved(device);
}

QCoro::Task<bool> MyEquipmentsController::editEquipment(QString equipmentId, QString customName,
                                                        QString ip, QString porta) {
    const qsizetype index = m_equipments.rowOf(equipmentId);
    if (index < 0)
        co_return false;
    m_equipments.replace(index, m_equipments.peek().at(index).copyWith(
                                    {.customName = customName, .ip = ip, .porta = porta}));
    co_await saveEquipments();
    // The address may have changed, so the device is checked again. It is looked up anew because
    // the row can have moved or been removed while the save was pending.
    if (const std::optional<SavedEquipment> edited = equipmentWithId(equipmentId))
        checkConnection(*edited);
    co_return true;
}

// An unknown id removes nothing, but the list is stored all the same.
QCoro::Task<> MyEquipmentsController::removeEquipment(QString equipmentId) {
    m_equipments.removeIf(
        [&equipmentId](const SavedEquipment &equipment) { return equipment.id() == equipmentId; });
    co_await saveEquipments();
}

// An unknown device ends the call before anything is stored. The new group id is not compared with
// the group list.
QCoro::Task<> MyEquipmentsController::updateEquipmentGroup(QString equipmentId, QString groupId) {
    const qsizetype index = m_equipments.rowOf(equipmentId);
    if (index < 0)
        co_return;
    m_equipments.replace(index, m_equipments.peek().at(index).copyWith({.groupId = groupId}));
    co_await saveEquipments();
}

} // namespace zelk
