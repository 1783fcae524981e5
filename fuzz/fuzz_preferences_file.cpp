// The preferences file as the store reads it: whatever the bytes, reading them ends without
// a crash (nesting is bounded, odd members are kept as they are), the member-by-member reader,
// whenever it answers, gives what the JSON library's reading of the whole file gives, and a file
// that reads is written back as a file that reads as the same values and writes the same bytes
// again.
#include "fuzz_checks.h"
#include "platform/preferences_file.h"
#include "platform/preferences_file_fast_reader.h"
#include "platform/preferences_file_library_reader.h"

#include <QBuffer>

#include <cstdint>

using namespace zelk::platform;

namespace {

QByteArray encoded(const PreferencesFile::Values &values) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PreferencesFile::encode(values, buffer);
    return buffer.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fuzz_checks::startApplication();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<PreferencesFile::Values> fast = preferences_file_fast_reader::decode(bytes);
    if (fast && fast != preferences_file_library_reader::decode(bytes))
        fuzz_checks::fail("the file reads otherwise with the JSON library", bytes);
    const std::optional<PreferencesFile::Values> values = PreferencesFile::decode(bytes);
    if (!values)
        return 0; // unreadable: set aside by the store, nothing to write back
    const QByteArray written = encoded(*values);
    const std::optional<PreferencesFile::Values> again = PreferencesFile::decode(written);
    if (!again)
        fuzz_checks::fail("a written file does not read", written);
    if (*again != *values)
        fuzz_checks::fail("a written file reads as other values", written);
    if (encoded(*again) != written)
        fuzz_checks::fail("a file read back writes other bytes", written);
    return 0;
}
