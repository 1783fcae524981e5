#pragma once

namespace zelk {

// Registers builders for the shared objects of discovery and saved equipment; each object is
// built at its first lookup and the same instance is handed out afterwards.
class DeviceBinding {
public:
    static void dependencies();
};

} // namespace zelk
