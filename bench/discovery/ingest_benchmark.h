#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>

// Discovery runs against the device simulator over loopback: the real transport, repository and
// controller on this side, the simulator answering as many devices on the other. Records when
// datagrams arrive, when the devices are listed, and how long the event loop was held up.
class IngestBenchmark {
public:
    struct Result {
        bool complete = false;
        qsizetype devicesListed = 0;
        qsizetype datagramsReceived = 0;
        double firstDatagramToAllMs = 0;
        double firstReadToAllMs = 0;
        double allAfterLastDatagramMs = 0; // negative: all were listed before the last one came
        double repliesPerSecond = 0;
        // The same per second of this thread's processor time: what the window handles when the
        // machine is not busy with other work.
        double repliesPerCpuSecond = 0;
        double longestStallMs = 0;
        // The processor time this thread spent in that longest stretch without a tick; the rest
        // of a stall was spent waiting for a processor.
        double longestStallCpuMs = 0;
        QString simulatorReport;
    };

    // `showTable`: the real discovery page is shown on the controller during every run.
    IngestBenchmark(QString simulatorPath, int deviceCount, bool showTable = false);

    // Every device answers each of the three probes, as fast as the simulator can send.
    Result threeWaves();
    // All replies (three per device) are sent to the first probe while this side's event loop
    // is held up, so they all wait in the socket; then the window takes them in. The rate of
    // that drain is what the window can handle.
    Result backlog();
    // The replies handled per second without a socket: batches of replies handed to the
    // repository as the transport's reader hands them over, parsed, merged and applied to the
    // list on one thread, timed until the last batch is applied.
    double processingRate(int repliesPerDevice);

    struct FloodResult {
        qsizetype sent = 0;
        qsizetype listed = 0;
        double offeredPerSecond = 0; // how fast the flood was sent
        double listedPerSecond = 0;  // first datagram sent -> last device listed
        double longestStallMs = 0;
        double longestStallCpuMs = 0; // of which on a processor
    };
    // A flood of distinct replies (one per device, each a new MAC address), sent over loopback
    // as fast as one sender can, with no probe: the program's sustained ingest.
    FloodResult sustainedFlood();
    // The same flood sent while the reader's thread is held, so that it waits in the socket;
    // then the reader is let go. Measured like the raw drain: from letting go to the last
    // device listed (`listedPerSecond`); `sent`/`offeredPerSecond` as above.
    FloodResult floodBacklog();

private:
    FloodResult flood(bool asBacklog);
    Result run(QStringList simulatorOptions, std::chrono::milliseconds holdUp);

    QString m_simulatorPath;
    int m_deviceCount;
    bool m_showTable;
};
