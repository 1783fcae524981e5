#pragma once

// The memory figures the benchmarks print, in mebibytes.
class ProcessMemory {
public:
    // Resident now (VmRSS), or 0 when the system does not tell.
    static double residentMegabytes();
    // The most that was ever resident.
    static double peakMegabytes();
    // Allocated on the heap now.
    static double heapMegabytes();
};
