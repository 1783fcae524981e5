/*
 * Probes the addresses of a subnet at a limited rate, then keeps the search open for late replies.
 * start() checks the text and launches run(), a coroutine that prepares the repository, sends with
 * sendPaced() and waits with waitForReplies(). The work is cut up by timer waits, so the event
 * loop keeps turning; m_running bars a second search, and m_cancelled is a request that the loops
 * look at.
 */
#include "core/discovery/subnet_search.h"

#include "core/discovery/search_problem.h"
#include "core/domain/entities/discovery_failure.h"
#include "core/domain/repositories/device_repository.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTimer>

#include <QCoroTimer>

#include <algorithm>

namespace zelk {

namespace {

QCoro::Task<> sleep(std::chrono::milliseconds duration) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

QString problemOf(const std::exception &error) {
    if (const auto *failure = dynamic_cast<const DiscoveryFailure *>(&error))
        return failure->kind() == DiscoveryFailure::Kind::PortInUse
                   ? search_problem_text::message(SearchProblem::PortInUse, failure->detail())
                   : search_problem_text::message(SearchProblem::BindFailed, failure->detail());
    return search_problem_text::message(SearchProblem::BindFailed,
                                        QString::fromLocal8Bit(error.what()));
}

} // namespace

// The rate is at least 1: with 0, sendPaced() would have one probe due forever and never finish a
// larger subnet.
SubnetSearch::SubnetSearch(DeviceRepository &repository, std::chrono::milliseconds replyWindow,
                           int probesPerSecond, QObject *parent)
    : QObject(parent), m_repository(repository), m_replyWindow(replyWindow),
      m_probesPerSecond(std::max(1, probesPerSecond)) {}

QString SubnetSearch::start(const QString &cidr) {
    if (m_running)
        return QStringLiteral("Uma busca em outra rede já está em andamento.");
    ParsedSubnet parsed = SubnetRange::parse(cidr);
    if (!parsed.range)
        return parsed.error;
    // Recorded before the search runs, and kept even if it is cancelled or fails. QCoro tasks
    // start at once and go on after the returned task is dropped, so run() needs no await here.
    m_searched.append(*parsed.range);
    run(*parsed.range);
    return {};
}

bool SubnetSearch::hasSearched(const QString &ip) const {
    bool ok = false;
    const quint32 address = QHostAddress(ip).toIPv4Address(&ok);
    return ok &&
           std::any_of(m_searched.cbegin(), m_searched.cend(),
                       [address](const SubnetRange &range) { return range.contains(address); });
}

void SubnetSearch::cancel() {
    if (m_running)
        m_cancelled = true;
}

void SubnetSearch::setRunning(bool running) {
    if (m_running == running)
        return;
    m_running = running;
    Q_EMIT runningChanged(running);
}

QCoro::Task<> SubnetSearch::run(SubnetRange range) {
    m_cancelled = false;
    m_problem.clear();
    m_sent = 0;
    m_total = range.size();
    setRunning(true);
    Q_EMIT progressChanged(m_sent, m_total);
    // The object may be destroyed during a co_await, so this pointer is checked before members are
    // touched again.
    const QPointer<SubnetSearch> self(this);
    try {
        co_await m_repository.prepareUnicastProbes();
        if (!self)
            co_return;
        const bool finished = co_await sendPaced(range);
        if (!self)
            co_return;
        if (finished)
            co_await waitForReplies();
    } catch (const std::exception &error) {
        if (self)
            m_problem = problemOf(error);
    }
    // Comes last because the problem property is announced by runningChanged: m_problem must hold
    // its final text before the signal goes out.
    if (self)
        setRunning(false);
}

// At most m_probesPerSecond on average: each tick sends what has fallen due since the start.
QCoro::Task<bool> SubnetSearch::sendPaced(const SubnetRange &range) {
    const QPointer<SubnetSearch> self(this);
    QElapsedTimer clock;
    clock.start();
    while (m_sent < m_total) {
        if (m_cancelled)
            co_return false;
        // At 2000 per second, 10 ms after the start 1 + 20 = 21 probes are due; a tick that comes
        // at 25 ms makes it 51, so late timers are caught up. The 1 sends the first probe without
        // a wait.
        const qint64 due =
            std::min<qint64>(m_total, 1 + clock.nsecsElapsed() * m_probesPerSecond / 1'000'000'000);
        for (; m_sent < due; ++m_sent)
            m_repository.sendProbeTo(range.at(m_sent)); // a refused probe is skipped
        Q_EMIT progressChanged(m_sent, m_total);
        co_await sleep(tick);
        if (!self)
            co_return false;
    }
    // A cancel during the last sleep counts too, so run() skips the wait for replies.
    co_return !m_cancelled;
}

QCoro::Task<> SubnetSearch::waitForReplies() {
    const QPointer<SubnetSearch> self(this);
    QElapsedTimer clock;
    clock.start();
    while (!m_cancelled && clock.elapsed() < m_replyWindow.count()) {
        // Slept in slices of at most 100 ms so that cancel() takes effect soon, not after the
        // whole window.
        co_await sleep(std::min(std::chrono::milliseconds(100), m_replyWindow));
        if (!self)
            co_return;
    }
}

} // namespace zelk
