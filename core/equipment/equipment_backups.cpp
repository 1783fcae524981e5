/*
 * Exports the saved lists as JSON and merges such a file back in. An export builds its whole text
 * from the store's lists, then asks for a path and writes. An import asks for a path, decodes the
 * file and passes the contents to merge, which works out the new lists in copies, checks their
 * sizes, and only then changes the store's models and saves them. Failures in these steps travel
 * as exceptions to the operation that was called, which turns them into an EquipmentOutcome.
 */
#include "core/equipment/equipment_backups.h"

#include "core/domain/entities/record_limits.h"
#include "core/equipment/backup_files.h"
#include "core/equipment/equipment_store.h"
#include "core/equipment/same_device_index.h"
#include "platform/file_dialog_service.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <exception>

namespace zelk {

namespace {

using Kind = EquipmentOutcome::Kind;

QString reasonOf(const std::exception &error) {
    return QString::fromUtf8(error.what());
}

// Names that differ only in case or outer spaces share a key: " Lab " and "lab" are the same group
// to an import.
QString groupNameKey(const QString &name) {
    return name.trimmed().toLower();
}

// An import whose merged lists would pass the record limits: nothing of it is merged.
struct ImportOverLimit {
    // Not derived from std::exception, so importFile catches it in a handler of its own and
    // returns this outcome unchanged instead of wrapping a message as BackupUnreadable.
    EquipmentOutcome outcome;
};

// Takes the totals after merging, not the numbers in the file. A total equal to its limit passes,
// and when both are over, the equipment is the one reported.
void requireWithinLimits(qsizetype groupCount, qsizetype equipmentCount) {
    const auto refuse = [](qsizetype count, qsizetype limit, bool ofGroups) {
        throw ImportOverLimit{
            {.kind = Kind::BackupOverLimit, .ofGroup = ofGroups, .count = count, .limit = limit}};
    };
    if (equipmentCount > record_limits::maxEquipments)
        refuse(equipmentCount, record_limits::maxEquipments, false);
    if (groupCount > record_limits::maxGroups)
        refuse(groupCount, record_limits::maxGroups, true);
}

} // namespace

// Both strings are taken by value because the coroutine is suspended while the dialog is open, and
// a reference to a caller's temporary could be gone by then.
QCoro::Task<bool> EquipmentBackups::exportToChosenFile(QString text, QString suggestedName) {
    const std::optional<QString> path =
        co_await m_fileDialogs.getSavePath(suggestedName, backup_files::fileType());
    if (!path || path->isEmpty())
        co_return false;
    backup_files::writeFileAtomically(*path, text);
    co_return true;
}

QCoro::Task<std::optional<EquipmentOutcome>> EquipmentBackups::exportAll() {
    try {
        // Encoded before the dialog opens, so the file holds the lists as they were when the
        // export was asked for, and a text that encode refuses is reported without asking for a
        // path.
        const QString text = backup_files::encode(
            m_store.groups().peek(), m_store.equipments().peek(), PreciseDateTime::now(), false);
        const QString name = backup_files::fullBackupName(QDate::currentDate());
        if (!co_await exportToChosenFile(text, name))
            co_return std::nullopt;
        co_return EquipmentOutcome{.kind = Kind::BackupExported};
    } catch (const std::exception &error) {
        co_return EquipmentOutcome{.kind = Kind::ExportFailed, .reason = reasonOf(error)};
    }
}

QCoro::Task<std::optional<EquipmentOutcome>>
EquipmentBackups::exportGroup(QString groupId, QStringList selectedEquipmentIds) {
    const qsizetype groupIndex = m_store.groups().indexWhere(
        [&groupId](const EquipmentGroup &group) { return group.id() == groupId; });
    if (groupIndex < 0)
        co_return EquipmentOutcome{.kind = Kind::GroupNotFound};
    // A copy, since the name is needed again after the dialog, when the model may have changed.
    const EquipmentGroup group = m_store.groups().peek().at(groupIndex);
    try {
        const QSet<QString> selected(selectedEquipmentIds.cbegin(), selectedEquipmentIds.cend());
        QList<SavedEquipment> chosen;
        // Walking the list, not the selection, keeps the saved order and drops selected ids that
        // no longer exist or belong to another group.
        for (const SavedEquipment &equipment : m_store.equipments().peek())
            if (equipment.groupId() == groupId && selected.contains(equipment.id()))
                chosen.append(equipment);
        const QString text = backup_files::encode({group}, chosen, PreciseDateTime::now(), true);
        const QString name = backup_files::groupExportName(group.name(), QDate::currentDate());
        if (!co_await exportToChosenFile(text, name))
            co_return std::nullopt;
        co_return EquipmentOutcome{.kind = Kind::GroupExported, .name = group.name()};
    } catch (const std::exception &error) {
        co_return EquipmentOutcome{
            .kind = Kind::ExportFailed, .reason = reasonOf(error), .ofGroup = true};
    }
}

QCoro::Task<std::optional<EquipmentOutcome>> EquipmentBackups::importFile() {
    try {
        const std::optional<QString> path =
            co_await m_fileDialogs.getOpenPath(backup_files::fileType());
        if (!path || path->isEmpty())
            co_return std::nullopt;
        std::optional<backup_files::Contents> contents =
            backup_files::decode(backup_files::readFile(*path));
        if (!contents)
            co_return EquipmentOutcome{.kind = Kind::InvalidBackup};
        // Reached only with fully decoded contents; a failure up to here leaves the store
        // untouched.
        const std::pair<qsizetype, qsizetype> added = co_await merge(std::move(*contents));
        co_return EquipmentOutcome{
            .kind = Kind::BackupImported, .groupsAdded = added.first, .devicesAdded = added.second};
    } catch (const ImportOverLimit &overLimit) {
        co_return overLimit.outcome;
    } catch (const std::exception &error) {
        co_return EquipmentOutcome{.kind = Kind::BackupUnreadable, .reason = reasonOf(error)};
    }
}

// Nothing is awaited between taking the copies of the lists and adding the new rows, so the rows
// are worked out against the lists they are added to. The saves come after that, and the copies
// serve to undo the change.
QCoro::Task<std::pair<qsizetype, qsizetype>>
EquipmentBackups::merge(backup_files::Contents contents) {
    EquipmentGroupListModel &groups = m_store.groups();
    SavedEquipmentListModel &equipments = m_store.equipments();
    const QList<EquipmentGroup> previousGroups = groups.peek();
    const QList<SavedEquipment> previousEquipments = equipments.peek();

    // Groups: new names only. A new name whose id is already taken here gets a fresh id, and
    // the file's equipment that point at that id follow it.
    QList<EquipmentGroup> mergedGroups = previousGroups;
    QSet<QString> groupNames;
    QSet<QString> groupIds;
    for (const EquipmentGroup &group : previousGroups) {
        groupNames.insert(groupNameKey(group.name()));
        groupIds.insert(group.id());
    }
    QHash<QString, QString> localIdOfFileId;
    QStringList addedGroupIds;
    const auto isGroupIdUsed = [&groupIds](const QString &id) { return groupIds.contains(id); };
    for (const EquipmentGroup &group : contents.groups) {
        const QString nameKey = groupNameKey(group.name());
        if (groupNames.contains(nameKey))
            continue;
        // For example, the file has "Lab" with id "5" while "5" is "Office" here: "Lab" gets a new
        // id, and file equipment pointing at "5" goes to "Lab", not to "Office".
        const QString localId =
            groupIds.contains(group.id()) ? m_store.ids().next(isGroupIdUsed) : group.id();
        // If two new groups in the file share an id, the first keeps the mapping and the second
        // gets a fresh id.
        if (!localIdOfFileId.contains(group.id()))
            localIdOfFileId.insert(group.id(), localId);
        mergedGroups.append(EquipmentGroup(localId, group.name()));
        // Recorded at once, so a repeated name later in the file is skipped and a later id cannot
        // collide with this one.
        groupNames.insert(nameKey);
        groupIds.insert(localId);
        addedGroupIds.append(localId);
    }
    // Counted before the default group is made, so that one is not reported as imported.
    const qsizetype addedGroups = addedGroupIds.size();
    // Happens only when neither the store nor the file has a group; first() below needs a list
    // that is not empty.
    if (mergedGroups.isEmpty()) {
        const QString id = m_store.ids().next(isGroupIdUsed);
        mergedGroups.append(EquipmentGroup(id, EquipmentStore::defaultGroupName));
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
    // An id from the file is looked up first among the groups just added, then among the ids
    // present here; equipment without a group or with an unknown one goes to the first group.
    const auto groupFor = [&](const std::optional<QString> &fileGroupId) {
        if (!fileGroupId)
            return defaultGroupId;
        if (const auto it = localIdOfFileId.constFind(*fileGroupId); it != localIdOfFileId.cend())
            return *it;
        return groupIds.contains(*fileGroupId) ? *fileGroupId : defaultGroupId;
    };
    const PreciseDateTime now = PreciseDateTime::now();
    for (const SavedEquipment &imported : contents.equipments) {
        if (known.matches(imported.mac(), imported.ip(), imported.port()))
            continue;
        SavedEquipment::Fields fields = imported.fields();
        // The position grows with each record added, so ids made in the same millisecond still
        // differ: with 3 saved, the first ends in "_3" and the next in "_4".
        fields.id = IdGenerator::importedId(mergedEquipments.size(), isEquipmentIdUsed);
        fields.groupId = groupFor(imported.groupId());
        // The time and online state from the file are not carried over; all records of one import
        // share the same time.
        fields.updatedAt = now;
        fields.isOnline = false;
        SavedEquipment added(std::move(fields));
        // Makes a second copy of the device later in the file match. This and the id must be noted
        // before the record is moved into the list.
        known.add(added);
        equipmentIds.insert(added.id());
        mergedEquipments.append(std::move(added));
    }
    const qsizetype addedEquipments = mergedEquipments.size() - previousEquipments.size();
    // Must stay ahead of the first change to the models, as the exception skips the undo code
    // below.
    requireWithinLimits(mergedGroups.size(), mergedEquipments.size());

    // Applied as rows added after the present ones (the pages keep their place), then stored; a
    // failed store takes everything back.
    QList<std::pair<QString, std::optional<bool>>> previousExpanded;
    groups.append(mergedGroups.mid(previousGroups.size()));
    equipments.append(mergedEquipments.mid(previousEquipments.size()));
    for (const EquipmentGroup &group : mergedGroups) {
        // Opens the added groups and those with no recorded state; a group that was explicitly
        // closed stays closed. The old entry is kept as an optional so that undoing can tell
        // "closed" from "never recorded".
        if (addedGroupIds.contains(group.id()) || !groups.expandedEntry(group.id())) {
            previousExpanded.append({group.id(), groups.expandedEntry(group.id())});
            groups.setExpanded(group.id(), true);
        }
    }

    // C++ does not allow co_await inside a catch block, so the exception is held here and the
    // undoing, which may save again, runs after it.
    std::exception_ptr failure;
    bool groupsStored = false;
    try {
        co_await m_store.saveGroups();
        groupsStored = true;
        co_await m_store.saveEquipments();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        groups.assign(previousGroups);
        equipments.assign(previousEquipments);
        for (const auto &[id, wasExpanded] : previousExpanded) {
            if (wasExpanded)
                groups.setExpanded(id, *wasExpanded);
            else
                groups.forgetExpanded(id);
        }
        // Here the equipment save failed after the merged groups were stored, so the old groups
        // are written back; otherwise the stored groups would include ones the lists no longer
        // have.
        if (groupsStored) {
            try {
                co_await m_store.saveGroups();
            } catch (...) {
                // The failure already being reported is the one that matters.
            }
        }
        std::rethrow_exception(failure);
    }
    co_return std::pair{addedGroups, addedEquipments};
}

} // namespace zelk
