// The date-time reader: a text that reads is written in the local form, which reads back as the
// same instant (or, where clocks turned back, as the earlier instant showing the same time) and
// writes the same text again.
#include "core/domain/entities/record_format_error.h"
#include "fuzz_checks.h"

#include <QString>
#include <QTimeZone>

#include <cstdint>
#include <map>

using namespace zelk;

namespace {

// One offset cache per zone for the whole run, so the cache sees many instants.
ZoneOffsets &offsetsFor(unsigned char selector) {
    static std::map<QByteArray, ZoneOffsets> zones;
    const QByteArray id(fuzz_checks::zoneFor(selector));
    return zones.try_emplace(id, QTimeZone(id)).first->second;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_checks::startApplication();
    if (size == 0)
        return 0;
    ZoneOffsets &zone = offsetsFor(data[0]);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const std::optional<PreciseDateTime> read = PreciseDateTime::parseIso(text, zone);
    if (!read)
        return 0;
    QString written;
    try {
        written = read->toLocalIsoString(zone);
    } catch (const RecordFormatError &error) {
        fuzz_checks::fail("a date that reads does not write", error.what());
    }
    const std::optional<PreciseDateTime> back = PreciseDateTime::parseIso(written, zone);
    if (!back)
        fuzz_checks::fail("a written date does not read", written.toUtf8());
    const bool earlierTwin = *back < *read && back->toLocalIsoString(zone) == written;
    if (*back != *read && !earlierTwin)
        fuzz_checks::fail("a written date reads as another instant", written.toUtf8());
    if (back->toLocalIsoString(zone) != written)
        fuzz_checks::fail("a date read back writes another text", written.toUtf8());
    return 0;
}
