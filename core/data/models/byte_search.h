#pragma once

#include <cstddef>

// Whether a run of bytes holds another, as fast as the system's C library finds it (memmem on
// Linux; Windows' has no such call).
namespace zelk::byte_search {

bool contains(const char *haystack, std::size_t haystackSize, const char *needle,
              std::size_t needleSize);

} // namespace zelk::byte_search
