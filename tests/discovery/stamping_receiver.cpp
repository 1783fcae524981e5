/*
 * Collects UDP datagrams on loopback together with the kernel's time stamp for each. The
 * constructor asks for stamps before binding, and readAll() drains the non-blocking socket, taking
 * the stamp from the control data. waitUntilStamping() sends itself probes and reads them through
 * readAll(), so call it before the real traffic, which it would otherwise swallow.
 */
#include "stamping_receiver.h"

#include <QThread>

#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

qint64 wallClockNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

} // namespace

StampingReceiver::StampingReceiver(quint16 port)
    : m_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0)) {
    const int on = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    m_bound = ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
}

StampingReceiver::~StampingReceiver() {
    ::close(m_fd);
}

bool StampingReceiver::waitUntilStamping() {
    const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in self{};
    socklen_t size = sizeof self;
    ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&self), &size);
    bool stamping = false;
    for (int attempt = 0; attempt < 50 && !stamping; ++attempt) {
        ::sendto(sender, "x", 1, 0, reinterpret_cast<sockaddr *>(&self), sizeof self);
        QThread::msleep(20);
        const qint64 readAt = wallClockNanoseconds();
        const auto arrivals = readAll();
        // A probe read after the 20 ms sleep shows about 20 ms of age if stamped on arrival, which
        // passes the 10 ms bar. Stamped at reading, it gets a time after readAt and the difference
        // is not positive. The 50 tries take about a second.
        stamping = arrivals.size() == 1 && readAt - arrivals.first().nanoseconds > 10'000'000;
    }
    ::close(sender);
    return stamping;
}

QList<StampingReceiver::Arrival> StampingReceiver::readAll() {
    QList<Arrival> arrivals;
    for (;;) {
        char payload[2048];
        char control[CMSG_SPACE(sizeof(timespec))];
        iovec vector{payload, sizeof payload};
        msghdr message{};
        message.msg_iov = &vector;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t size = ::recvmsg(m_fd, &message, 0);
        // An empty queue makes recvmsg() fail at once, which ends the loop.
        if (size < 0)
            return arrivals;
        timespec stamp{};
        for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS)
                std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
        arrivals.append(
            {QByteArray(payload, size), stamp.tv_sec * 1'000'000'000LL + stamp.tv_nsec});
    }
}
