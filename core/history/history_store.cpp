#include "core/history/history_store.h"

#include "core/history/history_reader.h"
#include "core/history/history_writer.h"
#include "platform/atomic_file.h"

#include <QDateTime>
#include <QStandardPaths>
#include <QThread>

#include <cmath>
#include <stdexcept>

namespace zelk::history {

HistoryStore::HistoryStore() : HistoryStore(Options{}) {}

HistoryStore::HistoryStore(Options options)
    : m_options(std::move(options)),
      m_path(m_options.path.isEmpty() ? defaultPath() : m_options.path),
      m_thread(new QThread(this)),
      m_writer(
          new HistoryWriter({m_path, m_options.gapLimit, m_options.commitDelay,
                             m_options.retryDelay, m_options.keptEventLimit, m_options.clock})) {
    m_thread->setObjectName(QStringLiteral("history"));
    m_writer->moveToThread(m_thread);
    connect(m_writer, &HistoryWriter::setAside, this, &HistoryStore::fileSetAside);
    connect(m_writer, &HistoryWriter::unavailable, this, &HistoryStore::unavailable);
    connect(m_writer, &HistoryWriter::writable, this, &HistoryStore::writable);
    connect(m_writer, &HistoryWriter::writeFailed, this, &HistoryStore::writeFailed);
    connect(m_writer, &HistoryWriter::resultsDropped, this, &HistoryStore::resultsDropped);
    connect(m_writer, &HistoryWriter::committed, this, [this](qint64 resultCount) {
        m_committed += resultCount;
        Q_EMIT resultsCommitted(m_committed);
    });
    m_thread->start(QThread::LowPriority);
    QMetaObject::invokeMethod(m_writer, [writer = m_writer] { writer->open(); });
}

HistoryStore::~HistoryStore() {
    recordChecksStopped();
    handOver();
    QMetaObject::invokeMethod(
        m_writer,
        [writer = m_writer] {
            writer->close();
            delete writer;
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

QString HistoryStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Zelk/history.sqlite");
}

qint64 HistoryStore::now() const {
    return m_options.clock ? m_options.clock() : QDateTime::currentMSecsSinceEpoch();
}

void HistoryStore::recordResult(const QString &equipmentId, bool online,
                                std::optional<double> connectMilliseconds, const QString &address,
                                std::optional<qint64> atMs) {
    const qint64 at = atMs.value_or(now());
    m_strips.note(equipmentId, at, online ? CheckState::Online : CheckState::Offline);
    announceStripsChange();
    ++m_recorded;
    enqueue({HistoryEvent::Kind::Result, online, at, connectMilliseconds.value_or(std::nan("")),
             equipmentId, address});
}

void HistoryStore::recordPassStarted(std::optional<qint64> atMs) {
    HistoryEvent event;
    event.kind = HistoryEvent::Kind::PassStarted;
    event.atMs = atMs.value_or(now());
    enqueue(std::move(event));
}

void HistoryStore::recordChecksStopped() {
    HistoryEvent event;
    event.kind = HistoryEvent::Kind::ChecksStopped;
    event.atMs = now();
    enqueue(std::move(event));
}

void HistoryStore::forget(const QString &equipmentId) {
    m_strips.forget(equipmentId);
    announceStripsChange();
    HistoryEvent event;
    event.kind = HistoryEvent::Kind::Forget;
    event.atMs = now();
    event.equipmentId = equipmentId;
    enqueue(std::move(event));
}

// Events wait here until the end of the turn of the event loop, and go to the worker as one
// list: one queued call per turn however many results came in.
void HistoryStore::enqueue(HistoryEvent event) {
    m_queue.append(std::move(event));
    if (m_handOverPosted)
        return;
    m_handOverPosted = true;
    QMetaObject::invokeMethod(this, &HistoryStore::handOver, Qt::QueuedConnection);
}

void HistoryStore::handOver() {
    m_handOverPosted = false;
    if (m_queue.isEmpty())
        return;
    QMetaObject::invokeMethod(m_writer, [writer = m_writer, events = std::exchange(m_queue, {})] {
        writer->take(events);
    });
}

void HistoryStore::flush() {
    handOver();
}

void HistoryStore::announceStripsChange() {
    if (m_stripsChangePosted)
        return;
    m_stripsChangePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_stripsChangePosted = false;
            Q_EMIT stripsChanged();
        },
        Qt::QueuedConnection);
}

// The worker commits what it holds first, so that a read sees every event recorded before it.
// The store waits for the worker when it is destroyed, so the worker never outlives `this`;
// a delivery that arrives after `this` is gone is dropped with its event.
void HistoryStore::runOnWorker(std::function<void(const HistoryReader &)> reading,
                               std::function<void()> delivered) {
    handOver();
    QMetaObject::invokeMethod(m_writer, [this, writer = m_writer, reading = std::move(reading),
                                         delivered = std::move(delivered)] {
        writer->commit();
        reading(writer->reader());
        QMetaObject::invokeMethod(this, delivered, Qt::QueuedConnection);
    });
}

// Each reading is made a named local before it is awaited: GCC 12 destroys a temporary made
// inside a co_await expression twice.
QCoro::Task<> HistoryStore::committed() {
    std::function<bool(const HistoryReader &)> reading = [](const HistoryReader &) { return true; };
    co_await read<bool>(std::move(reading));
}

QCoro::Task<DeviceReport> HistoryStore::deviceReport(QString equipmentId,
                                                     std::chrono::milliseconds chartSpan) {
    const qint64 at = now();
    std::function<DeviceReport(const HistoryReader &)> reading =
        [equipmentId, at, chartSpan](const HistoryReader &reader) {
            return reader.report(equipmentId, at, chartSpan);
        };
    co_return co_await read<DeviceReport>(std::move(reading));
}

QCoro::Task<QList<ResponseBucket>> HistoryStore::responseTimes(QString equipmentId, qint64 fromMs,
                                                               qint64 toMs) {
    std::function<QList<ResponseBucket>(const HistoryReader &)> reading =
        [equipmentId, fromMs, toMs](const HistoryReader &reader) {
            return reader.responseTimes(equipmentId, fromMs, toMs);
        };
    co_return co_await read<QList<ResponseBucket>>(std::move(reading));
}

QCoro::Task<QList<Outage>> HistoryStore::outages(QString equipmentId, qint64 fromMs, qint64 toMs) {
    std::function<QList<Outage>(const HistoryReader &)> reading =
        [equipmentId, fromMs, toMs](const HistoryReader &reader) {
            return reader.outages(equipmentId, fromMs, toMs);
        };
    co_return co_await read<QList<Outage>>(std::move(reading));
}

QCoro::Task<bool> HistoryStore::exportCsv(QString equipmentId, QString filePath) {
    std::function<bool(const HistoryReader &)> reading = [equipmentId,
                                                          filePath](const HistoryReader &reader) {
        try {
            platform::atomic_file::write(
                filePath, [&](QIODevice &out) { reader.writeCsv(equipmentId, out); });
            return true;
        } catch (const std::runtime_error &) {
            return false;
        }
    };
    co_return co_await read<bool>(std::move(reading));
}

void HistoryStore::loadStrips(const QStringList &equipmentIds) {
    loadStripsFrom(equipmentIds, 0);
}

// A few hundred devices at a time, the next step asked for when the last one is in: reading
// the strips of 100,000 devices takes the worker seconds, and a read that someone waits for
// (the history dialog) goes in between the steps instead of after them all. Taking one step
// into the cache costs the window well under a millisecond.
void HistoryStore::loadStripsFrom(const QStringList &equipmentIds, qsizetype first) {
    constexpr qsizetype devicesPerStep = 500;
    const QStringList step = equipmentIds.mid(first, devicesPerStep);
    const qint64 end = now();
    auto loaded = std::make_shared<StripCache>();
    runOnWorker(
        [loaded, step, end](const HistoryReader &reader) {
            loaded->load(reader.strips(step, end, StripCache::slotCount, StripCache::slotLength),
                         end);
        },
        [this, loaded, equipmentIds, next = first + devicesPerStep] {
            m_strips.take(std::move(*loaded));
            announceStripsChange();
            if (next < equipmentIds.size())
                loadStripsFrom(equipmentIds, next);
        });
}

} // namespace zelk::history
