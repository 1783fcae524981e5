/*
 * Answers from one address entry's own fields whether it can carry a broadcast probe and which
 * other addresses share its subnet.
 */
#include "core/data/network/ipv4_interface.h"

namespace zelk {

bool Ipv4Interface::probesByBroadcast() const {
    return isUp && !isLoopback && canBroadcast;
}

bool Ipv4Interface::holds(const QHostAddress &other) const {
    return other.isInSubnet(address, prefixLength);
}

ReceivingInterface Ipv4Interface::asReceivingInterface() const {
    return ReceivingInterface(name, address.toString(), prefixLength);
}

} // namespace zelk
