#pragma once

#include <QString>

namespace zelk {

// What the device list asks of its owner about an address: whether several listed devices
// share it, and whether a search by unicast covered it (such a device answers through a
// router, so it is not on a wrong subnet).
class DeviceListFacts {
public:
    virtual ~DeviceListFacts() = default;

    virtual bool hasIpConflict(const QString &ip) const = 0;
    virtual bool wasSearchedByUnicast(const QString &ip) const = 0;
};

} // namespace zelk
