/*
 * Matches discovered devices to saved ones and records on the equipment model which of them a
 * search saw. Two indexes are built on first use and dropped when the equipment model reports a
 * relevant change, so the next look-up rebuilds them from the current list. A search is expected
 * to call noteSearchStarted, then noteDiscoveredDevice for each find, then noteSearchFinished,
 * which share the set of ids seen.
 */
#include "core/equipment/saved_device_matcher.h"

#include "core/domain/entities/device.h"
#include "core/domain/entities/mac_address_key.h"
#include "core/models/equipment_group_list_model.h"
#include "core/models/saved_equipment_list_model.h"

namespace zelk {

SavedDeviceMatcher::SavedDeviceMatcher(SavedEquipmentListModel &equipments,
                                       const EquipmentGroupListModel &groups, QObject *parent)
    : QObject(parent), m_equipments(equipments), m_groups(groups) {
    // Connected before anything can build an index, so no change to the list goes unnoticed.
    forgetIndexesOnChange();
    // Group names show on the discovered devices that are saved.
    const auto groupsChanged = [this] { Q_EMIT savedDevicesChanged(); };
    connect(&m_groups, &QAbstractItemModel::modelReset, this, groupsChanged);
    connect(&m_groups, &QAbstractItemModel::rowsInserted, this, groupsChanged);
    connect(&m_groups, &QAbstractItemModel::rowsRemoved, this, groupsChanged);
    connect(&m_groups, &QAbstractItemModel::dataChanged, this, groupsChanged);
}

SavedDeviceMatcher::~SavedDeviceMatcher() = default;

void SavedDeviceMatcher::forgetIndexesOnChange() {
    const auto forget = [this] {
        // Dropped before the signal, so a slot that looks a device up straight away gets a fresh
        // index.
        m_sameDeviceIndex.reset();
        m_macIndex.reset();
        Q_EMIT savedDevicesChanged();
    };
    connect(&m_equipments, &QAbstractItemModel::modelReset, this, forget);
    connect(&m_equipments, &QAbstractItemModel::rowsInserted, this, forget);
    connect(&m_equipments, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(&m_equipments, &QAbstractItemModel::dataChanged, this,
            [forget](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                // In Qt an empty role list means that anything may have changed. A change that
                // names only other roles keeps the indexes, since they depend on these three
                // alone.
                if (roles.isEmpty() || roles.contains(SavedEquipmentListModel::MacRole) ||
                    roles.contains(SavedEquipmentListModel::IpRole) ||
                    roles.contains(SavedEquipmentListModel::PortRole))
                    forget();
            });
}

// The returned reference is good only until the next equipment change, so callers use it at once
// and do not keep it.
const SameDeviceIndex &SavedDeviceMatcher::sameDeviceIndex() const {
    if (!m_sameDeviceIndex)
        m_sameDeviceIndex = std::make_unique<SameDeviceIndex>(m_equipments.peek());
    return *m_sameDeviceIndex;
}

const QHash<QString, QString> &SavedDeviceMatcher::macIndex() const {
    if (!m_macIndex) {
        m_macIndex.emplace();
        // From the end, so that the first equipment with a MAC is the one found.
        const QList<SavedEquipment> &equipments = m_equipments.peek();
        // A later insert replaces an earlier one under the same key. With rows 0 and 4 sharing a
        // MAC, row 4 goes in first and row 0 overwrites it.
        for (auto it = equipments.crbegin(); it != equipments.crend(); ++it)
            if (const std::optional<QString> key = mac_address_key::from(it->mac()))
                m_macIndex->insert(*key, it->id());
    }
    return *m_macIndex;
}

// Compares the exact text, unlike rowWithMac, which compares normalized MAC keys.
bool SavedDeviceMatcher::isAlreadySaved(const Device &device) const {
    return sameDeviceIndex().matches(device.mac(), device.ip(), device.port());
}

qsizetype SavedDeviceMatcher::rowWithMac(const QString &mac) const {
    const std::optional<QString> key = mac_address_key::from(mac);
    if (!key)
        return -1;
    const auto it = macIndex().constFind(*key);
    // The index holds ids, not rows, so the row is looked up in the model at the time of the call.
    return it == macIndex().cend() ? -1 : m_equipments.rowOf(*it);
}

std::optional<QString> SavedDeviceMatcher::groupNameForMac(const QString &mac) const {
    const qsizetype row = rowWithMac(mac);
    if (row < 0)
        return std::nullopt;
    const std::optional<QString> &groupId = m_equipments.peek().at(row).groupId();
    if (!groupId)
        return std::nullopt;
    // Both ids are trimmed, so stray spaces around a stored id do not hide the group's name.
    const QString trimmedId = groupId->trimmed();
    for (const EquipmentGroup &group : m_groups.peek())
        if (group.id().trimmed() == trimmedId)
            return group.name();
    return std::nullopt;
}

void SavedDeviceMatcher::noteSearchStarted() {
    m_seenBySearch.clear();
}

void SavedDeviceMatcher::noteDiscoveredDevice(const Device &device) {
    const qsizetype row = rowWithMac(device.mac());
    if (row < 0)
        return;
    const SavedEquipment &saved = m_equipments.peek().at(row);
    m_seenBySearch.insert(saved.id());
    // Only the saved side is trimmed. A device that answers from its saved address and port is
    // noted with no separate address.
    const bool moved =
        device.ip() != saved.ip().trimmed() || device.port() != saved.port().trimmed();
    m_equipments.recordDiscovery(
        row, moved ? std::optional(std::pair(device.ip(), device.port())) : std::nullopt, true);
}

// Marks what the search did not meet as not seen, but passes on the address noted earlier, so the
// last known place of a moved device is kept. Running it before the search ends would mark devices
// still to be found.
void SavedDeviceMatcher::noteSearchFinished() {
    const QList<SavedEquipment> &equipments = m_equipments.peek();
    for (qsizetype row = 0; row < equipments.size(); ++row) {
        const QString &id = equipments.at(row).id();
        if (!m_seenBySearch.contains(id))
            m_equipments.recordDiscovery(row, m_equipments.reachabilityOf(id).discoveredAddress,
                                         false);
    }
}

} // namespace zelk
