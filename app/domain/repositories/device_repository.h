#pragma once

#include "domain/entities/device.h"

#include <QObject>

#include <QCoroTask>

namespace zelk {

// Where discovered devices come from, and how a discovery is started.
class DeviceRepository : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Sends the discovery probe; fails when the transport fails.
    virtual QCoro::Task<> sendDiscoveryBroadcast() = 0;

Q_SIGNALS:
    // The device stream: one event per valid reply, in arrival order, also outside a discovery
    // run; a device that answers again is published again. Listeners receive each event in a
    // later turn of the event loop than the one in which its datagram was handled.
    void deviceDiscovered(zelk::Device device);
};

} // namespace zelk
