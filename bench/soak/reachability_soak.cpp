// reachability-soak [passes [devices [period ms]]]: 10,000 passes over 1,000 saved devices every
// 50 ms by default, half of them listening on loopback and half refusing, while the monitor runs
// as it does with the saved devices tab shown. Prints, along the way and at the end, resident
// and heap memory, open descriptors and threads; the growth of resident memory after the first
// hundred passes is the figure to watch (target under 1 MB), descriptors and threads should stay
// constant.
#include "loopback_listener.h"
#include "process_memory.h"
#include "process_resources.h"
#include "saved_equipment_builder.h"

#include "core/domain/entities/saved_equipment.h"
#include "core/models/saved_equipment_list_model.h"
#include "core/reachability/reachability_monitor.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

using namespace zelk;

namespace {

// Memory is compared with what it was after this many passes, once the lists and caches settled.
constexpr int baselinePasses = 100;

SavedEquipment device(int i, quint16 port) {
    return SavedEquipmentBuilder(QString::number(1718000100000 + i))
        .customName(QStringLiteral("Dispositivo %1").arg(i + 1))
        .host(QStringLiteral("ZELK-%1").arg(i + 1))
        .port(QString::number(port))
        .firmware(QStringLiteral("3.2.7"))
        .hardware(QStringLiteral("HW 2.1"))
        .model(QStringLiteral("14"))
        .groupId(QStringLiteral("1718000000000"))
        .build();
}

struct Sample {
    double residentMb = 0;
    double heapMb = 0;
    int descriptors = 0;
    int threads = 0;

    static Sample now() {
        return {ProcessMemory::residentMegabytes(), ProcessMemory::heapMegabytes(),
                ProcessResources::openDescriptors(), ProcessResources::threads()};
    }
};

void print(qint64 passes, const QElapsedTimer &clock, const Sample &sample) {
    std::printf("  after %6lld passes, %7.1f s: resident %6.1f MB, heap %6.1f MB, descriptors %4d, "
                "threads %3d\n",
                passes, clock.elapsed() / 1000.0, sample.residentMb, sample.heapMb,
                sample.descriptors, sample.threads);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const qint64 passes = argc > 1 ? std::atoll(argv[1]) : 10'000;
    const int devices = argc > 2 ? std::atoi(argv[2]) : 1'000;
    const std::chrono::milliseconds period(argc > 3 ? std::atoi(argv[3]) : 50);

    LoopbackListener listening;
    LoopbackListener refusing;
    refusing.close();
    QList<SavedEquipment> records;
    for (int i = 0; i < devices; ++i)
        records.append(device(i, i % 2 == 0 ? listening.port() : refusing.port()));
    SavedEquipmentListModel equipments;
    equipments.assign(records);
    ReachabilityMonitor monitor(equipments, period);
    // One pass first, so that what the first pass sets up for good (the checker's own
    // descriptors) counts in the figures at rest before the run.
    QCoro::waitFor(monitor.checkAllConnections());

    // Every result changes its row (its connect time or its time of answer at least); passes
    // overlap when one lasts longer than the period, so a pass is counted as one result per
    // device.
    qint64 results = 0;
    const qint64 wanted = passes * devices;
    const qint64 reportEvery = std::max<qint64>(1, passes / 10) * devices;
    Sample baseline;
    QElapsedTimer clock;
    QObject::connect(&equipments, &QAbstractItemModel::dataChanged, &app,
                     [&](const QModelIndex &top, const QModelIndex &bottom) {
                         results += bottom.row() - top.row() + 1;
                         if (results == devices)
                             print(1, clock, Sample::now());
                         if (results == baselinePasses * qint64(devices)) {
                             baseline = Sample::now();
                             print(baselinePasses, clock, baseline);
                         } else if (results % reportEvery == 0) {
                             print(results / devices, clock, Sample::now());
                         }
                         if (results >= wanted)
                             QCoreApplication::quit();
                     });

    std::printf("reachability monitor: %lld passes over %d devices (half refusing), a pass every "
                "%lld ms\n",
                passes, devices, qint64(period.count()));
    clock.start();
    const Sample start = Sample::now();
    print(0, clock, start);
    monitor.setMonitoring(true);
    QCoreApplication::exec();
    monitor.setMonitoring(false);
    // At rest again: the attempts still on their way end (loopback answers at once).
    while (monitor.pendingChecks() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);

    const Sample end = Sample::now();
    print(results / devices, clock, end);
    if (passes > baselinePasses)
        std::printf("  resident memory growth after the first %d passes: %+.2f MB (target under "
                    "1 MB); heap %+.2f MB\n",
                    baselinePasses, end.residentMb - baseline.residentMb,
                    end.heapMb - baseline.heapMb);
    std::printf("  at rest before and after: descriptors %d and %d, threads %d and %d (targets: "
                "the same; while running, the sockets of the attempts on their way add to the "
                "descriptors)\n",
                start.descriptors, end.descriptors, start.threads, end.threads);
    return 0;
}
