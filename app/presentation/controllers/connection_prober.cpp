/*
 * Tests many TCP addresses by connecting to them, with limits on how many attempts run at once.
 * Requests wait in a queue; startWhatFits moves them to sockets, finish frees the place and asks
 * for another pass, and results leave in batches through resultsReady. An attempt counts against
 * the capacity until it ends, but against the window only while it is young, so slow hosts hold up
 * the rest less.
 */
#include "presentation/controllers/connection_prober.h"

#include <QTcpSocket>

#include <algorithm>

namespace zelk {

namespace {

// Opening a socket costs tens of microseconds: starting a few hundred per turn of the event
// loop lets the results of the first ones in before the last ones start.
constexpr int startsPerTurn = 256;

} // namespace

// At least one place is kept, since a capacity of 0 would never let the queue move.
ConnectionProber::ConnectionProber(long capacity, std::chrono::milliseconds batchInterval)
    : m_capacity(std::max(1L, capacity)), m_batchInterval(batchInterval), m_ageTimer(this),
      m_batchTimer(this) {
    m_clock.start();
    m_ageTimer.setSingleShot(true);
    connect(&m_ageTimer, &QTimer::timeout, this, &ConnectionProber::startWhatFits);
    m_batchTimer.setSingleShot(true);
    m_batchTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_batchTimer, &QTimer::timeout, this, &ConnectionProber::sendBatch);
}

void ConnectionProber::enqueue(const QList<ProbeRequest> &requests) {
    m_queue.insert(m_queue.end(), requests.cbegin(), requests.cend());
    startWhatFits();
}

void ConnectionProber::ageAttempts() {
    const qint64 now = m_clock.elapsed();
    // Entries are appended in order of start, so the oldest is at the front and the loop can stop
    // at the first one still young. An aged attempt keeps its socket open and gives up only its
    // place in the window.
    while (!m_youngByAge.empty() && now - m_youngByAge.front().second >= youngFor.count()) {
        m_young.remove(m_youngByAge.front().first);
        m_youngByAge.pop_front();
    }
    while (!m_youngByAge.empty() && !m_young.contains(m_youngByAge.front().first))
        m_youngByAge.pop_front(); // ended meanwhile
    if (!m_youngByAge.empty() && !m_queue.empty())
        m_ageTimer.start(
            std::max<qint64>(0, youngFor.count() - (now - m_youngByAge.front().second)));
}

void ConnectionProber::startWhatFits() {
    m_startsScheduled = false;
    ageAttempts();
    for (int started = 0; !m_queue.empty() && m_open.load() < m_capacity && m_young.size() < window;
         ++started) {
        if (started == startsPerTurn) {
            scheduleStarts();
            return;
        }
        const ProbeRequest request = std::move(m_queue.front());
        m_queue.pop_front();
        start(request);
    }
}

void ConnectionProber::scheduleStarts() {
    if (m_startsScheduled)
        return;
    m_startsScheduled = true;
    QMetaObject::invokeMethod(this, &ConnectionProber::startWhatFits, Qt::QueuedConnection);
}

void ConnectionProber::start(const ProbeRequest &request) {
    auto *socket = new QTcpSocket(this);
    const int open = m_open.fetch_add(1) + 1;
    if (open > m_mostOpen.load())
        m_mostOpen.store(open);
    QElapsedTimer clock;
    clock.start();
    const quint64 ticket = request.ticket;
    m_young.insert(ticket);
    m_youngByAge.emplace_back(ticket, m_clock.elapsed());
    connect(socket, &QAbstractSocket::connected, this, [this, socket, ticket, clock] {
        finish(socket, ticket, double(clock.nsecsElapsed()) / 1e6);
    });
    connect(socket, &QAbstractSocket::errorOccurred, this,
            [this, socket, ticket] { finish(socket, ticket, std::nullopt); });
    socket->connectToHost(request.host, request.port);
}

void ConnectionProber::finish(QTcpSocket *socket, quint64 ticket,
                              std::optional<double> connectMilliseconds) {
    // Cut off first, so that abort cannot bring a second signal here and count m_open down twice.
    // deleteLater is needed because the socket may be the sender of the signal being handled.
    QObject::disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
    m_open.fetch_sub(1);
    m_young.remove(ticket);
    addResult({ticket, connectMilliseconds.has_value(), connectMilliseconds});
    // Not started from here: a failure can be reported while a socket is still starting.
    if (!m_queue.empty())
        scheduleStarts();
}

void ConnectionProber::addResult(ProbeResult result) {
    m_batch.append(std::move(result));
    if (m_batchTimer.isActive())
        return;
    // With an interval of 100 ms and the last batch 30 ms ago, the timer gets 70 ms. Before the
    // first batch a full interval is assumed to have passed, so the delay is 0.
    const qint64 sinceLast =
        m_sinceLastBatch.isValid() ? m_sinceLastBatch.elapsed() : m_batchInterval.count();
    m_batchTimer.start(std::max<qint64>(0, m_batchInterval.count() - sinceLast));
}

void ConnectionProber::sendBatch() {
    m_sinceLastBatch.start();
    // The batch is emptied before listeners run, so a result added meanwhile goes into the next
    // one.
    Q_EMIT resultsReady(std::exchange(m_batch, {}));
}

} // namespace zelk
