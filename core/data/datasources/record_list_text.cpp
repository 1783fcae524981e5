/*
 * Turns record lists into JSON array text and back. Encoding checks the length and then appends
 * each record to one buffer; decoding appends records to a list that is returned only if every
 * element reads. Equipment has a faster path in each direction, while groups go through
 * nlohmann_json both ways.
 */
#include "core/data/datasources/record_list_text.h"

#include "core/data/datasources/equipment_json_writer.h"
#include "core/data/datasources/equipment_list_reader.h"
#include "core/data/datasources/json_text.h"
#include "core/domain/entities/record_limits.h"
#include "platform/fresh_memory.h"

namespace zelk {

namespace {

// Room reserved for each record's text: untouched room costs no memory, and too little makes the
// whole text be copied once more.
constexpr qsizetype typicalRecordBytes = 400;

// Each record is written and dropped in turn, so a long list never exists twice in memory.
template <typename Record> QByteArray compactArray(const QList<Record> &records) {
    QByteArray text;
    // The extra 2 bytes are the brackets: three records reserve 3 * 400 + 2 = 1202 bytes.
    text.reserve(records.size() * typicalRecordBytes + 2);
    text += '[';
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i > 0)
            text += ',';
        const std::string object = records.at(i).toJson().dump();
        text.append(object.data(), qsizetype(object.size()));
    }
    text += ']';
    return text;
}

// Each equipment is written straight into the text.
QByteArray compactArray(const QList<SavedEquipment> &equipments) {
    QByteArray text;
    text.reserve(equipments.size() * typicalRecordBytes + 2);
    // Asked after reserve has fixed the buffer and before the first byte is written to it.
    platform::fresh_memory::preferLargePages(text.data(), std::size_t(text.capacity()));
    text += '[';
    EquipmentJsonWriter writer;
    for (qsizetype i = 0; i < equipments.size(); ++i) {
        if (i > 0)
            text += ',';
        writer.append(text, equipments.at(i));
    }
    text += ']';
    return text;
}

template <typename Record>
QList<Record> recordsFrom(QByteArrayView utf8, qsizetype limit, void (*requireCount)(qsizetype)) {
    QList<Record> records;
    // The expected count comes from the text and is only an estimate, so the reservation is capped
    // at limit; it does not decide how many records are accepted.
    json_text::forEachArrayElement(
        std::string_view(utf8.data(), std::size_t(utf8.size())),
        [&records, limit](qsizetype expected) { records.reserve(std::min(expected, limit)); },
        [&records, requireCount](const json_text::Json &element) {
            // Counts the element about to be added, so with a limit of 10 the eleventh throws
            // before it is converted.
            requireCount(records.size() + 1);
            records.append(Record::fromJson(element));
        });
    return records;
}

} // namespace

QByteArray record_list_text::encodeEquipments(const QList<SavedEquipment> &equipments) {
    record_limits::requireEquipmentCount(equipments.size());
    return compactArray(equipments);
}

QByteArray record_list_text::encodeGroups(const QList<EquipmentGroup> &groups) {
    record_limits::requireGroupCount(groups.size());
    return compactArray(groups);
}

QList<SavedEquipment> record_list_text::decodeEquipments(QByteArrayView utf8) {
    // Only an empty optional leads to the slower reading: an empty list is still a result, and an
    // exception from the fast reader goes straight to the caller.
    if (std::optional<QList<SavedEquipment>> equipments =
            equipment_list_reader::read(std::string_view(utf8.data(), std::size_t(utf8.size()))))
        return std::move(*equipments);
    return decodeEquipmentsElementByElement(utf8);
}

QList<SavedEquipment> record_list_text::decodeEquipmentsElementByElement(QByteArrayView utf8) {
    return recordsFrom<SavedEquipment>(utf8, record_limits::maxEquipments,
                                       &record_limits::requireEquipmentCount);
}

QList<EquipmentGroup> record_list_text::decodeGroups(QByteArrayView utf8) {
    return recordsFrom<EquipmentGroup>(utf8, record_limits::maxGroups,
                                       &record_limits::requireGroupCount);
}

} // namespace zelk
