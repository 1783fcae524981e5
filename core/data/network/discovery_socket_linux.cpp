#include "core/data/network/discovery_socket.h"

#include "core/data/network/udp_port_holder.h"
#include "core/domain/entities/discovery_failure.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelk {

namespace {

constexpr int receiveBufferSize = 64 * 1024 * 1024;

QString systemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void throwBindFailure(int fd, quint16 port) {
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (error == EADDRINUSE)
        throw DiscoveryFailure(DiscoveryFailure::Kind::PortInUse, udp_port_holder::find(port));
    throw DiscoveryFailure(DiscoveryFailure::Kind::BindFailed, systemErrorText(error));
}

void enableOption(int fd, int level, int option, quint16 port) {
    const int on = 1;
    if (::setsockopt(fd, level, option, &on, sizeof on) != 0)
        throwBindFailure(fd, port);
}

// Thousands of devices answer a probe within milliseconds, faster than the window takes them in,
// and the system's usual receive buffer would drop most of them. 64 MiB holds a flood of a
// hundred thousand replies while the reader is off the processor; the memory is only taken
// while replies wait. The system caps the size at its own limit unless the program may force it;
// a refusal is no reason to fail.
void enlargeReceiveBuffer(int fd) {
    const int size = receiveBufferSize;
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

// Qt's bind modes cannot set SO_REUSEPORT, so the socket is prepared here and handed over.
// IP_PKTINFO makes every datagram carry the index of the card it arrived on.
int bindDiscoverySocket(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        throwBindFailure(fd, port);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    enableOption(fd, SOL_SOCKET, SO_REUSEADDR, port);
    enableOption(fd, SOL_SOCKET, SO_REUSEPORT, port);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        throwBindFailure(fd, port);

    enableOption(fd, SOL_SOCKET, SO_BROADCAST, port);
    enableOption(fd, IPPROTO_IP, IP_PKTINFO, port);
    const unsigned char hopLimit = 1;
    if (::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &hopLimit, sizeof hopLimit) != 0)
        throwBindFailure(fd, port);
    enlargeReceiveBuffer(fd);
    return fd;
}

} // namespace

qintptr discovery_socket::bind(quint16 port) {
    return bindDiscoverySocket(port);
}

void discovery_socket::close(qintptr socket) {
    ::close(int(socket));
}

QStringList discovery_socket::otherReceivers(qintptr socket, quint16 port) {
    struct stat status {};
    if (::fstat(int(socket), &status) != 0)
        return {};
    return udp_port_holder::others(port, quint64(status.st_ino));
}

QString discovery_socket::errorText(int error) {
    return systemErrorText(error);
}

} // namespace zelk
