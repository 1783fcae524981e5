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
    // Whether the text holds the marker of the program's own probe, which it hears back.
    static bool hasProbeMarker(const QString &text);
};

} // namespace zelk
