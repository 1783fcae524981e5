/*
 * Reads a saved equipment's address and port into a form that can be shown, and tells why it could
 * not be connected to. The constructor accepts any values; callers ask flaw() for the verdict.
 */
#include "equipment_address.h"

#include "core/reachability/connection_attempt.h"

#include <QHostAddress>

#include <algorithm>

namespace zelk::cli {

namespace {

constexpr qsizetype longestHostName = 253;

bool isHostNameCharacter(QChar character) {
    return (character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z') ||
           (character >= u'0' && character <= u'9') || character == u'-' || character == u'.' ||
           character == u'_';
}

bool isHostName(const QString &host) {
    return host.size() <= longestHostName &&
           std::all_of(host.cbegin(), host.cend(), isHostNameCharacter);
}

} // namespace

// The port is kept as a 64-bit number without a range check, so flaw() can quote an out-of-range
// value.
EquipmentAddress::EquipmentAddress(const SavedEquipment &equipment)
    : m_host(equipment.ip().trimmed()), m_port(ConnectionAttempt::portFromText(equipment.port())) {}

QString EquipmentAddress::text() const {
    // A colon marks an IPv6 address: "fe80::1" with port 80 gives "[fe80::1]:80".
    const QString host = m_host.contains(u':') ? QString(u'[' + m_host + u']') : m_host;
    return host + u':' + QString::number(m_port);
}

QString EquipmentAddress::flaw() const {
    // Must come first: isHostName() accepts an empty string, as all_of is true for no characters.
    if (m_host.isEmpty())
        return QStringLiteral("endereço vazio");
    if (m_port < 1 || m_port > 65535)
        return QStringLiteral("porta %1 fora de 1 a 65535").arg(m_port);
    // IPv4 addresses already pass as host names, being digits and dots, so the QHostAddress test
    // matters for IPv6.
    if (!isHostName(m_host) && QHostAddress(m_host).isNull())
        return QStringLiteral("o endereço não é um IP nem um nome de host");
    return {};
}

} // namespace zelk::cli
