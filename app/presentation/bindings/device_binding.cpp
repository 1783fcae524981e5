#include "device_binding.h"

#include "registry.h"

namespace zelk {

void DeviceBinding::dependencies() {
}

} // namespace zelk
