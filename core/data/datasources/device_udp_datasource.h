#pragma once

#include "core/data/network/received_datagram.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <vector>

namespace zelk {

// The discovery transport: the one UDP socket of the application, bound on the discovery port,
// that sends the probe as an IPv4 broadcast and hands every datagram it receives to its
// listeners.
class DeviceUdpDatasource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Makes sure the socket is bound. Once bound, every later call succeeds at once; after a
    // failed bind the next call tries again (the port may have been freed meanwhile). Fails
    // with a DiscoveryFailure that says why.
    virtual QCoro::Task<> initSocket() = 0;
    // Sends the message three times to the broadcast address at the given port, and out of
    // every network card that can broadcast. Fails with a DiscoveryFailure when no card can
    // broadcast or when the system refused every probe; the three rounds are sent regardless.
    virtual QCoro::Task<> sendBroadcast(QString message, int port) = 0;
    // Sends one datagram to one address, at once; false when there is no bound socket or the
    // system refused it. The caller binds first (initSocket) and paces the calls.
    virtual bool sendUnicast(const QByteArray &bytes, const QHostAddress &address, int port) = 0;

    // Work done with each batch of datagrams on the thread that reads them, in arrival order;
    // what it returns runs on this object's thread in a later turn of its event loop. The next
    // batch is worked on while that runs, and its result comes in the turn after: one result
    // per turn. While it is set, datagramReceived carries the datagrams only when more than one
    // receiver listens to it (the taker is expected to listen too, for datagrams put on the stream
    // directly, and to skip those it has handled: isRepeatingHandledBatch()). Set it before the
    // first initSocket. Returns false where datagrams are not read on a thread of their own: they
    // then stay on datagramReceived.
    using BatchWork = std::function<std::function<void()>(std::vector<ReceivedDatagram> &)>;
    virtual bool takeBatches(BatchWork work) {
        Q_UNUSED(work);
        return false;
    }
    // The programs other than this one with a socket on the discovery port: with port reuse,
    // the system may hand them replies meant for this one. Empty when there are none (or no
    // socket yet).
    virtual QStringList otherReceivers() const { return {}; }

    // True while datagramReceived repeats, for its other listeners, a batch that the batch work
    // has already handled.
    virtual bool isRepeatingHandledBatch() const { return false; }

Q_SIGNALS:
    // The datagram stream: every datagram received, in arrival order, each delivered in a later
    // turn of the event loop than the one that read it. `interfaceIndex`: the system's index of
    // the network card it arrived on, 0 when unknown.
    void datagramReceived(QByteArray payload, QHostAddress sender, quint16 senderPort,
                          uint interfaceIndex = 0);
};

} // namespace zelk
