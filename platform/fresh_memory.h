#pragma once

#include <cstddef>

// Memory that a long list is about to fill. On first touch each 4 KB page of it faults into the
// process on its own, and where the system runs in a virtual machine each fault is costly: for
// tens of megabytes that takes longer than filling them. In pages of 2 MB the faults are few.
namespace zelk::platform::fresh_memory {

// Asks the system to back [data, data + bytes) with large pages as it is touched. Only a hint:
// small ranges are left alone, and where the system has no large pages nothing changes.
void preferLargePages(void *data, std::size_t bytes);

} // namespace zelk::platform::fresh_memory
