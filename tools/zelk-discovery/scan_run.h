#pragma once

#include "domain/entities/device.h"

#include <QList>

#include <chrono>

namespace zelk::cli {

// One discovery run through the program's own discovery: the probes, the reply parsing and
// the merging by MAC address, then the warnings of each device as the window shows them.
// Throws ToolError when the discovery port cannot be bound or no network interface can carry
// the probe.
class ScanRun {
public:
    struct Entry {
        Device device;
        bool zeroMac = false;
        bool ipConflict = false;
    };

    // Waits replyWindow after the probes; the devices in order of their first reply.
    static QList<Entry> run(std::chrono::milliseconds replyWindow);

private:
    static void requireBroadcastInterface();
};

} // namespace zelk::cli
