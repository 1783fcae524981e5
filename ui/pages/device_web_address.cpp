#include "ui/pages/device_web_address.h"

#include "core/domain/entities/device.h"
#include "core/domain/entities/web_address.h"

#include <QHostAddress>

namespace zelk {

namespace {

// Comparing with toString() refuses other spellings of the same address.
bool isDottedIpv4(const QString &text) {
    const QHostAddress address(text);
    return address.protocol() == QAbstractSocket::IPv4Protocol && address.toString() == text;
}

} // namespace

bool device_web_address::isOpenable(const Device &device) {
    return isDottedIpv4(device.ip()) && device.webUrl().startsWith(QStringLiteral("http://")) &&
           web_address::isOpenable(device.webUrl(), device.ip());
}

} // namespace zelk
