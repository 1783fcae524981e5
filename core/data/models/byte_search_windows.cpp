/*
 * Searches through string views over both runs, which copies nothing and lets the sizes, not NUL
 * terminators, bound them.
 */
#include "core/data/models/byte_search.h"

#include <string_view>

namespace zelk {

bool byte_search::contains(const char *haystack, std::size_t haystackSize, const char *needle,
                           std::size_t needleSize) {
    return std::string_view(haystack, haystackSize).find(std::string_view(needle, needleSize)) !=
           std::string_view::npos;
}

} // namespace zelk
