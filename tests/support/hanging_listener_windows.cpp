#include "hanging_listener.h"

#include <winsock2.h>
#include <ws2tcpip.h>

// The Windows sockets' calls; under Wine they are the Linux sockets, whose full queue leaves an
// attempt unanswered as on Linux.
HangingListener::HangingListener(quint16 port) {
    WSADATA data{};
    ::WSAStartup(MAKEWORD(2, 2), &data);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const SOCKET listener = ::socket(AF_INET, SOCK_STREAM, 0);
    m_fd = qintptr(listener);
    const BOOL yes = TRUE;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char *>(&yes),
                 sizeof yes);
    int length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener, 0) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    // A backlog of 0 holds one established connection; this one fills it.
    const SOCKET filler = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::closesocket(filler);
        return;
    }
    m_filler = qintptr(filler);
}

HangingListener::~HangingListener() {
    if (m_filler >= 0)
        ::closesocket(SOCKET(m_filler));
    ::closesocket(SOCKET(m_fd));
    ::WSACleanup();
}
