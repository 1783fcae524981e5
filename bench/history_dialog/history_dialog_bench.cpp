// The "Histórico" dialog of a saved device with a year of history, in the real screen (offscreen
// unless DISPLAY names a server): a year of checks every 10 seconds is written through the
// history store's own interface (online with connect times of 3 to 20 ms, an outage of 5 to 60
// minutes every third day, the checks stopped for 8 hours every Sunday), then the dialog is
// opened from the device row's menu several times, each time measured from the choice of
// "Histórico" until the dialog has painted its figures. Prints the time to write the year, the
// file's size, and the median and worst opening.
// Usage: history-dialog-bench [RUNS]
//        history-dialog-bench --write-sample FILE   (the history of the screenshots' devices)
#include "core/controllers/my_equipments_controller.h"
#include "core/data/datasources/equipment_storage_datasource.h"
#include "core/history/history_store.h"
#include "fake_preferences_store.h"
#include "saved_equipment_builder.h"
#include "test_environment.h"
#include "ui/dialogs/history_dialog.h"
#include "ui/kit/modal_layer.h"
#include "ui/pages/main_screen.h"
#include "ui/theme/current_theme.h"
#include "ui/widgets/saved/saved_devices_view.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

using namespace zelk;

namespace {

const QString deviceId = QStringLiteral("1718000100000");
const QString groupId = QStringLiteral("1718000000000");
const QString address = QStringLiteral("127.0.0.1");
constexpr qint64 checkPeriodMs = 10000;
constexpr qint64 dayMs = qint64(24) * 3600 * 1000;

void seed(FakePreferencesStore &store) {
    auto groups = nlohmann::ordered_json::array();
    groups.push_back(EquipmentGroup(groupId, QStringLiteral("Rack Principal")).toJson());
    auto equipments = nlohmann::ordered_json::array();
    // Nothing listens on port 1: the checks of the running program find the device offline.
    equipments.push_back(SavedEquipmentBuilder(deviceId)
                             .customName(QStringLiteral("Inversor Galpão"))
                             .port(QStringLiteral("1"))
                             .groupId(groupId)
                             .build()
                             .toJson());
    store.values.insert(EquipmentStorageDatasource::groupsKey,
                        QString::fromStdString(groups.dump()));
    store.values.insert(EquipmentStorageDatasource::equipmentsKey,
                        QString::fromStdString(equipments.dump()));
}

// A year of checks every 10 s ending now, written day by day and committed every ten days.
void writeYear(history::HistoryStore &store) {
    QRandomGenerator random(25);
    const qint64 end = store.now();
    const qint64 start = end - 365 * dayMs;
    for (qint64 day = start; day < end; day += dayMs) {
        const int dayNumber = int((day - start) / dayMs);
        const qint64 outageStart = dayNumber % 3 == 0 ? day + random.bounded(20) * 3600 * 1000 : -1;
        const qint64 outageEnd = outageStart + random.bounded(5, 61) * 60 * 1000;
        const bool pause = dayNumber % 7 == 6;
        for (qint64 at = day; at < std::min(day + dayMs, end); at += checkPeriodMs) {
            if (pause && at - day < 8 * 3600 * 1000)
                continue;
            const bool online = at < outageStart || at >= outageEnd;
            store.recordResult(deviceId, online,
                               online ? std::optional(3.0 + random.bounded(17.0)) : std::nullopt,
                               address, at);
        }
        store.flush();
        if (dayNumber % 10 == 9)
            QCoro::waitFor(store.committed());
    }
    QCoro::waitFor(store.committed());
}

void printLoadAverages(const char *when) {
    std::ifstream loadavg("/proc/loadavg");
    std::string one, five, fifteen;
    loadavg >> one >> five >> fifteen;
    std::printf("  load averages %s: %s %s %s\n", when, one.c_str(), five.c_str(), fifteen.c_str());
}

// The row menu is a window of its own; the menus of earlier runs are closed and go on closing.
QAction *historyEntry() {
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(window); menu && menu->isVisible())
            for (QAction *action : menu->actions())
                if (action->text() == QStringLiteral("Histórico"))
                    return action;
    return nullptr;
}

// From the choice of "Histórico" until the dialog has painted its figures; -1 when it did not.
double openDialog(MainScreen &screen, SavedDevicesView &view, const QModelIndex &row,
                  int &outagesShown) {
    view.requestMenu(row);
    QApplication::processEvents();
    QAction *entry = historyEntry();
    if (!entry) {
        std::printf("  no \"Histórico\" in the row menu\n");
        return -1;
    }
    QElapsedTimer clock;
    clock.start();
    entry->trigger();
    auto *dialog = screen.findChild<HistoryDialog *>();
    if (!dialog) {
        std::printf("  no dialog after the choice\n");
        return -1;
    }
    QSignalSpy shown(dialog, &HistoryDialog::reportShown);
    if (!shown.wait(10000)) {
        std::printf("  the dialog showed no report within 10 s\n");
        return -1;
    }
    auto *layer = qobject_cast<ModalLayer *>(dialog->window()->findChild<ModalLayer *>());
    if (layer)
        layer->repaint();
    const double elapsedMs = clock.nsecsElapsed() / 1e6;
    if (auto *outages = dialog->findChild<QTableView *>(QStringLiteral("historyOutages")))
        outagesShown = outages->model()->rowCount();
    if (layer)
        layer->close();
    // The closed layer is deleted later; until it is, the next run would find this dialog.
    const QPointer<HistoryDialog> closed(dialog);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    if (closed) {
        std::printf("  the closed dialog is still there\n");
        return -1;
    }
    return elapsedMs;
}

// The devices of scripts/history-screenshots.sh, checked every 10 s, each day of its own kind:
// steady, one outage, offline for the last hours, checked only since the morning, unsteady,
// a gap in the checks; the last one has no history. The first has a month behind it.
int writeSample(const QString &path) {
    history::HistoryStore::Options options;
    options.path = path;
    history::HistoryStore store(options);
    QRandomGenerator random(7);
    const qint64 end = store.now();
    const qint64 hourMs = 3600 * 1000;
    const auto id = [](int i) { return QString::number(1718000001000 + i); };
    const auto record = [&](int i, qint64 from, qint64 to, auto online) {
        for (qint64 at = from; at < to; at += checkPeriodMs) {
            const bool up = online(at);
            store.recordResult(id(i), up,
                               up ? std::optional(4.0 + random.bounded(8.0) +
                                                  (random.bounded(50) == 0 ? 30.0 : 0.0))
                                  : std::nullopt,
                               QStringLiteral("192.168.10.%1").arg(10 + i), at);
        }
        store.flush();
    };
    record(0, end - 30 * dayMs, end, [&](qint64 at) {
        const qint64 day = (end - at) / dayMs;
        const qint64 inDay = (end - at) % dayMs;
        return !(day % 4 == 2 && inDay > 5 * hourMs && inDay < 5 * hourMs + 35 * 60 * 1000) &&
               !(day == 9 && inDay > 2 * hourMs && inDay < 4 * hourMs);
    });
    record(1, end - dayMs, end,
           [&](qint64 at) { return at < end - 6 * hourMs || at > end - 6 * hourMs + 2400 * 1000; });
    record(2, end - dayMs, end, [&](qint64 at) { return at < end - 3 * hourMs; });
    record(3, end - 10 * hourMs, end, [](qint64) { return true; });
    record(4, end - dayMs, end, [&](qint64 at) {
        const qint64 ago = end - at;
        return ago > 9 * hourMs || ago < 5 * hourMs || (ago / (7 * 60 * 1000)) % 3 != 0;
    });
    record(5, end - dayMs, end - 11 * hourMs, [](qint64) { return true; });
    record(5, end - 9 * hourMs, end, [](qint64) { return true; });
    QCoro::waitFor(store.committed());
    std::printf("wrote %s\n", qPrintable(path));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc > 2 && QByteArray(argv[1]) == "--write-sample") {
        QCoreApplication app(argc, argv);
        return writeSample(QString::fromLocal8Bit(argv[2]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    CurrentTheme theme(ThemeMode::Dark);
    QApplication::setPalette(theme.colours().palette());

    auto preferences = std::make_shared<FakePreferencesStore>();
    seed(*preferences);
    TestEnvironment environment;
    environment.usePreferences(preferences);
    environment.options.checkPeriod = std::chrono::hours(1);

    std::printf("history dialog: one device with a year of checks every 10 s\n");
    printLoadAverages("before");
    history::HistoryStore &store = environment.context().history();
    QElapsedTimer writing;
    writing.start();
    writeYear(store);
    std::printf("  writing the year                 %8.1f s\n", writing.nsecsElapsed() / 1e9);
    std::printf(
        "  history file (with its WAL)      %8.1f MB\n",
        (QFileInfo(store.path()).size() + QFileInfo(store.path() + QStringLiteral("-wal")).size()) /
            1e6);

    MainScreen screen(theme, environment.context());
    screen.resize(1000, 600);
    screen.show();
    screen.showTab(MainScreen::SavedDevicesTab);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    auto *view = screen.findChild<SavedDevicesView *>();
    const QModelIndex row = view->model()->index(0, 0, view->model()->index(0, 0));

    QList<double> times;
    int outagesShown = 0;
    for (int run = 0; run < runs; ++run) {
        const double ms = openDialog(screen, *view, row, outagesShown);
        if (ms < 0) {
            std::printf("  the dialog did not open or show its figures\n");
            return 1;
        }
        times.append(ms);
    }
    const double first = times.first();
    std::sort(times.begin(), times.end());
    std::printf("  outages of the year in the dialog %7d\n", outagesShown);
    std::printf("  opening, first                   %8.1f ms\n", first);
    std::printf("  opening, median of %2d            %8.1f ms   (target < 200 ms)\n", runs,
                times.at(times.size() / 2));
    std::printf("  opening, worst of %2d             %8.1f ms\n", runs, times.last());
    printLoadAverages("after");
    return 0;
}
