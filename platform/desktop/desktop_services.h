#pragma once

#include "platform/platform_services.h"

#include <memory>

namespace zelk::platform {

class ScreenInfoService;
class WindowManager;

// What the host hands the application at start: the platform services, and those of the
// window it runs in.
struct DesktopServices {
    PlatformServices platform;
    std::shared_ptr<WindowManager> windowManager;
    std::shared_ptr<ScreenInfoService> screenInfo;
};

} // namespace zelk::platform
