/*
 * Keeps what one reply said about a device and derives from it a model number, two web addresses
 * and checks on the MAC and the subnet. The derived values are not stored: each call works them
 * out from the stored texts. hasZeroMac first tries a pass that builds no strings and falls back
 * to a normalized copy, while imageUrl builds on cleanModelId.
 */
#include "core/domain/entities/device.h"

#include <optional>

namespace zelk {

namespace {

// Devices leave the factory with this address until they are configured.
const QString unconfiguredMac = QStringLiteral("02D7E5A00000");

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Device::hasZeroMac for an address of ASCII characters, read in place; nothing for any other.
std::optional<bool> zeroAsciiMac(QStringView mac) {
    // Counts the characters that are not separators, so it doubles as the index into
    // unconfiguredMac; the bound below is tested before at() reads there.
    qsizetype digits = 0;
    bool allZero = true;
    bool unconfigured = true;
    for (const QChar c : mac) {
        if (c.unicode() >= 0x80)
            return std::nullopt;
        if (c == u'-' || c == u':' || c == u' ')
            continue;
        const char16_t upper =
            c >= u'a' && c <= u'z' ? char16_t(c.unicode() - (u'a' - u'A')) : c.unicode();
        allZero = allZero && upper == u'0';
        unconfigured =
            unconfigured && digits < unconfiguredMac.size() && upper == unconfiguredMac.at(digits);
        ++digits;
    }
    // The length test refuses a mere prefix: "02-D7" matches so far, but has 4 digits and not 12.
    // A text that is empty or only separators leaves allZero true, the same answer as the isEmpty
    // branch in hasZeroMac.
    return allZero || (unconfigured && digits == unconfiguredMac.size());
}

} // namespace

Device::Device()
    : Device(placeholder, placeholder, QString(), placeholder, defaultPort, placeholder,
             placeholder) {}

Device::Device(QString host, QString mac, QString ip, QString model, QString port, QString firmware,
               QString hardware)
    : m_host(std::move(host)), m_mac(std::move(mac)), m_ip(std::move(ip)),
      m_model(std::move(model)), m_port(std::move(port)), m_firmware(std::move(firmware)),
      m_hardware(std::move(hardware)) {}

// The copy is a temporary, so this call picks the && overload and does not recurse; the original
// stays unchanged.
Device Device::withReceivingInterface(ReceivingInterface receivedOn) const & {
    return Device(*this).withReceivingInterface(std::move(receivedOn));
}

Device Device::withReceivingInterface(ReceivingInterface receivedOn) && {
    m_receivedOn = std::move(receivedOn);
    return std::move(*this);
}

bool Device::isOutsideReceivingSubnet() const {
    return !m_receivedOn.holds(m_ip);
}

// A model "AB-0450x" gives "0450".
QString Device::cleanModelId() const {
    QString digits;
    digits.reserve(m_model.size());
    for (const QChar c : m_model)
        if (isAsciiDigit(c))
            digits.append(c);
    return digits;
}

bool Device::hasZeroMac() const {
    if (const std::optional<bool> plain = zeroAsciiMac(m_mac))
        return *plain;
    QString digits = m_mac;
    digits.remove(u'-').remove(u':').remove(u' ');
    digits = digits.toUpper();
    if (digits.isEmpty())
        return true;
    const bool allZero =
        std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == u'0'; });
    return allZero || digits == unconfiguredMac;
}

QString Device::webUrl() const {
    return u"http://" + m_ip + u':' + m_port;
}

QString Device::imageUrl() const {
    const QString id = cleanModelId();
    if (id.isEmpty())
        return QString();
    return QStringLiteral("https://" ZELK_PICTURE_HOST
                          "/wp-content/uploads/zelk_discovery/devices/") +
           id + u".png";
}

} // namespace zelk
