// Backup files: a file that imports is written back by the export, and that file imports as the
// same groups and equipment.
#include "core/domain/entities/record_format_error.h"
#include "core/equipment/backup_files.h"
#include "fuzz_checks.h"

#include <cstdint>

using namespace zelk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_checks::startApplication();
    if (size == 0)
        return 0;
    // The first byte picks the zone and the rest is the file, so 10 bytes of input give a file of
    // 9. The zone is set before decoding because dates are read in it.
    fuzz_checks::setLocalZone(data[0]);
    const QByteArray file(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    std::optional<backup_files::Contents> contents;
    try {
        contents = backup_files::decode(file);
    } catch (const RecordFormatError &) {
        return 0;
    }
    if (!contents)
        return 0;
    // A fixed export date makes the same input write the same file on every run.
    const PreciseDateTime exportDate =
        PreciseDateTime::fromMicrosecondsSinceEpoch(1'700'000'000'000'000);
    QByteArray written;
    std::optional<backup_files::Contents> again;
    try {
        written = backup_files::encode(contents->groups, contents->equipments, exportDate, false)
                      .toUtf8();
        again = backup_files::decode(written);
    } catch (const std::exception &error) {
        // Unlike in the first decode, an exception here is a failure: these contents have already
        // been read once.
        fuzz_checks::fail("a backup that reads does not write and read back", error.what());
    }
    // Groups must be equal, but a record's dates may read as the earlier instant of a repeated
    // local time.
    if (!again || again->groups != contents->groups ||
        !fuzz_checks::sameRecords(again->equipments, contents->equipments))
        fuzz_checks::fail("a written backup reads as another one", written);
    return 0;
}
