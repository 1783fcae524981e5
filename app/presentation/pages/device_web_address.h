#pragma once

#include <QString>

namespace zelk {

class Device;

// The check made before a discovered device's page goes to the browser. The port text of a
// reply comes from the network unchecked, so it could carry more than a port ("80@evil.example",
// "80/../x", a second address); only "http://" + the device's IPv4 address + ":" + a port
// number from 1 to 65535 may be opened.
class DeviceWebAddress {
public:
    static bool isOpenable(const Device &device);
    static bool isPortNumber(const QString &text);
};

} // namespace zelk
