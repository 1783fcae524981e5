#pragma once

#include "core/domain/entities/precise_date_time.h"
#include "core/domain/entities/saved_equipment.h"
#include "core/domain/entities/zone_offsets.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <memory>

// What the fuzz targets share: a Qt application, the zones they write dates in, and the
// report of a broken round trip (which ends the run, so libFuzzer keeps the input).
namespace fuzz_checks {

inline void startApplication() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static const auto application = std::make_unique<QCoreApplication>(argc, argv);
}

[[noreturn]] inline void fail(const char *what, const QByteArray &detail = {}) {
    std::fprintf(stderr, "round trip broken: %s\n%s\n", what, detail.constData());
    std::abort();
}

// Zones with offsets that are not whole hours, were not whole minutes, or move by half an
// hour; the first byte of an input picks one.
inline const char *zoneFor(unsigned char selector) {
    static const char *const zones[] = {"UTC",
                                        "America/Sao_Paulo",
                                        "Africa/Monrovia",
                                        "Asia/Kathmandu",
                                        "Australia/Lord_Howe",
                                        "Pacific/Chatham"};
    return zones[selector % (sizeof zones / sizeof *zones)];
}

// Sets the machine's zone, as the records read and write dates in it.
inline void setLocalZone(unsigned char selector) {
    setenv("TZ", zoneFor(selector), 1);
}

// Equal instants, or the two instants that a local time shows when clocks turn back: a text
// without a zone reads as the earlier one.
inline bool sameLocalTime(zelk::PreciseDateTime read, zelk::PreciseDateTime original) {
    return read == original ||
           (read < original && read.toLocalIsoString() == original.toLocalIsoString());
}

inline bool sameRecord(const zelk::SavedEquipment &read, const zelk::SavedEquipment &original) {
    zelk::SavedEquipment::Fields fields = read.fields();
    if (!sameLocalTime(fields.createdAt, original.createdAt()) ||
        !sameLocalTime(fields.updatedAt, original.updatedAt()))
        return false;
    fields.createdAt = original.createdAt();
    fields.updatedAt = original.updatedAt();
    return zelk::SavedEquipment(fields) == original;
}

inline bool sameRecords(const QList<zelk::SavedEquipment> &read,
                        const QList<zelk::SavedEquipment> &original) {
    if (read.size() != original.size())
        return false;
    for (qsizetype i = 0; i < read.size(); ++i)
        if (!sameRecord(read.at(i), original.at(i)))
            return false;
    return true;
}

} // namespace fuzz_checks
