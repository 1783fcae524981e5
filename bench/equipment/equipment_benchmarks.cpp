/*
 * Four benchmarks drive the equipment controller through its public operations, with fake
 * preferences and file dialogs and addresses on loopback. Three of them first let the controller
 * load a prepared list and finish the connection pass that loading starts, and then time one
 * operation in wall and processor time. The one with hanging connections builds its controller
 * itself and counts open descriptors instead.
 */
#include "equipment_benchmarks.h"

#include "core/controllers/my_equipments_controller.h"
#include "core/data/datasources/equipment_storage_datasource.h"
#include "core/equipment/backup_files.h"
#include "fake_file_dialog_service.h"
#include "fake_preferences_store.h"
#include "hanging_listener.h"
#include "loopback_listener.h"
#include "saved_equipment_builder.h"
#include "stored_records.h"
#include "turn_gap_meter.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>

using namespace zelk;

namespace equipment_benchmarks {

namespace {

// Meant to be used as a difference between two calls, so that whatever was open beforehand cancels
// out.
int openFiles() {
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot).size());
}

// Keeps timers, sockets and coroutines running while it waits. The loop is also the timer's
// context object, so the timer cannot fire into a loop that is gone.
void runEventLoopFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// count equipment in groupCount groups; tag keeps ids, names, MACs and addresses of two lists
// apart. All addresses are on loopback.
backup_files::Contents largeList(int count, int groupCount, int tag) {
    // `groupCount` must be at least 1 if there is any equipment, since the groups are dealt out by
    // i % groupCount. `tag` must be a single digit to keep the two-digit form of the MAC's first
    // part.
    backup_files::Contents contents;
    for (int g = 0; g < groupCount; ++g)
        contents.groups.append(EquipmentGroup(QStringLiteral("g%1_%2").arg(tag).arg(g),
                                              QStringLiteral("Grupo %1 %2").arg(tag).arg(g)));
    for (int i = 0; i < count; ++i) {
        // The index is split into two hexadecimal bytes, which stay distinct and two digits wide
        // up to 65,536 entries. With tag 2, index 19,999 gives 02:4e:1f.
        const QString mac = QStringLiteral("0%1:%2:%3")
                                .arg(tag)
                                .arg(i / 256, 2, 16, QLatin1Char('0'))
                                .arg(i % 256, 2, 16, QLatin1Char('0'));
        // The last part runs from 1 to 250 and the third grows every 250 entries, so index 19,999
        // with tag 2 gives 127.2.79.250. Beyond 64,000 entries the third part would pass 255.
        const QString ip = QStringLiteral("127.%1.%2.%3").arg(tag).arg(i / 250).arg(i % 250 + 1);
        contents.equipments.append(SavedEquipmentBuilder(QStringLiteral("e%1_%2").arg(tag).arg(i))
                                       .mac(mac)
                                       .ip(ip)
                                       .port(QStringLiteral("1"))
                                       .groupId(contents.groups.at(i % groupCount).id())
                                       .build());
    }
    return contents;
}

// A controller with the services it was made on.
struct LoadedController {
    // Members are destroyed in reverse order, so the controller goes before the store and the
    // dialogs it was made on. Keep it last.
    std::shared_ptr<FakePreferencesStore> store;
    std::shared_ptr<FakeFileDialogService> dialogs;
    std::unique_ptr<MyEquipmentsController> controller;

    MyEquipmentsController &operator*() const { return *controller; }
};

// A controller that has loaded these lists from the store, once the pass that loading starts
// is over.
LoadedController loadedController(
    std::shared_ptr<FakePreferencesStore> store, const QList<EquipmentGroup> &groups,
    const QList<SavedEquipment> &equipments,
    std::shared_ptr<FakeFileDialogService> dialogs = std::make_shared<FakeFileDialogService>()) {
    // The store has to be filled before the controller is made, because constructing it is what
    // sets off the loading.
    store->values.insert(EquipmentStorageDatasource::groupsKey, storedText(groups));
    store->values.insert(EquipmentStorageDatasource::equipmentsKey, storedText(equipments));
    auto controller = std::make_unique<MyEquipmentsController>(*store, *dialogs);
    // Both conditions are needed: before the lists are loaded there may be no pending checks yet,
    // and once they are loaded the first pass may still be running. An empty list meets the first
    // condition at once.
    while (controller->equipments().size() != equipments.size() || controller->pendingChecks() > 0)
        runEventLoopFor(10);
    // Moving the pointers leaves the objects where they are, so the controller still refers to the
    // same store and dialogs.
    return {std::move(store), std::move(dialogs), std::move(controller)};
}

double milliseconds(const QElapsedTimer &timer) {
    return timer.nsecsElapsed() / 1e6;
}

// Processor time of this thread: unlike the wall clock, it does not count the time that other
// programs on a busy machine take.
class CpuClock {
public:
    // Starts counting on construction. Read it on the same thread, since the clock it uses belongs
    // to the calling thread.
    CpuClock() : m_start(now()) {}
    double elapsedMilliseconds() const { return (now() - m_start) / 1e6; }

private:
    static qint64 now() {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    }
    qint64 m_start;
};

} // namespace

void connectionPass() {
    LoopbackListener listening;
    LoopbackListener refusing;
    // Once closed, its port has no listener, so connections to it are refused. Odd indexes below
    // use this port and even ones the listening port, which makes 500 of each.
    refusing.close();
    QList<SavedEquipment> list;
    for (int i = 0; i < 1000; ++i)
        list.append(SavedEquipmentBuilder(QString::number(i))
                        .port(QString::number(i % 2 ? refusing.port() : listening.port()))
                        .groupId(QStringLiteral("g"))
                        .build());
    // The pass started by loading is over when this returns, so it does not overlap the one that
    // is timed.
    const auto loaded = loadedController(std::make_shared<FakePreferencesStore>(),
                                         {EquipmentGroup("g", "Geral")}, list);
    MyEquipmentsController &controller = *loaded;

    TurnGapMeter stalls(std::chrono::milliseconds(1));
    stalls.start();
    QElapsedTimer timer;
    timer.start();
    const CpuClock cpu;
    // waitFor() runs an event loop until the pass is done, which lets the stall meter tick
    // meanwhile.
    QCoro::waitFor(controller.checkAllConnections());
    // Both clocks are read before the results are counted, which keeps the counting out of the
    // figures.
    const double elapsed = milliseconds(timer);
    const double processor = cpu.elapsedMilliseconds();
    int online = 0;
    for (const SavedEquipment &checked : controller.equipments())
        online += checked.isOnline() ? 1 : 0;
    std::printf("connection pass, 1000 equipment on loopback (500 listening, 500 refused): "
                "%.1f ms (processor %.1f ms), longest event-loop stall %.1f ms, %d online, "
                "%d offline\n",
                elapsed, processor, stalls.longestMs(), online, 1000 - online);
}

void hangingConnections() {
    const HangingListener hanging;
    // Taken once the listener is open, so that its own socket is not counted among those of the
    // passes.
    const int before = openFiles();
    {
        auto store = std::make_shared<FakePreferencesStore>();
        store->values.insert(EquipmentStorageDatasource::groupsKey,
                             storedText(QList<EquipmentGroup>{EquipmentGroup("g", "Geral")}));
        QList<SavedEquipment> list;
        for (int i = 0; i < 300; ++i)
            list.append(SavedEquipmentBuilder(QString::number(i))
                            .port(QString::number(hanging.port()))
                            .groupId(QStringLiteral("g"))
                            .build());
        store->values.insert(EquipmentStorageDatasource::equipmentsKey, storedText(list));
        // Loading starts the first of the passes; its attempts hang like the others.
        FakeFileDialogService dialogs;
        // Made directly and not through loadedController(), which would wait for the first pass to
        // end while its connections hang.
        MyEquipmentsController controller(*store, dialogs);
        int most = 0;
        for (int pass = 0; pass < 10; ++pass) {
            // The task is not awaited. A QCoro task starts running when it is called and goes on
            // after its handle is dropped, so the next pass begins while these attempts still
            // hang.
            controller.checkAllConnections();
            runEventLoopFor(50);
            // Sampled once after each 50 ms wait. If sockets piled up from pass to pass, the
            // figure would grow towards 3,000 (10 x 300) instead of staying near one pass's worth.
            most = std::max(most, openFiles() - before);
        }
        std::printf("ten passes over 300 equipment whose connections hang: at most %d sockets "
                    "open\n",
                    most);
    }
}

void storing() {
    auto store = std::make_shared<FakePreferencesStore>();
    const backup_files::Contents contents = largeList(20000, 500, 1);
    const auto loaded = loadedController(store, contents.groups, contents.equipments);
    MyEquipmentsController &controller = *loaded;

    QElapsedTimer timer;
    timer.start();
    const CpuClock cpu;
    // The lists were loaded before the clocks started, so only the saving is timed.
    QCoro::waitFor(controller.saveEquipments());
    const double elapsed = milliseconds(timer);
    const double processor = cpu.elapsedMilliseconds();
    // The size is taken from what the store now holds, in UTF-8 bytes, and after the clocks were
    // read because the conversion itself takes time.
    const qsizetype bytes =
        store->values.value(EquipmentStorageDatasource::equipmentsKey).toString().toUtf8().size();
    std::printf("storing 20000 equipment: %.1f ms (processor %.1f ms), %.1f MB of JSON\n", elapsed,
                processor, bytes / 1e6);
}

void importing() {
    auto dialogs = std::make_shared<FakeFileDialogService>();
    // The folder and the backup in it are deleted when this object goes out of scope, so it has to
    // outlive the import.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.json"));
    // Tag 2 here and tag 1 for the local list keep the two apart: no id, name, MAC or address
    // occurs in both.
    const backup_files::Contents incoming = largeList(20000, 500, 2);
    backup_files::writeFileAtomically(
        path,
        backup_files::encode(incoming.groups, incoming.equipments, PreciseDateTime::now(), false));
    // importBackup() takes no path; the file to open reaches it through the dialog service, so
    // this is set before the import.
    dialogs->openPath = path;

    const backup_files::Contents local = largeList(20000, 500, 1);
    const auto loaded = loadedController(std::make_shared<FakePreferencesStore>(), local.groups,
                                         local.equipments, dialogs);
    MyEquipmentsController &controller = *loaded;

    QElapsedTimer timer;
    timer.start();
    const CpuClock cpu;
    // Encoding and writing the backup and loading the local list are finished by now and are not
    // part of the time.
    QCoro::waitFor(controller.importBackup());
    const double elapsed = milliseconds(timer);
    const double processor = cpu.elapsedMilliseconds();
    std::printf("importing 20000 equipment in 500 groups into a list of 20000: %.1f ms (processor "
                "%.1f ms), %lld groups and %lld equipment afterwards\n",
                elapsed, processor, qlonglong(controller.groups().size()),
                qlonglong(controller.equipments().size()));
}

} // namespace equipment_benchmarks
