// Saved equipment meets discovery (SavedDeviceMatcher links the two); what a search found can be
// taken into the saved record.
#include "core/controllers/my_equipments_controller.h"

#include "core/domain/entities/device.h"

namespace zelk {

std::optional<SavedEquipment> MyEquipmentsController::savedWithMac(const QString &mac) const {
    const qsizetype row = m_matcher.rowWithMac(mac);
    // A negative row means nothing matched; otherwise the caller gets a copy, which later changes
    // to the list do not touch.
    return row < 0 ? std::nullopt : std::optional<SavedEquipment>(m_equipments.peek().at(row));
}

std::optional<QString> MyEquipmentsController::savedGroupNameForMac(const QString &mac) const {
    return m_matcher.groupNameForMac(mac);
}

void MyEquipmentsController::noteSearchStarted() {
    m_matcher.noteSearchStarted();
}

void MyEquipmentsController::noteDiscoveredDevice(const Device &device) {
    m_matcher.noteDiscoveredDevice(device);
}

void MyEquipmentsController::noteSearchFinished() {
    m_matcher.noteSearchFinished();
}

// Changes the record in memory first, then stores the list and starts a check. The id is taken by
// value because the coroutine still needs it after the save.
QCoro::Task<bool> MyEquipmentsController::moveToDiscoveredAddress(QString equipmentId) {
    const qsizetype row = m_equipments.rowOf(equipmentId);
    if (row < 0)
        co_return false;
    const std::optional<std::pair<QString, QString>> address =
        m_equipments.reachabilityOf(equipmentId).discoveredAddress;
    if (!address)
        co_return false;
    // The row is good only until the co_await below, as the list may change during the save; both
    // writes by row therefore come first.
    m_equipments.replace(
        row, m_equipments.peek().at(row).copyWith({.ip = address->first, .port = address->second}));
    m_equipments.recordDiscovery(row, std::nullopt, std::nullopt);
    co_await saveEquipments();
    // Looked up again by id: if the equipment was removed during the save, no check starts, yet
    // the result is still true. The check is not awaited, so true does not mean the device
    // answered.
    if (const std::optional<SavedEquipment> moved = equipmentWithId(equipmentId))
        checkConnection(*moved);
    co_return true;
}

QCoro::Task<bool> MyEquipmentsController::updateFromDiscovered(QString equipmentId, Device device) {
    const qsizetype row = m_equipments.rowOf(equipmentId);
    if (row < 0)
        co_return false;
    // Starting from the stored fields keeps whatever is not overwritten below, such as the name
    // and group.
    SavedEquipment::Fields fields = m_equipments.peek().at(row).fields();
    fields.host = device.host();
    fields.mac = device.mac();
    fields.ip = device.ip();
    fields.port = device.port();
    fields.firmware = device.firmware();
    fields.hardware = device.hardware();
    fields.model = device.model();
    fields.updatedAt = PreciseDateTime::now();
    m_equipments.replace(row, SavedEquipment(fields));
    m_equipments.recordDiscovery(row, std::nullopt, true);
    co_await saveEquipments();
    if (const std::optional<SavedEquipment> updated = equipmentWithId(equipmentId))
        checkConnection(*updated);
    co_return true;
}

} // namespace zelk
