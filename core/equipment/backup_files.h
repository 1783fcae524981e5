#pragma once

#include "core/domain/entities/equipment_group.h"
#include "core/domain/entities/precise_date_time.h"
#include "core/domain/entities/saved_equipment.h"
#include "platform/file_dialog_service.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The backup file format (one JSON object, indented by two spaces) and the reading and writing
// of the files themselves.
namespace zelk::backup_files {

struct Contents {
    QList<EquipmentGroup> groups;
    QList<SavedEquipment> equipments;
};

// Far above what the longest lists (RecordLimits) take; encode refuses a text that would pass
// it, so every backup the program writes reads back.
constexpr qint64 maxFileBytes = 256 * 1024 * 1024;

platform::FileType fileType();

// "zelk_discovery_2024-03-05.json"
QString fullBackupName(QDate date);
// The group's name without punctuation or accented letters, spaces as "_", lower case, then
// "_" and the date.
QString groupExportName(const QString &groupName, QDate date);

// Throws RecordFormatError when a list is longer than its limit, std::runtime_error when the
// text would be larger than maxFileBytes.
QString encode(const QList<EquipmentGroup> &groups, const QList<SavedEquipment> &equipments,
               PreciseDateTime exportDate, bool isPartialExport);

// Reads and checks every record. Empty when "groups" or "equipments" is missing; throws
// RecordFormatError for anything else that is wrong, lists longer than their limits included.
std::optional<Contents> decode(const QByteArray &utf8Text);

// Throws std::runtime_error when the file cannot be read or is too large for a backup.
QByteArray readFile(const QString &path);

// Writes to a temporary file beside path and then puts it in place, so a failure never leaves
// a half-written file where the old one was. Throws std::runtime_error on failure.
void writeFileAtomically(const QString &path, const QString &text);

} // namespace zelk::backup_files
