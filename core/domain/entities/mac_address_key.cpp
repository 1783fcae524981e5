/*
 * Reduces a MAC text to a key by dropping separators, raising case and requiring exactly twelve
 * hexadecimal digits. Device::hasZeroMac then refuses addresses that many devices may share.
 */
#include "core/domain/entities/mac_address_key.h"

#include "core/domain/entities/device.h"

#include <algorithm>

namespace zelk {

namespace {

constexpr qsizetype macDigits = 12;

bool isSeparator(QChar c) {
    return c == u':' || c == u'-' || c == u'.' || c.isSpace();
}

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

} // namespace

std::optional<QString> mac_address_key::from(const QString &mac) {
    QString digits;
    digits.reserve(macDigits);
    // Capitals come before the digit check, because isHexDigit knows only A to F.
    for (QChar c : mac)
        if (!isSeparator(c))
            digits.append(c.toUpper());
    if (digits.size() != macDigits || !std::all_of(digits.cbegin(), digits.cend(), isHexDigit))
        return std::nullopt;
    if (Device(QString(), digits, QString(), QString(), QString(), QString(), QString())
            .hasZeroMac())
        return std::nullopt;
    return digits;
}

bool mac_address_key::sameDevice(const QString &a, const QString &b) {
    const std::optional<QString> key = from(a);
    // Two empty optionals compare equal, so without the first test two unusable addresses would
    // match.
    return key && key == from(b);
}

} // namespace zelk
