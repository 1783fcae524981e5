#pragma once

#include <QString>

namespace zelk {

struct EquipmentOutcome;
class MyEquipmentsController;
class Notifier;

// The notification that tells the user what an operation on the saved lists or the backup
// files came to: its title, its message and whether it reports an error.
namespace equipment_outcome_text {

QString title(const EquipmentOutcome &outcome);
QString message(const EquipmentOutcome &outcome);
bool isError(const EquipmentOutcome &outcome);
// Queues the notification.
void show(const EquipmentOutcome &outcome, Notifier &notifier);
// Shows every outcome of the controller from now on, for as long as it lives.
void showEveryOutcomeOf(MyEquipmentsController &controller, Notifier &notifier);

} // namespace equipment_outcome_text

} // namespace zelk
