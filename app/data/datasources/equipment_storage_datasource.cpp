/*
 * Keeps the lists of saved equipments and groups as JSON array text in the preferences store.
 * Saving joins the toJson output of the records into one string; loading parses that string and
 * hands each element to the record's fromJson. An absent key loads as an empty list, while text
 * that does not read ends in an exception, so a caller can tell the two apart. In the second case
 * keepUnreadableCopy can set the raw text aside under a derived key before a later save replaces
 * it.
 */
#include "equipment_storage_datasource.h"

#include "json_text.h"
#include "preferences_store.h"
#include "record_format_error.h"
#include "services.h"

namespace zelk {

namespace {

// Each record is written and dropped in turn, so a long list never exists twice in memory.
template <typename Record> QString compactArray(const QList<Record> &records) {
    constexpr std::size_t typicalRecordBytes = 320;
    std::string text;
    // Only a first guess: 100 records reserve 32,002 bytes, the 2 being for the brackets, and
    // longer records just make the string grow.
    text.reserve(std::size_t(records.size()) * typicalRecordBytes + 2);
    text += '[';
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i > 0)
            text += ',';
        text += records.at(i).toJson().dump();
    }
    text += ']';
    return QString::fromStdString(text);
}

template <typename Record> QList<Record> recordsFromText(const QString &text) {
    const nlohmann::ordered_json array = json_text::parse(text.toStdString());
    if (!array.is_array())
        throw RecordFormatError(QStringLiteral("o valor salvo não é uma lista JSON"));
    QList<Record> records;
    records.reserve(qsizetype(array.size()));
    for (const auto &element : array)
        records.append(Record::fromJson(element));
    return records;
}

template <typename Record> QCoro::Task<QList<Record>> readRecords(QString key) {
    const std::optional<QString> text = co_await Services::preferences().getString(key);
    if (!text)
        co_return QList<Record>{};
    co_return recordsFromText<Record>(*text);
}

} // namespace

QString EquipmentStorageDatasource::unreadableCopyKey(const QString &key) {
    return key + QStringLiteral("_unreadable");
}

QCoro::Task<> EquipmentStorageDatasource::saveEquipments(QList<SavedEquipment> equipments) {
    co_await Services::preferences().setString(equipmentsKey, compactArray(equipments));
}

QCoro::Task<> EquipmentStorageDatasource::saveGroups(QList<EquipmentGroup> groups) {
    co_await Services::preferences().setString(groupsKey, compactArray(groups));
}

QCoro::Task<QList<SavedEquipment>> EquipmentStorageDatasource::getEquipments() {
    QList<SavedEquipment> equipments = co_await readRecords<SavedEquipment>(equipmentsKey);
    co_return equipments;
}

QCoro::Task<QList<EquipmentGroup>> EquipmentStorageDatasource::getGroups() {
    QList<EquipmentGroup> groups = co_await readRecords<EquipmentGroup>(groupsKey);
    co_return groups;
}

// True once the copy key holds the same text as the key itself, false when there is no text to
// keep.
QCoro::Task<bool> EquipmentStorageDatasource::keepUnreadableCopy(QString key) {
    auto &store = Services::preferences();
    std::optional<QString> text;
    try {
        text = co_await store.getString(key);
    } catch (const platform::PreferenceTypeError &) {
        co_return false;
    }
    if (!text)
        co_return false;
    const QString copyKey = unreadableCopyKey(key);
    std::optional<QString> earlierCopy;
    try {
        earlierCopy = co_await store.getString(copyKey);
    } catch (const platform::PreferenceTypeError &) {
    }
    // An empty earlierCopy, whether its key was absent or held another type, never equals the text
    // and so leads to a write; a different earlier copy is replaced.
    if (earlierCopy != text)
        co_await store.setString(copyKey, *text);
    co_return true;
}

} // namespace zelk
