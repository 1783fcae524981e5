#pragma once

#include <QByteArray>
#include <QHostAddress>

namespace zelk {

// One datagram as the discovery socket delivered it.
struct ReceivedDatagram {
    QByteArray payload;
    QHostAddress sender;
    quint16 senderPort = 0;
    // The system's index of the network card it arrived on, 0 when unknown.
    uint interfaceIndex = 0;
};

} // namespace zelk
