#pragma once

#include "core/history/connect_time_chunk.h"
#include "core/history/history_event.h"
#include "core/history/history_file_problem.h"
#include "core/history/history_reader.h"
#include "core/history/history_records.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlError>
#include <QSqlQuery>

#include <array>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class QLockFile;
class QTimer;

namespace zelk::history {

// The worker side of HistoryStore: owns the file's one connection, made in the worker thread,
// applies the queued events in order and commits them in batches, at most every commit delay.
// Keeps each device's timeline state in memory (key, last check, current state, the open
// connect-time chunks) so that applying a result costs no read. After each commit it prunes a
// few devices' old rows, so no step holds the file for long.
//
// What is in memory is always what the file holds: a batch that does not commit (a full disk,
// a busy file) is rolled back, the memory read again from the file, and the batch kept, up to
// a bound, to be applied again at the next try. A file that cannot be opened for writing is
// read, when it can be, so that what it holds is still shown, and opening is tried again.
class HistoryWriter final : public QObject {
    Q_OBJECT
public:
    struct Settings {
        QString path;
        std::chrono::milliseconds gapLimit{25'000};
        std::chrono::milliseconds commitDelay{500};
        // How long to wait before trying again a file that did not open or a batch that did
        // not commit.
        std::chrono::milliseconds retryDelay{30'000};
        // The most events kept while the file cannot be written; older results go beyond it.
        qsizetype keptEventLimit = 200'000;
        // The present, as the recording sees it.
        std::function<qint64()> clock;
    };

    explicit HistoryWriter(Settings settings);
    ~HistoryWriter() override;

    // All of these run in the worker thread.
    void open();
    void take(const QList<HistoryEvent> &events);
    // Commits what is queued now.
    void commit();
    void close();
    // Reads the file; reads nothing before open() or when the file could not be read.
    const HistoryReader &reader() const { return m_reader ? *m_reader : m_noHistory; }

Q_SIGNALS:
    void setAside(const QString &copyPath);
    // The file is open for writing (at start, or once the problem that kept it closed passed).
    void writable();
    // The file cannot be written (said once): the sentence for the user.
    void unavailable(const QString &notice);
    // A batch did not commit (said once until one commits again): the sentence for the user.
    void writeFailed(const QString &notice);
    // Results kept while the file could not be written were dropped, that many so far.
    void resultsDropped(qint64 count);
    // A batch was committed with that many results in it.
    void committed(qint64 resultCount);

private:
    struct OpenBucket {
        qint64 bucket = -1; // absolute bucket number, -1 for none
        int count = 0;
        double sum = 0;
        double minimum = 0;
        double maximum = 0;
    };
    struct Track {
        qint64 key = 0;
        qint64 lastChecked = 0;
        qint64 lastChangeAt = std::numeric_limits<qint64>::min();
        CheckState state = CheckState::NotChecked;
        bool checkedDirty = false;
        bool queuedForWrite = false;
        std::array<std::optional<ConnectTimeChunk>, 3> chunks;
        std::array<bool, 3> chunkDirty{};
        std::array<OpenBucket, 3> open;
    };

    void tryOpen();
    void openForReadingOnly(const QString &why);
    void dropReader();
    void prepareStatements();
    bool readTracks();
    bool applyBatch(const QList<HistoryEvent> &events, qint64 &results);
    void batchFailed(const QList<HistoryEvent> &events, const QSqlError &error);
    void keep(QList<HistoryEvent> events);
    bool keepsEventsWhileClosed() const;
    void apply(const HistoryEvent &event);
    void applyResult(const HistoryEvent &event);
    void applyPassStarted(qint64 atMs);
    void applyChecksStopped();
    void applyForget(const QString &equipmentId);
    void closeOpenTimelines();
    Track &trackFor(const QString &equipmentId, qint64 atMs);
    void rewind(const QString &equipmentId, Track &track, qint64 atMs);
    void addChange(Track &track, CheckState state, qint64 atMs, const QString &address);
    void closeTimeline(Track &track);
    void addConnectTime(Track &track, qint64 atMs, double milliseconds);
    ConnectTimeChunk readChunk(qint64 key, const ConnectTimeChunk::Resolution &resolution,
                               qint64 chunk);
    void writeChunk(Track &track, int resolution);
    void markDirty(const QString &equipmentId, Track &track);
    void writeDirty();
    qint64 prunePresentMs() const;
    void pruneStep();
    bool exec(QSqlQuery &query);

    const Settings m_settings;
    const QString m_connectionName;
    const QString m_readingConnectionName;
    bool m_usable = false;
    std::unique_ptr<QLockFile> m_lock;
    std::optional<HistoryFileProblem> m_problem;
    bool m_unavailableTold = false;
    bool m_writeFailureTold = false;
    bool m_dropTold = false;
    qint64 m_dropped = 0;
    QTimer *m_commitTimer = nullptr;
    QTimer *m_openTimer = nullptr;
    QList<HistoryEvent> m_pending;
    QHash<QString, Track> m_tracks;
    // The memory no longer matches the file (a batch was rolled back): read again before use.
    bool m_tracksStale = false;
    // Timelines left open by a run that did not close them, to close at the next commit.
    bool m_closeOpenTimelines = false;
    // The first statement of the batch that failed; the statements after it are not run.
    std::optional<QSqlError> m_failure;
    // Devices with something to write at the next commit.
    QList<QString> m_dirtyIds;
    std::unique_ptr<HistoryReader> m_reader;
    const HistoryReader m_noHistory{QSqlDatabase()};
    // The time of the last result or pass: with the clock, what pruning takes as the present
    // (tests and benchmarks simulate time by the times of their results).
    qint64 m_lastEventMs = std::numeric_limits<qint64>::max();
    // The newest check the file held when it was opened, and the time since: the present
    // cannot be later than both together, whatever the clock says.
    std::optional<qint64> m_newestAtOpenMs;
    QElapsedTimer m_sinceOpen;
    QList<qint64> m_pruneKeys;
    qsizetype m_pruneNext = 0;
    std::optional<qint64> m_pruneCycleStartedMs;

    std::optional<QSqlQuery> m_insertDevice;
    std::optional<QSqlQuery> m_insertChange;
    std::optional<QSqlQuery> m_updateChecked;
    std::optional<QSqlQuery> m_selectChunk;
    std::optional<QSqlQuery> m_upsertChunk;
};

} // namespace zelk::history
