/*
 * Holds a network interface's name, IPv4 address and prefix length, and derives its netmask and
 * subnet text from them. The same mask decides whether a device's address lies in that subnet.
 */
#include "domain/entities/receiving_interface.h"
#include "domain/entities/subnet_range.h"

#include <QHostAddress>

namespace zelk {

ReceivingInterface::ReceivingInterface(QString name, QString address, int prefixLength)
    : m_name(std::move(name)), m_address(std::move(address)), m_prefixLength(prefixLength) {}

QString ReceivingInterface::netmask() const {
    return QHostAddress(SubnetRange::maskOf(m_prefixLength)).toString();
}

QString ReceivingInterface::subnet() const {
    const quint32 network =
        QHostAddress(m_address).toIPv4Address() & SubnetRange::maskOf(m_prefixLength);
    return QHostAddress(network).toString() + u'/' + QString::number(m_prefixLength);
}

QString ReceivingInterface::description() const {
    return m_name + QStringLiteral(" (") + m_address + u'/' + QString::number(m_prefixLength) +
           u')';
}

// Without a known interface, or for a text that is not IPv4, the answer is true: only a proven
// mismatch counts as outside.
bool ReceivingInterface::holds(const QString &ip) const {
    if (!isKnown())
        return true;
    bool ok = false;
    const quint32 device = QHostAddress(ip).toIPv4Address(&ok);
    if (!ok)
        return true;
    const quint32 mask = SubnetRange::maskOf(m_prefixLength);
    return (device & mask) == (QHostAddress(m_address).toIPv4Address() & mask);
}

} // namespace zelk
