#pragma once

#include <QString>

namespace zelk {

struct EquipmentOutcome;
class MyEquipmentsController;
class Notifier;

// The notification that tells the user what an operation on the saved lists or the backup
// files came to: its title, its message and whether it reports an error.
class EquipmentOutcomeText {
public:
    static QString title(const EquipmentOutcome &outcome);
    static QString message(const EquipmentOutcome &outcome);
    static bool isError(const EquipmentOutcome &outcome);
    // Queues the notification.
    static void show(const EquipmentOutcome &outcome, Notifier &notifier);
    // Shows every outcome of the controller from now on, for as long as it lives.
    static void showEveryOutcomeOf(MyEquipmentsController &controller, Notifier &notifier);
};

} // namespace zelk
