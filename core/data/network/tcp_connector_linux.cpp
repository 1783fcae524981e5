/*
 * Runs many non-blocking connects at once, each known by its ticket in m_pending. start registers
 * a socket with the epoll set, takeEndedConnections collects the finished ones when the notifier
 * fires, and end closes the socket and reports through m_ended; cancel closes without a report.
 * Closing a descriptor also takes it out of the epoll set, so no path removes it explicitly.
 */
#include "core/data/network/tcp_connector.h"

#include <QHostAddress>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <net/if.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zelk {

namespace {

constexpr int eventsPerRead = 1024;

qint64 monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Takes both forms of an IPv6 scope: "2" gives 2, while a name such as "eth0" is looked up. An
// empty scope or an unknown name gives 0.
unsigned scopeIndex(const QString &scope) {
    if (scope.isEmpty())
        return 0;
    bool numeric = false;
    const unsigned index = scope.toUInt(&numeric);
    return numeric ? index : if_nametoindex(scope.toLocal8Bit().constData());
}

// The socket address of address:port; its length, or 0 when the address is not IPv4 or IPv6.
socklen_t socketAddress(const QHostAddress &address, quint16 port, sockaddr_storage &storage) {
    std::memset(&storage, 0, sizeof storage);
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto &ipv4 = reinterpret_cast<sockaddr_in &>(storage);
        ipv4.sin_family = AF_INET;
        ipv4.sin_port = htons(port);
        ipv4.sin_addr.s_addr = htonl(address.toIPv4Address());
        return sizeof ipv4;
    }
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto &ipv6 = reinterpret_cast<sockaddr_in6 &>(storage);
        ipv6.sin6_family = AF_INET6;
        ipv6.sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&ipv6.sin6_addr, bytes.c, sizeof bytes.c);
        ipv6.sin6_scope_id = scopeIndex(address.scopeId());
        return sizeof ipv6;
    }
    return 0;
}

} // namespace

TcpConnector::TcpConnector(Ended ended, QObject *parent)
    : QObject(parent), m_ended(std::move(ended)), m_epoll(epoll_create1(EPOLL_CLOEXEC)) {
    if (m_epoll < 0)
        return; // every attempt then fails
    m_notifier = new QSocketNotifier(m_epoll, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TcpConnector::takeEndedConnections);
}

TcpConnector::~TcpConnector() {
    for (const Pending &pending : std::as_const(m_pending))
        ::close(pending.descriptor);
    if (m_epoll >= 0)
        ::close(m_epoll);
}

void TcpConnector::start(quint64 ticket, const QHostAddress &address, quint16 port) {
    sockaddr_storage storage;
    const socklen_t length = socketAddress(address, port, storage);
    const int descriptor =
        length == 0 || m_epoll < 0
            ? -1
            : ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        m_ended(ticket, std::nullopt);
        return;
    }
    const qint64 started = monotonicNanoseconds();
    // Entered before connecting, because end takes the descriptor and start time from here. The
    // ticket must not be pending already: insert would replace that entry and lose its descriptor.
    m_pending.insert(ticket, {descriptor, started});
    if (::connect(descriptor, reinterpret_cast<const sockaddr *>(&storage), length) == 0) {
        end(ticket, true);
        return;
    }
    if (errno != EINPROGRESS) {
        end(ticket, false);
        return;
    }
    epoll_event event{};
    // A socket turns writable when its connect succeeds, and epoll reports errors and hang-ups
    // unasked, so EPOLLOUT covers both outcomes. An attempt that ended before this registration is
    // still reported, as the set is level-triggered.
    event.events = EPOLLOUT;
    event.data.u64 = ticket;
    if (epoll_ctl(m_epoll, EPOLL_CTL_ADD, descriptor, &event) != 0)
        end(ticket, false);
}

bool TcpConnector::cancel(quint64 ticket) {
    const auto it = m_pending.constFind(ticket);
    if (it == m_pending.cend())
        return false;
    ::close(it->descriptor);
    m_pending.erase(it);
    return true;
}

void TcpConnector::takeEndedConnections() {
    epoll_event events[eventsPerRead];
    int count = 0;
    // A full array may mean that more is waiting: 2500 ended attempts are read as 1024, 1024 and
    // 452, and the short read stops the loop. The timeout of 0 keeps the event loop from blocking
    // here.
    do {
        count = epoll_wait(m_epoll, events, eventsPerRead, 0);
        for (int i = 0; i < count; ++i) {
            const quint64 ticket = events[i].data.u64;
            const auto it = m_pending.constFind(ticket);
            // A report made earlier in this batch may have cancelled this ticket.
            if (it == m_pending.cend())
                continue;
            int error = 0;
            socklen_t length = sizeof error;
            // Being writable does not prove a connection; SO_ERROR holds the outcome, 0 for
            // success.
            if (getsockopt(it->descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
            // A reset can only follow an established connection: the device answered.
            end(ticket, error == 0 || error == ECONNRESET);
        }
    } while (count == eventsPerRead);
}

void TcpConnector::end(quint64 ticket, bool connected) {
    // Taken out and closed before m_ended runs, so the callback already finds the ticket no longer
    // pending.
    const Pending pending = m_pending.take(ticket);
    ::close(pending.descriptor);
    std::optional<double> milliseconds;
    if (connected)
        milliseconds = double(monotonicNanoseconds() - pending.startedNanoseconds) / 1e6;
    m_ended(ticket, milliseconds);
}

} // namespace zelk
