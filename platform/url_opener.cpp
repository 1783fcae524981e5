/*
 * Gives the abstract interface's virtual destructor its single out-of-line definition.
 */
#include "platform/url_opener.h"

namespace zelk::platform {

UrlOpener::~UrlOpener() = default;

} // namespace zelk::platform
