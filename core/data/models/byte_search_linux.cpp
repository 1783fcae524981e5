/*
 * Searches by explicit lengths with memmem, so a NUL byte in either run is ordinary data.
 */
#include "core/data/models/byte_search.h"

#include <cstring>

namespace zelk {

bool byte_search::contains(const char *haystack, std::size_t haystackSize, const char *needle,
                           std::size_t needleSize) {
    return ::memmem(haystack, haystackSize, needle, needleSize) != nullptr;
}

} // namespace zelk
