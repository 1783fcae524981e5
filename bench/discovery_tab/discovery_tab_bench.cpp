// The discovery tab under load, in the real screen (offscreen unless DISPLAY names a server):
//  - 2,000 devices stream in (10 per millisecond): the longest stall of the event loop while
//    they arrive, the time until all of them are in the table and painted, and how many
//    insertions the device list made for them (one per turn of the event loop at most);
//  - scrolling the table from top to bottom, one wheel step (3 lines) per frame: the slowest
//    and the mean frame;
//  - the resident memory that the 2,000 rows added.
// Usage: discovery-tab-bench [DEVICES]
#include "bench_device_source.h"
#include "core/controllers/device_controller.h"
#include "core/controllers/theme_controller.h"
#include "core/domain/usecases/discover_devices.h"
#include "core/models/device_list_model.h"
#include "process_memory.h"
#include "test_environment.h"
#include "turn_gap_meter.h"
#include "ui/pages/main_screen.h"
#include "ui/theme/current_theme.h"
#include "ui/widgets/discovery/device_table_view.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace zelk;

namespace {

constexpr int arrivalsPerMillisecond = 10;
constexpr double frameBudgetMs = 16.0;

// Processor time of this thread: unlike the clock, not stretched by other programs.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

DeviceTableView *tableOf(QWidget *screen) {
    for (auto *view : screen->findChildren<DeviceTableView *>())
        if (view->isVisible())
            return view;
    return nullptr;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;

    auto source = std::make_shared<BenchDeviceSource>(count, arrivalsPerMillisecond);
    TestEnvironment environment;
    environment.options.deviceRepository = source;
    CurrentTheme theme;
    MainScreen screen(theme, environment.context());
    screen.resize(1000, 600);
    screen.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        app.processEvents();
    const double memoryBefore = ProcessMemory::residentMegabytes();

    // Streaming.
    int insertions = 0;
    QAbstractItemModel *devices = environment.context().devices().devices();
    QObject::connect(devices, &QAbstractItemModel::rowsInserted, devices,
                     [&insertions] { ++insertions; });
    TurnGapMeter stalls;
    QElapsedTimer streaming;
    stalls.start();
    streaming.start();
    const double streamingCpuStart = threadCpuMs();
    source->start();
    DeviceTableView *view = nullptr;
    while (!(view = tableOf(&screen)) || view->model()->rowCount() < count) {
        app.processEvents(QEventLoop::AllEvents);
        if (streaming.elapsed() > 60000) {
            std::fprintf(stderr, "not all devices arrived within 60 s\n");
            return 1;
        }
    }
    screen.repaint();
    const double allShownMs = streaming.nsecsElapsed() / 1e6;
    const double streamingCpuMs = threadCpuMs() - streamingCpuStart;
    stalls.stop();

    // Scrolling, one wheel step per frame, each frame painted at once.
    QScrollBar *bar = view->verticalScrollBar();
    const int step = bar->singleStep() * QApplication::wheelScrollLines();
    double slowestFrame = 0, totalFrames = 0;
    int frames = 0;
    bar->setValue(0);
    view->viewport()->repaint();
    const double scrollingCpuStart = threadCpuMs();
    while (bar->value() < bar->maximum()) {
        QElapsedTimer frame;
        frame.start();
        bar->setValue(bar->value() + step);
        view->viewport()->repaint();
        const double ms = frame.nsecsElapsed() / 1e6;
        slowestFrame = std::max(slowestFrame, ms);
        totalFrames += ms;
        ++frames;
        app.processEvents();
    }
    const double scrollingCpuMs = threadCpuMs() - scrollingCpuStart;
    const double memoryAfter = ProcessMemory::residentMegabytes();

    std::printf("Discovery tab, %d devices streaming in (%d per ms), platform %s\n", count,
                arrivalsPerMillisecond, qPrintable(QGuiApplication::platformName()));
    std::printf("  longest event-loop stall while they arrive: %8.2f ms  (target < %.0f ms)\n",
                stalls.longestMs(), frameBudgetMs);
    std::printf("  event-loop turns meanwhile: %lld, 95th percentile %.2f ms\n",
                qlonglong(stalls.turns()), stalls.percentileMs(0.95));
    std::printf("  insertions into the device list: %d\n", insertions);
    std::printf("  time until all are in the table, painted:   %8.2f ms  (arrivals take %d ms)\n",
                allShownMs, count / arrivalsPerMillisecond);
    std::printf("    processor time meanwhile:                %8.2f ms\n", streamingCpuMs);
    std::printf("  scrolling top to bottom: %d frames, slowest %.2f ms, mean %.2f ms  (target: "
                "every frame < %.0f ms)\n",
                frames, slowestFrame, frames ? totalFrames / frames : 0.0, frameBudgetMs);
    std::printf("    processor time per frame:                %8.2f ms\n",
                frames ? scrollingCpuMs / frames : 0.0);
    std::printf("  resident memory added by the rows:          %8.2f MB  (target < 30 MB)\n",
                memoryAfter - memoryBefore);
    return 0;
}
