/*
 * Turns CIDR text into the range of addresses to probe, or into a Portuguese refusal. parse checks
 * the form, then the prefix, then the network, and calls the private constructor only once all
 * three pass. The constructor fixes the first and last address, on which size, at and contains
 * rely.
 */
#include "core/domain/entities/subnet_range.h"

#include <algorithm>

#include <QHostAddress>
#include <QRegularExpression>

namespace zelk {

namespace {

// 0.0.0.0/8, 127.0.0.0/8 and everything from 224.0.0.0 on (multicast and reserved).
bool holdsNoDevice(quint32 network) {
    // The first byte is enough, because parse lets through only /20 or longer and such a subnet
    // never spans two first bytes.
    const quint32 firstByte = network >> 24;
    return firstByte == 0 || firstByte == 127 || firstByte >= 224;
}

ParsedSubnet refusal(const char16_t *message) {
    return {std::nullopt, QString::fromUtf16(message)};
}

} // namespace

quint32 SubnetRange::maskOf(int prefixLength) {
    // Shifting 32 bits by 32 is undefined, so prefix 0 is answered apart. /24 shifts by 8 and
    // gives 255.255.255.0.
    return prefixLength <= 0 ? 0u : ~quint32(0) << (32 - std::min(prefixLength, 32));
}

SubnetRange::SubnetRange(quint32 network, int prefixLength)
    : m_network(network), m_prefixLength(prefixLength) {
    const quint32 broadcast = network | ~maskOf(prefixLength);
    const bool hasNetworkAndBroadcast = prefixLength < 31;
    m_first = hasNetworkAndBroadcast ? network + 1 : network;
    m_last = hasNetworkAndBroadcast ? broadcast - 1 : broadcast;
}

ParsedSubnet SubnetRange::parse(const QString &text) {
    static const QRegularExpression cidr(
        QStringLiteral("^\\s*(\\d{1,3}(?:\\.\\d{1,3}){3})\\s*/\\s*(\\d{1,2})\\s*$"));
    if (text.trimmed().isEmpty())
        return refusal(u"Informe a rede no formato endereço/prefixo, como 192.168.20.0/24.");
    const QRegularExpressionMatch match = cidr.match(text);
    bool addressOk = false;
    // The pattern accepts any three digits, so a part such as 300 is refused only here.
    const quint32 address =
        match.hasMatch() ? QHostAddress(match.captured(1)).toIPv4Address(&addressOk) : 0;
    if (!match.hasMatch() || !addressOk)
        return refusal(u"Formato inválido: use endereço/prefixo, como 192.168.20.0/24.");
    const int prefixLength = match.captured(2).toInt();
    if (prefixLength > 32)
        return refusal(u"Prefixo inválido: use de /20 a /32.");
    if (prefixLength < widestPrefix)
        return refusal(u"Rede grande demais: use um prefixo de /20 a /32 (até 4.096 endereços).");
    const quint32 network = address & maskOf(prefixLength);
    if (holdsNoDevice(network))
        return refusal(u"Esta rede não pode conter dispositivos: informe uma rede IPv4 comum.");
    return {SubnetRange(network, prefixLength), {}};
}

QString SubnetRange::text() const {
    return QHostAddress(m_network).toString() + u'/' + QString::number(m_prefixLength);
}

} // namespace zelk
