// The saved lists as the preferences store holds them: a text reads as the same list, or fails
// with the same message, as when read element by element with nlohmann_json; a text that reads
// as a list is written back, with the bytes nlohmann_json would write, and what was written
// reads as the same list and writes the same text again.
#include "core/data/datasources/record_list_text.h"
#include "core/domain/entities/record_format_error.h"
#include "fuzz_checks.h"

#include <cstdint>

using namespace zelk;

namespace {

template <typename Record, typename Same>
void checkRoundTrip(QByteArrayView text, QList<Record> (*decode)(QByteArrayView),
                    QByteArray (*encode)(const QList<Record> &), Same same) {
    QList<Record> records;
    try {
        records = decode(text);
    } catch (const RecordFormatError &) {
        return; // refused: fine, as long as nothing else is thrown
    }
    QByteArray written;
    try {
        written = encode(records);
    } catch (const RecordFormatError &error) {
        fuzz_checks::fail("a list that reads does not write", error.what());
    }
    QList<Record> again;
    try {
        again = decode(written);
    } catch (const RecordFormatError &error) {
        fuzz_checks::fail("a written list does not read",
                          error.what() + QByteArray("\n") + written);
    }
    if (!same(again, records))
        fuzz_checks::fail("a written list reads as another list", written);
    if (encode(again) != written)
        fuzz_checks::fail("a list read back writes another text", written);
}

// The outcome of reading: the records' JSON text, or the error's message.
QByteArray outcome(const std::function<QList<SavedEquipment>()> &read) {
    try {
        QByteArray written = "[";
        for (const SavedEquipment &equipment : read())
            written += QByteArray::fromStdString(equipment.toJson().dump()) + ',';
        return written;
    } catch (const RecordFormatError &error) {
        return QByteArray("error: ") + error.what();
    }
}

void checkSameAsReference(QByteArrayView text) {
    const QByteArray read = outcome([text] { return record_list_text::decodeEquipments(text); });
    if (read !=
        outcome([text] { return record_list_text::decodeEquipmentsElementByElement(text); }))
        fuzz_checks::fail("the list reads otherwise element by element", read);
}

// The list written straight is the records' JSON values dumped one by one.
void checkWrittenAsJsonValues(QByteArrayView text) {
    QList<SavedEquipment> equipments;
    QByteArray written;
    try {
        equipments = record_list_text::decodeEquipments(text);
        written = record_list_text::encodeEquipments(equipments);
    } catch (const RecordFormatError &) {
        return; // the round trip below tells a list that reads but does not write
    }
    QByteArray dumped = "[";
    for (const SavedEquipment &equipment : equipments)
        dumped += QByteArray::fromStdString(equipment.toJson().dump()) + ',';
    if (!equipments.isEmpty())
        dumped.chop(1);
    if (dumped + ']' != written)
        fuzz_checks::fail("a list is written otherwise than its JSON values", written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_checks::startApplication();
    if (size == 0)
        return 0;
    fuzz_checks::setLocalZone(data[0]);
    const QByteArrayView text(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    checkSameAsReference(text);
    checkWrittenAsJsonValues(text);
    checkRoundTrip<SavedEquipment>(text, &record_list_text::decodeEquipments,
                                   &record_list_text::encodeEquipments, &fuzz_checks::sameRecords);
    checkRoundTrip<EquipmentGroup>(
        text, &record_list_text::decodeGroups, &record_list_text::encodeGroups,
        [](const QList<EquipmentGroup> &a, const QList<EquipmentGroup> &b) { return a == b; });
    return 0;
}
