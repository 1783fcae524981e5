#pragma once

#include "core/data/datasources/equipment_storage_datasource.h"
#include "core/equipment/equipment_outcome.h"
#include "core/equipment/id_generator.h"
#include "core/models/equipment_group_list_model.h"
#include "core/models/saved_equipment_list_model.h"

#include <QCoroTask>
#include <QObject>

#include <optional>

namespace zelk {

// The saved equipment and groups as the program holds them: the two lists (as item models),
// the making of new ids, and the reading and storing of both lists in the preferences.
class EquipmentStore : public QObject {
    Q_OBJECT
public:
    static inline const QString defaultGroupName = QStringLiteral("Geral");

    explicit EquipmentStore(platform::PreferencesStore &preferences, QObject *parent = nullptr);

    SavedEquipmentListModel &equipments() { return m_equipments; }
    const SavedEquipmentListModel &equipments() const { return m_equipments; }
    EquipmentGroupListModel &groups() { return m_groups; }
    const EquipmentGroupListModel &groups() const { return m_groups; }

    // Reads both lists. A stored list that does not read is set aside under a side key before
    // anything is saved, and loading goes on as if it were empty, so neither the unreadable
    // text nor the other list is lost by the next save; the outcome then says so. With no
    // group, "Geral" is made; equipment whose group is missing moves to the first group.
    QCoro::Task<std::optional<EquipmentOutcome>> load();
    QCoro::Task<> saveEquipments();
    QCoro::Task<> saveGroups();

    QString newGroupId();
    QString newEquipmentId();
    IdGenerator &ids() { return m_ids; }

    bool hasGroupNamed(const QString &trimmedName,
                       const std::optional<QString> &exceptGroupId = std::nullopt) const;
    // Appends the group, open.
    void appendGroup(const EquipmentGroup &group);

private:
    QCoro::Task<EquipmentOutcome> keepUnreadableLists(QStringList keys);
    // Repairs equipment whose group is missing or unknown; true when any was moved.
    bool moveOrphansToFirstGroup();

    EquipmentStorageDatasource m_storage;
    IdGenerator m_ids;
    SavedEquipmentListModel m_equipments;
    EquipmentGroupListModel m_groups;
};

} // namespace zelk
