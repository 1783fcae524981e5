#include "ingest_benchmark.h"

#include "core/data/catalogue/product_catalogue.h"
#include "core/domain/usecases/discover_devices.h"
#include "recording_notifier.h"

#include "application_side.h"
#include "turn_gap_meter.h"

#include "core/data/network/datagram_reader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <array>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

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

// Distinct replies of the usual size, as the simulator's generated devices send them.
QList<QByteArray> distinctReplies(int count) {
    QList<QByteArray> replies;
    replies.reserve(count);
    for (int i = 0; i < count; ++i)
        replies.append(QStringLiteral("zelk-flood-%1\n02:5B:%2:%3:%4:%5\nB\n%6\n3.2.0\n80")
                           .arg(i)
                           .arg((i >> 24) & 0xff, 2, 16, QLatin1Char('0'))
                           .arg((i >> 16) & 0xff, 2, 16, QLatin1Char('0'))
                           .arg((i >> 8) & 0xff, 2, 16, QLatin1Char('0'))
                           .arg(i & 0xff, 2, 16, QLatin1Char('0'))
                           .arg(i % 72 + 1)
                           .toUtf8());
    return replies;
}

// Sends every reply once to 127.0.0.1:port, many per system call (sendmmsg), as fast as the
// system takes them; returns the time the sending took.
Clock::duration sendAll(const QList<QByteArray> &replies, quint16 port) {
    constexpr int perCall = 64;
    const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    std::array<mmsghdr, perCall> messages{};
    std::array<iovec, perCall> vectors{};
    const auto start = Clock::now();
    for (qsizetype first = 0; first < replies.size();) {
        const int count = int(std::min<qsizetype>(perCall, replies.size() - first));
        for (int i = 0; i < count; ++i) {
            const QByteArray &reply = replies.at(first + i);
            vectors[i] = {const_cast<char *>(reply.constData()), size_t(reply.size())};
            messages[i].msg_hdr = {};
            messages[i].msg_hdr.msg_name = &address;
            messages[i].msg_hdr.msg_namelen = sizeof address;
            messages[i].msg_hdr.msg_iov = &vectors[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int sent = ::sendmmsg(sender, messages.data(), unsigned(count), 0);
        first += sent > 0 ? sent : count; // a refused call is not tried again
    }
    const auto took = Clock::now() - start;
    ::close(sender);
    return took;
}

// A transport without a socket that hands its batches to the listener's work on the calling
// thread, and applies the result there at once.
class BatchFeed final : public DeviceUdpDatasource {
public:
    QCoro::Task<> initSocket() override { co_return; }
    QCoro::Task<> sendBroadcast(QString, int) override { co_return; }
    bool sendUnicast(const QByteArray &, const QHostAddress &, int) override { return false; }
    bool takeBatches(BatchWork work) override {
        m_work = std::move(work);
        return true;
    }
    void deliver(std::vector<ReceivedDatagram> &batch) {
        if (const std::function<void()> done = m_work ? m_work(batch) : nullptr)
            done();
    }

private:
    BatchWork m_work;
};

} // namespace

IngestBenchmark::FloodResult IngestBenchmark::sustainedFlood() {
    return flood(false);
}

IngestBenchmark::FloodResult IngestBenchmark::floodBacklog() {
    return flood(true);
}

IngestBenchmark::FloodResult IngestBenchmark::flood(bool asBacklog) {
    FloodResult result;
    const QList<QByteArray> replies = distinctReplies(m_deviceCount);
    ApplicationSide side(m_deviceCount, m_deviceCount);
    if (m_showTable)
        side.showTable();
    waitUntil([] { return false; }, 300ms); // the page laid out, the socket bound
    Clock::duration sending{};
    if (asBacklog) {
        side.gate.close();
        // From a thread of its own, as in the live flood: the system frees each datagram's
        // buffer on the processor that sent it, and replies from the network are never sent
        // by the window's thread.
        std::thread([&] { sending = sendAll(replies, side.port()); }).join();
        waitUntil([] { return false; }, 100ms); // the first batch read, the rest in the socket
    }
    TurnGapMeter stalls(1ms, TurnGapMeter::ProcessorTime::Measured);
    stalls.start();
    // From the first datagram sent, or from letting the reader go, so that the figure does not
    // depend on when the program notices the first one.
    const auto start = Clock::now();
    std::thread sender;
    if (asBacklog)
        side.gate.open();
    else
        sender = std::thread([&] { sending = sendAll(replies, side.port()); });
    // Done when every device is listed, or when nothing new was listed for half a second.
    waitUntil(
        [&] {
            const auto last = std::max(side.lastListed, start);
            return side.controller.foundCount() == m_deviceCount || Clock::now() - last > 500ms;
        },
        20s);
    if (sender.joinable())
        sender.join();
    result.sent = replies.size();
    result.listed = side.controller.foundCount();
    result.offeredPerSecond = replies.size() / std::chrono::duration<double>(sending).count();
    if (side.lastListed > start)
        result.listedPerSecond =
            result.listed / std::chrono::duration<double>(side.lastListed - start).count();
    result.longestStallMs = stalls.longestHoldUpMs();
    result.longestStallCpuMs = stalls.longestGapProcessorMs();
    return result;
}

IngestBenchmark::IngestBenchmark(QString simulatorPath, int deviceCount, bool showTable)
    : m_simulatorPath(std::move(simulatorPath)), m_deviceCount(deviceCount),
      m_showTable(showTable) {}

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
    if (m_showTable)
        side.showTable();
    TurnGapMeter stalls(1ms, TurnGapMeter::ProcessorTime::Measured);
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
    result.longestStallMs = stalls.longestHoldUpMs();
    result.longestStallCpuMs = stalls.longestGapProcessorMs();
    result.simulatorReport = output.trimmed();
    const auto windows = sendWindows(output);
    if (!result.complete || windows.isEmpty())
        return result;

    // Where datagrams are not published one by one, the first listing stands for the first
    // read, and the replies sent for those handled.
    const bool perDatagram = side.datagrams > 0;
    const auto firstRead = perDatagram ? side.firstDatagram : side.firstListed;
    const auto lastHandled = perDatagram ? side.lastMerge : side.allListed;
    const qsizetype handled = perDatagram ? side.datagrams : 3 * qsizetype(m_deviceCount);
    result.firstDatagramToAllMs =
        milliseconds(side.allListed - std::min(windows.first().first, firstRead));
    result.firstReadToAllMs = milliseconds(side.allListed - firstRead);
    result.allAfterLastDatagramMs = milliseconds(side.allListed - windows.last().second);
    result.repliesPerSecond =
        handled / std::chrono::duration<double>(lastHandled - firstRead).count();
    if (side.cpuAtLastReply > 0)
        result.repliesPerCpuSecond = side.merged / (side.cpuAtLastReply - side.cpuAtFirstDatagram);
    return result;
}

double IngestBenchmark::processingRate(int repliesPerDevice) {
    BatchFeed feed;
    DeviceRepositoryImpl repository(feed);
    DiscoverDevices discoverDevices(repository);
    const ProductCatalogue catalogue;
    RecordingNotifier notifier;
    DeviceController controller(discoverDevices, repository, catalogue, notifier);
    std::vector<ReceivedDatagram> datagrams;
    const QHostAddress sender(QStringLiteral("127.0.0.1"));
    for (int round = 0; round < repliesPerDevice; ++round)
        for (int i = 0; i < m_deviceCount; ++i)
            datagrams.push_back({QStringLiteral("zelk-sim-%1\n02:5A:00:00:%2:%3\nB\n%4\n3.2.0\n80")
                                     .arg(i)
                                     .arg(i / 256, 2, 16, QLatin1Char('0'))
                                     .arg(i % 256, 2, 16, QLatin1Char('0'))
                                     .arg(i % 72 + 1)
                                     .toUtf8(),
                                 sender, 30303, 0});

    const auto start = Clock::now();
    for (std::size_t first = 0; first < datagrams.size(); first += DatagramReader::maxBatch) {
        const auto end =
            datagrams.begin() +
            std::ptrdiff_t(std::min(datagrams.size(), first + DatagramReader::maxBatch));
        std::vector<ReceivedDatagram> batch(datagrams.begin() + std::ptrdiff_t(first), end);
        feed.deliver(batch);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return controller.foundCount() == m_deviceCount ? datagrams.size() / seconds : 0;
}
