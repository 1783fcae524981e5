#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <QCoroTask>

namespace zelk {

// The discovery transport: the one UDP socket of the application, bound on the discovery port,
// that sends the probe as an IPv4 broadcast and hands every datagram it receives to its
// listeners.
class DeviceUdpDatasource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Makes sure the socket is bound. The bind runs once; every later call ends the way that
    // one bind ended, failing with its error if it failed.
    virtual QCoro::Task<> initSocket() = 0;
    // Sends the message three times to the broadcast address at the given port.
    virtual QCoro::Task<> sendBroadcast(QString message, int port) = 0;

Q_SIGNALS:
    // The datagram stream: every datagram received, in arrival order, each delivered in a later
    // turn of the event loop than the one that read it.
    void datagramReceived(QByteArray payload, QHostAddress sender, quint16 senderPort);
};

} // namespace zelk
