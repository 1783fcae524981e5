#include "core/history/history_writer.h"

#include "core/history/history_database.h"

#include <QSqlError>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace zelk::history {

namespace {

// How many devices one pruning step goes through, and how often a new round starts.
constexpr int devicesPerPruneStep = 100;
constexpr qint64 pruneRoundMs = 10 * 60 * 1000;
constexpr qint64 changesKeptMs = qint64(366) * 24 * 3600 * 1000;

} // namespace

HistoryWriter::HistoryWriter(QString path, std::chrono::milliseconds gapLimit,
                             std::chrono::milliseconds commitDelay)
    : m_path(std::move(path)), m_connectionName(QStringLiteral("history-writer-") +
                                                QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_gapLimit(gapLimit), m_commitDelay(commitDelay) {}

HistoryWriter::~HistoryWriter() {
    close();
}

void HistoryWriter::open() {
    HistoryDatabase::Opened opened = HistoryDatabase::openForWriting(m_path, m_connectionName);
    if (opened.setAsideCopy)
        Q_EMIT setAside(*opened.setAsideCopy);
    if (opened.failure) {
        Q_EMIT unavailable(*opened.failure);
        return;
    }
    m_usable = true;
    m_reader = std::make_unique<HistoryReader>(opened.database, m_gapLimit);
    m_commitTimer = new QTimer(this);
    m_commitTimer->setSingleShot(true);
    m_commitTimer->setInterval(m_commitDelay);
    connect(m_commitTimer, &QTimer::timeout, this, &HistoryWriter::commit);
    prepareStatements();
    loadTracks();
}

void HistoryWriter::prepareStatements() {
    const QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    const auto prepared = [&database](const QString &statement) {
        QSqlQuery query(database);
        query.prepare(statement);
        return query;
    };
    m_insertDevice =
        prepared(QStringLiteral("INSERT INTO devices(equipment_id, last_checked) VALUES(?, ?)"));
    m_insertChange = prepared(QStringLiteral("INSERT OR REPLACE INTO changes VALUES(?, ?, ?, ?)"));
    m_updateChecked = prepared(QStringLiteral("UPDATE devices SET last_checked = ? WHERE key = ?"));
    m_selectChunk = prepared(QStringLiteral(
        "SELECT buckets FROM connect_times WHERE device = ? AND resolution = ? AND chunk = ?"));
    m_upsertChunk =
        prepared(QStringLiteral("INSERT OR REPLACE INTO connect_times VALUES(?, ?, ?, ?)"));
}

bool HistoryWriter::exec(QSqlQuery &query) {
    const bool done = query.exec();
    query.finish();
    return done;
}

// Each device's state as the file left it. A timeline still open was not closed when the
// program last stopped (it was killed, or the machine went down): it is closed at the last
// check the file knows of.
void HistoryWriter::loadTracks() {
    QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery devices(database);
    devices.setForwardOnly(true);
    devices.exec(QStringLiteral("SELECT key, equipment_id, last_checked FROM devices"));
    QSqlQuery last(database);
    last.prepare(
        QStringLiteral("SELECT at, state FROM changes WHERE device = ? ORDER BY at DESC LIMIT 1"));
    database.transaction();
    while (devices.next()) {
        Track &track = m_tracks[devices.value(1).toString()];
        track.key = devices.value(0).toLongLong();
        track.lastChecked = devices.value(2).toLongLong();
        last.addBindValue(track.key);
        if (last.exec() && last.next()) {
            track.lastChangeAt = last.value(0).toLongLong();
            track.state = CheckState(last.value(1).toInt());
        }
        last.finish();
        m_latestMs = std::max(m_latestMs, track.lastChecked);
        if (track.state != CheckState::NotChecked)
            closeTimeline(track);
    }
    database.commit();
}

// Appended by copy: Qt 6.4's QList::append(QList &&) relocates the elements of a list it
// shares with another (here the queued call's), which then releases them a second time.
void HistoryWriter::take(const QList<HistoryEvent> &events) {
    if (m_pending.isEmpty())
        m_pending = events;
    else
        m_pending.append(events);
    if (m_commitTimer && !m_commitTimer->isActive())
        m_commitTimer->start();
}

void HistoryWriter::commit() {
    if (m_commitTimer)
        m_commitTimer->stop();
    if (!m_usable) {
        m_pending.clear();
        return;
    }
    if (m_pending.isEmpty())
        return;
    QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    const QList<HistoryEvent> events = std::exchange(m_pending, {});
    qint64 results = 0;
    database.transaction();
    for (const HistoryEvent &event : events) {
        apply(event);
        if (event.kind == HistoryEvent::Kind::Result)
            ++results;
    }
    writeDirty();
    if (!database.commit()) {
        // The batch is lost, but the in-memory state carries on: the next batch writes the
        // chunks and checks again.
        database.rollback();
        return;
    }
    Q_EMIT committed(results);
    pruneStep();
}

void HistoryWriter::close() {
    if (!m_usable)
        return;
    commit();
    m_usable = false;
    m_reader.reset();
    m_insertDevice.reset();
    m_insertChange.reset();
    m_updateChecked.reset();
    m_selectChunk.reset();
    m_upsertChunk.reset();
    HistoryDatabase::close(m_connectionName);
}

// Pruning goes by the times of the checks, which tests and benchmarks simulate.
void HistoryWriter::apply(const HistoryEvent &event) {
    if (event.kind == HistoryEvent::Kind::Result || event.kind == HistoryEvent::Kind::PassStarted)
        m_latestMs = std::max(m_latestMs, event.atMs);
    switch (event.kind) {
    case HistoryEvent::Kind::Result:
        applyResult(event);
        break;
    case HistoryEvent::Kind::PassStarted:
        applyPassStarted(event.atMs);
        break;
    case HistoryEvent::Kind::ChecksStopped:
        applyChecksStopped();
        break;
    case HistoryEvent::Kind::Forget:
        applyForget(event.equipmentId);
        break;
    }
}

// A device's times never go back: a result stamped before the device's last check (the clock
// was moved back) counts as made at that last check.
void HistoryWriter::applyResult(const HistoryEvent &event) {
    Track &track = trackFor(event.equipmentId, event.atMs);
    const qint64 at = std::max(event.atMs, track.lastChecked);
    if (track.state != CheckState::NotChecked && at - track.lastChecked > m_gapLimit.count())
        closeTimeline(track);
    const CheckState state = event.online ? CheckState::Online : CheckState::Offline;
    if (state != track.state)
        addChange(track, state, at, event.address);
    track.lastChecked = std::max(at, track.lastChangeAt);
    track.checkedDirty = true;
    if (event.online && !std::isnan(event.connectMilliseconds))
        addConnectTime(track, at, event.connectMilliseconds);
    markDirty(event.equipmentId, track);
}

void HistoryWriter::applyPassStarted(qint64 atMs) {
    for (auto it = m_tracks.begin(); it != m_tracks.end(); ++it) {
        Track &track = it.value();
        if (track.state == CheckState::NotChecked || atMs <= track.lastChecked)
            continue;
        if (atMs - track.lastChecked > m_gapLimit.count()) {
            closeTimeline(track);
            continue;
        }
        track.lastChecked = atMs;
        track.checkedDirty = true;
        markDirty(it.key(), track);
    }
}

void HistoryWriter::applyChecksStopped() {
    for (Track &track : m_tracks)
        if (track.state != CheckState::NotChecked)
            closeTimeline(track);
}

void HistoryWriter::applyForget(const QString &equipmentId) {
    const auto it = m_tracks.find(equipmentId);
    if (it == m_tracks.end())
        return;
    const qint64 key = it->key;
    m_tracks.erase(it);
    m_dirtyIds.removeAll(equipmentId);
    QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    for (const QString &table : {QStringLiteral("changes"), QStringLiteral("connect_times")}) {
        QSqlQuery remove(database);
        remove.prepare(QStringLiteral("DELETE FROM %1 WHERE device = ?").arg(table));
        remove.addBindValue(key);
        remove.exec();
    }
    QSqlQuery remove(database);
    remove.prepare(QStringLiteral("DELETE FROM devices WHERE key = ?"));
    remove.addBindValue(key);
    remove.exec();
}

// A device's first result opens its timeline; before it, it was not checked.
HistoryWriter::Track &HistoryWriter::trackFor(const QString &equipmentId, qint64 atMs) {
    const auto it = m_tracks.find(equipmentId);
    if (it != m_tracks.end())
        return it.value();
    Track track;
    track.lastChecked = atMs;
    m_insertDevice->addBindValue(equipmentId);
    m_insertDevice->addBindValue(atMs);
    m_insertDevice->exec();
    track.key = m_insertDevice->lastInsertId().toLongLong();
    m_insertDevice->finish();
    return m_tracks.insert(equipmentId, track).value();
}

// Changes of one device have distinct times, later than the one before.
void HistoryWriter::addChange(Track &track, CheckState state, qint64 atMs, const QString &address) {
    const qint64 at = track.lastChangeAt == std::numeric_limits<qint64>::min()
                          ? atMs
                          : std::max(atMs, track.lastChangeAt + 1);
    m_insertChange->addBindValue(track.key);
    m_insertChange->addBindValue(at);
    m_insertChange->addBindValue(int(state));
    m_insertChange->addBindValue(state == CheckState::NotChecked ? QVariant() : QVariant(address));
    exec(*m_insertChange);
    track.state = state;
    track.lastChangeAt = at;
}

// Checking stopped: the device counts as checked until its last check, not until now.
void HistoryWriter::closeTimeline(Track &track) {
    addChange(track, CheckState::NotChecked, track.lastChecked, {});
    track.lastChecked = track.lastChangeAt;
    track.checkedDirty = true;
}

void HistoryWriter::markDirty(const QString &equipmentId, Track &track) {
    if (track.queuedForWrite)
        return;
    track.queuedForWrite = true;
    m_dirtyIds.append(equipmentId);
}

ConnectTimeChunk
HistoryWriter::readChunk(qint64 key, const ConnectTimeChunk::Resolution &resolution, qint64 chunk) {
    m_selectChunk->addBindValue(key);
    m_selectChunk->addBindValue(resolution.id);
    m_selectChunk->addBindValue(chunk);
    QByteArray bytes;
    if (m_selectChunk->exec() && m_selectChunk->next())
        bytes = m_selectChunk->value(0).toByteArray();
    m_selectChunk->finish();
    return ConnectTimeChunk(resolution, chunk, bytes);
}

// The result is summed into the bucket that holds it at every resolution. The bucket being
// filled is summed exactly in memory; the stored mean is rounded.
void HistoryWriter::addConnectTime(Track &track, qint64 atMs, double milliseconds) {
    const auto &resolutions = ConnectTimeChunk::resolutions();
    for (int r = 0; r < int(resolutions.size()); ++r) {
        const ConnectTimeChunk::Resolution &resolution = resolutions[r];
        const qint64 chunk = resolution.chunkOf(atMs);
        std::optional<ConnectTimeChunk> &held = track.chunks[r];
        if (!held || held->chunk() != chunk) {
            if (held && track.chunkDirty[r])
                writeChunk(track, r);
            held = readChunk(track.key, resolution, chunk);
            track.open[r] = {};
        }
        const int index = held->bucketIndexOf(atMs);
        const qint64 bucketNumber = chunk * resolution.bucketsPerChunk + index;
        OpenBucket &open = track.open[r];
        if (open.bucket != bucketNumber) {
            const ConnectTimeChunk::Bucket stored = held->bucket(index);
            open = {bucketNumber, stored.count, stored.mean * stored.count, stored.minimum,
                    stored.maximum};
        }
        open.minimum = open.count == 0 ? milliseconds : std::min(open.minimum, milliseconds);
        open.maximum = open.count == 0 ? milliseconds : std::max(open.maximum, milliseconds);
        ++open.count;
        open.sum += milliseconds;
        held->setBucket(index, {open.count, open.minimum, open.sum / open.count, open.maximum});
        track.chunkDirty[r] = true;
    }
}

void HistoryWriter::writeChunk(Track &track, int resolution) {
    const ConnectTimeChunk &chunk = *track.chunks[resolution];
    m_upsertChunk->addBindValue(track.key);
    m_upsertChunk->addBindValue(resolution);
    m_upsertChunk->addBindValue(chunk.chunk());
    m_upsertChunk->addBindValue(chunk.bytes());
    exec(*m_upsertChunk);
    track.chunkDirty[resolution] = false;
}

void HistoryWriter::writeDirty() {
    for (const QString &id : std::as_const(m_dirtyIds)) {
        const auto it = m_tracks.find(id);
        if (it == m_tracks.end())
            continue;
        Track &track = it.value();
        track.queuedForWrite = false;
        for (int r = 0; r < int(track.chunks.size()); ++r)
            if (track.chunkDirty[r])
                writeChunk(track, r);
        if (track.checkedDirty) {
            m_updateChecked->addBindValue(track.lastChecked);
            m_updateChecked->addBindValue(track.key);
            exec(*m_updateChecked);
            track.checkedDirty = false;
        }
    }
    m_dirtyIds.clear();
}

// Deletes what is older than each resolution keeps, and changes older than a year (all but
// the last one before that, which tells the state the year starts with), a few devices at a
// time, in a transaction of its own.
void HistoryWriter::pruneStep() {
    if (m_pruneNext >= m_pruneKeys.size()) {
        if (m_pruneCycleStartedMs && m_latestMs - *m_pruneCycleStartedMs < pruneRoundMs)
            return;
        m_pruneCycleStartedMs = m_latestMs;
        m_pruneKeys.clear();
        for (const Track &track : std::as_const(m_tracks))
            m_pruneKeys.append(track.key);
        m_pruneNext = 0;
    }
    QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery chunks(database);
    chunks.prepare(QStringLiteral(
        "DELETE FROM connect_times WHERE device = ? AND resolution = ? AND chunk < ?"));
    QSqlQuery changes(database);
    changes.prepare(QStringLiteral("DELETE FROM changes WHERE device = ? AND at < "
                                   "(SELECT max(at) FROM changes WHERE device = ? AND at <= ?)"));
    database.transaction();
    const qsizetype end = std::min(m_pruneNext + devicesPerPruneStep, m_pruneKeys.size());
    for (; m_pruneNext < end; ++m_pruneNext) {
        const qint64 key = m_pruneKeys.at(m_pruneNext);
        for (const ConnectTimeChunk::Resolution &resolution : ConnectTimeChunk::resolutions()) {
            chunks.addBindValue(key);
            chunks.addBindValue(resolution.id);
            chunks.addBindValue(resolution.chunkOf(m_latestMs - resolution.kept.count()));
            exec(chunks);
        }
        changes.addBindValue(key);
        changes.addBindValue(key);
        changes.addBindValue(m_latestMs - changesKeptMs);
        exec(changes);
    }
    database.commit();
}

} // namespace zelk::history
