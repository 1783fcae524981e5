/*
 * Sends IPv4 datagrams through the descriptor in m_fd and finds which local address the system
 * would use towards a destination. send and sendVia both end in sendMessage and differ only in
 * whether a card's index and address go along as control data. Their result is an error number, 0
 * for success. routedSource does not use m_fd: it opens a descriptor of its own and closes it
 * before returning.
 */
#include "core/data/network/probe_sender.h"

#include "core/data/network/ipv4_interface.h"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zelk {

int ProbeSender::send(const QByteArray &bytes, const QHostAddress &destination,
                      quint16 port) const {
    return sendMessage(bytes, destination, port, nullptr);
}

int ProbeSender::sendVia(const Ipv4Interface &card, const QByteArray &bytes,
                         const QHostAddress &destination, quint16 port) const {
    return sendMessage(bytes, destination, port, &card);
}

int ProbeSender::sendMessage(const QByteArray &bytes, const QHostAddress &destination, quint16 port,
                             const Ipv4Interface *card) const {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(destination.toIPv4Address());
    to.sin_port = htons(port);
    iovec data{const_cast<char *>(bytes.constData()), std::size_t(bytes.size())};

    msghdr message{};
    message.msg_name = &to;
    message.msg_namelen = sizeof to;
    message.msg_iov = &data;
    message.msg_iovlen = 1;

    // Aligned because the bytes are accessed as a cmsghdr. CMSG_SPACE counts header and padding:
    // 32 bytes on 64-bit Linux for the 12-byte in_pktinfo, while cmsg_len below leaves out the
    // trailing padding and is 28.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    if (card) {
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr *header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = IPPROTO_IP;
        header->cmsg_type = IP_PKTINFO;
        header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_ifindex = card->index;
        // When sending, ipi_spec_dst is the source address, despite its name; ipi_ifindex picks
        // the outgoing card.
        info.ipi_spec_dst.s_addr = htonl(card->address.toIPv4Address());
        std::memcpy(CMSG_DATA(header), &info, sizeof info);
    }
    // With MSG_DONTWAIT a full send buffer comes back at once as EAGAIN instead of stalling the
    // caller.
    return ::sendmsg(int(m_fd), &message, MSG_DONTWAIT) < 0 ? errno : 0;
}

QHostAddress ProbeSender::routedSource(const QHostAddress &destination) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    // Connecting a datagram socket only looks the route up; a broadcast needs the permission.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(destination.toIPv4Address());
    to.sin_port = htons(9); // any port: the route does not depend on it
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    QHostAddress source;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&from), &fromLength) == 0)
        source = QHostAddress(ntohl(from.sin_addr.s_addr));
    ::close(fd);
    return source;
}

} // namespace zelk
