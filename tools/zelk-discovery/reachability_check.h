#pragma once

#include "core/domain/entities/saved_equipment.h"

#include <QList>

#include <chrono>
#include <optional>

namespace zelk::cli {

// One pass of the program's connection check over a list of equipment: a TCP connection
// attempt to each one's address and web port, run by the same checker as the window's, each
// timed until it was accepted.
class ReachabilityCheck {
public:
    // Sockets open at once; the rest of a long list waits its turn.
    static constexpr int maxAttemptsAtOnce = 512;

    struct Result {
        bool online = false;
        // Until the connection was accepted; none when it failed.
        std::optional<double> seconds;
    };

    // One result per equipment, in list order, when every attempt has ended: at the latest
    // timeLimit after the run started, however long the list.
    static QList<Result> run(const QList<SavedEquipment> &equipments,
                             std::chrono::milliseconds timeLimit);
};

} // namespace zelk::cli
