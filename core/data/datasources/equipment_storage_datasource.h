#pragma once

#include "core/domain/entities/equipment_group.h"
#include "core/domain/entities/saved_equipment.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace zelk::platform {
class PreferencesStore;
}

namespace zelk {

// Keeps the saved equipment and groups in the preferences store, each list as one compact JSON
// array under its key. Read and write failures reach the caller.
class EquipmentStorageDatasource {
public:
    static inline const QString equipmentsKey = QStringLiteral("saved_equipments_v1");
    static inline const QString groupsKey = QStringLiteral("saved_groups_v1");

    // Where keepUnreadableCopy puts the text of key.
    static QString unreadableCopyKey(const QString &key);

    explicit EquipmentStorageDatasource(platform::PreferencesStore &store) : m_store(store) {}

    QCoro::Task<> saveEquipments(QList<SavedEquipment> equipments);
    QCoro::Task<> saveGroups(QList<EquipmentGroup> groups);
    // Empty when the key was never written; throws when the stored text does not read.
    QCoro::Task<QList<SavedEquipment>> getEquipments();
    QCoro::Task<QList<EquipmentGroup>> getGroups();

    // Copies the text stored under key to its side key, so that the next save of that list
    // does not destroy what could not be read. False when the key holds no text to copy.
    QCoro::Task<bool> keepUnreadableCopy(QString key);

private:
    platform::PreferencesStore &m_store;
};

} // namespace zelk
