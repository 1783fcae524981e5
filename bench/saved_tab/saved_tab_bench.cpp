// The saved devices tab under load, in the real screen (offscreen unless DISPLAY names a server),
// with 1,000 saved devices in 20 groups, every second one answering on a loopback listener:
//  - the time to show the tab, on the first visit (the lists are loaded then) and on a later one;
//  - the longest stall of the event loop during full connection passes whose results all
//    arrive within one second: half the devices going offline, coming back online, a pass that
//    changes nothing, and the same pass with the tab not shown as the baseline; with the number
//    of rows each pass changed and of repaints of the counters it caused;
//  - the memory that the tab added.
// Usage: saved-tab-bench [DEVICES] [GROUPS]
#include "app_theme.h"
#include "data/datasources/equipment_storage_datasource.h"
#include "loopback_listener.h"
#include "memory_preferences_store.h"
#include "presentation/bindings/device_binding.h"
#include "presentation/controllers/connection_attempt.h"
#include "presentation/controllers/my_equipments_controller.h"
#include "presentation/controllers/theme_controller.h"
#include "presentation/models/saved_equipment_list_model.h"
#include "presentation/pages/main_screen.h"
#include "presentation/widgets/saved/group_card_list.h"
#include "services/services.h"
#include "state/registry.h"
#include "turn_gap_meter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStyleFactory>

#include <cstdio>
#include <malloc.h>

using namespace zelk;

namespace {

constexpr qint64 arrivalTimeoutMs = 5000;
// Nothing listens on port 1 of loopback.
const QString refusedPort = QStringLiteral("1");

double residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double heapMegabytes() {
    return mallinfo2().uordblks / (1024.0 * 1024.0);
}

QString groupId(int group) {
    return QString::number(1718000000000 + group);
}

SavedEquipment device(int i, int groups, quint16 listeningPort) {
    const PreciseDateTime created = PreciseDateTime::now();
    return SavedEquipment({
        .id = QString::number(1718000100000 + i),
        .customName = QStringLiteral("Dispositivo %1").arg(i + 1),
        .host = QStringLiteral("ZELK-%1").arg(i + 1),
        .mac = QStringLiteral("A4:C1:38:00:%1:%2")
                   .arg(i >> 8 & 0xFF, 2, 16, QLatin1Char('0'))
                   .arg(i & 0xFF, 2, 16, QLatin1Char('0')),
        .ip = QStringLiteral("127.0.0.1"),
        .porta = i % 2 == 0 ? QString::number(listeningPort) : refusedPort,
        .zelkOs = QStringLiteral("3.2.7"),
        .hardware = QStringLiteral("HW 2.1"),
        .modelo = QStringLiteral("14"),
        .groupId = groupId(i % groups),
        .protocol = QStringLiteral("http"),
        .createdAt = created,
        .updatedAt = created,
    });
}

void seed(MemoryPreferencesStore &store, int devices, int groups, quint16 listeningPort) {
    auto groupArray = nlohmann::ordered_json::array();
    for (int g = 0; g < groups; ++g)
        groupArray.push_back(
            EquipmentGroup(groupId(g), QStringLiteral("Grupo %1").arg(g + 1)).toJson());
    auto equipmentArray = nlohmann::ordered_json::array();
    for (int i = 0; i < devices; ++i)
        equipmentArray.push_back(device(i, groups, listeningPort).toJson());
    store.texts.insert(EquipmentStorageDatasource::groupsKey,
                       QString::fromStdString(groupArray.dump()));
    store.texts.insert(EquipmentStorageDatasource::equipmentsKey,
                       QString::fromStdString(equipmentArray.dump()));
}

// Milliseconds from switching to the saved devices tab until its cards are built and painted.
double showSavedTab(MainScreen &screen, int groups) {
    QElapsedTimer clock;
    clock.start();
    screen.showTab(MainScreen::SavedDevicesTab);
    for (;;) {
        QApplication::processEvents();
        auto *list = screen.findChild<GroupCardList *>();
        if (list && list->isVisible() && list->cards().size() == groups)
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
        return waitUntil(
            [this] { return m_controller.findChildren<ConnectionAttempt *>().isEmpty(); });
    }
    bool waitFor(const QCoro::Task<> &pass) {
        return waitUntil([&pass] { return pass.isReady(); });
    }
    template <typename Done> static bool waitUntil(Done done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < arrivalTimeoutMs)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return done();
    }
    int changedRows = 0;

private:
    MyEquipmentsController &m_controller;
};

void measurePass(const char *title, MainScreen &screen, MyEquipmentsController &controller,
                 ResultCounter &results, int devices) {
    TurnGapMeter meter;
    RepaintCounter repaints(screen);
    results.changedRows = 0;
    QElapsedTimer clock;
    meter.start();
    clock.start();
    const QCoro::Task<> pass = controller.checkAllConnections();
    const bool complete = results.waitFor(pass);
    const double arrivalMs = clock.nsecsElapsed() / 1e6;
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(); // the repaint that follows the last result
    meter.stop();
    std::printf("  %-40s %d results in %6.1f ms, %4d rows changed, longest stall %5.1f ms "
                "(p99 %4.1f ms), counter repaints %d, online %d\n",
                title, devices, arrivalMs, results.changedRows, meter.longestMs(),
                meter.percentileMs(0.99), repaints.count, controller.onlineCount());
    if (!complete)
        std::printf("  (not every result arrived within %lld ms)\n", arrivalTimeoutMs);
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

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int devices = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int groups = argc > 2 ? std::atoi(argv[2]) : 20;
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    AppTheme::setCurrent(ThemeMode::Dark);
    QApplication::setPalette(AppTheme::current().palette());

    LoopbackListener listener;
    auto store = std::make_shared<MemoryPreferencesStore>();
    seed(*store, devices, groups, listener.port());
    Services::setPreferences(store);
    auto &registry = state::Registry::global();
    registry.put<ThemeController>(std::make_shared<ThemeController>());
    DeviceBinding::dependencies();
    // No periodic pass during the measurements.
    registry.lazyPut<MyEquipmentsController>(
        [] { return std::make_shared<MyEquipmentsController>(std::chrono::hours(1)); });

    MainScreen screen;
    screen.resize(1000, 600);
    screen.show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const double rssBefore = residentMegabytes();
    const double heapBefore = heapMegabytes();

    std::printf("saved devices tab: %d devices in %d groups, every second one listening\n", devices,
                groups);
    const double firstShowMs = showSavedTab(screen, groups);
    auto &controller = registry.find<MyEquipmentsController>();
    ResultCounter results(controller);
    results.waitForPass(); // the pass that loading starts
    const double rssShown = residentMegabytes();
    const double heapShown = heapMegabytes();
    std::printf("  show, first visit (loads the lists)  %6.1f ms   (target < 200 ms)\n",
                firstShowMs);

    listener.close();
    measurePass("pass, half going offline", screen, controller, results, devices);
    listener.open();
    measurePass("pass, half coming back online", screen, controller, results, devices);
    measurePass("pass, nothing changes", screen, controller, results, devices);
    measureResultsInOneTurn(controller, devices);

    leaveSavedTab(screen);
    const double heapAway = heapMegabytes();
    measurePass("baseline: same pass, tab not shown", screen, controller, results, devices);
    std::printf("  (target: longest stall < 16 ms)\n");

    const double laterShowMs = showSavedTab(screen, groups);
    results.waitForPass(); // the pass that selecting the tab starts
    std::printf("  show, later visit                    %6.1f ms   (target < 200 ms)\n",
                laterShowMs);
    std::printf("  resident memory %.1f MB before the tab, %.1f MB with it shown (+%.1f MB)\n",
                rssBefore, rssShown, rssShown - rssBefore);
    std::printf("  heap in use: +%.1f MB with the tab, of which the loaded lists %.1f MB and "
                "the tab's widgets %.1f MB\n",
                heapShown - heapBefore, heapAway - heapBefore, heapShown - heapAway);
    return 0;
}
