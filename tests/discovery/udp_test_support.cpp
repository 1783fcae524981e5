/*
 * Finds a free UDP port by letting the system choose one, and counts the sockets bound to a port
 * by reading /proc/net/udp.
 */
#include "udp_test_support.h"

#include "process_sockets.h"

#include <QUdpSocket>

namespace udp_test_support {

quint16 freePort() {
    QUdpSocket probe;
    // Port 0 lets the system choose. The socket closes on return, so the port is free but not
    // reserved.
    probe.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress);
    return probe.localPort();
}

int socketsOfThisProcessBoundTo(quint16 port) {
    constexpr int localAddressColumn = 1;
    return process_sockets::countInTable(
        QStringLiteral("/proc/net/udp"), [port](const process_sockets::Row &row) {
            return process_sockets::endsInPort(row.at(localAddressColumn), port);
        });
}

} // namespace udp_test_support
