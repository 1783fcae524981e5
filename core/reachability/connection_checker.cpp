/*
 * Carries attempts to a prober in a thread of its own and brings the results back. submit files
 * each delivery under a ticket and collects requests in m_outbox, sendRequests passes them on,
 * takeResults gathers answers in m_inbox, and handOver calls the deliveries within a time budget.
 * submit belongs in the checker's own thread, as these containers have no lock.
 */
#include "core/reachability/connection_checker.h"

#include "core/reachability/connection_attempt.h"
#include "core/system/open_file_limit.h"

#include <algorithm>

namespace zelk {

namespace {

constexpr qint64 lowestPort = 1;
constexpr qint64 highestPort = 65535;

// Never below 1: with 100 descriptors left, 100 - 128 gives -28, and no attempt could start.
long capacityFromLimit() {
    return std::max(1L,
                    open_file_limit::descriptorsLeft() - ConnectionChecker::reservedDescriptors);
}

} // namespace

ConnectionChecker::ConnectionChecker(std::optional<long> capacity,
                                     std::optional<std::chrono::milliseconds> timeLimit,
                                     QObject *parent)
    : QObject(parent), m_capacity(capacity.value_or(capacityFromLimit())),
      m_prober(new ConnectionProber(m_capacity, frameInterval, timeLimit)), m_handOverTimer(this) {
    qRegisterMetaType<QList<ProbeResult>>();
    m_thread.setObjectName(QStringLiteral("connection checks"));
    // Its timers are its children and move along; a prober with a parent could not be moved.
    m_prober->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_prober, &QObject::deleteLater);
    connect(m_prober, &ConnectionProber::resultsReady, this, &ConnectionChecker::takeResults);
    m_handOverTimer.setSingleShot(true);
    m_handOverTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_handOverTimer, &QTimer::timeout, this, &ConnectionChecker::handOver);
    m_thread.start();
}

ConnectionChecker::~ConnectionChecker() {
    // Without the wait the QThread would be destroyed while still running, which Qt treats as
    // fatal.
    m_thread.quit();
    m_thread.wait();
}

void ConnectionChecker::submit(const QString &host, qint64 port, Delivery delivery) {
    const quint64 ticket = m_nextTicket++;
    m_waiting.insert(ticket, std::move(delivery));
    // Port 70000 would wrap to 4464 in the quint16 below. The failure goes through m_inbox so that
    // the delivery is not called from inside submit.
    if (port < lowestPort || port > highestPort) {
        m_inbox.push_back({ticket, false, std::nullopt});
        if (!m_handOverTimer.isActive())
            m_handOverTimer.start(0);
        return;
    }
    if (m_outbox.isEmpty())
        QMetaObject::invokeMethod(this, &ConnectionChecker::sendRequests, Qt::QueuedConnection);
    m_outbox.append({ticket, host, quint16(port)});
}

void ConnectionChecker::submit(ConnectionAttempt *attempt) {
    submit(attempt->host(), attempt->port(),
           [attempt = QPointer(attempt)](bool reachable, std::optional<double> milliseconds) {
               if (attempt)
                   attempt->deliver(reachable, milliseconds);
           });
}

// The attempts of one turn of the event loop go to the prober together.
void ConnectionChecker::sendRequests() {
    QMetaObject::invokeMethod(
        m_prober,
        [prober = m_prober, requests = std::exchange(m_outbox, {})] { prober->enqueue(requests); },
        Qt::QueuedConnection);
}

// With the last hand-over 3 ms ago, the timer waits the other 5 of the 8 ms.
void ConnectionChecker::takeResults(const QList<ProbeResult> &results) {
    m_inbox.insert(m_inbox.end(), results.cbegin(), results.cend());
    if (m_handOverTimer.isActive())
        return; // the next frame takes them
    const qint64 sinceLast =
        m_sinceHandOver.isValid() ? m_sinceHandOver.elapsed() : handOverInterval.count();
    if (sinceLast >= handOverInterval.count())
        handOver();
    else
        m_handOverTimer.start(handOverInterval - std::chrono::milliseconds(sinceLast));
}

void ConnectionChecker::handOver() {
    m_sinceHandOver.start();
    QElapsedTimer budget;
    budget.start();
    while (!m_inbox.empty() && std::chrono::nanoseconds(budget.nsecsElapsed()) < handOverBudget) {
        const ProbeResult result = m_inbox.front();
        // Taken out before the delivery, which may call submit and so add to m_inbox.
        m_inbox.pop_front();
        const Delivery delivery = m_waiting.take(result.ticket);
        if (delivery)
            delivery(result.reachable, result.connectMilliseconds);
    }
    if (!m_inbox.empty())
        m_handOverTimer.start(handOverInterval);
}

} // namespace zelk
