#include "core/history/history_writer.h"

#include "core/history/history_database.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zelk::history {

namespace {

// How many devices one pruning step goes through, and how often a new round starts.
constexpr int devicesPerPruneStep = 100;
constexpr qint64 pruneRoundMs = 10 * 60 * 1000;
constexpr qint64 changesKeptMs = qint64(366) * 24 * 3600 * 1000;

std::optional<CheckState> storedState(const QVariant &value) {
    const int state = value.toInt();
    if (state < int(CheckState::NotChecked) || state > int(CheckState::Online))
        return std::nullopt;
    return CheckState(state);
}

} // namespace

HistoryWriter::HistoryWriter(Settings settings)
    : m_settings(std::move(settings)),
      m_connectionName(QStringLiteral("history-writer-") +
                       QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_readingConnectionName(m_connectionName + QStringLiteral("-reading")) {}

HistoryWriter::~HistoryWriter() {
    close();
    dropReader();
}

void HistoryWriter::open() {
    m_commitTimer = new QTimer(this);
    m_commitTimer->setSingleShot(true);
    m_commitTimer->setInterval(m_settings.commitDelay);
    connect(m_commitTimer, &QTimer::timeout, this, &HistoryWriter::commit);
    m_openTimer = new QTimer(this);
    m_openTimer->setSingleShot(true);
    m_openTimer->setInterval(m_settings.retryDelay);
    connect(m_openTimer, &QTimer::timeout, this, &HistoryWriter::tryOpen);
    tryOpen();
}

// A file that cannot be written now is read if it can be, the user is told once, and opening
// is tried again later: a busy file, a full disk or another copy's lock pass, and a folder
// made writable or a folder moved out of the way are taken up without a restart.
void HistoryWriter::tryOpen() {
    HistoryDatabase::Opened opened =
        HistoryDatabase::openForWriting(m_settings.path, m_connectionName);
    if (opened.setAsideCopy)
        Q_EMIT setAside(*opened.setAsideCopy);
    if (opened.problem) {
        opened.database = QSqlDatabase();
        HistoryDatabase::close(m_connectionName);
        m_problem = opened.problem;
        if (!m_reader)
            openForReadingOnly(opened.problem->reason);
        if (!m_unavailableTold) {
            m_unavailableTold = true;
            Q_EMIT unavailable(opened.problem->notice(m_settings.path));
        }
        // Another copy records the same devices: what this one checks is not kept for later.
        if (opened.problem->kind == HistoryFileProblem::Kind::InUse)
            m_pending.clear();
        m_openTimer->start();
        return;
    }
    dropReader();
    m_problem.reset();
    m_lock = std::move(opened.lock);
    m_usable = true;
    m_reader = std::make_unique<HistoryReader>(opened.database, m_settings.gapLimit);
    prepareStatements();
    m_tracksStale = !readTracks();
    m_newestAtOpenMs.reset();
    for (const Track &track : std::as_const(m_tracks))
        m_newestAtOpenMs =
            std::max(m_newestAtOpenMs.value_or(track.lastChecked), track.lastChecked);
    m_sinceOpen.start();
    m_closeOpenTimelines = true;
    commit();
    Q_EMIT writable();
}

void HistoryWriter::openForReadingOnly(const QString &why) {
    try {
        m_reader = std::make_unique<HistoryReader>(
            HistoryDatabase::openForReading(m_settings.path, m_readingConnectionName),
            m_settings.gapLimit);
    } catch (const std::runtime_error &error) {
        HistoryDatabase::close(m_readingConnectionName);
        m_reader = std::make_unique<HistoryReader>(HistoryReader::unreadable(
            QFileInfo::exists(m_settings.path) ? QString::fromUtf8(error.what()) : why));
    }
}

void HistoryWriter::dropReader() {
    if (!m_reader)
        return;
    m_reader.reset();
    HistoryDatabase::close(m_readingConnectionName);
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
        "SELECT substr(buckets, 1, ?) FROM connect_times WHERE device = ? AND resolution = ? AND "
        "chunk = ?"));
    m_upsertChunk =
        prepared(QStringLiteral("INSERT OR REPLACE INTO connect_times VALUES(?, ?, ?, ?)"));
}

// Runs a statement of the batch; after one has failed the others are not run (SQLite may
// have rolled the whole transaction back, and they would be committed on their own).
bool HistoryWriter::exec(QSqlQuery &query) {
    if (m_failure) {
        query.finish();
        return false;
    }
    const bool done = query.exec();
    if (!done)
        m_failure = query.lastError();
    query.finish();
    return done;
}

// Each device's state as the file holds it. A state this program does not write is read as
// not checked.
bool HistoryWriter::readTracks() {
    m_tracks.clear();
    m_dirtyIds.clear();
    QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery devices(database);
    devices.setForwardOnly(true);
    if (!devices.exec(QStringLiteral("SELECT key, equipment_id, last_checked FROM devices")))
        return false;
    QSqlQuery last(database);
    last.prepare(
        QStringLiteral("SELECT at, state FROM changes WHERE device = ? ORDER BY at DESC LIMIT 1"));
    while (devices.next()) {
        Track &track = m_tracks[devices.value(1).toString()];
        track.key = devices.value(0).toLongLong();
        track.lastChecked = devices.value(2).toLongLong();
        last.addBindValue(track.key);
        if (!last.exec())
            return false;
        if (last.next()) {
            track.lastChangeAt = last.value(0).toLongLong();
            track.state = storedState(last.value(1)).value_or(CheckState::NotChecked);
        }
        last.finish();
    }
    return !devices.lastError().isValid();
}

// Appended by copy: Qt 6.4's QList::append(QList &&) relocates the elements of a list it
// shares with another (here the queued call's), which then releases them a second time.
void HistoryWriter::take(const QList<HistoryEvent> &events) {
    if (!m_usable && !keepsEventsWhileClosed())
        return;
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
        if (keepsEventsWhileClosed())
            keep(std::exchange(m_pending, {}));
        else
            m_pending.clear();
        return;
    }
    if (m_pending.isEmpty() && !m_closeOpenTimelines)
        return;
    const QList<HistoryEvent> events = std::exchange(m_pending, {});
    qint64 results = 0;
    if (!applyBatch(events, results))
        return;
    m_writeFailureTold = false;
    m_dropTold = false;
    m_commitTimer->setInterval(m_settings.commitDelay);
    if (!m_pending.isEmpty())
        m_commitTimer->start();
    Q_EMIT committed(results);
    pruneStep();
}

// A file that is busy, on a full disk or failing now is likely to be written again soon; one
// held by another copy, or one that cannot be written, is not.
bool HistoryWriter::keepsEventsWhileClosed() const {
    if (!m_problem)
        return true;
    using Kind = HistoryFileProblem::Kind;
    return m_problem->kind == Kind::Busy || m_problem->kind == Kind::DiskFull ||
           m_problem->kind == Kind::Failed;
}

// One transaction: the events applied in order, the dirty rows written, committed. False when
// it failed, with the file and the memory as they were before it and the events kept.
bool HistoryWriter::applyBatch(const QList<HistoryEvent> &events, qint64 &results) {
    QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    m_failure.reset();
    if (m_tracksStale && !readTracks()) {
        batchFailed(events, database.lastError());
        return false;
    }
    m_tracksStale = false;
    if (!database.transaction()) {
        batchFailed(events, database.lastError());
        return false;
    }
    if (m_closeOpenTimelines)
        closeOpenTimelines();
    for (const HistoryEvent &event : events) {
        if (m_failure)
            break;
        apply(event);
        if (event.kind == HistoryEvent::Kind::Result)
            ++results;
    }
    writeDirty();
    // COMMIT is run as a statement of its own: the driver's commit() drops SQLite's error code,
    // which tells a full disk from a busy file.
    QSqlQuery commitStatement(database);
    if (!m_failure && !commitStatement.exec(QStringLiteral("COMMIT")))
        m_failure = commitStatement.lastError();
    if (m_failure) {
        const QSqlError error = *m_failure;
        database.rollback();
        batchFailed(events, error);
        return false;
    }
    m_closeOpenTimelines = false;
    return true;
}

// The rolled-back batch may have made keys, chunks and states that the file does not hold:
// they are forgotten and read again, and the batch waits for the next try.
void HistoryWriter::batchFailed(const QList<HistoryEvent> &events, const QSqlError &error) {
    m_failure.reset();
    m_tracksStale = !readTracks();
    m_pruneKeys.clear();
    m_pruneNext = 0;
    QList<HistoryEvent> again = events;
    again.append(m_pending);
    m_pending.clear();
    keep(std::move(again));
    if (!m_writeFailureTold) {
        m_writeFailureTold = true;
        Q_EMIT writeFailed(HistoryFileProblem::fromSqlError(error).notice(m_settings.path));
    }
    m_commitTimer->setInterval(m_settings.retryDelay);
    m_commitTimer->start();
}

// Keeps the events for the next try, dropping the oldest results beyond the bound (a
// deleted device's history is always deleted, however long that waits).
void HistoryWriter::keep(QList<HistoryEvent> events) {
    if (m_pending.isEmpty())
        m_pending = std::move(events);
    else
        m_pending = std::move(events) + m_pending;
    qsizetype excess = m_pending.size() - m_settings.keptEventLimit;
    if (excess <= 0)
        return;
    qint64 dropped = 0;
    m_pending.removeIf([&excess, &dropped](const HistoryEvent &event) {
        if (excess <= 0 || event.kind == HistoryEvent::Kind::Forget)
            return false;
        --excess;
        if (event.kind == HistoryEvent::Kind::Result)
            ++dropped;
        return true;
    });
    m_dropped += dropped;
    if (!m_dropTold && dropped > 0) {
        m_dropTold = true;
        Q_EMIT resultsDropped(m_dropped);
    }
}

void HistoryWriter::close() {
    if (m_openTimer)
        m_openTimer->stop();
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
    m_lock.reset();
}

void HistoryWriter::apply(const HistoryEvent &event) {
    if (event.kind == HistoryEvent::Kind::Result || event.kind == HistoryEvent::Kind::PassStarted)
        m_lastEventMs = event.atMs;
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

// A device's times never go back. A result stamped a little before the device's last check
// counts as made at that check; one stamped well before it means the clock had been ahead
// and was put right: what was recorded at the wrong, later times is taken back, and the
// result is recorded at its own time.
void HistoryWriter::applyResult(const HistoryEvent &event) {
    Track &track = trackFor(event.equipmentId, event.atMs);
    if (event.atMs < track.lastChecked - m_settings.gapLimit.count())
        rewind(event.equipmentId, track, event.atMs);
    const qint64 at = std::max(event.atMs, track.lastChecked);
    if (track.state != CheckState::NotChecked &&
        at - track.lastChecked > m_settings.gapLimit.count())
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

// Takes back the device's records from atMs on: its changes, and the connect times of the
// buckets after the one that holds atMs.
void HistoryWriter::rewind(const QString &equipmentId, Track &track, qint64 atMs) {
    QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery remove(database);
    remove.prepare(QStringLiteral("DELETE FROM changes WHERE device = ? AND at >= ?"));
    remove.addBindValue(track.key);
    remove.addBindValue(atMs);
    exec(remove);
    QSqlQuery last(database);
    last.prepare(QStringLiteral(
        "SELECT at, state FROM changes WHERE device = ? AND at < ? ORDER BY at DESC LIMIT 1"));
    last.addBindValue(track.key);
    last.addBindValue(atMs);
    track.state = CheckState::NotChecked;
    track.lastChangeAt = std::numeric_limits<qint64>::min();
    if (!m_failure && last.exec() && last.next()) {
        track.lastChangeAt = last.value(0).toLongLong();
        track.state = storedState(last.value(1)).value_or(CheckState::NotChecked);
    }
    last.finish();
    track.lastChecked = track.state == CheckState::NotChecked &&
                                track.lastChangeAt != std::numeric_limits<qint64>::min()
                            ? track.lastChangeAt
                            : atMs;
    track.checkedDirty = true;
    const auto &resolutions = ConnectTimeChunk::resolutions();
    QSqlQuery chunks(database);
    chunks.prepare(QStringLiteral(
        "DELETE FROM connect_times WHERE device = ? AND resolution = ? AND chunk > ?"));
    for (int r = 0; r < int(resolutions.size()); ++r) {
        const ConnectTimeChunk::Resolution &resolution = resolutions[r];
        const qint64 chunk = resolution.chunkOf(atMs);
        chunks.addBindValue(track.key);
        chunks.addBindValue(resolution.id);
        chunks.addBindValue(chunk);
        exec(chunks);
        ConnectTimeChunk held = track.chunks[r] && track.chunks[r]->chunk() == chunk
                                    ? *track.chunks[r]
                                    : readChunk(track.key, resolution, chunk);
        for (int index = held.bucketIndexOf(atMs) + 1; index < resolution.bucketsPerChunk; ++index)
            held.setBucket(index, {});
        track.chunks[r] = held;
        track.chunkDirty[r] = true;
        track.open[r] = {};
    }
    markDirty(equipmentId, track);
}

void HistoryWriter::applyPassStarted(qint64 atMs) {
    for (auto it = m_tracks.begin(); it != m_tracks.end(); ++it) {
        Track &track = it.value();
        if (track.state == CheckState::NotChecked || atMs <= track.lastChecked)
            continue;
        if (atMs - track.lastChecked > m_settings.gapLimit.count()) {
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

// A timeline still open when the file is opened was not closed when the program last stopped
// (it was killed, or the machine went down): it is closed at the last check the file knows of.
void HistoryWriter::closeOpenTimelines() {
    for (auto it = m_tracks.begin(); it != m_tracks.end(); ++it)
        if (it->state != CheckState::NotChecked) {
            closeTimeline(*it);
            markDirty(it.key(), *it);
        }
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
        exec(remove);
    }
    QSqlQuery remove(database);
    remove.prepare(QStringLiteral("DELETE FROM devices WHERE key = ?"));
    remove.addBindValue(key);
    exec(remove);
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
    if (!m_failure && m_insertDevice->exec())
        track.key = m_insertDevice->lastInsertId().toLongLong();
    else if (!m_failure)
        m_failure = m_insertDevice->lastError();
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
    m_selectChunk->addBindValue(resolution.bucketsPerChunk * ConnectTimeChunk::bucketBytes);
    m_selectChunk->addBindValue(key);
    m_selectChunk->addBindValue(resolution.id);
    m_selectChunk->addBindValue(chunk);
    QByteArray bytes;
    if (!m_failure && m_selectChunk->exec() && m_selectChunk->next())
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

// The present for pruning: never later than the clock, than the last result, or than the
// newest check the file held at opening plus the time since. A clock put a year ahead for
// one run then prunes nothing the file held, and old rows go only once time has truly passed.
qint64 HistoryWriter::prunePresentMs() const {
    const qint64 clock =
        m_settings.clock ? m_settings.clock() : QDateTime::currentMSecsSinceEpoch();
    qint64 present = std::min(clock, m_lastEventMs);
    if (m_newestAtOpenMs)
        present = std::min(present, *m_newestAtOpenMs + m_sinceOpen.elapsed());
    return present;
}

// Deletes what is older than each resolution keeps, and changes older than a year (all but
// the last one before that, which tells the state the year starts with), a few devices at a
// time, in a transaction of its own.
void HistoryWriter::pruneStep() {
    if (m_lastEventMs == std::numeric_limits<qint64>::max())
        return;
    const qint64 present = prunePresentMs();
    if (m_pruneNext >= m_pruneKeys.size()) {
        if (m_pruneCycleStartedMs && present >= *m_pruneCycleStartedMs &&
            present - *m_pruneCycleStartedMs < pruneRoundMs)
            return;
        m_pruneCycleStartedMs = present;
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
    m_failure.reset();
    database.transaction();
    const qsizetype end = std::min(m_pruneNext + devicesPerPruneStep, m_pruneKeys.size());
    for (; m_pruneNext < end; ++m_pruneNext) {
        const qint64 key = m_pruneKeys.at(m_pruneNext);
        for (const ConnectTimeChunk::Resolution &resolution : ConnectTimeChunk::resolutions()) {
            chunks.addBindValue(key);
            chunks.addBindValue(resolution.id);
            chunks.addBindValue(resolution.chunkOf(present - resolution.kept.count()));
            exec(chunks);
        }
        changes.addBindValue(key);
        changes.addBindValue(key);
        changes.addBindValue(present - changesKeptMs);
        exec(changes);
    }
    // Pruning changes nothing that the memory holds: when it fails, it is simply done later.
    if (m_failure || !database.commit())
        database.rollback();
    m_failure.reset();
}

} // namespace zelk::history
