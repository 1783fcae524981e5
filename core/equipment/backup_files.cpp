/*
 * Turns groups and devices into JSON backup text and back, names the files, and reads and writes
 * them. A caller saves with encode and then writeFileAtomically, and loads with readFile and then
 * decode. Both directions apply the same record limits, and encode holds its text to the byte
 * limit that readFile passes on. Content of the wrong form throws RecordFormatError, while a text
 * too large to save throws a plain runtime_error.
 */
#include "core/equipment/backup_files.h"

#include "core/data/datasources/json_text.h"
#include "core/domain/entities/record_format_error.h"
#include "core/domain/entities/record_limits.h"
#include "platform/atomic_file.h"
#include "platform/regular_file.h"

#include <QIODevice>
#include <QRegularExpression>

#include <stdexcept>

namespace zelk::backup_files {

namespace {

using Json = nlohmann::ordered_json;

// Padding month and day to two digits, as in 2024-03-05, makes the names sort by date.
QString datePart(QDate date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// Everything but ASCII letters, digits, "_" and whitespace.
const QRegularExpression &unsafeRun() {
    static const QRegularExpression pattern(QStringLiteral(
        "[^A-Za-z0-9_\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}"
        "\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]+"));
    return pattern;
}

template <typename Record> Json arrayOf(const QList<Record> &records) {
    Json array = Json::array();
    // The JSON type has no reserve of its own, so the room is set aside in the array beneath it.
    array.get_ref<Json::array_t &>().reserve(std::size_t(records.size()));
    for (const Record &record : records)
        array.push_back(record.toJson());
    return array;
}

// The result refers into object, which must outlive it. at() throws the JSON library's own
// exception for a missing key, so decode checks that both keys exist first.
const Json &requireArray(const Json &object, const char *key) {
    const Json &value = object.at(key);
    if (!value.is_array())
        throw RecordFormatError(QStringLiteral("\"%1\" não é uma lista").arg(QLatin1String(key)));
    return value;
}

// Reads every element, naming the failing one (counted from 1) in the error.
template <typename Record> QList<Record> recordsOf(const Json &array, const QString &noun) {
    QList<Record> records;
    records.reserve(qsizetype(array.size()));
    for (const Json &element : array) {
        try {
            records.append(Record::fromJson(element));
        } catch (const RecordFormatError &error) {
            // The failing element was not appended, so size() + 1 is its position: after two good
            // devices the text starts with "dispositivo 3". The inner message is filled in last,
            // so a "%1" inside it is not taken for a placeholder.
            throw RecordFormatError(
                QStringLiteral("%1 %2: %3").arg(noun).arg(records.size() + 1).arg(error.message()));
        }
    }
    return records;
}

std::runtime_error sizeError(const char *text) {
    return std::runtime_error(QStringLiteral("%1 %2 MB")
                                  .arg(QString::fromUtf8(text))
                                  .arg(maxFileBytes / (1024 * 1024))
                                  .toStdString());
}

} // namespace

platform::FileType fileType() {
    return {QStringLiteral("JSON Backup"), {QStringLiteral("json")}};
}

QString fullBackupName(QDate date) {
    return QStringLiteral("zelk_discovery_") + datePart(date) + QStringLiteral(".json");
}

QString groupExportName(const QString &groupName, QDate date) {
    // "Câmeras Sala 1" loses the "â", gets underscores for spaces and becomes "cmeras_sala_1_"
    // plus the date. A name made up only of removed characters leaves just "_" and the date.
    QString safe = groupName;
    safe.remove(unsafeRun());
    safe.replace(QLatin1Char(' '), QLatin1Char('_'));
    return safe.toLower() + QLatin1Char('_') + datePart(date) + QStringLiteral(".json");
}

QString encode(const QList<EquipmentGroup> &groups, const QList<SavedEquipment> &equipments,
               PreciseDateTime exportDate, bool isPartialExport) {
    // Both counts are checked before any JSON is built, so a list that is too long costs no work.
    record_limits::requireGroupCount(groups.size());
    record_limits::requireEquipmentCount(equipments.size());
    Json backup;
    backup["version"] = "1.0";
    backup["exportDate"] = exportDate.toLocalIsoString().toStdString();
    // The key is written only for a partial export; a full backup has no such member rather than a
    // false one.
    if (isPartialExport)
        backup["isPartialExport"] = true;
    backup["groups"] = arrayOf(groups);
    backup["equipments"] = arrayOf(equipments);
    const std::string text = backup.dump(2);
    // What is written must read back.
    if (qint64(text.size()) > maxFileBytes)
        throw sizeError("o backup passaria de");
    return QString::fromStdString(text);
}

std::optional<Contents> decode(const QByteArray &utf8Text) {
    // Malformed UTF-8 becomes U+FFFD instead of failing the whole file.
    const Json backup =
        QByteArrayView(utf8Text).isValidUtf8()
            ? json_text::parse(std::string_view(utf8Text.constData(), std::size_t(utf8Text.size())))
            : json_text::parse(QString::fromUtf8(utf8Text).toStdString());
    if (!backup.is_object())
        throw RecordFormatError(QStringLiteral("o conteúdo não é um objeto JSON"));
    // An object without one of the lists gives an empty result, which tells a caller "not a
    // backup" apart from a damaged one, which throws. A list that is present but null is damaged.
    if (!backup.contains("groups") || !backup.contains("equipments"))
        return std::nullopt;
    const Json &groups = requireArray(backup, "groups");
    const Json &equipments = requireArray(backup, "equipments");
    // Checked before the records are built, so an oversized list is refused early.
    record_limits::requireGroupCount(qsizetype(groups.size()));
    record_limits::requireEquipmentCount(qsizetype(equipments.size()));
    Contents contents;
    // Groups are read first, so a faulty group is reported before a faulty device. The first fault
    // ends the decoding and no partial contents are returned.
    contents.groups = recordsOf<EquipmentGroup>(groups, QStringLiteral("grupo"));
    contents.equipments = recordsOf<SavedEquipment>(equipments, QStringLiteral("dispositivo"));
    return contents;
}

QByteArray readFile(const QString &path) {
    return platform::regular_file::read(path, maxFileBytes);
}

void writeFileAtomically(const QString &path, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    // The callback borrows bytes by reference, so it may run only while this call lasts.
    platform::atomic_file::write(path, [&bytes](QIODevice &file) { file.write(bytes); });
}

} // namespace zelk::backup_files
