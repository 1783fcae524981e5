/*
 * Reads and raises the descriptor limit with getrlimit and setrlimit, and counts the open
 * descriptors by listing /proc/self/fd; what is left is worked out afresh on each call.
 */
#include "core/system/open_file_limit.h"

#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>

namespace zelk::open_file_limit {

namespace {

long softLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    // RLIM_INFINITY would turn negative as a long, so no limit counts as 1048576.
    return limit.rlim_cur == RLIM_INFINITY ? 1L << 20 : long(limit.rlim_cur);
}

long descriptorsOpen() {
    DIR *listing = ::opendir("/proc/self/fd");
    if (!listing)
        return 0;
    long open = 0;
    while (const dirent *entry = ::readdir(listing))
        if (entry->d_name[0] != '.')
            ++open; // the listing's own descriptor counts too: a margin of one
    ::closedir(listing);
    return open;
}

} // namespace

long raiseSoftToHard() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    // Read back instead of assumed, so a refused setrlimit still gives the limit in force.
    return softLimit();
}

long descriptorsLeft() {
    return std::max(0L, softLimit() - descriptorsOpen());
}

} // namespace zelk::open_file_limit
