/*
 * Defines the class's defaulted destructor out of line, in one place.
 */
#include "window_manager.h"

namespace zelk::platform {

WindowManager::~WindowManager() = default;

} // namespace zelk::platform
