// Backup files of MyEquipmentsController: full export, export of one group, and the merge of a
// backup file into the saved lists.
#include "presentation/controllers/my_equipments_controller.h"

#include "domain/entities/record_limits.h"
#include "platform/file_dialog_service.h"
#include "presentation/controllers/backup_files.h"
#include "presentation/notifications/notifier.h"
#include "services/services.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <exception>

namespace zelk {

namespace {

const QString errorTitle = QStringLiteral("Erro");

// Reads the text as UTF-8, the encoding toStdString writes in ImportTooLarge, so accented letters
// survive the trip through what().
QString errorText(const std::exception &error) {
    return QString::fromUtf8(error.what());
}

// The form in which group names are compared during an import: " Sala " and "sala" give the same
// key. The name itself is stored as the file has it.
QString groupNameKey(const QString &name) {
    return name.trimmed().toLower();
}

// An import whose merged lists would pass the record limits: nothing of it is merged.
class ImportTooLarge : public std::runtime_error {
public:
    // importBackup catches this type ahead of std::exception, its indirect base, so that the
    // message is shown without the prefix about reading the file.
    explicit ImportTooLarge(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// A count equal to its limit passes; one more is refused. Equipment is tested first, so when both
// counts are too high the message speaks of the devices.
void requireWithinLimits(qsizetype groupCount, qsizetype equipmentCount) {
    const auto refuse = [](qsizetype count, qsizetype limit, const QString &noun) {
        throw ImportTooLarge(QStringLiteral("Com este backup, Meus Dispositivos teria %1 %2, "
                                            "acima do limite de %3. Nada foi importado.")
                                 .arg(count)
                                 .arg(noun)
                                 .arg(limit));
    };
    if (equipmentCount > RecordLimits::maxEquipments)
        refuse(equipmentCount, RecordLimits::maxEquipments, QStringLiteral("dispositivos"));
    if (groupCount > RecordLimits::maxGroups)
        refuse(groupCount, RecordLimits::maxGroups, QStringLiteral("grupos"));
}

} // namespace

QCoro::Task<bool> MyEquipmentsController::_exportToChosenFile(QString text, QString suggestedName) {
    const std::optional<QString> path =
        co_await Services::fileDialogs().getSavePath(suggestedName, backup_files::fileType());
    // A missing path and an empty one both count as cancelled: nothing is written, and the callers
    // show no message.
    if (!path || path->isEmpty())
        co_return false;
    backup_files::writeFileAtomically(*path, text);
    co_return true;
}

QCoro::Task<> MyEquipmentsController::exportBackup() {
    try {
        // The text is made before the dialog opens, so the file holds the lists as they were when
        // the export began, even if they change while the user picks a place.
        const QString text = backup_files::encode(m_groups.peek(), m_equipments.peek(),
                                                  PreciseDateTime::now(), false);
        const QString name = backup_files::fullBackupName(QDate::currentDate());
        const bool written = co_await _exportToChosenFile(text, name);
        if (written)
            showCompactSnackbar(QStringLiteral("Sucesso"),
                                QStringLiteral("Backup exportado com sucesso!"));
    } catch (const std::exception &error) {
        showCompactSnackbar(
            errorTitle, QStringLiteral("Não foi possível exportar o backup: ") + errorText(error),
            true);
    }
}

QCoro::Task<> MyEquipmentsController::exportSpecificGroup(QString groupId,
                                                          QStringList selectedEquipmentIds) {
    const qsizetype groupIndex = m_groups.indexWhere(
        [&groupId](const EquipmentGroup &group) { return group.id() == groupId; });
    if (groupIndex < 0) {
        showCompactSnackbar(errorTitle, QStringLiteral("Grupo não encontrado."), true);
        co_return;
    }
    // A copy, because the group can be renamed or deleted while the dialog is open and its name is
    // needed again for the final message.
    const EquipmentGroup group = m_groups.peek().at(groupIndex);
    try {
        const QSet<QString> selected(selectedEquipmentIds.cbegin(), selectedEquipmentIds.cend());
        QList<SavedEquipment> chosen;
        // Both conditions must hold: a selected device that is in another group is left out. The
        // file follows the order of the saved list, not that of the selection, and with nothing
        // selected it holds the group alone.
        for (const SavedEquipment &equipment : m_equipments.peek())
            if (equipment.groupId() == groupId && selected.contains(equipment.id()))
                chosen.append(equipment);
        const QString text = backup_files::encode({group}, chosen, PreciseDateTime::now(), true);
        const QString name = backup_files::groupExportName(group.name(), QDate::currentDate());
        const bool written = co_await _exportToChosenFile(text, name);
        if (written)
            showCompactSnackbar(QStringLiteral("Sucesso"),
                                QStringLiteral("Grupo \"") + group.name() +
                                    QStringLiteral("\" exportado com sucesso!"));
    } catch (const std::exception &error) {
        showCompactSnackbar(
            errorTitle, QStringLiteral("Não foi possível exportar o grupo: ") + errorText(error),
            true);
    }
}

// The whole file is read and checked before anything is merged, so a bad file changes nothing.
QCoro::Task<> MyEquipmentsController::importBackup() {
    try {
        const std::optional<QString> path =
            co_await Services::fileDialogs().getOpenPath(backup_files::fileType());
        if (!path || path->isEmpty())
            co_return;
        std::optional<backup_files::Contents> contents =
            backup_files::decode(backup_files::readFile(*path));
        // No contents means the file was read but does not have the expected form. Exceptions go
        // to the handlers below instead.
        if (!contents) {
            showCompactSnackbar(
                QStringLiteral("Arquivo Inválido"),
                QStringLiteral("O arquivo selecionado não possui o formato esperado."), true);
            co_return;
        }
        const std::pair<qsizetype, qsizetype> added = co_await _mergeBackup(std::move(*contents));
        // Runs after the merge is stored, because imported devices arrive marked offline. It
        // covers the older devices too and is not awaited, so the message appears at once.
        checkAllConnections();
        showCompactSnackbar(QStringLiteral("Backup Importado"),
                            QStringLiteral("%1 grupo(s) e %2 dispositivo(s) novos adicionados!")
                                .arg(added.first)
                                .arg(added.second));
    } catch (const ImportTooLarge &error) {
        showCompactSnackbar(errorTitle, errorText(error), true);
    } catch (const std::exception &error) {
        showCompactSnackbar(errorTitle,
                            QStringLiteral("Erro ao ler o arquivo de backup: ") + errorText(error),
                            true);
    }
}

QCoro::Task<std::pair<qsizetype, qsizetype>>
MyEquipmentsController::_mergeBackup(backup_files::Contents contents) {
    // These copies serve twice: to tell which merged rows are new, and to put the lists back when
    // storing fails. There is no wait between here and the first save, so the merge is worked out
    // against lists that cannot change meanwhile.
    const QList<EquipmentGroup> previousGroups = m_groups.peek();
    const QList<SavedEquipment> previousEquipments = m_equipments.peek();

    // Groups: new names only. A new name whose id is already taken here gets a fresh id, and
    // the file's equipment that point at that id follow it.
    QList<EquipmentGroup> mergedGroups = previousGroups;
    QSet<QString> groupNames;
    QSet<QString> groupIds;
    for (const EquipmentGroup &group : previousGroups) {
        groupNames.insert(groupNameKey(group.name()));
        groupIds.insert(group.id());
    }
    // Maps a group id in the file to the id the group got here, for added groups only. Groups
    // skipped because of their name have no entry.
    QHash<QString, QString> localIdOfFileId;
    QStringList addedGroupIds;
    const auto isGroupIdUsed = [&groupIds](const QString &id) { return groupIds.contains(id); };
    for (const EquipmentGroup &group : contents.groups) {
        const QString nameKey = groupNameKey(group.name());
        if (groupNames.contains(nameKey))
            continue;
        // If the file brings "Loja" with id 7 and "Casa" already has 7 here, "Loja" gets a fresh
        // id and the map leads from 7 to it.
        const QString localId =
            groupIds.contains(group.id()) ? m_ids.next(isGroupIdUsed) : group.id();
        // When the file uses one id for two new groups, the first keeps the entry and receives the
        // equipment; the second is added under a fresh id.
        if (!localIdOfFileId.contains(group.id()))
            localIdOfFileId.insert(group.id(), localId);
        mergedGroups.append(EquipmentGroup(localId, group.name()));
        // Noted at once, so a name repeated within the file is added only once.
        groupNames.insert(nameKey);
        groupIds.insert(localId);
        addedGroupIds.append(localId);
    }
    // Counted before the default group may be created below, so that group is not reported as
    // imported.
    const qsizetype addedGroups = addedGroupIds.size();
    // Happens only when neither the saved list nor the file has a group. Afterwards first() has
    // something to return.
    if (mergedGroups.isEmpty()) {
        const QString id = m_ids.next(isGroupIdUsed);
        mergedGroups.append(EquipmentGroup(id, defaultGroupName));
        groupIds.insert(id);
        addedGroupIds.append(id);
    }
    const QString defaultGroupId = mergedGroups.first().id();

    // Equipment: what the same-device rule does not find here, nor earlier in the file.
    QList<SavedEquipment> mergedEquipments = previousEquipments;
    mergedEquipments.reserve(previousEquipments.size() + contents.equipments.size());
    SameDeviceIndex known(previousEquipments);
    QSet<QString> equipmentIds;
    equipmentIds.reserve(mergedEquipments.capacity());
    for (const SavedEquipment &equipment : previousEquipments)
        equipmentIds.insert(equipment.id());
    const auto isEquipmentIdUsed = [&equipmentIds](const QString &id) {
        return equipmentIds.contains(id);
    };
    // The map is asked first, because an id from the file can also belong to an unrelated group
    // here: in the example above, 7 must lead to "Loja" and not to "Casa". Next comes a group that
    // has this very id here, and last the first group of the merged list.
    const auto groupFor = [&](const std::optional<QString> &fileGroupId) {
        if (!fileGroupId)
            return defaultGroupId;
        if (const auto it = localIdOfFileId.constFind(*fileGroupId); it != localIdOfFileId.cend())
            return *it;
        return groupIds.contains(*fileGroupId) ? *fileGroupId : defaultGroupId;
    };
    const PreciseDateTime now = PreciseDateTime::now();
    for (const SavedEquipment &imported : contents.equipments) {
        if (known.matches(imported.mac(), imported.ip(), imported.porta()))
            continue;
        SavedEquipment::Fields fields = imported.fields();
        // The id from the file is not kept. The generator gets the current row count, so with 5
        // saved devices the first one added passes 5 and the next 6, along with the test for ids
        // in use.
        fields.id = IdGenerator::importedId(mergedEquipments.size(), isEquipmentIdUsed);
        fields.groupId = groupFor(imported.groupId());
        fields.updatedAt = now;
        // The state in the file dates from the export and says nothing about now.
        fields.isOnline = false;
        SavedEquipment added(std::move(fields));
        // Recording each added device makes a repeat later in the file count as known. The index
        // and the id set read the device before it is moved into the list.
        known.add(added);
        equipmentIds.insert(added.id());
        mergedEquipments.append(std::move(added));
    }
    const qsizetype addedEquipments = mergedEquipments.size() - previousEquipments.size();
    // Counts the present rows as well as the new ones. It throws before the models are touched, so
    // a refused import needs no rollback.
    requireWithinLimits(mergedGroups.size(), mergedEquipments.size());

    // Applied as rows added after the present ones (the pages keep their place), then stored; a
    // failed store takes everything back.
    QList<std::pair<QString, std::optional<bool>>> previousExpanded;
    // The merged lists begin with the previous rows unchanged, so everything from the old size
    // onwards is new.
    m_groups.append(mergedGroups.mid(previousGroups.size()));
    m_equipments.append(mergedEquipments.mid(previousEquipments.size()));
    for (const EquipmentGroup &group : mergedGroups) {
        if (addedGroupIds.contains(group.id()) || !m_groups.expandedEntry(group.id())) {
            // The former entry is noted before it is overwritten. A group without one is noted as
            // nullopt, which the rollback reads as an entry to remove.
            previousExpanded.append({group.id(), m_groups.expandedEntry(group.id())});
            m_groups.setExpanded(group.id(), true);
        }
    }

    // A co_await is not allowed inside a catch block, and the rollback may have to save, so the
    // exception is kept and dealt with after the handler.
    std::exception_ptr failure;
    bool groupsStored = false;
    try {
        co_await saveGroups();
        groupsStored = true;
        co_await saveEquipments();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The lists go back before the save below, since saveGroups writes whatever the group list
        // holds at that moment.
        m_groups.assign(previousGroups);
        m_equipments.assign(previousEquipments);
        for (const auto &[id, wasExpanded] : previousExpanded) {
            if (wasExpanded)
                m_groups.setExpanded(id, *wasExpanded);
            else
                m_groups.forgetExpanded(id);
        }
        // If the groups were stored and the equipment failed, the store has the merged groups and
        // the old ones must be written again. If saving the groups itself failed, this step is
        // skipped.
        if (groupsStored) {
            try {
                co_await saveGroups();
            } catch (...) {
                // The failure already being reported is the one that matters.
            }
        }
        // Hands the first failure to importBackup, which shows it to the user.
        std::rethrow_exception(failure);
    }
    co_return std::pair{addedGroups, addedEquipments};
}

} // namespace zelk
