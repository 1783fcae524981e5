#pragma once

#include "equipment_fixtures.h"

#include "ui/pages/equipment_outcome_text.h"

// For the tests that read the notifications: the controller started as the fixtures start it,
// with what its operations come to worded as the program words it.
namespace equipment_fixtures {

inline MyEquipmentsController &
startWordedController(TestEnvironment &env,
                      std::chrono::milliseconds checkPeriod = std::chrono::milliseconds(50)) {
    MyEquipmentsController &controller = env.equipments(checkPeriod);
    equipment_outcome_text::showEveryOutcomeOf(controller, *env.notifier);
    return controller;
}

} // namespace equipment_fixtures
