#pragma once

#include <QCoroTask>
#include <QSize>

namespace zelk::platform {
class WindowManager;
class ScreenInfoService;
} // namespace zelk::platform

namespace zelk {

// Brings the window into its start-up shape: normal title bar, out of full screen, maximised
// or minimised states, 1000 x 600 centred on the screen under the mouse pointer, not smaller
// than that, transparent background, in the task bar, titled, then shown and focused.
namespace window_preparation {

inline const QSize windowSize{1000, 600};

QCoro::Task<> run(platform::WindowManager &windowManager, platform::ScreenInfoService &screenInfo);

QCoro::Task<> centre(platform::WindowManager &windowManager,
                     platform::ScreenInfoService &screenInfo);

} // namespace window_preparation

} // namespace zelk
