#pragma once

#include <QString>

#include <optional>

namespace zelk {

// A MAC address as a key that finds the same device however its text was written: its twelve
// hexadecimal digits in capitals, without separators, so "aa-bb-cc-dd-ee-ff" and
// "AA:BB:CC:DD:EE:FF" are one key. Addresses that tell no device apart (missing, "---", all
// zeros, the unconfigured one) and texts that are no MAC address have no key: they never match.
namespace mac_address_key {

std::optional<QString> from(const QString &mac);
bool sameDevice(const QString &a, const QString &b);

} // namespace mac_address_key

} // namespace zelk
