#pragma once

#include <QByteArray>
#include <QHostAddress>

namespace zelk {

class Ipv4Interface;

// Sends one probe datagram from a bound UDP socket, either where the routing table sends it or
// out of one given network card (IP_PKTINFO names the card and the source address, so that a
// broadcast leaves by every card, not only by the one the default route uses).
class ProbeSender {
public:
    explicit ProbeSender(qintptr socketDescriptor) : m_fd(socketDescriptor) {}

    // 0 when the system took the datagram, its error number (errno, or WSAGetLastError on
    // Windows) otherwise.
    int send(const QByteArray &bytes, const QHostAddress &destination, quint16 port) const;
    int sendVia(const Ipv4Interface &card, const QByteArray &bytes, const QHostAddress &destination,
                quint16 port) const;

    // The address that a datagram to destination, sent without naming a card, leaves from: one
    // of the card that the routes lead out of. Null when no route leads there. Sends nothing.
    static QHostAddress routedSource(const QHostAddress &destination);

private:
    int sendMessage(const QByteArray &bytes, const QHostAddress &destination, quint16 port,
                    const Ipv4Interface *card) const;

    qintptr m_fd;
};

} // namespace zelk
