#pragma once

#include "core/history/connect_time_chunk.h"
#include "core/history/history_event.h"
#include "core/history/history_reader.h"
#include "core/history/history_records.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlQuery>

#include <array>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>

class QTimer;

namespace zelk::history {

// The worker side of HistoryStore: owns the file's one connection, made in the worker thread,
// applies the queued events in order and commits them in batches, at most every commit delay.
// Keeps each device's timeline state in memory (key, last check, current state, the open
// connect-time chunks) so that applying a result costs no read. After each commit it prunes a
// few devices' old rows, so no step holds the file for long.
class HistoryWriter final : public QObject {
    Q_OBJECT
public:
    HistoryWriter(QString path, std::chrono::milliseconds gapLimit,
                  std::chrono::milliseconds commitDelay);
    ~HistoryWriter() override;

    // All of these run in the worker thread.
    void open();
    void take(const QList<HistoryEvent> &events);
    // Commits what is queued now.
    void commit();
    void close();
    // Reads the file; reads nothing before open() or when the file could not be opened.
    const HistoryReader &reader() const { return m_reader ? *m_reader : m_noHistory; }

Q_SIGNALS:
    void setAside(const QString &copyPath);
    void unavailable(const QString &reason);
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

    void prepareStatements();
    void loadTracks();
    void apply(const HistoryEvent &event);
    void applyResult(const HistoryEvent &event);
    void applyPassStarted(qint64 atMs);
    void applyChecksStopped();
    void applyForget(const QString &equipmentId);
    Track &trackFor(const QString &equipmentId, qint64 atMs);
    void addChange(Track &track, CheckState state, qint64 atMs, const QString &address);
    void closeTimeline(Track &track);
    void addConnectTime(Track &track, qint64 atMs, double milliseconds);
    ConnectTimeChunk readChunk(qint64 key, const ConnectTimeChunk::Resolution &resolution,
                               qint64 chunk);
    void writeChunk(Track &track, int resolution);
    void markDirty(const QString &equipmentId, Track &track);
    void writeDirty();
    void pruneStep();
    bool exec(QSqlQuery &query);

    const QString m_path;
    const QString m_connectionName;
    const std::chrono::milliseconds m_gapLimit;
    const std::chrono::milliseconds m_commitDelay;
    bool m_usable = false;
    QTimer *m_commitTimer = nullptr;
    QList<HistoryEvent> m_pending;
    QHash<QString, Track> m_tracks;
    // Devices with something to write at the next commit.
    QList<QString> m_dirtyIds;
    std::unique_ptr<HistoryReader> m_reader;
    const HistoryReader m_noHistory{QSqlDatabase()};
    // The newest event time seen: "now" for pruning, so that simulated time prunes too.
    qint64 m_latestMs = 0;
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
