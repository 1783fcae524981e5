/*
 * Answers whether a device is already saved from two hash sets, one of MACs and one of address and
 * port pairs, both filled through add.
 */
#include "core/equipment/same_device_index.h"

#include "core/domain/entities/saved_equipment.h"

namespace zelk {

namespace {

const QString noMac = QStringLiteral("---");

} // namespace

SameDeviceIndex::SameDeviceIndex(const QList<SavedEquipment> &equipments) {
    m_macs.reserve(equipments.size());
    m_addresses.reserve(equipments.size());
    for (const SavedEquipment &equipment : equipments)
        add(equipment);
}

void SameDeviceIndex::add(const SavedEquipment &equipment) {
    // Leaving the placeholder out keeps devices without a MAC from all matching one another; they
    // can still match by address and port.
    if (equipment.mac() != noMac)
        m_macs.insert(equipment.mac());
    m_addresses.insert({equipment.ip(), equipment.port()});
}

bool SameDeviceIndex::matches(const QString &mac, const QString &ip, const QString &port) const {
    return m_macs.contains(mac) || m_addresses.contains({ip, port});
}

} // namespace zelk
