#pragma once

#include <QString>

namespace zelk {

// The check made before a device's web page goes to the browser, on both tabs. The address is
// built from texts that came from the network or from a file ("80@evil.example" as a port turns
// the address into user information in front of another host), so only this form is opened:
// "http" or "https", "://", exactly the expected host, ":" and a port number from 1 to 65535
// in digits; no user information, path, query or fragment.
namespace web_address {

bool isOpenable(const QString &address, const QString &expectedHost);
bool isPortNumber(const QString &text);
// Letters, digits, ".", "-" and "_": an IPv4 address or a host name, nothing that a browser
// would read as the end of the host.
bool isPlainHost(const QString &host);

} // namespace web_address

} // namespace zelk
