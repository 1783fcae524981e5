#include "platform/fresh_memory.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace zelk::platform::fresh_memory {

namespace {

// A few large pages at least; below that the faults are few anyway.
constexpr std::size_t worthwhileBytes = 8 * 1024 * 1024;

} // namespace

void preferLargePages(void *data, std::size_t bytes) {
    if (bytes < worthwhileBytes)
        return;
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto start = (std::uintptr_t(data) + page - 1) / page * page;
    const auto end = (std::uintptr_t(data) + bytes) / page * page;
    ::madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
}

} // namespace zelk::platform::fresh_memory
