// discovery-bench: 2,000 devices answer one discovery run, each reply three times, over loopback;
// then 50,000 distinct devices do. Prints how long until all are listed, the replies handled per
// second, the longest stall of the event loop, the raw recvmmsg drain rate of the machine with
// the program's share of it, and the resident memory.

#include "ingest_benchmark.h"
#include "raw_drain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

constexpr int deviceCount = 2000;
constexpr int crowdCount = 50000;

QString memoryLine(const char *key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(key))
            return QString::fromLatin1(line.mid(qstrlen(key)).simplified());
    return QStringLiteral("?");
}

void print(const char *title, const IngestBenchmark::Result &result, bool backlog,
           int devices = deviceCount) {
    std::printf("\n%s\n", title);
    std::printf("  devices listed:                     %lld of %d%s\n",
                static_cast<long long>(result.devicesListed), devices,
                result.complete ? "" : "  (INCOMPLETE)");
    std::printf("  datagrams received:                 %lld of %d sent\n",
                static_cast<long long>(result.datagramsReceived), 3 * devices);
    if (result.complete && !backlog) {
        std::printf("  first datagram -> all listed:       %.1f ms\n", result.firstDatagramToAllMs);
        std::printf("  all listed after the last datagram: %.1f ms%s\n",
                    result.allAfterLastDatagramMs,
                    result.allAfterLastDatagramMs < 0 ? " (before it arrived)" : "");
    }
    if (result.complete && backlog) {
        std::printf("  first read -> all listed:           %.1f ms\n", result.firstReadToAllMs);
        std::printf("  replies handled per second:         %.0f\n", result.repliesPerSecond);
        std::printf("    per second of processor time:     %.0f\n", result.repliesPerCpuSecond);
    }
    std::printf("  longest event-loop stall:           %.1f ms (%.1f ms of it on a processor)\n",
                result.longestStallMs, result.longestStallCpuMs);
    std::printf("  simulator: %s\n",
                qPrintable(QString(result.simulatorReport).replace(u'\n', QStringLiteral("\n  "))));
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    IngestBenchmark benchmark(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("device-sim")),
        deviceCount);

    std::printf("Discovery ingest of %d devices over loopback. Targets: all listed within 200 ms "
                "of the last datagram, no stall above 16 ms, over 50,000 replies per second.\n",
                deviceCount);
    print("Three waves: every device answers each of the three probes, sent as fast as possible",
          benchmark.threeWaves(), false);
    const IngestBenchmark::Result backlog = benchmark.backlog();
    print("Backlog: all 6,000 replies wait in the socket before the window reads the first",
          backlog, true);
    IngestBenchmark crowd(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("device-sim")),
        crowdCount);
    print("A crowd: 50,000 distinct devices answer each of the three probes", crowd.threeWaves(),
          false, crowdCount);
    const RawDrain::Result raw = RawDrain::measure(50000);
    std::printf(
        "\nRaw drain of this machine (bare recvmmsg loop, %lld datagrams%s): %.0f per second\n",
        raw.received, raw.bufferForced ? ", buffer forced" : ", buffer NOT forced",
        raw.datagramsPerSecond);
    if (backlog.complete && raw.datagramsPerSecond > 0)
        std::printf("  the program's backlog drain is %.2f of it (target: at least a third)\n",
                    backlog.repliesPerSecond / raw.datagramsPerSecond);
    std::printf("\nWithout the socket: %.0f replies parsed and merged per second\n",
                benchmark.processingRate(3));
    std::printf("\nresident memory: %s (peak %s)\n", qPrintable(memoryLine("VmRSS:")),
                qPrintable(memoryLine("VmHWM:")));
    return 0;
}
