#pragma once

#include "platform/desktop/desktop_services.h"

class QWidget;

// Loads the App library and runs its entry point in view. App lies beside the program in the
// build folder, and in the program's private library folder once installed.
namespace engine {

bool run(QWidget *view, const zelk::platform::DesktopServices &services);

} // namespace engine
