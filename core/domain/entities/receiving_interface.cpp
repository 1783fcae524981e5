/*
 * Works out the card's subnet number once, at construction, and then tests reply addresses with
 * one mask and one compare. Address text goes first to a reader that walks the characters in
 * place, and only what it turns down reaches QHostAddress. The display texts are built from the
 * same stored values.
 */
#include "core/domain/entities/receiving_interface.h"
#include "core/domain/entities/subnet_range.h"

#include <QHostAddress>

#include <optional>

namespace zelk {

namespace {

// A plain dotted quad ("192.168.1.10") read in place; nothing for any other form, which
// QHostAddress reads (and which it may read otherwise, such as "010" as octal).
std::optional<quint32> plainDottedQuad(const QString &text) {
    quint32 address = 0;
    int parts = 0;
    qsizetype i = 0;
    while (i < text.size() && parts < 4) {
        unsigned value = 0;
        const qsizetype start = i;
        // Up to four digits are taken, so "1921" is seen as too long below while value stays far
        // from overflow.
        while (i < text.size() && i - start < 4 && text[i] >= u'0' && text[i] <= u'9')
            value = value * 10 + unsigned(text[i++].unicode() - u'0');
        const qsizetype digits = i - start;
        if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && text[start] == u'0'))
            return std::nullopt;
        address = (address << 8) | value;
        ++parts;
        if (parts < 4 && (i >= text.size() || text[i++] != u'.'))
            return std::nullopt;
    }
    if (parts != 4 || i != text.size())
        return std::nullopt;
    return address;
}

std::optional<quint32> ipv4Of(const QString &text) {
    if (const std::optional<quint32> plain = plainDottedQuad(text))
        return plain;
    bool ok = false;
    const quint32 address = QHostAddress(text).toIPv4Address(&ok);
    return ok ? std::optional(address) : std::nullopt;
}

} // namespace

// The network is computed from the members, since the parameters have been moved from; m_network
// must therefore stay declared after them. An unreadable address counts as 0.
ReceivingInterface::ReceivingInterface(QString name, QString address, int prefixLength)
    : m_name(std::move(name)), m_address(std::move(address)), m_prefixLength(prefixLength),
      m_network(ipv4Of(m_address).value_or(0) & SubnetRange::maskOf(m_prefixLength)) {}

QString ReceivingInterface::netmask() const {
    return QHostAddress(SubnetRange::maskOf(m_prefixLength)).toString();
}

QString ReceivingInterface::subnet() const {
    return QHostAddress(m_network).toString() + u'/' + QString::number(m_prefixLength);
}

QString ReceivingInterface::description() const {
    return m_name + QStringLiteral(" (") + m_address + u'/' + QString::number(m_prefixLength) +
           u')';
}

bool ReceivingInterface::holds(const QString &ip) const {
    if (!isKnown())
        return true;
    const std::optional<quint32> device = ipv4Of(ip);
    // Text that is not an IPv4 address can't be shown to lie outside, so it counts as held.
    if (!device)
        return true;
    return (*device & SubnetRange::maskOf(m_prefixLength)) == m_network;
}

} // namespace zelk
