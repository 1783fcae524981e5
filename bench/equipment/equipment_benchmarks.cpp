#include "equipment_benchmarks.h"

#include "core/controllers/my_equipments_controller.h"
#include "core/data/datasources/equipment_storage_datasource.h"
#include "core/equipment/backup_files.h"
#include "fake_file_dialog_service.h"
#include "fake_preferences_store.h"
#include "stall_meter.h"
#include "stored_records.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

using namespace zelk;

namespace equipment_benchmarks {

namespace {

// A loopback socket that listens and never accepts; returns its port.
quint16 listenOnLoopback(int &fd, int backlog) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(fd, backlog);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    return ntohs(address.sin_port);
}

// Connects with a blocking socket; returns the socket.
int connectTo(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    return fd;
}

quint16 closedPort() {
    int fd = -1;
    const quint16 port = listenOnLoopback(fd, 1);
    ::close(fd);
    return port;
}

// Accepts and closes what is waiting on a listening socket, so that it meets the next pass as
// it met the first one.
void drain(int listener) {
    ::fcntl(listener, F_SETFL, ::fcntl(listener, F_GETFL) | O_NONBLOCK);
    for (;;) {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0)
            return;
        ::close(connection);
    }
}

int openFiles() {
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot).size());
}

void runEventLoopFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

SavedEquipment equipment(const QString &id, const QString &mac, const QString &ip,
                         const QString &port, const QString &groupId) {
    const PreciseDateTime now = PreciseDateTime::now();
    return SavedEquipment({
        .id = id,
        .customName = QStringLiteral("Equipamento ") + id,
        .host = QStringLiteral("ZELK-") + id,
        .mac = mac,
        .ip = ip,
        .port = port,
        .firmware = QStringLiteral("3.1.0"),
        .hardware = QStringLiteral("B"),
        .model = QStringLiteral("0042"),
        .groupId = groupId,
        .protocol = QStringLiteral("http"),
        .createdAt = now,
        .updatedAt = now,
    });
}

// count equipment in groupCount groups; tag keeps ids, names, MACs and addresses of two lists
// apart. All addresses are on loopback.
backup_files::Contents largeList(int count, int groupCount, int tag) {
    backup_files::Contents contents;
    for (int g = 0; g < groupCount; ++g)
        contents.groups.append(EquipmentGroup(QStringLiteral("g%1_%2").arg(tag).arg(g),
                                              QStringLiteral("Grupo %1 %2").arg(tag).arg(g)));
    for (int i = 0; i < count; ++i) {
        const QString mac = QStringLiteral("0%1:%2:%3")
                                .arg(tag)
                                .arg(i / 256, 2, 16, QLatin1Char('0'))
                                .arg(i % 256, 2, 16, QLatin1Char('0'));
        const QString ip = QStringLiteral("127.%1.%2.%3").arg(tag).arg(i / 250).arg(i % 250 + 1);
        contents.equipments.append(equipment(QStringLiteral("e%1_%2").arg(tag).arg(i), mac, ip,
                                             QStringLiteral("1"),
                                             contents.groups.at(i % groupCount).id()));
    }
    return contents;
}

// A controller with the services it was made on.
struct LoadedController {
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
    store->values.insert(EquipmentStorageDatasource::groupsKey, storedText(groups));
    store->values.insert(EquipmentStorageDatasource::equipmentsKey, storedText(equipments));
    auto controller = std::make_unique<MyEquipmentsController>(*store, *dialogs);
    while (controller->equipments().size() != equipments.size() || controller->pendingChecks() > 0)
        runEventLoopFor(10);
    return {std::move(store), std::move(dialogs), std::move(controller)};
}

double milliseconds(const QElapsedTimer &timer) {
    return timer.nsecsElapsed() / 1e6;
}

// Processor time of this thread: unlike the wall clock, it does not count the time that other
// programs on a busy machine take.
class CpuClock {
public:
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
    int listener = -1;
    const QString listening = QString::number(listenOnLoopback(listener, 4096));
    const QString refused = QString::number(closedPort());
    QList<SavedEquipment> list;
    for (int i = 0; i < 1000; ++i)
        list.append(equipment(QString::number(i), QStringLiteral("---"),
                              QStringLiteral("127.0.0.1"), i % 2 ? refused : listening,
                              QStringLiteral("g")));
    const auto loaded = loadedController(std::make_shared<FakePreferencesStore>(),
                                         {EquipmentGroup("g", "Geral")}, list);
    MyEquipmentsController &controller = *loaded;
    drain(listener);

    StallMeter stalls;
    QElapsedTimer timer;
    timer.start();
    const CpuClock cpu;
    QCoro::waitFor(controller.checkAllConnections());
    const double elapsed = milliseconds(timer);
    const double processor = cpu.elapsedMilliseconds();
    int online = 0;
    for (const SavedEquipment &checked : controller.equipments())
        online += checked.isOnline() ? 1 : 0;
    std::printf("connection pass, 1000 equipment on loopback (500 listening, 500 refused): "
                "%.1f ms (processor %.1f ms), longest event-loop stall %.1f ms, %d online, "
                "%d offline\n",
                elapsed, processor, stalls.longestStallMilliseconds(), online, 1000 - online);
    ::close(listener);
}

void hangingConnections() {
    // A backlog of 0 holds one connection; the filler takes it, later attempts get no answer.
    int listener = -1;
    const quint16 port = listenOnLoopback(listener, 0);
    const int filler = connectTo(port);
    const int before = openFiles();
    {
        auto store = std::make_shared<FakePreferencesStore>();
        store->values.insert(EquipmentStorageDatasource::groupsKey,
                             storedText(QList<EquipmentGroup>{EquipmentGroup("g", "Geral")}));
        QList<SavedEquipment> list;
        for (int i = 0; i < 300; ++i)
            list.append(equipment(QString::number(i), QStringLiteral("---"),
                                  QStringLiteral("127.0.0.1"), QString::number(port),
                                  QStringLiteral("g")));
        store->values.insert(EquipmentStorageDatasource::equipmentsKey, storedText(list));
        // Loading starts the first of the passes; its attempts hang like the others.
        FakeFileDialogService dialogs;
        MyEquipmentsController controller(*store, dialogs);
        int most = 0;
        for (int pass = 0; pass < 10; ++pass) {
            controller.checkAllConnections();
            runEventLoopFor(50);
            most = std::max(most, openFiles() - before);
        }
        std::printf("ten passes over 300 equipment whose connections hang: at most %d sockets "
                    "open\n",
                    most);
    }
    ::close(filler);
    ::close(listener);
}

void storing() {
    auto store = std::make_shared<FakePreferencesStore>();
    const backup_files::Contents contents = largeList(20000, 500, 1);
    const auto loaded = loadedController(store, contents.groups, contents.equipments);
    MyEquipmentsController &controller = *loaded;

    QElapsedTimer timer;
    timer.start();
    const CpuClock cpu;
    QCoro::waitFor(controller.saveEquipments());
    const double elapsed = milliseconds(timer);
    const double processor = cpu.elapsedMilliseconds();
    const qsizetype bytes =
        store->values.value(EquipmentStorageDatasource::equipmentsKey).toString().toUtf8().size();
    std::printf("storing 20000 equipment: %.1f ms (processor %.1f ms), %.1f MB of JSON\n", elapsed,
                processor, bytes / 1e6);
}

void importing() {
    auto dialogs = std::make_shared<FakeFileDialogService>();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.json"));
    const backup_files::Contents incoming = largeList(20000, 500, 2);
    backup_files::writeFileAtomically(
        path,
        backup_files::encode(incoming.groups, incoming.equipments, PreciseDateTime::now(), false));
    dialogs->openPath = path;

    const backup_files::Contents local = largeList(20000, 500, 1);
    const auto loaded = loadedController(std::make_shared<FakePreferencesStore>(), local.groups,
                                         local.equipments, dialogs);
    MyEquipmentsController &controller = *loaded;

    QElapsedTimer timer;
    timer.start();
    const CpuClock cpu;
    QCoro::waitFor(controller.importBackup());
    const double elapsed = milliseconds(timer);
    const double processor = cpu.elapsedMilliseconds();
    std::printf("importing 20000 equipment in 500 groups into a list of 20000: %.1f ms (processor "
                "%.1f ms), %lld groups and %lld equipment afterwards\n",
                elapsed, processor, qlonglong(controller.groups().size()),
                qlonglong(controller.equipments().size()));
}

} // namespace equipment_benchmarks
