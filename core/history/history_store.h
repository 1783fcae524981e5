#pragma once

#include "core/history/history_event.h"
#include "core/history/history_records.h"
#include "core/history/history_reply.h"
#include "core/history/strip_cache.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace zelk::history {

class HistoryReader;
class HistoryWriter;

// The reachability history of the saved devices, kept in an SQLite file of its own
// ($XDG_DATA_HOME/Zelk/history.sqlite). Lives on the window's thread; the file is written and
// read by a worker thread with its own connection:
// - recording costs the caller one append to a list (the events are handed to the worker once
//   per turn of the event loop, and written there in batched transactions);
// - reads are asynchronous and come back on this thread;
// - the last 24 hours of every device are kept in memory as strip slots (StripCache), filled
//   from the file once and then from the results as they are recorded, so painting a row asks
//   nothing of the file.
// A file that is not this program's history is renamed beside itself
// ("history.sqlite.unreadable-<date>-<time>") and a new one started; fileSetAside() tells. A
// file that cannot be written now (busy, a full disk, another copy of the program writing it,
// no permission, something else in its place) stays where it is: unavailable() says so once,
// what it holds is still read where it can be, and opening it is tried again later. A batch
// that does not commit is kept and written at a later try; writeFailed() tells once.
class HistoryStore final : public QObject {
    Q_OBJECT
public:
    struct Options {
        // Empty for the default place, defaultPath().
        QString path;
        std::chrono::milliseconds gapLimit{25'000};
        // How long the worker gathers events before it commits them.
        std::chrono::milliseconds commitDelay{500};
        // The clock of the recording, replaceable by tests; the default is the system clock.
        // The worker reads it too (as the present it prunes against).
        std::function<qint64()> clock;
        // How long to wait before trying again a file that did not open or a batch that did
        // not commit (a busy file, a full disk, another copy holding the file).
        std::chrono::milliseconds retryDelay{30'000};
        // The most events kept while the file cannot be written; older results are dropped.
        qsizetype keptEventLimit = 200'000;
    };

    HistoryStore();
    explicit HistoryStore(Options options);
    // Writes what is queued, marks the devices checked until now as no longer checked, and waits
    // for the worker to close the file.
    ~HistoryStore() override;

    static QString defaultPath();
    QString path() const { return m_path; }
    qint64 now() const;

    // Recording; each costs one append. The time is now() unless given.
    void recordResult(const QString &equipmentId, bool online,
                      std::optional<double> connectMilliseconds, const QString &address,
                      std::optional<qint64> atMs = std::nullopt);
    // A pass over every saved device began: devices whose check is still under way (an address
    // that does not answer can take minutes) count as checked until now.
    void recordPassStarted(std::optional<qint64> atMs = std::nullopt);
    // Checks stopped (monitoring turned off, program closing): every device's timeline is closed
    // at its last check.
    void recordChecksStopped();
    // The device was deleted: its history goes with it.
    void forget(const QString &equipmentId);
    // Hands the queued events to the worker now instead of at the end of this turn.
    void flush();
    // Completes when everything recorded so far is committed to the file.
    QCoro::Task<> committed();

    // Reads, done on the worker and delivered here.
    QCoro::Task<DeviceReport> deviceReport(QString equipmentId,
                                           std::chrono::milliseconds chartSpan);
    QCoro::Task<QList<ResponseBucket>> responseTimes(QString equipmentId, qint64 fromMs,
                                                     qint64 toMs);
    QCoro::Task<QList<Outage>> outages(QString equipmentId, qint64 fromMs, qint64 toMs);
    // Writes the device's history as CSV into the file; false when it could not be written.
    QCoro::Task<bool> exportCsv(QString equipmentId, QString filePath);

    // The last 24 hours of each device, as StripCache::slotCount slots ending now.
    const StripCache &strips() const { return m_strips; }
    // Loads the strips of these devices from the file (once at start, for the saved list), in
    // steps: stripsChanged tells of each.
    void loadStrips(const QStringList &equipmentIds);

    // Runs a read on the worker's connection and hands the result back here (for reads that
    // the ones above do not cover).
    template <typename T> QCoro::Task<T> read(std::function<T(const HistoryReader &)> reading);

Q_SIGNALS:
    // The file did not read and was renamed to copyPath; a new one was started.
    void fileSetAside(const QString &copyPath);
    // The file is open for writing: at start, or once what kept it closed has passed.
    void writable();
    // The file cannot be written (said once): the sentence that tells the user what to do.
    void unavailable(const QString &notice);
    // Recorded results could not be written (said once until a batch is written again).
    void writeFailed(const QString &notice);
    // Results kept while the file could not be written were dropped: that many so far.
    void resultsDropped(qint64 count);
    // Results were committed; counts every result recorded since the store opened.
    void resultsCommitted(qint64 resultCount);
    // Some strip changed (sent at most once per turn of the event loop).
    void stripsChanged();

private:
    void enqueue(HistoryEvent event);
    void handOver();
    void announceStripsChange();
    void loadStripsFrom(const QStringList &equipmentIds, qsizetype first);
    void runOnWorker(std::function<void(const HistoryReader &)> reading,
                     std::function<void()> delivered);

    const Options m_options;
    const QString m_path;
    QThread *m_thread = nullptr;
    HistoryWriter *m_writer = nullptr;
    QList<HistoryEvent> m_queue;
    bool m_handOverPosted = false;
    bool m_stripsChangePosted = false;
    qint64 m_recorded = 0;
    qint64 m_committed = 0;
    StripCache m_strips;
};

// The reply object lives apart from the coroutine: the coroutine resumes inside the reply's
// signal's queued call and may end there, so the reply does not go with its frame; it is
// deleted later (or with the store, when the store goes first).
template <typename T>
QCoro::Task<T> HistoryStore::read(std::function<T(const HistoryReader &)> reading) {
    auto result = std::make_shared<std::optional<T>>();
    auto *reply = new HistoryReply(this);
    runOnWorker([result, reading = std::move(reading)](
                    const HistoryReader &reader) { result->emplace(reading(reader)); },
                [reply] { Q_EMIT reply->delivered(); });
    co_await qCoro(reply, &HistoryReply::delivered);
    reply->deleteLater();
    co_return std::move(**result);
}

} // namespace zelk::history
