/*
 * Defines the destructor out of line, so the vtable can live in one unit.
 */
#include "platform/file_dialog_service.h"

namespace zelk::platform {

FileDialogService::~FileDialogService() = default;

} // namespace zelk::platform
