#include "platform/fresh_memory.h"

namespace zelk::platform::fresh_memory {

// Windows gives large pages only to memory allocated as such by a program holding the "lock
// pages in memory" privilege, which a desktop program does not have: the hint does nothing.
void preferLargePages(void *, std::size_t) {}

} // namespace zelk::platform::fresh_memory
