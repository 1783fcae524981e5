#include "core/system/open_file_limit.h"

#include <algorithm>

#include <windows.h>

namespace zelk::open_file_limit {

namespace {

// Windows sets no limit per process on sockets or files beyond the handle table's, which holds
// about 16 million handles.
constexpr long handleLimit = 1L << 24;

} // namespace

long raiseSoftToHard() {
    return handleLimit;
}

long descriptorsLeft() {
    DWORD open = 0;
    if (!::GetProcessHandleCount(::GetCurrentProcess(), &open))
        return handleLimit / 2;
    return std::max(0L, handleLimit - long(open));
}

} // namespace zelk::open_file_limit
