#pragma once

#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A loopback listener that never accepts and whose queue is already full: a connection attempt
// to it gets no answer and stays pending until the system gives up (minutes later).
class HangingListener {
public:
    HangingListener() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_fd, 0);
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        // A backlog of 0 holds one established connection; this one fills it.
        m_filler.connectToHost(QStringLiteral("127.0.0.1"), m_port);
        m_filled = m_filler.waitForConnected(5000);
    }
    ~HangingListener() { ::close(m_fd); }
    HangingListener(const HangingListener &) = delete;
    HangingListener &operator=(const HangingListener &) = delete;

    bool isReady() const { return m_fd >= 0 && m_filled; }
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    QTcpSocket m_filler;
    bool m_filled = false;
};
