/*
 * Makes connection attempts hang by listening with no backlog and filling the queue with a
 * connection of its own.
 */
#include "hanging_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

HangingListener::HangingListener(quint16 port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(int(m_fd), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    socklen_t length = sizeof address;
    // Port 0 lets the system choose; getsockname writes the chosen port into address, which the
    // filler then connects to. On failure m_filler stays -1, so isReady is false.
    if (::bind(int(m_fd), reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(int(m_fd), 0) != 0 ||
        ::getsockname(int(m_fd), reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    // A backlog of 0 holds one established connection; this one fills it.
    m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
    // Succeeds without an accept, since the kernel completes the handshake.
    if (::connect(int(m_filler), reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(int(m_filler));
        m_filler = -1;
    }
}

HangingListener::~HangingListener() {
    if (m_filler >= 0)
        ::close(int(m_filler));
    ::close(int(m_fd));
}
