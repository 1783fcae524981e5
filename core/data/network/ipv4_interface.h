#pragma once

#include "core/domain/entities/receiving_interface.h"

#include <QHostAddress>
#include <QString>

namespace zelk {

// One IPv4 address held by one network card of this computer, with what discovery needs to
// know about the card: its index, whether it is up and can broadcast, and the subnet's
// directed broadcast address.
class Ipv4Interface {
public:
    int index = 0;
    QString name;
    QHostAddress address;
    int prefixLength = 0;
    QHostAddress broadcast;
    bool isUp = false;
    bool isLoopback = false;
    bool canBroadcast = false;

    // Up, not the loopback, and able to send the probe as a broadcast on its subnet.
    bool probesByBroadcast() const;
    bool holds(const QHostAddress &address) const;
    ReceivingInterface asReceivingInterface() const;
};

} // namespace zelk
