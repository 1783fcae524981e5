// Saved equipment meets discovery: saved devices are known by their MAC address, whatever the
// case and separators of its text; a search tells which ones it saw, and from which address.
#include "presentation/controllers/my_equipments_controller.h"

#include "domain/entities/device.h"
#include "domain/entities/mac_address_key.h"

namespace zelk {

// Built on the first lookup and then returned as it stands, so m_macIndex has to be emptied after
// the equipment changes for a later lookup to see the change.
const QHash<QString, QString> &MyEquipmentsController::_macIndex() const {
    if (!m_macIndex) {
        m_macIndex.emplace();
        // From the end, so that the first equipment with a MAC is the one found.
        const QList<SavedEquipment> &equipments = m_equipments.peek();
        // insert replaces the value of an equal key: with one MAC at rows 1 and 4, row 4 goes in
        // first and row 1 then overwrites it. Equipment whose text gives no key is left out.
        for (auto it = equipments.crbegin(); it != equipments.crend(); ++it)
            if (const std::optional<QString> key = MacAddressKey::from(it->mac()))
                m_macIndex->insert(*key, it->id());
    }
    return *m_macIndex;
}

std::optional<SavedEquipment> MyEquipmentsController::savedWithMac(const QString &mac) const {
    const std::optional<QString> key = MacAddressKey::from(mac);
    if (!key)
        return std::nullopt;
    const auto it = _macIndex().constFind(*key);
    // Both calls give the same hash, since the first has already built it, so the two iterators
    // can be compared.
    return it == _macIndex().cend() ? std::nullopt : equipmentWithId(*it);
}

// Empty for an unknown MAC, for equipment without a group and for a group id that matches no
// group.
std::optional<QString> MyEquipmentsController::savedGroupNameForMac(const QString &mac) const {
    const std::optional<SavedEquipment> saved = savedWithMac(mac);
    if (!saved || !saved->groupId())
        return std::nullopt;
    const QString groupId = saved->groupId()->trimmed();
    for (const EquipmentGroup &group : m_groups.peek())
        if (group.id().trimmed() == groupId)
            return group.name();
    return std::nullopt;
}

// Has to run before the first device of a search is noted; otherwise equipment seen only by the
// previous search would still count as seen in noteSearchFinished.
void MyEquipmentsController::noteSearchStarted() {
    m_seenBySearch.clear();
}

void MyEquipmentsController::noteDiscoveredDevice(const Device &device) {
    const std::optional<SavedEquipment> saved = savedWithMac(device.mac());
    if (!saved)
        return;
    m_seenBySearch.insert(saved->id());
    const bool moved =
        device.ip() != saved->ip().trimmed() || device.porta() != saved->porta().trimmed();
    m_equipments.recordDiscovery(
        m_equipments.rowOf(saved->id()),
        moved ? std::optional(std::pair(device.ip(), device.porta())) : std::nullopt, true);
}

void MyEquipmentsController::noteSearchFinished() {
    const QList<SavedEquipment> &equipments = m_equipments.peek();
    for (qsizetype row = 0; row < equipments.size(); ++row) {
        const QString &id = equipments.at(row).id();
        // For equipment the search missed, the address found earlier is handed back in, so that
        // only the seen flag changes.
        if (!m_seenBySearch.contains(id))
            m_equipments.recordDiscovery(row, m_equipments.reachabilityOf(id).discoveredAddress,
                                         false);
    }
}

QCoro::Task<bool> MyEquipmentsController::moveToDiscoveredAddress(QString equipmentId) {
    const qsizetype row = m_equipments.rowOf(equipmentId);
    if (row < 0)
        co_return false;
    const std::optional<std::pair<QString, QString>> address =
        m_equipments.reachabilityOf(equipmentId).discoveredAddress;
    if (!address)
        co_return false;
    m_equipments.replace(row, m_equipments.peek().at(row).copyWith(
                                  {.ip = address->first, .porta = address->second}));
    m_equipments.recordDiscovery(row, std::nullopt, std::nullopt);
    co_await saveEquipments();
    // Looked up again by id, as the equipment may have been changed or removed while the save was
    // awaited.
    if (const std::optional<SavedEquipment> moved = equipmentWithId(equipmentId))
        checkConnection(*moved);
    co_return true;
}

QCoro::Task<bool> MyEquipmentsController::updateFromDiscovered(QString equipmentId, Device device) {
    const qsizetype row = m_equipments.rowOf(equipmentId);
    if (row < 0)
        co_return false;
    // Starting from the saved fields keeps what a device does not supply, such as the id by which
    // the equipment is found again below.
    SavedEquipment::Fields fields = m_equipments.peek().at(row).fields();
    fields.host = device.host();
    fields.mac = device.mac();
    fields.ip = device.ip();
    fields.porta = device.porta();
    fields.zelkOs = device.zelkOs();
    fields.hardware = device.hardware();
    fields.modelo = device.modelo();
    fields.updatedAt = PreciseDateTime::now();
    m_equipments.replace(row, SavedEquipment(fields));
    m_equipments.recordDiscovery(row, std::nullopt, true);
    co_await saveEquipments();
    if (const std::optional<SavedEquipment> updated = equipmentWithId(equipmentId))
        checkConnection(*updated);
    co_return true;
}

} // namespace zelk
