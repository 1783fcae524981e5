#pragma once

#include "core/equipment/equipment_outcome.h"

#include <QCoroTask>
#include <QStringList>

#include <optional>
#include <utility>

namespace zelk::platform {
class FileDialogService;
}

namespace zelk {

class EquipmentStore;

namespace backup_files {
struct Contents;
}

// The backup files of the saved lists: the export of everything or of chosen equipment of one
// group to a file the user picks, and the import of a backup file, merged into the lists. Each
// operation ends with what the user is to be told, or nothing when the user cancelled.
class EquipmentBackups {
public:
    EquipmentBackups(EquipmentStore &store, platform::FileDialogService &fileDialogs)
        : m_store(store), m_fileDialogs(fileDialogs) {}

    QCoro::Task<std::optional<EquipmentOutcome>> exportAll();
    QCoro::Task<std::optional<EquipmentOutcome>> exportGroup(QString groupId,
                                                             QStringList selectedEquipmentIds);
    // The whole file is read and checked before anything is merged, so a bad file changes
    // nothing; what is new in it is added and both lists stored.
    QCoro::Task<std::optional<EquipmentOutcome>> importFile();

private:
    // False when the user cancelled the dialog; throws when writing fails.
    QCoro::Task<bool> exportToChosenFile(QString text, QString suggestedName);
    // Adds what is new in the backup and stores both lists; returns the numbers of groups and
    // equipment added. When storing fails, the lists are put back as they were.
    QCoro::Task<std::pair<qsizetype, qsizetype>> merge(backup_files::Contents contents);

    EquipmentStore &m_store;
    platform::FileDialogService &m_fileDialogs;
};

} // namespace zelk
