/*
 * Defines the destructor out of line, so the vtable can live in one unit.
 */
#include "platform/desktop/window_manager.h"

namespace zelk::platform {

WindowManager::~WindowManager() = default;

} // namespace zelk::platform
