#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace zelk {

// The discovery socket as the system makes it: bound to the port with port reuse (so that other
// programs on the port still hear the devices), allowed to broadcast, with a large receive
// buffer, and telling the card each datagram arrived on. Qt's bind modes cannot ask for all of
// that, so the socket is prepared natively.
namespace discovery_socket {

// The bound socket. Throws DiscoveryFailure: PortInUse (naming the holder when the system tells)
// or BindFailed with the system's reason.
qintptr bind(quint16 port);
void close(qintptr socket);
// The programs other than this socket's that hold a socket on the port, described for the user;
// with port reuse they may be handed the replies meant for this one.
QStringList otherReceivers(qintptr socket, quint16 port);
// The system's text for an error number that a send reported.
QString errorText(int error);

} // namespace discovery_socket

} // namespace zelk
