#pragma once

#include "core/equipment/same_device_index.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace zelk {

class Device;
class EquipmentGroupListModel;
class SavedEquipment;
class SavedEquipmentListModel;

// Links the saved equipment to discovered devices: the same-device rule (a saved MAC other
// than "---", or address and port), saved devices known by their MAC address whatever its case
// and separators (missing and zeroed addresses match nothing), and what a search saw of them,
// noted on the equipment model (seen or not, and the address a device answered from when it is
// not the saved one). Its look-ups are hashes, built again after the lists change.
class SavedDeviceMatcher : public QObject {
    Q_OBJECT
public:
    SavedDeviceMatcher(SavedEquipmentListModel &equipments, const EquipmentGroupListModel &groups,
                       QObject *parent = nullptr);
    ~SavedDeviceMatcher() override;

    bool isAlreadySaved(const Device &device) const;
    // The row of the first saved device with that MAC address, or -1.
    qsizetype rowWithMac(const QString &mac) const;
    // The name of the group of the saved device with that MAC address.
    std::optional<QString> groupNameForMac(const QString &mac) const;

    void noteSearchStarted();
    void noteDiscoveredDevice(const Device &device);
    void noteSearchFinished();

Q_SIGNALS:
    // The saved MAC addresses or group names may have changed.
    void savedDevicesChanged();

private:
    void forgetIndexesOnChange();
    const SameDeviceIndex &sameDeviceIndex() const;
    const QHash<QString, QString> &macIndex() const;

    SavedEquipmentListModel &m_equipments;
    const EquipmentGroupListModel &m_groups;
    mutable std::unique_ptr<SameDeviceIndex> m_sameDeviceIndex;
    // MAC key to equipment id.
    mutable std::optional<QHash<QString, QString>> m_macIndex;
    QSet<QString> m_seenBySearch;
};

} // namespace zelk
