#pragma once

#include <QString>

namespace zelk {

class Device;

// The check made before a discovered device's page goes to the browser: the shared WebAddress
// check, and the address of a reply is always "http://" and a dotted IPv4 address.
namespace device_web_address {

bool isOpenable(const Device &device);

} // namespace device_web_address

} // namespace zelk
