/*
 * Loads groups and equipment from a preferences file or a backup into the same kind of object,
 * turning failures to read or decode into a ToolError that begins with the path. Both loaders fill
 * the public lists and then call indexGroups, on which groupNameOf relies; the index does not
 * follow later changes to groups.
 */
#include "saved_lists.h"

#include "tool_error.h"

#include "core/data/datasources/equipment_storage_datasource.h"
#include "core/data/datasources/record_list_text.h"
#include "core/domain/entities/record_format_error.h"
#include "core/equipment/backup_files.h"
#include "platform/preferences_file.h"

#include <stdexcept>

namespace zelk::cli {

namespace {

// The UTF-8 text under key; empty when the key was never written.
std::optional<QByteArray> storedText(const platform::PreferencesFile::Values &values,
                                     const QString &key, const QString &path) {
    const auto it = values.constFind(key);
    if (it == values.cend())
        return std::nullopt;
    // A value of another type is an error, unlike a missing key, so that it is not mistaken for an
    // empty list.
    const QByteArray *text = std::get_if<QByteArray>(&*it);
    if (!text)
        throw ToolError(
            QStringLiteral("%1: a preferência \"%2\" não guarda um texto").arg(path, key));
    return *text;
}

// A key that was never written gives an empty list, while text that decode rejects throws, so
// damaged data never passes for "no records".
template <typename Record>
QList<Record> storedRecords(const platform::PreferencesFile::Values &values, const QString &key,
                            const QString &path, QList<Record> (*decode)(QByteArrayView)) {
    const std::optional<QByteArray> text = storedText(values, key, path);
    if (!text)
        return {};
    try {
        return decode(*text);
    } catch (const std::exception &error) {
        throw ToolError(QStringLiteral("%1: a lista \"%2\" não pode ser lida: %3")
                            .arg(path, key, QString::fromUtf8(error.what())));
    }
}

} // namespace

SavedLists SavedLists::fromPreferencesFile(const QString &path) {
    // The file is read here directly: opening the program's store would copy an unreadable
    // file aside, and this tool writes nothing.
    platform::PreferencesFile::Values values;
    try {
        values = platform::PreferencesFile::read(path);
    } catch (const std::runtime_error &error) {
        throw ToolError(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(error.what())));
    }
    SavedLists lists;
    lists.groups = storedRecords<EquipmentGroup>(values, EquipmentStorageDatasource::groupsKey,
                                                 path, &record_list_text::decodeGroups);
    lists.equipments =
        storedRecords<SavedEquipment>(values, EquipmentStorageDatasource::equipmentsKey, path,
                                      &record_list_text::decodeEquipments);
    lists.indexGroups();
    return lists;
}

SavedLists SavedLists::fromBackupFile(const QString &path) {
    // Declared outside the try so that the two failures stay apart: an exception means the file
    // could not be read or decoded, and an empty optional that its content is not a backup.
    std::optional<backup_files::Contents> contents;
    try {
        contents = backup_files::decode(backup_files::readFile(path));
    } catch (const std::exception &error) {
        throw ToolError(QStringLiteral("%1: o arquivo de backup não pode ser lido: %2")
                            .arg(path, QString::fromUtf8(error.what())));
    }
    if (!contents)
        throw ToolError(
            QStringLiteral("%1: o arquivo não possui o formato esperado de um backup").arg(path));
    SavedLists lists;
    lists.groups = std::move(contents->groups);
    lists.equipments = std::move(contents->equipments);
    lists.indexGroups();
    return lists;
}

// Goes through the list backwards because insert replaces the value of a key already there. With
// two groups of the same id, "A" and then "B", B goes in first and A overwrites it.
void SavedLists::indexGroups() {
    m_groupNameById.clear();
    // The first group with an id wins, as a search through the list would find it.
    for (auto group = groups.crbegin(); group != groups.crend(); ++group)
        m_groupNameById.insert(group->id(), group->name());
}

// Finds the group through the index, with no search per equipment. A group that is found but has
// an empty name still gives that empty name; the fallback is only for a missing or unknown id.
QString SavedLists::groupNameOf(const SavedEquipment &equipment) const {
    if (equipment.groupId()) {
        const auto found = m_groupNameById.constFind(*equipment.groupId());
        if (found != m_groupNameById.cend())
            return *found;
    }
    return groups.isEmpty() ? QStringLiteral("Geral") : groups.first().name();
}

} // namespace zelk::cli
