/*
 * Each connection is closed as soon as it is accepted, on a thread that lives from open() to
 * close(); m_fd is -1 between the two, which makes a repeated call of either do nothing.
 */
#include "loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int backlog = 4096;
}

LoopbackListener::LoopbackListener() {
    open();
}

LoopbackListener::~LoopbackListener() {
    close();
}

void LoopbackListener::open() {
    if (m_fd >= 0)
        return;
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Lets a later open bind the port again while connections of the earlier run still linger in
    // TIME_WAIT.
    const int yes = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // 0 at the first open, so the system picks a free port, which is read back below and bound
    // again by later opens.
    address.sin_port = htons(m_port);
    socklen_t length = sizeof address;
    ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(m_fd, backlog);
    ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this, fd = m_fd] { acceptUntilClosed(fd); });
}

void LoopbackListener::close() {
    if (m_fd < 0)
        return;
    ::shutdown(m_fd, SHUT_RDWR); // wakes the blocked accept
    // The thread must have left accept before the descriptor is closed, as its number could be
    // reused at once.
    m_acceptor.join();
    ::close(m_fd);
    m_fd = -1;
}

void LoopbackListener::acceptUntilClosed(int fd) {
    for (;;) {
        const int connection = ::accept(fd, nullptr, nullptr);
        if (connection < 0)
            return;
        ::close(connection);
    }
}
