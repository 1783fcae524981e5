// history-bench: writes a simulated year of 1,000 devices through HistoryStore, the program's
// own interface, and prints what the history costs.
//
// The year is simulated one pass an hour: every summary row a check every 10 s would write is
// written (the rows have a fixed size, however many checks they sum), and every device goes
// offline for about an hour once a day. The window thread's cost is measured on passes of
// 1,000 results as the program records them.

#include "core/history/history_database.h"
#include "core/history/history_reader.h"
#include "core/history/history_store.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace zelk::history;

namespace {

constexpr int devices = 1000;
constexpr qint64 hourMs = qint64(3600) * 1000;

// Sorts its own copy, so the caller's list keeps its order. The index is rounded down: 8,760
// values at 0.99 give 8,759 * 0.99 = 8,671.41, so element 8,671. The list must not be empty.
double percentile(QList<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values.at(qsizetype(double(values.size() - 1) * share));
}

// The line read keeps its newline, so the format adds none. Nothing is printed where the file
// cannot be opened.
void printLoad(const char *when) {
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load averages %s: %s", when, load.readLine().constData());
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    // Days to simulate: a year unless told.
    const int days = argc > 1 ? std::max(1, std::atoi(argv[1])) : 365;
    // atoi gives 0 for text that is no number, and max turns that into one day, so at least 24
    // passes run and the percentiles have values to sort.
    const int hoursInYear = days * 24;
    // The figures show as they come, also when the output goes to a file.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    printLoad("before");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    QStringList ids;
    for (int i = 0; i < devices; ++i)
        ids << QString::number(1'700'000'000'000LL + i);
    QStringList addresses;
    for (int i = 0; i < devices; ++i)
        addresses << QStringLiteral("10.0.%1.%2:80").arg(i / 250).arg(i % 250 + 1);

    const qint64 start = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    const qint64 end = start + hoursInYear * hourMs;
    // The fixed seed and the fixed start date give the same simulated results on each run.
    QRandomGenerator random(2024);
    QList<double> passCosts;
    QElapsedTimer total;
    total.start();
    {
        HistoryStore::Options options;
        options.path = path;
        // Passes are an hour apart here, so the limit is set above that; the reader below is given
        // the same three hours.
        options.gapLimit = std::chrono::hours(3);
        options.commitDelay = std::chrono::hours(1);
        HistoryStore store(options);
        QList<int> offlineUntil(devices, -1);
        for (int hour = 0; hour < hoursInYear; ++hour) {
            const qint64 at = start + hour * hourMs;
            QElapsedTimer pass;
            pass.start();
            store.recordPassStarted(at);
            for (int i = 0; i < devices; ++i) {
                // An online device has a 1 in 24 chance of going offline at each pass. One drawn
                // at hour 5 gets 6, so passes 5 and 6 record it offline and pass 7 can find it
                // online again.
                if (offlineUntil[i] < hour && random.bounded(24) == 0)
                    offlineUntil[i] = hour + 1;
                const bool online = offlineUntil[i] < hour;
                // Within a pass, each device's result is dated one millisecond after the previous
                // one's.
                store.recordResult(ids.at(i), online,
                                   online ? std::optional<double>(0.5 + random.bounded(2.0))
                                          : std::nullopt,
                                   addresses.at(i), at + i);
            }
            store.flush();
            // Taken before the wait below, so the pass costs leave out waiting for commits.
            passCosts << double(pass.nsecsElapsed()) / 1e6;
            // Waiting after every 24th pass keeps the loop from running more than a simulated day
            // ahead of the commits.
            if (hour % 24 == 23)
                QCoro::waitFor(store.committed());
            if (hour % (24 * 30) == 24 * 30 - 1)
                std::printf("  %d days written, %.0f s\n", (hour + 1) / 24,
                            double(total.elapsed()) / 1000);
        }
        QCoro::waitFor(store.committed());
    }
    const double writeSeconds = double(total.elapsed()) / 1000;
    // The store is already destroyed here. The write-ahead log is counted too, and adds 0 when
    // there is none.
    const qint64 bytes = QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
    std::printf("simulated %d days, %d devices: written in %.1f s\n", days, devices, writeSeconds);
    std::printf("file size: %.1f MB (budget 100 MB)\n", double(bytes) / 1e6);
    // The list is still in pass order, so the iterator's distance from the start is the pass
    // number, counted from 0.
    const auto worst = std::max_element(passCosts.cbegin(), passCosts.cend());
    std::printf("window thread per pass of %d results: median %.3f ms, 99th percentile %.3f ms, "
                "worst %.3f ms at pass %lld (target < 2 ms)\n",
                devices, percentile(passCosts, 0.5), percentile(passCosts, 0.99), *worst,
                static_cast<long long>(worst - passCosts.cbegin()));

    const QString connection = QStringLiteral("history-bench");
    {
        // The block ends the reader's life before the connection it was given is closed by name.
        const HistoryReader reader(HistoryDatabase::openForReading(path, connection),
                                   std::chrono::hours(3));
        QList<double> dialog;
        // The 20 reads are spread over the 1,000 devices, from index 0 to 950.
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer read;
            read.start();
            const DeviceReport report =
                reader.report(ids.at(i * 50), end, std::chrono::hours(24) * 365);
            dialog << double(read.nsecsElapsed()) / 1e6;
            if (i == 0)
                std::printf("one device's year: %lld outages, %lld connect-time buckets\n",
                            static_cast<long long>(report.outages.size()),
                            static_cast<long long>(report.responseTimes.size()));
        }
        std::printf("history dialog read (availability 24h/7d/30d/365d, outages, year of "
                    "connect times): median %.1f ms, worst %.1f ms (target < 200 ms)\n",
                    percentile(dialog, 0.5), percentile(dialog, 1.0));
        QElapsedTimer strips;
        strips.start();
        // 96 slots of 15 minutes make up the 24 hours.
        const auto result = reader.strips(ids, end, 96, std::chrono::minutes(15));
        std::printf("24-hour strips of %lld rows from the file: %.1f ms\n",
                    static_cast<long long>(result.size()), double(strips.nsecsElapsed()) / 1e6);
    }
    HistoryDatabase::close(connection);
    printLoad("after");
    return 0;
}
