#pragma once

#include "saved_lists.h"

#include <QString>

namespace zelk::cli {

// The saved equipment as Prometheus file-based service discovery JSON: one target group per
// equipment, its address and port as the target, its group and name as labels.
class ServiceDiscoveryTargets {
public:
    static QString json(const SavedLists &lists);
};

} // namespace zelk::cli
