/*
 * Starts connection attempts as room allows and reports their ends in batches. A request waits in
 * m_queue until fewer than the capacity are open and fewer than window are young; start then gives
 * it to m_connector when the host is an address, or to a QTcpSocket when it is a name. Both ways
 * end in finish, which frees the place, adds the result to the batch and schedules more starts.
 * Requests are stamped from m_clock in arrival order, so the front of each deque is its oldest
 * entry, and the timers need to look no further.
 */
#include "core/reachability/connection_prober.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpSocket>

#include <algorithm>

namespace zelk {

namespace {

// Opening a socket costs tens of microseconds: starting a few hundred per turn of the event
// loop lets the results of the first ones in before the last ones start.
constexpr int startsPerTurn = 256;

} // namespace

ConnectionProber::ConnectionProber(long capacity, std::chrono::milliseconds batchInterval,
                                   std::optional<std::chrono::milliseconds> timeLimit)
    : m_capacity(std::max(1L, capacity)), m_batchInterval(batchInterval), m_timeLimit(timeLimit),
      m_ageTimer(this),
      m_connector([this](quint64 ticket,
                         std::optional<double> milliseconds) { finish(ticket, milliseconds); },
                  this),
      m_deadlineTimer(this), m_batchTimer(this) {
    m_clock.start();
    m_ageTimer.setSingleShot(true);
    connect(&m_ageTimer, &QTimer::timeout, this, &ConnectionProber::startWhatFits);
    m_deadlineTimer.setSingleShot(true);
    connect(&m_deadlineTimer, &QTimer::timeout, this, &ConnectionProber::endOverdueAttempts);
    m_batchTimer.setSingleShot(true);
    m_batchTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_batchTimer, &QTimer::timeout, this, &ConnectionProber::sendBatch);
}

void ConnectionProber::enqueue(const QList<ProbeRequest> &requests) {
    const qint64 now = m_clock.elapsed();
    for (const ProbeRequest &request : requests)
        m_queue.push_back({request, now});
    startWhatFits();
    armDeadlineTimer();
}

// An attempt that has been running for youngFor leaves the window but keeps its socket and its
// place in the capacity.
void ConnectionProber::ageAttempts() {
    const qint64 now = m_clock.elapsed();
    while (!m_youngByAge.empty() && now - m_youngByAge.front().second >= youngFor.count()) {
        m_young.remove(m_youngByAge.front().first);
        m_youngByAge.pop_front();
    }
    while (!m_youngByAge.empty() && !m_young.contains(m_youngByAge.front().first))
        m_youngByAge.pop_front(); // ended meanwhile
}

// Wakes the prober when the oldest attempt in the window leaves it, so that what waits in the
// queue starts even when no attempt ends.
void ConnectionProber::armAgeTimer() {
    if (m_youngByAge.empty() || m_queue.empty())
        return;
    const qint64 age = m_clock.elapsed() - m_youngByAge.front().second;
    m_ageTimer.start(std::max<qint64>(0, youngFor.count() - age));
}

void ConnectionProber::startWhatFits() {
    // Cleared before any start, so that a finish during the loop can schedule another turn.
    m_startsScheduled = false;
    ageAttempts();
    for (int started = 0; !m_queue.empty() && m_open.load() < m_capacity && m_young.size() < window;
         ++started) {
        // With room for all, 600 requests start as 256, 256 and 88 in three turns.
        if (started == startsPerTurn) {
            scheduleStarts();
            break;
        }
        const Queued queued = std::move(m_queue.front());
        m_queue.pop_front();
        start(queued);
    }
    armAgeTimer();
}

void ConnectionProber::endOverdueAttempts() {
    const qint64 now = m_clock.elapsed();
    const auto overdue = [this, now](qint64 enqueuedAt) {
        return now - enqueuedAt >= m_timeLimit->count();
    };
    // Waiting requests have no socket or place to free, so they get a result without finish, which
    // would lower m_open wrongly.
    while (!m_queue.empty() && overdue(m_queue.front().enqueuedAt)) {
        addResult({m_queue.front().request.ticket, false, std::nullopt});
        m_queue.pop_front();
    }
    while (!m_startedByEnqueueTime.empty() && overdue(m_startedByEnqueueTime.front().second)) {
        const quint64 ticket = m_startedByEnqueueTime.front().first;
        m_startedByEnqueueTime.pop_front();
        // An attempt that ended earlier may still be listed; finishing it twice would report it
        // twice.
        if (isRunning(ticket))
            finish(ticket, std::nullopt);
    }
    armDeadlineTimer();
}

// Aims at the oldest attempt, running or waiting: with a limit of 5000 ms and 1200 waited, the
// timer is set to 3800. With nothing left it is stopped.
void ConnectionProber::armDeadlineTimer() {
    if (!m_timeLimit)
        return;
    while (!m_startedByEnqueueTime.empty() && !isRunning(m_startedByEnqueueTime.front().first))
        m_startedByEnqueueTime.pop_front(); // ended meanwhile
    std::optional<qint64> oldest;
    if (!m_startedByEnqueueTime.empty())
        oldest = m_startedByEnqueueTime.front().second;
    if (!m_queue.empty())
        oldest = std::min(oldest.value_or(m_queue.front().enqueuedAt), m_queue.front().enqueuedAt);
    if (!oldest) {
        m_deadlineTimer.stop();
        return;
    }
    const qint64 waited = m_clock.elapsed() - *oldest;
    m_deadlineTimer.start(std::max<qint64>(0, m_timeLimit->count() - waited));
}

void ConnectionProber::scheduleStarts() {
    if (m_startsScheduled)
        return;
    m_startsScheduled = true;
    QMetaObject::invokeMethod(this, &ConnectionProber::startWhatFits, Qt::QueuedConnection);
}

void ConnectionProber::start(const Queued &queued) {
    const ProbeRequest &request = queued.request;
    // Counted before the connection is tried, since finish may already run during it and subtract.
    const int open = m_open.fetch_add(1) + 1;
    if (open > m_mostOpen.load())
        m_mostOpen.store(open);
    const quint64 ticket = request.ticket;
    m_young.insert(ticket);
    m_youngByAge.emplace_back(ticket, m_clock.elapsed());
    if (m_timeLimit)
        m_startedByEnqueueTime.emplace_back(ticket, queued.enqueuedAt);
    if (const QHostAddress address(request.host); !address.isNull())
        m_connector.start(ticket, address, request.port);
    else
        startLookingUp(ticket, request);
}

// A host name: the socket looks it up and tries its addresses in turn.
void ConnectionProber::startLookingUp(quint64 ticket, const ProbeRequest &request) {
    auto *socket = new QTcpSocket(this);
    // Goes straight to the device; an application-wide proxy would otherwise apply.
    socket->setProxy(QNetworkProxy::NoProxy);
    // Entered before connecting, so that isRunning and close find it from the first signal on.
    m_sockets.insert(ticket, socket);
    // The lambda copies the clock with its start time, so the lookup counts too: 2500000 ns gives
    // 2.5 ms.
    QElapsedTimer clock;
    clock.start();
    connect(socket, &QAbstractSocket::connected, this,
            [this, ticket, clock] { finish(ticket, double(clock.nsecsElapsed()) / 1e6); });
    connect(socket, &QAbstractSocket::errorOccurred, this,
            [this, ticket] { finish(ticket, std::nullopt); });
    socket->connectToHost(request.host, request.port);
}

bool ConnectionProber::isRunning(quint64 ticket) const {
    return m_connector.isPending(ticket) || m_sockets.contains(ticket);
}

// Closes the attempt's socket, if it still has one, without reporting it.
void ConnectionProber::close(quint64 ticket) {
    if (m_connector.cancel(ticket))
        return;
    if (QTcpSocket *socket = m_sockets.take(ticket)) {
        // Disconnected first, as abort may emit signals that would call finish again; deleteLater
        // because this can run inside one of the socket's own signals.
        QObject::disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
    }
}

// Call once per running ticket: m_open is lowered without a check.
void ConnectionProber::finish(quint64 ticket, std::optional<double> connectMilliseconds) {
    close(ticket);
    m_open.fetch_sub(1);
    m_young.remove(ticket);
    addResult({ticket, connectMilliseconds.has_value(), connectMilliseconds});
    // Not started from here: a failure can be reported while a socket is still starting.
    if (!m_queue.empty())
        scheduleStarts();
}

// The first result after a pause goes out in the next turn, later ones wait: with an interval of
// 16 ms and the last batch 10 ms ago, the timer is set to 6.
void ConnectionProber::addResult(ProbeResult result) {
    m_batch.append(std::move(result));
    if (m_batchTimer.isActive())
        return;
    const qint64 sinceLast =
        m_sinceLastBatch.isValid() ? m_sinceLastBatch.elapsed() : m_batchInterval.count();
    m_batchTimer.start(std::max<qint64>(0, m_batchInterval.count() - sinceLast));
}

void ConnectionProber::sendBatch() {
    m_sinceLastBatch.start();
    Q_EMIT resultsReady(std::exchange(m_batch, {}));
}

} // namespace zelk
