// The saved devices tab under load, in the real screen (offscreen unless DISPLAY names a server),
// with 1,000, 10,000 and 200,000 (the most the store accepts) saved devices in 20 groups:
//  - the time to load the lists, then to show the tab on the first visit and on a later one;
//  - full connection passes: half the devices listening on loopback and half refused, every
//    device answering, and half listening with a tenth that never answers; for each, the time
//    until every answer is in, the longest stall of the event loop, the sockets open at once,
//    the rows changed and the repaints of the counters; the same pass with the tab not shown;
//  - the memory that the lists, their models and the tab take, per saved device.
// Usage: saved-tab-bench [DEVICES [GROUPS]]; without arguments it runs itself for each size,
// one process each.
#include "core/controllers/my_equipments_controller.h"
#include "core/controllers/theme_controller.h"
#include "core/data/datasources/equipment_storage_datasource.h"
#include "core/models/saved_equipment_list_model.h"
#include "core/reachability/connection_checker.h"
#include "core/system/open_file_limit.h"
#include "fake_preferences_store.h"
#include "hanging_listener.h"
#include "loopback_listener.h"
#include "process_memory.h"
#include "saved_equipment_builder.h"
#include "test_environment.h"
#include "turn_gap_meter.h"
#include "ui/pages/main_screen.h"
#include "ui/theme/current_theme.h"
#include "ui/widgets/saved/saved_devices_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStyleFactory>

#include <cstdio>
#include <malloc.h>

using namespace zelk;

namespace {

constexpr qint64 arrivalTimeoutMs = 20000;
// The stall meter ticks every millisecond, so the window's thread sleeps between turns as it
// does in use, and the checks' thread and the listeners have the rest of the machine.
constexpr std::chrono::milliseconds meterTick{1};

// Every device's port is one of three: the even devices listen on the first; the odd ones on
// the second, which listens or refuses as a pass needs; every tenth device on the third, which
// refuses, listens or never answers.
struct Ports {
    quint16 even = 0;
    quint16 odd = 0;
    quint16 tenth = 0;
    quint16 of(int i) const { return i % 10 == 9 ? tenth : i % 2 == 0 ? even : odd; }
};

QString groupId(int group) {
    return QString::number(1718000000000 + group);
}

SavedEquipment device(int i, int groups, const Ports &ports) {
    return SavedEquipmentBuilder(QString::number(1718000100000 + i))
        .customName(QStringLiteral("Dispositivo %1").arg(i + 1))
        .host(QStringLiteral("ZELK-%1").arg(i + 1))
        .mac(QStringLiteral("A4:C1:38:00:%1:%2")
                 .arg(i >> 8 & 0xFF, 2, 16, QLatin1Char('0'))
                 .arg(i & 0xFF, 2, 16, QLatin1Char('0')))
        .port(QString::number(ports.of(i)))
        .firmware(QStringLiteral("3.2.7"))
        .hardware(QStringLiteral("HW 2.1"))
        .model(QStringLiteral("14"))
        .groupId(groupId(i % groups))
        .build();
}

void seed(FakePreferencesStore &store, int devices, int groups, const Ports &ports) {
    auto groupArray = nlohmann::ordered_json::array();
    for (int g = 0; g < groups; ++g)
        groupArray.push_back(
            EquipmentGroup(groupId(g), QStringLiteral("Grupo %1").arg(g + 1)).toJson());
    auto equipmentArray = nlohmann::ordered_json::array();
    for (int i = 0; i < devices; ++i)
        equipmentArray.push_back(device(i, groups, ports).toJson());
    store.values.insert(EquipmentStorageDatasource::groupsKey,
                        QString::fromStdString(groupArray.dump()));
    store.values.insert(EquipmentStorageDatasource::equipmentsKey,
                        QString::fromStdString(equipmentArray.dump()));
}

// Milliseconds from switching to the saved devices tab until its list is laid out and painted.
double showSavedTab(MainScreen &screen, int groups) {
    QElapsedTimer clock;
    clock.start();
    screen.showTab(MainScreen::SavedDevicesTab);
    for (;;) {
        QApplication::processEvents();
        auto *list = screen.findChild<SavedDevicesView *>();
        if (list && list->isVisible() && list->model()->rowCount() == groups)
            break;
    }
    screen.repaint();
    return clock.nsecsElapsed() / 1e6;
}

void leaveSavedTab(MainScreen &screen) {
    screen.showTab(MainScreen::DiscoveryTab);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts the repaints of the counters.
class RepaintCounter : public QObject {
public:
    explicit RepaintCounter(MainScreen &screen) {
        for (auto *counter : screen.findChildren<QWidget *>(QStringLiteral("counterCard")))
            counter->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Counts the rows that results changed, and waits for a pass to end: every connection attempt
// deletes itself once its result is in.
class ResultCounter {
public:
    explicit ResultCounter(MyEquipmentsController &controller) : m_controller(controller) {
        QObject::connect(controller.equipmentModel(), &QAbstractItemModel::dataChanged, &controller,
                         [this] { ++changedRows; });
    }
    // A pass started elsewhere (loading, showing the tab): over when no attempt is left.
    bool waitForPass() {
        return waitUntil([this] { return m_controller.pendingChecks() == 0; });
    }
    bool waitFor(const QCoro::Task<> &pass) {
        return waitUntil([&pass] { return pass.isReady(); });
    }
    template <typename Done> static bool waitUntil(Done done, qint64 timeoutMs = arrivalTimeoutMs) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < timeoutMs)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return done();
    }
    int changedRows = 0;

private:
    MyEquipmentsController &m_controller;
};

// A pass, measured until `expected` results are in (devices that never answer hold the pass
// itself open for minutes).
void measurePass(const char *title, MainScreen &screen, MyEquipmentsController &controller,
                 ResultCounter &results, int expected) {
    TurnGapMeter meter(meterTick);
    RepaintCounter repaints(screen);
    auto &checker = const_cast<ConnectionChecker &>(controller.connectionChecker());
    checker.resetMostSocketsOpen();
    results.changedRows = 0;
    QElapsedTimer clock;
    meter.start();
    clock.start();
    const QCoro::Task<> pass = controller.checkAllConnections();
    const bool complete =
        ResultCounter::waitUntil([&] { return pass.isReady() || results.changedRows >= expected; });
    const double arrivalMs = clock.nsecsElapsed() / 1e6;
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(); // the repaint that follows the last result
    meter.stop();
    std::printf("  %-46s %5d results in %7.1f ms, longest stall %5.1f ms (p99 %4.1f ms), "
                "sockets open at once %5d, counter repaints %3d, online %d\n",
                title, results.changedRows, arrivalMs, meter.longestMs(), meter.percentileMs(0.99),
                checker.mostSocketsOpen(), repaints.count, controller.onlineCount());
    if (!complete)
        std::printf("  (only %d of %d results arrived within %lld ms)\n", results.changedRows,
                    expected, arrivalTimeoutMs);
}

// Every record's flag flipped in the controller's model, as results do.
void flipEveryOnlineFlag(MyEquipmentsController &controller) {
    // The benchmark plays the controller here: its model, not a view, takes the change.
    auto *model = qobject_cast<SavedEquipmentListModel *>(controller.equipmentModel());
    for (qsizetype i = 0; i < model->peek().size(); ++i) {
        const SavedEquipment &equipment = model->peek().at(i);
        model->replace(i, equipment.copyWith({.isOnline = !equipment.isOnline()}));
    }
}

// The view's share of a pass: every record's result lands in one turn of the event loop,
// without any socket work; then the turn that updates the counters and repaints.
void measureResultsInOneTurn(MyEquipmentsController &controller, int devices) {
    QElapsedTimer clock;
    clock.start();
    flipEveryOnlineFlag(controller);
    const double resultsMs = clock.nsecsElapsed() / 1e6;
    clock.restart();
    QApplication::processEvents();
    const double repaintMs = clock.nsecsElapsed() / 1e6;
    flipEveryOnlineFlag(controller); // and back
    QApplication::processEvents();
    std::printf("  %d results in one turn, no sockets: handled in %.1f ms, counters and repaint "
                "in the next turn %.1f ms\n",
                devices, resultsMs, repaintMs);
}

// The longest stall of an idle event loop: what the machine's own load adds to every figure.
void measureIdle() {
    TurnGapMeter meter(meterTick);
    meter.start();
    ResultCounter::waitUntil([] { return false; }, 1000);
    meter.stop();
    std::printf("  %-46s longest stall %5.1f ms (p99 %4.1f ms)\n", "idle for one second, no pass",
                meter.longestMs(), meter.percentileMs(0.99));
}

// Runs this program once per size and passes its output on.
int runEverySize(const char *program) {
    for (const char *size : {"1000", "10000", "200000"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QString::fromLocal8Bit(program), {QString::fromLatin1(size)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 1) {
        QCoreApplication app(argc, argv);
        return runEverySize(argv[0]);
    }
    open_file_limit::raiseSoftToHard();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int devices = std::atoi(argv[1]);
    const int groups = argc > 2 ? std::atoi(argv[2]) : 20;
    const int tenth = devices / 10;
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    CurrentTheme theme(ThemeMode::Dark);
    QApplication::setPalette(theme.colours().palette());

    LoopbackListener evenListener;
    LoopbackListener oddListener;
    auto tenthListener = std::make_unique<LoopbackListener>();
    const Ports ports{evenListener.port(), oddListener.port(), tenthListener->port()};
    oddListener.close();
    tenthListener->close();
    TestEnvironment environment;
    seed(*environment.preferences, devices, groups, ports);
    // No periodic pass during the measurements.
    environment.options.checkPeriod = std::chrono::hours(1);

    MainScreen screen(theme, environment.context());
    screen.resize(1000, 600);
    screen.show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const double rssBefore = ProcessMemory::residentMegabytes();
    const double heapBefore = ProcessMemory::heapMegabytes();

    std::printf("saved devices tab: %d devices in %d groups\n", devices, groups);
    QElapsedTimer loading;
    loading.start();
    auto &controller = environment.context().equipments(); // loads the lists
    const double loadMs = loading.nsecsElapsed() / 1e6;
    const double firstShowMs = showSavedTab(screen, groups);
    std::printf("  sockets the checker may hold at once: %ld\n",
                controller.connectionChecker().capacity());
    ResultCounter results(controller);
    results.waitForPass(); // the pass that loading starts
    const double rssShown = ProcessMemory::residentMegabytes();
    const double heapShown = ProcessMemory::heapMegabytes();
    std::printf("  loading the lists                    %6.1f ms\n", loadMs);
    std::printf("  show, first visit (lists loaded)     %6.1f ms   (target < 300 ms)\n",
                firstShowMs);

    measureIdle();
    measurePass("pass, half listening, half refused", screen, controller, results, devices);
    oddListener.open();
    tenthListener->open();
    measurePass("pass, every device answering", screen, controller, results, devices);
    measurePass("pass, every device answering again", screen, controller, results, devices);
    oddListener.close();
    tenthListener->close();
    measurePass("pass, half going offline", screen, controller, results, devices);
    measureResultsInOneTurn(controller, devices);

    leaveSavedTab(screen);
    const double heapAway = ProcessMemory::heapMegabytes();
    measurePass("baseline: same pass, tab not shown", screen, controller, results, devices);

    const double laterShowMs = showSavedTab(screen, groups);
    results.waitForPass(); // the pass that selecting the tab starts

    tenthListener.reset();
    HangingListener hanging(ports.tenth);
    if (!hanging.isReady())
        std::printf("  (the listener that never answers could not be set up)\n");
    measurePass("pass, half listening, a tenth never answering", screen, controller, results,
                devices - tenth);
    std::printf("  (targets: longest stall < 8 ms up to 10,000 devices, < 16 ms at 200,000; every "
                "device answering: < 10,000 ms)\n");

    std::printf("  show, later visit                    %6.1f ms   (target < 50 ms)\n",
                laterShowMs);
    std::printf("  resident memory %.1f MB before the tab, %.1f MB with it shown (+%.1f MB)\n",
                rssBefore, rssShown, rssShown - rssBefore);
    std::printf("  heap in use: +%.1f MB with the tab, of which the loaded lists %.1f MB and "
                "the tab's widgets %.1f MB\n",
                heapShown - heapBefore, heapAway - heapBefore, heapShown - heapAway);
    const double heapAfterPasses = ProcessMemory::heapMegabytes();
    std::printf("  per saved device: %.0f bytes of heap for the lists, their models and the tab, "
                "after the passes (target < 1,536)\n",
                (heapAfterPasses - heapBefore) * 1024 * 1024 / devices);
    std::fflush(stdout);
    return 0;
}
