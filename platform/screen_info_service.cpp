/*
 * Gives the abstract interface's virtual destructor its single out-of-line definition.
 */
#include "platform/screen_info_service.h"

namespace zelk::platform {

ScreenInfoService::~ScreenInfoService() = default;

} // namespace zelk::platform
