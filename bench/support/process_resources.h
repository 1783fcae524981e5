#pragma once

// What the process holds besides memory, for benchmarks that watch it over long runs.
class ProcessResources {
public:
    // Descriptors open now (entries of /proc/self/fd), or -1 when the system does not tell.
    static int openDescriptors();
    // Threads now, or -1 when the system does not tell.
    static int threads();
};
