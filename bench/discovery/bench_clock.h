#pragma once

#include <chrono>
#include <ctime>

// Clocks of the benchmark: the monotonic clock, which every process shares, and this thread's
// processor time.
namespace bench_clock {

using Clock = std::chrono::steady_clock;

inline double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

inline double threadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

} // namespace bench_clock
