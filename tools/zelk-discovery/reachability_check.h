#pragma once

#include "domain/entities/saved_equipment.h"

#include <QList>

namespace zelk::cli {

// One pass of the program's connection check over a list of equipment: a TCP connection
// attempt to each one's address and web port, all under way together, each timed from its
// start until it was accepted or failed.
class ReachabilityCheck {
public:
    // Attempts under way at once; more would run out of file descriptors on long lists.
    static constexpr int maxAttemptsAtOnce = 512;

    struct Result {
        bool online = false;
        double seconds = 0;
    };

    // One result per equipment, in list order, when every attempt has ended.
    static QList<Result> run(const QList<SavedEquipment> &equipments);
};

} // namespace zelk::cli
