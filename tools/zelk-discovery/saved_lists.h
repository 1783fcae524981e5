#pragma once

#include "core/domain/entities/equipment_group.h"
#include "core/domain/entities/saved_equipment.h"

#include <QHash>
#include <QList>
#include <QString>

namespace zelk::cli {

// The saved equipment and groups, read from the program's preferences file or from a backup
// file, and never written: the tool only looks. Throws ToolError when they cannot be read.
class SavedLists {
public:
    static SavedLists fromPreferencesFile(const QString &path);
    static SavedLists fromBackupFile(const QString &path);

    // The name of the group that shows the equipment: its own group, or, when its group id is
    // missing or names no group, the first group, as the program places it when it loads the
    // lists ("Geral" when there is no group at all).
    QString groupNameOf(const SavedEquipment &equipment) const;

    QList<EquipmentGroup> groups;
    QList<SavedEquipment> equipments;

private:
    void indexGroups();

    QHash<QString, QString> m_groupNameById;
};

} // namespace zelk::cli
