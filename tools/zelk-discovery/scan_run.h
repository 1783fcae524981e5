#pragma once

#include "core/domain/entities/device.h"

#include <QList>
#include <QString>

#include <chrono>

namespace zelk {
class DeviceController;
}

namespace zelk::cli {

// One discovery run through the program's own discovery: the probes, the reply parsing and
// the merging by MAC address, then the warnings of each device as the window shows them.
// Throws ToolError when the discovery port cannot be bound, when no network card (or not the
// one asked for) can carry the probe, or when the system refused every probe.
class ScanRun {
public:
    struct Request {
        // How long replies are waited for after the probes.
        std::chrono::milliseconds replyWindow{3000};
        // The one card to probe from and listen on; empty for every card.
        QString interfaceName;
        // A routed subnet (CIDR, already checked) probed address by address as well; empty for
        // none.
        QString subnet;
    };

    struct Entry {
        Device device;
        // The product's name, from the product catalogue.
        QString modelName;
        bool zeroMac = false;
        bool ipConflict = false;
        // The address lies outside the subnet of the card the reply arrived on.
        bool wrongSubnet = false;
    };

    struct Result {
        // In the order of their first reply.
        QList<Entry> entries;
        // Why the broadcast part could not search while the routed search went on, and the
        // programs that also receive on the discovery port; empty when neither happened.
        QStringList warnings;
    };

    static Result run(const Request &request);

private:
    static void requireBroadcastInterface();
    static void requireInterface(const QString &name);
    static QString broadcastProblem(const DeviceController &controller, const Request &request);
    static QList<Entry> entriesOf(const DeviceController &controller);
};

} // namespace zelk::cli
