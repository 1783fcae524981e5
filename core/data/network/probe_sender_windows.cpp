#include "core/data/network/probe_sender.h"

#include "core/data/network/ipv4_interface.h"

#include <cstring>

// Windows sockets first: the headers after it build on its declarations.
#include <winsock2.h>

#include <mswsock.h>
#include <ws2tcpip.h>

namespace zelk {

int ProbeSender::send(const QByteArray &bytes, const QHostAddress &destination,
                      quint16 port) const {
    return sendMessage(bytes, destination, port, nullptr);
}

int ProbeSender::sendVia(const Ipv4Interface &card, const QByteArray &bytes,
                         const QHostAddress &destination, quint16 port) const {
    return sendMessage(bytes, destination, port, &card);
}

// WSASendMsg with IP_PKTINFO, as sendmsg on Linux: the card and the source address travel with
// the datagram. The socket does not block (the reader's event selection made it so).
int ProbeSender::sendMessage(const QByteArray &bytes, const QHostAddress &destination, quint16 port,
                             const Ipv4Interface *card) const {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(destination.toIPv4Address());
    to.sin_port = htons(port);
    WSABUF data{ULONG(bytes.size()), const_cast<char *>(bytes.constData())};

    WSAMSG message{};
    message.name = reinterpret_cast<sockaddr *>(&to);
    message.namelen = sizeof to;
    message.lpBuffers = &data;
    message.dwBufferCount = 1;

    alignas(WSACMSGHDR) char control[WSA_CMSG_SPACE(sizeof(IN_PKTINFO))] = {};
    if (card) {
        message.Control = {ULONG(sizeof control), control};
        WSACMSGHDR *header = WSA_CMSG_FIRSTHDR(&message);
        header->cmsg_level = IPPROTO_IP;
        header->cmsg_type = IP_PKTINFO;
        header->cmsg_len = WSA_CMSG_LEN(sizeof(IN_PKTINFO));
        IN_PKTINFO info{};
        info.ipi_ifindex = ULONG(card->index);
        info.ipi_addr.s_addr = htonl(card->address.toIPv4Address());
        std::memcpy(WSA_CMSG_DATA(header), &info, sizeof info);
    }
    DWORD sent = 0;
    return ::WSASendMsg(SOCKET(m_fd), &message, 0, &sent, nullptr, nullptr) != 0
               ? ::WSAGetLastError()
               : 0;
}

QHostAddress ProbeSender::routedSource(const QHostAddress &destination) {
    const SOCKET socket =
        ::WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (socket == INVALID_SOCKET)
        return {};
    // Connecting a datagram socket only looks the route up; a broadcast needs the permission.
    const BOOL on = TRUE;
    ::setsockopt(socket, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char *>(&on), sizeof on);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(destination.toIPv4Address());
    to.sin_port = htons(9); // any port: the route does not depend on it
    sockaddr_in from{};
    int fromLength = sizeof from;
    QHostAddress source;
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr *>(&from), &fromLength) == 0 &&
        from.sin_addr.s_addr != INADDR_ANY)
        source = QHostAddress(ntohl(from.sin_addr.s_addr));
    ::closesocket(socket);
    return source;
}

} // namespace zelk
