#pragma once

#include <QMetaType>
#include <QString>

namespace zelk {

// What an operation on the saved lists or the backup files came to, when the user is to be
// told; the user interface words it.
struct EquipmentOutcome {
    enum class Kind {
        ListsUnreadable, // the stored lists did not read (copyKept: their text was kept aside)
        GroupNameTaken,  // another group has that name already
        AlreadySaved,    // the discovered device is saved already
        BackupExported,
        GroupExported,    // name: the group's
        GroupNotFound,    // the group to export is gone
        ExportFailed,     // reason; ofGroup: an export of one group
        InvalidBackup,    // the file is not a backup
        BackupUnreadable, // reason
        BackupOverLimit,  // count, limit; ofGroup: too many groups, else too many devices
        BackupImported,   // groups and devices added
    };

    Kind kind = Kind::ListsUnreadable;
    QString name{};
    QString reason{};
    bool copyKept = false;
    bool ofGroup = false;
    qsizetype count = 0;
    qsizetype limit = 0;
    qsizetype groupsAdded = 0;
    qsizetype devicesAdded = 0;

    bool operator==(const EquipmentOutcome &) const = default;
};

} // namespace zelk

Q_DECLARE_METATYPE(zelk::EquipmentOutcome)
