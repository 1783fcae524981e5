// discovery-bench: the raw recvmmsg drain rate of this machine; the program's sustained ingest of
// a flood of distinct replies with the real discovery page shown, and its share of the raw rate;
// 50,000 distinct devices answering one run (time until all are listed, longest stall); 2,000
// devices answering one run, each reply three times, over loopback; and the resident memory.
// The page is drawn offscreen unless DISPLAY names a server.

#include "ingest_benchmark.h"
#include "raw_drain.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// The headings printed by main() spell out figures that follow from these counts, such as 6,000
// replies (3 x 2,000) and 50,000 devices, so a change here needs the same change in those texts.
constexpr int deviceCount = 2000;
constexpr int crowdCount = 50000;
// Distinct devices in the flood: as many as one list takes.
constexpr int floodCount = 99000;

// Finds the first line of the process status that begins with `key` and returns the rest of it
// with runs of blanks reduced to one. The key has to include the colon, or a longer name with the
// same beginning could match. Gives "?" when the file cannot be opened or has no such line.
QString memoryLine(const char *key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    // The loop ends on an empty read rather than on the file's size, because files under /proc
    // report a size of zero. A blank line would not end it, since readLine() keeps the newline.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(key))
            return QString::fromLatin1(line.mid(qstrlen(key)).simplified());
    return QStringLiteral("?");
}

// `backlog` chooses which figures are printed, and `devices` has to be the count the benchmark was
// built with, as both totals are worked out from it.
void print(const char *title, const IngestBenchmark::Result &result, bool backlog,
           int devices = deviceCount) {
    std::printf("\n%s\n", title);
    std::printf("  devices listed:                     %lld of %d%s\n",
                static_cast<long long>(result.devicesListed), devices,
                result.complete ? "" : "  (INCOMPLETE)");
    // Each device replies three times, so a crowd of 50,000 is measured against 150,000 datagrams.
    // The line is left out when no datagrams were counted.
    if (result.datagramsReceived > 0)
        std::printf("  datagrams received:                 %lld of %d sent\n",
                    static_cast<long long>(result.datagramsReceived), 3 * devices);
    // Times up to "all listed" mean something only if every device was listed, so an incomplete
    // run shows its counts and stalls without them.
    if (result.complete && !backlog) {
        std::printf("  first datagram -> all listed:       %.1f ms\n", result.firstDatagramToAllMs);
        std::printf("  all listed after the last datagram: %.1f ms%s\n",
                    result.allAfterLastDatagramMs,
                    result.allAfterLastDatagramMs < 0 ? " (before it arrived)" : "");
    }
    if (result.complete && backlog) {
        std::printf("  first read -> all listed:           %.1f ms\n", result.firstReadToAllMs);
        std::printf("  replies handled per second:         %.0f\n", result.repliesPerSecond);
        if (result.repliesPerCpuSecond > 0)
            std::printf("    per second of processor time:     %.0f\n", result.repliesPerCpuSecond);
    }
    std::printf("  longest event-loop stall:           %.1f ms (%.1f ms of it on a processor)\n",
                result.longestStallMs, result.longestStallCpuMs);
    // replace() changes the string in place, so it works on a copy of the const result. It indents
    // the further lines of a report to match the first.
    std::printf("  simulator: %s\n",
                qPrintable(QString(result.simulatorReport).replace(u'\n', QStringLiteral("\n  "))));
}

// `rateNote` follows the number directly and so brings its own leading space, or is empty;
// `shareNote` is put in parentheses here.
void printFlood(const IngestBenchmark::FloodResult &flood, const RawDrain::Result &raw,
                const char *rateNote, const char *shareNote) {
    std::printf("  devices listed:                     %lld\n",
                static_cast<long long>(flood.listed));
    std::printf("  listed per second:                  %.0f%s\n", flood.listedPerSecond, rateNote);
    // A raw measurement that received nothing has a rate of 0, which cannot be divided by.
    if (raw.datagramsPerSecond > 0)
        std::printf("  share of the raw drain rate:        %.2f (%s)\n",
                    flood.listedPerSecond / raw.datagramsPerSecond, shareNote);
    std::printf(
        "  longest event-loop stall:           %.1f ms, %.1f ms of it on a processor (target: "
        "at most 16 ms)\n",
        flood.longestStallMs, flood.longestStallCpuMs);
}

} // namespace

// The simulator is looked for beside this executable, whatever the working directory is. Call it
// only once the application object exists, because applicationDirPath() depends on it.
QString simulatorPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("device-sim"));
}

int main(int argc, char *argv[]) {
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
    // platform named by the caller is kept.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    constexpr bool tableShown = true;

    // Measured before the other runs, because its rate is the divisor for the shares printed after
    // both floods and after the backlog.
    const RawDrain::Result raw = RawDrain::measure(50000);
    std::printf(
        "Raw drain of this machine (bare recvmmsg loop, %lld datagrams%s): %.0f per second\n",
        raw.received, raw.bufferForced ? ", buffer forced" : ", buffer NOT forced",
        raw.datagramsPerSecond);

    IngestBenchmark floodBenchmark(simulatorPath(), floodCount, tableShown);
    const IngestBenchmark::FloodResult flood = floodBenchmark.sustainedFlood();
    std::printf("\nSustained ingest, discovery page shown (platform %s): a flood of %lld distinct "
                "replies sent at %.0f per second\n",
                qPrintable(QGuiApplication::platformName()), static_cast<long long>(flood.sent),
                flood.offeredPerSecond);
    printFlood(flood, raw, " (target: at least 100,000)", "bounded by the sender's rate");

    // One sender on the same machine cannot offer the raw rate, so the program's own rate is
    // measured as the raw one is: on a backlog that waits in the socket.
    const IngestBenchmark::FloodResult drained = floodBenchmark.floodBacklog();
    std::printf("\nThe same flood as a backlog: the %lld replies wait in the socket, then the "
                "reader is let go\n",
                static_cast<long long>(drained.sent));
    printFlood(drained, raw, "", "target: at least 0.33");

    IngestBenchmark crowd(simulatorPath(), crowdCount, tableShown);
    print("A crowd, discovery page shown: 50,000 distinct devices answer each of the three probes "
          "(targets: all listed within 200 ms of the last datagram, no stall above 16 ms)",
          crowd.threeWaves(), false, crowdCount);

    IngestBenchmark benchmark(simulatorPath(), deviceCount, tableShown);
    std::printf(
        "\nDiscovery ingest of %d devices over loopback, discovery page shown. Targets: all "
        "listed within 200 ms of the last datagram, no stall above 16 ms.\n",
        deviceCount);
    print("Three waves: every device answers each of the three probes, sent as fast as possible",
          benchmark.threeWaves(), false);
    const IngestBenchmark::Result backlog = benchmark.backlog();
    print("Backlog: all 6,000 replies wait in the socket before the window reads the first",
          backlog, true);
    // The rate of an incomplete drain would give a misleading share, and a raw rate of 0 cannot be
    // a divisor.
    if (backlog.complete && raw.datagramsPerSecond > 0)
        std::printf("  the backlog drain is %.2f of the raw drain rate\n",
                    backlog.repliesPerSecond / raw.datagramsPerSecond);
    // Three replies per device, as in the runs over the socket, so the two rates describe the same
    // mix of new and repeated devices.
    std::printf(
        "\nWithout the socket: %.0f replies parsed, merged and listed per second, on one thread\n",
        benchmark.processingRate(3));
    // Read last, so that the peak covers all the runs above.
    std::printf("\nresident memory: %s (peak %s)\n", qPrintable(memoryLine("VmRSS:")),
                qPrintable(memoryLine("VmHWM:")));
    // Targets are printed for the reader to compare; they do not affect the exit status.
    return 0;
}
