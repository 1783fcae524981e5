#pragma once

#include "core/domain/entities/device.h"

#include <QObject>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <vector>

namespace zelk {

// Where discovered devices come from, and how a discovery is started.
class DeviceRepository : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Sends the discovery probe; fails when the transport fails.
    virtual QCoro::Task<> sendDiscoveryBroadcast() = 0;
    // Makes the transport ready for probes sent to single addresses; fails like a search.
    virtual QCoro::Task<> prepareUnicastProbes() = 0;
    // Sends the probe to one IPv4 address at once; false when it could not be sent.
    virtual bool sendProbeTo(quint32 ipv4Address) = 0;

    // Work done with each batch of valid replies on the thread that reads them, in arrival
    // order; what it returns runs on this object's thread in a later turn, in order. While it is
    // set, replies go to it instead of the device stream; an empty one gives them back to the
    // stream. Returns false where replies are not read on a thread of their own: they then
    // stay on the device stream.
    using ReplyBatchWork = std::function<std::function<void()>(std::vector<Device>)>;
    virtual bool takeReplyBatches(ReplyBatchWork work) {
        Q_UNUSED(work);
        return false;
    }

    // The programs other than this one that also receive on the discovery port, and may be
    // handed replies meant for this one.
    virtual QStringList otherReceivers() const { return {}; }

Q_SIGNALS:
    // The device stream: one event per valid reply, in arrival order, also outside a discovery
    // run; a device that answers again is published again. Listeners receive each event in a
    // later turn of the event loop than the one in which its datagram was handled.
    void deviceDiscovered(zelk::Device device);
};

} // namespace zelk
