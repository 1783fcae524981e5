#include "ingest_benchmark.h"

#include "application_side.h"
#include "stall_meter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <functional>

using namespace zelk;
using namespace std::chrono_literals;
using namespace bench_clock;

namespace {

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return condition();
}

// The simulator prints "[monotonic ns FIRST LAST]" for each probe it answered; the monotonic
// clock is the same for every process.
QList<QPair<Clock::time_point, Clock::time_point>> sendWindows(const QString &simulatorOutput) {
    static const QRegularExpression window(QStringLiteral(R"(\[monotonic ns (\d+) (\d+)\])"));
    QList<QPair<Clock::time_point, Clock::time_point>> windows;
    for (auto match = window.globalMatch(simulatorOutput); match.hasNext();) {
        const auto found = match.next();
        windows.append(
            {Clock::time_point(std::chrono::nanoseconds(found.captured(1).toLongLong())),
             Clock::time_point(std::chrono::nanoseconds(found.captured(2).toLongLong()))});
    }
    return windows;
}

} // namespace

IngestBenchmark::IngestBenchmark(QString simulatorPath, int deviceCount)
    : m_simulatorPath(std::move(simulatorPath)), m_deviceCount(deviceCount) {}

IngestBenchmark::Result IngestBenchmark::threeWaves() {
    return run({}, 0ms);
}

IngestBenchmark::Result IngestBenchmark::backlog() {
    return run({QStringLiteral("--repeat"), QStringLiteral("3"), QStringLiteral("--once")}, 1000ms);
}

IngestBenchmark::Result IngestBenchmark::run(QStringList simulatorOptions,
                                             std::chrono::milliseconds holdUp) {
    Result result;
    // The simulator hears probes on 127.0.0.1:30303 and answers this side's socket; nothing is
    // broadcast.
    QProcess simulator;
    simulator.start(m_simulatorPath,
                    QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1"),
                                QStringLiteral("--generate"), QString::number(m_deviceCount),
                                QStringLiteral("--generate-from"), QStringLiteral("127.0.0.1")} +
                        simulatorOptions);
    QString output;
    const auto simulatorSaid = [&](const QString &text) {
        output += QString::fromUtf8(simulator.readAllStandardOutput());
        return output.contains(text);
    };
    if (!waitUntil([&] { return simulatorSaid(QStringLiteral("listening")); }, 5s)) {
        result.simulatorReport = QStringLiteral("the simulator did not start: ") +
                                 QString::fromUtf8(simulator.readAllStandardError());
        return result;
    }

    ApplicationSide side(m_deviceCount, 3 * m_deviceCount);
    StallMeter stalls;
    // The first probe leaves before startDiscovery returns.
    side.controller.startDiscovery();
    if (holdUp > 0ms)
        QThread::msleep(static_cast<unsigned long>(holdUp.count()));
    stalls.start();
    waitUntil([&] { return !side.controller.isScanning(); }, 10s);
    simulatorSaid(QString());
    simulator.kill();
    simulator.waitForFinished();

    result.devicesListed = side.controller.foundCount();
    result.datagramsReceived = side.datagrams;
    result.complete = side.allListed != Clock::time_point{};
    result.longestStallMs = stalls.longestStallMs();
    result.longestStallCpuMs = stalls.longestStallCpuMs();
    result.simulatorReport = output.trimmed();
    const auto windows = sendWindows(output);
    if (!result.complete || windows.isEmpty())
        return result;

    result.firstDatagramToAllMs =
        milliseconds(side.allListed - std::min(windows.first().first, side.firstDatagram));
    result.firstReadToAllMs = milliseconds(side.allListed - side.firstDatagram);
    result.allAfterLastDatagramMs = milliseconds(side.allListed - windows.last().second);
    result.repliesPerSecond =
        side.datagrams / std::chrono::duration<double>(side.lastMerge - side.firstDatagram).count();
    if (side.cpuAtLastReply > 0)
        result.repliesPerCpuSecond = side.merged / (side.cpuAtLastReply - side.cpuAtFirstDatagram);
    return result;
}

double IngestBenchmark::processingRate(int repliesPerDevice) {
    ApplicationSide side(m_deviceCount, 0);
    QList<QByteArray> payloads;
    for (int i = 0; i < m_deviceCount; ++i)
        payloads.append(QStringLiteral("zelk-sim-%1\n02:5A:00:00:%2:%3\nB\n%4\n3.2.0\n80")
                            .arg(i)
                            .arg(i / 256, 2, 16, QLatin1Char('0'))
                            .arg(i % 256, 2, 16, QLatin1Char('0'))
                            .arg(i % 72 + 1)
                            .toUtf8());
    qsizetype merged = 0;
    QObject::connect(&side.repository, &DeviceRepository::deviceDiscovered, &side.repository,
                     [&] { ++merged; });
    const QHostAddress sender(QStringLiteral("127.0.0.1"));
    const qsizetype total = qsizetype(m_deviceCount) * repliesPerDevice;

    const auto start = Clock::now();
    for (int round = 0; round < repliesPerDevice; ++round)
        for (const QByteArray &payload : payloads)
            Q_EMIT side.datasource.datagramReceived(payload, sender, 30303);
    const auto allMerged = [&] { return merged == total && !side.controller.hasPendingReplies(); };
    waitUntil(allMerged, 10s);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return allMerged() ? total / seconds : 0;
}
