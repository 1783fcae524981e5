#pragma once

namespace zelk {

// Gives the application's own widgets the roles a screen reader needs: dialog cards are modal
// dialogs, notifications are alerts. Safe to call more than once.
void installAccessibilityFactory();

} // namespace zelk
