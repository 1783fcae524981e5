#pragma once

#include "domain/entities/device.h"

namespace zelk {

// A Device read from a reply datagram. Adds no fields: it only knows the reply's line format.
class DeviceModel : public Device {
public:
    using Device::Device;

    // Builds the record from the decoded reply text and the sender's address. Never fails: a
    // reply of an unexpected shape gives a record that isValidDiscoveryResponse rejects.
    static DeviceModel fromPayload(QString payload, QString senderAddress);

    bool isValidDiscoveryResponse() const;
};

} // namespace zelk
