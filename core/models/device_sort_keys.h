#pragma once

#include <QString>

namespace zelk {

// How the cells of the discovered device table compare when the table is sorted: IPv4
// addresses and ports as numbers, versions part by part (3.10 after 3.9), other texts without
// regard to case. Texts that are not what a column expects ("---", a name for a port) go
// after the ones that are.
namespace device_sort_keys {

bool addressLess(const QString &left, const QString &right);
bool numberLess(const QString &left, const QString &right);
bool versionLess(const QString &left, const QString &right);
bool textLess(const QString &left, const QString &right);

} // namespace device_sort_keys

} // namespace zelk
