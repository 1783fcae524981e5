#pragma once

#include <QString>

namespace zelk {

// The network card a reply arrived on: its name and the IPv4 address and prefix it holds on
// the subnet the reply came from. Empty when the system did not tell.
class ReceivingInterface {
public:
    ReceivingInterface() = default;
    ReceivingInterface(QString name, QString address, int prefixLength);

    bool isKnown() const { return !m_name.isEmpty(); }
    const QString &name() const { return m_name; }
    const QString &address() const { return m_address; }
    int prefixLength() const { return m_prefixLength; }
    // The dotted-decimal netmask of the prefix, such as 255.255.255.0.
    QString netmask() const;
    // The card's subnet in CIDR form, such as 192.168.1.0/24.
    QString subnet() const;
    // "eth0 (192.168.1.10/24)"
    QString description() const;
    // True when the address lies in the card's subnet; an unknown card holds every address.
    bool holds(const QString &ip) const;

    friend bool operator==(const ReceivingInterface &, const ReceivingInterface &) = default;

private:
    QString m_name;
    QString m_address;
    int m_prefixLength = 0;
    // The card's subnet as a number, worked out once: holds() is asked for every reply.
    quint32 m_network = 0;
};

} // namespace zelk
