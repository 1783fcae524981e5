#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <utility>

namespace zelk {

class SavedEquipment;

// The same-device rule as hash lookups: a device is already saved when a saved equipment with
// a MAC address (not "---") has its MAC, or one has its address and port. Exact text matches.
class SameDeviceIndex {
public:
    SameDeviceIndex() = default;
    explicit SameDeviceIndex(const QList<SavedEquipment> &equipments);

    void add(const SavedEquipment &equipment);
    bool matches(const QString &mac, const QString &ip, const QString &port) const;

private:
    QSet<QString> m_macs;
    QSet<std::pair<QString, QString>> m_addresses;
};

} // namespace zelk
