#include "core/data/network/tcp_connector.h"

#include "core/data/network/winsock_session.h"

#include <QHostAddress>
#include <QWinEventNotifier>

#include <chrono>
#include <cstring>

// Windows sockets first: the headers after it build on its declarations.
#include <winsock2.h>

#include <iphlpapi.h>
#include <ws2tcpip.h>

namespace zelk {

namespace {

qint64 monotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ULONG scopeIndex(const QString &scope) {
    if (scope.isEmpty())
        return 0;
    bool numeric = false;
    const ULONG index = scope.toUInt(&numeric);
    return numeric ? index : ::if_nametoindex(scope.toLocal8Bit().constData());
}

// The socket address of address:port; its length, or 0 when the address is not IPv4 or IPv6.
int socketAddress(const QHostAddress &address, quint16 port, sockaddr_storage &storage) {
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

SOCKET nonBlockingSocket(int family) {
    const SOCKET socket =
        ::WSASocketW(family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    u_long nonBlocking = 1;
    if (socket != INVALID_SOCKET && ::ioctlsocket(socket, FIONBIO, &nonBlocking) != 0) {
        ::closesocket(socket);
        return INVALID_SOCKET;
    }
    return socket;
}

} // namespace

// Every pending attempt's socket is selected for FD_CONNECT on one event, watched by one notifier
// (as one epoll set is on Linux): when it fires, each pending socket is asked whether its attempt
// ended and with which error, so a turn of the event loop costs what is pending, once.
TcpConnector::TcpConnector(Ended ended, QObject *parent)
    : QObject(parent), m_ended(std::move(ended)), m_epoll(-1) {
    winsock_session::ensureStarted();
    const WSAEVENT event = ::WSACreateEvent();
    if (event == WSA_INVALID_EVENT)
        return; // every attempt then fails
    m_event = new QWinEventNotifier(event, this);
    connect(m_event, &QWinEventNotifier::activated, this, &TcpConnector::takeEndedConnections);
}

TcpConnector::~TcpConnector() {
    for (const Pending &pending : std::as_const(m_pending))
        ::closesocket(SOCKET(pending.descriptor));
    if (m_event) {
        const HANDLE event = m_event->handle();
        delete m_event;
        ::WSACloseEvent(event);
    }
}

void TcpConnector::start(quint64 ticket, const QHostAddress &address, quint16 port) {
    sockaddr_storage storage;
    const int length = socketAddress(address, port, storage);
    const SOCKET socket =
        length == 0 || !m_event ? INVALID_SOCKET : nonBlockingSocket(storage.ss_family);
    if (socket == INVALID_SOCKET) {
        m_ended(ticket, std::nullopt);
        return;
    }
    m_pending.insert(ticket, {qintptr(socket), monotonicNanoseconds()});
    // Selected before connecting: Windows records the end of an attempt (FD_CONNECT) only for a
    // socket selected for it when it ends, and on loopback a refusal ends it at once.
    if (::WSAEventSelect(socket, m_event->handle(), FD_CONNECT) != 0) {
        end(ticket, false);
        return;
    }
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&storage), length) == 0)
        end(ticket, true);
    else if (::WSAGetLastError() != WSAEWOULDBLOCK)
        end(ticket, false);
}

bool TcpConnector::cancel(quint64 ticket) {
    const auto it = m_pending.constFind(ticket);
    if (it == m_pending.cend())
        return false;
    ::closesocket(SOCKET(it->descriptor));
    m_pending.erase(it);
    return true;
}

// The event is cleared first: an attempt that ends while the others are asked sets it again.
void TcpConnector::takeEndedConnections() {
    ::WSAResetEvent(m_event->handle());
    QList<std::pair<quint64, bool>> ended;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        WSANETWORKEVENTS events{};
        if (::WSAEnumNetworkEvents(SOCKET(it->descriptor), nullptr, &events) != 0)
            ended.append({it.key(), false});
        else if (events.lNetworkEvents & FD_CONNECT) {
            // A reset can only follow an established connection: the device answered.
            const int error = events.iErrorCode[FD_CONNECT_BIT];
            ended.append({it.key(), error == 0 || error == WSAECONNRESET});
        }
    }
    for (const auto &[ticket, connected] : ended)
        if (m_pending.contains(ticket)) // a report may have cancelled others
            end(ticket, connected);
}

void TcpConnector::end(quint64 ticket, bool connected) {
    const Pending pending = m_pending.take(ticket);
    ::closesocket(SOCKET(pending.descriptor));
    std::optional<double> milliseconds;
    if (connected)
        milliseconds = double(monotonicNanoseconds() - pending.startedNanoseconds) / 1e6;
    m_ended(ticket, milliseconds);
}

} // namespace zelk
