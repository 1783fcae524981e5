/*
 * Decides whether a device's page address may be opened by rebuilding it from the checked IP and
 * port and comparing the whole text.
 */
#include "device_web_address.h"

#include "device.h"

#include <QHostAddress>

namespace zelk {

namespace {

constexpr int largestPort = 65535;
constexpr int longestPortText = 5;

bool isDottedIpv4(const QString &text) {
    const QHostAddress address(text);
    // An address spelled another way, such as "127.1", fails because toString() gives the
    // four-part form.
    return address.protocol() == QAbstractSocket::IPv4Protocol && address.toString() == text;
}

} // namespace

bool DeviceWebAddress::isPortNumber(const QString &text) {
    if (text.isEmpty() || text.size() > longestPortText)
        return false;
    // toInt() alone would also take a sign, as in "+80".
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    const int port = text.toInt();
    return port >= 1 && port <= largestPort;
}

bool DeviceWebAddress::isOpenable(const Device &device) {
    return isDottedIpv4(device.ip()) && isPortNumber(device.porta()) &&
           device.webUrl() ==
               QStringLiteral("http://") + device.ip() + QStringLiteral(":") + device.porta();
}

} // namespace zelk
