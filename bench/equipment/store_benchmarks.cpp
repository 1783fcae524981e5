/*
 * Builds a preferences file with a list of the maximum length, then measures loading and storing
 * it in fresh processes. The parent writes the file, lets go of its store, and starts this same
 * executable with a flag and the path. In the child, runsAsChild recognises the flag and runs one
 * measured step, which prints its own figures. Another benchmark hands repeated interrupted saves
 * to InterruptedSaves and prints the outcome.
 */
#include "store_benchmarks.h"

#include "core/data/datasources/equipment_storage_datasource.h"
#include "core/domain/entities/record_limits.h"
#include "interrupted_saves.h"
#include "platform/qt_preferences_store.h"
#include "process_memory.h"
#include "saved_equipment_builder.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <ctime>

#include <sys/resource.h>

using namespace zelk;

namespace store_benchmarks {

namespace {

// runChild passes one of these as argv[1], with the file's path as argv[2], and runsAsChild
// compares against them.
const char *const loadFlag = "--load-large-list";
const char *const storeFlag = "--store-large-list";

// This clock adds up the time of all threads in the process, so the figure can exceed the wall
// clock when threads work in parallel.
double processorMilliseconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
}

// A timed step: wall clock and processor time.
class Step {
public:
    Step() : m_processor(processorMilliseconds()) { m_wall.start(); }
    QString figures() const {
        return QStringLiteral("%1 ms (processor %2 ms)")
            .arg(m_wall.nsecsElapsed() / 1e6, 0, 'f', 0)
            .arg(processorMilliseconds() - m_processor, 0, 'f', 0);
    }

private:
    QElapsedTimer m_wall;
    double m_processor;
};

// The bytes of the index make the MAC and IP addresses: index 70,000 is 0x011170, which gives
// A4:C1:00:01:11:70 and 10.1.17.112. The IP uses only the low 24 bits, so IPs repeat from
// 16,777,216 entries on.
QList<SavedEquipment> largeList(qsizetype count) {
    const PreciseDateTime now = PreciseDateTime::now();
    QList<SavedEquipment> equipments;
    equipments.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        equipments.append(SavedEquipmentBuilder(QString::number(1'718'000'000'000LL + i))
                              .customName(QStringLiteral("Equipamento %1").arg(i))
                              .host(QStringLiteral("ZELK-%1").arg(i))
                              .mac(QStringLiteral("A4:C1:%1:%2:%3:%4")
                                       .arg(i >> 24 & 0xff, 2, 16, QLatin1Char('0'))
                                       .arg(i >> 16 & 0xff, 2, 16, QLatin1Char('0'))
                                       .arg(i >> 8 & 0xff, 2, 16, QLatin1Char('0'))
                                       .arg(i & 0xff, 2, 16, QLatin1Char('0')))
                              .ip(QStringLiteral("10.%1.%2.%3")
                                      .arg(i >> 16 & 0xff)
                                      .arg(i >> 8 & 0xff)
                                      .arg(i & 0xff))
                              .firmware(QStringLiteral("3.2.7"))
                              .hardware(QStringLiteral("HW 2.1"))
                              .groupId(QStringLiteral("1718000000000"))
                              .createdAt(now)
                              .build());
    return equipments;
}

// Opens the store on the file and reads the equipment, as the program does at its start.
QList<SavedEquipment> load(std::unique_ptr<platform::QtPreferencesStore> &store,
                           const QString &path) {
    const Step opening;
    store = std::make_unique<platform::QtPreferencesStore>(path);
    // Taken before the reading starts, because figures() measures up to the moment of the call.
    const QString openingFigures = opening.figures();
    const Step reading;
    QList<SavedEquipment> equipments =
        QCoro::waitFor(EquipmentStorageDatasource(*store).getEquipments());
    std::printf("    opening the file %s, reading the list %s\n", qPrintable(openingFigures),
                qPrintable(reading.figures()));
    return equipments;
}

int loadChild(const QString &path) {
    const double before = ProcessMemory::residentMegabytes();
    const Step step;
    std::unique_ptr<platform::QtPreferencesStore> store;
    const QList<SavedEquipment> equipments = load(store, path);
    std::printf("  loading %lld equipment: %s, peak memory %.0f MB (%.0f MB before)\n",
                qlonglong(equipments.size()), qPrintable(step.figures()),
                ProcessMemory::peakMegabytes(), before);
    return 0;
}

int storeChild(const QString &path) {
    std::unique_ptr<platform::QtPreferencesStore> store;
    const QList<SavedEquipment> equipments = load(store, path);
    // Read after loading, so the printed baseline already includes the list, and the step below
    // times only the save.
    const double before = ProcessMemory::residentMegabytes();
    const Step step;
    QCoro::waitFor(EquipmentStorageDatasource(*store).saveEquipments(equipments));
    std::printf("  storing %lld equipment: %s, peak memory %.0f MB (%.0f MB with the list "
                "loaded)\n",
                qlonglong(equipments.size()), qPrintable(step.figures()),
                ProcessMemory::peakMegabytes(), before);
    return 0;
}

void runChild(const char *flag, const QString &path) {
    // The child writes to the same output, so text still buffered here would otherwise appear
    // after the child's lines.
    std::fflush(stdout);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(flag), path});
    // -1 waits without a limit; the default would give up after 30 seconds.
    child.waitForFinished(-1);
}

} // namespace

// Writes exitCode only when it returns true. A child has exactly a flag and a path, so
// "large-list" alone (argc 2) returns false and main goes on to the benchmarks.
bool runsAsChild(int argc, char **argv, int *exitCode) {
    if (InterruptedSaves::isSaverCall(argc, argv)) {
        *exitCode = InterruptedSaves::runSaver(InterruptedSaves::saverPath(argv));
        return true;
    }
    if (argc != 3)
        return false;
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], loadFlag) == 0)
        *exitCode = loadChild(path);
    else if (std::strcmp(argv[1], storeFlag) == 0)
        *exitCode = storeChild(path);
    else
        return false;
    return true;
}

void largeList() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZelkDeviceDiscovery.json"));
    {
        // The block destroys this store before the file's size is read and before the children
        // open the same file.
        platform::QtPreferencesStore store(path);
        QCoro::waitFor(EquipmentStorageDatasource(store).saveEquipments(
            largeList(record_limits::maxEquipments)));
    }
    std::printf("preferences file with %lld equipment, %.1f MB (targets: each step under 1 s, "
                "peak memory under 300 MB):\n",
                qlonglong(record_limits::maxEquipments), QFileInfo(path).size() / 1e6);
    // The storing child writes back to the same file, so the loading child goes first and reads
    // what the parent wrote.
    runChild(loadFlag, path);
    runChild(storeFlag, path);
}

void interruptedSaves() {
    QTemporaryDir dir;
    const Step step;
    const InterruptedSaves::Outcome outcome =
        InterruptedSaves::run(dir.filePath(QStringLiteral("ZelkDeviceDiscovery.json")), 50);
    std::printf("saving %d equipment, killed at %d random moments: %d unreadable files "
                "(target 0), %s\n",
                InterruptedSaves::equipmentCount, outcome.kills, outcome.unreadable,
                qPrintable(step.figures()));
    for (const QString &problem : outcome.problems)
        std::printf("  %s\n", qPrintable(problem));
}

} // namespace store_benchmarks
