#include "core/data/network/discovery_socket.h"

#include "core/data/network/udp_port_holder.h"
#include "core/data/network/winsock_session.h"
#include "core/domain/entities/discovery_failure.h"

// Windows sockets first: the headers after it build on its declarations.
#include <winsock2.h>

#include <mstcpip.h>
#include <windows.h>
#include <ws2tcpip.h>

namespace zelk {

namespace {

constexpr int receiveBufferSize = 64 * 1024 * 1024;

[[noreturn]] void throwBindFailure(SOCKET socket, quint16 port) {
    const int error = ::WSAGetLastError();
    if (socket != INVALID_SOCKET)
        ::closesocket(socket);
    // WSAEACCES: another program holds the port for its exclusive use.
    if (error == WSAEADDRINUSE || error == WSAEACCES)
        throw DiscoveryFailure(DiscoveryFailure::Kind::PortInUse, udp_port_holder::find(port));
    throw DiscoveryFailure(DiscoveryFailure::Kind::BindFailed, qt_error_string(error));
}

void enableOption(SOCKET socket, int level, int option, quint16 port) {
    const DWORD on = 1;
    if (::setsockopt(socket, level, option, reinterpret_cast<const char *>(&on), sizeof on) != 0)
        throwBindFailure(socket, port);
}

// Windows reports the "port unreachable" answer to an earlier send as a reset of the next
// receive; for a socket that only listens for replies that is noise.
void ignorePortUnreachable(SOCKET socket) {
    BOOL report = FALSE;
    DWORD bytes = 0;
    ::WSAIoctl(socket, SIO_UDP_CONNRESET, &report, sizeof report, nullptr, 0, &bytes, nullptr,
               nullptr);
}

// On Windows SO_REUSEADDR alone lets several programs bind the port (port reuse, as SO_REUSEADDR
// and SO_REUSEPORT on Linux), as long as none asked for SO_EXCLUSIVEADDRUSE; this socket does
// not, so that another program on 30303 still hears the devices. IP_PKTINFO makes every
// datagram carry the index of the card it arrived on.
SOCKET bindDiscoverySocket(quint16 port) {
    winsock_session::ensureStarted();
    const SOCKET socket =
        ::WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (socket == INVALID_SOCKET)
        throwBindFailure(socket, port);
    enableOption(socket, SOL_SOCKET, SO_REUSEADDR, port);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        throwBindFailure(socket, port);

    enableOption(socket, SOL_SOCKET, SO_BROADCAST, port);
    enableOption(socket, IPPROTO_IP, IP_PKTINFO, port);
    const DWORD hopLimit = 1;
    if (::setsockopt(socket, IPPROTO_IP, IP_MULTICAST_TTL,
                     reinterpret_cast<const char *>(&hopLimit), sizeof hopLimit) != 0)
        throwBindFailure(socket, port);
    // A flood of replies waits here while the reader is off the processor; a refusal is no
    // reason to fail.
    const int size = receiveBufferSize;
    ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char *>(&size), sizeof size);
    ignorePortUnreachable(socket);
    return socket;
}

} // namespace

qintptr discovery_socket::bind(quint16 port) {
    return qintptr(bindDiscoverySocket(port));
}

void discovery_socket::close(qintptr socket) {
    ::closesocket(SOCKET(socket));
}

// The system's table names each socket's process: this program's are left out.
QStringList discovery_socket::otherReceivers(qintptr, quint16 port) {
    return udp_port_holder::others(port, quint64(::GetCurrentProcessId()));
}

QString discovery_socket::errorText(int error) {
    return qt_error_string(error);
}

} // namespace zelk
