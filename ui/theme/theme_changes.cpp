/*
 * Creates the one announcer on first use and never deletes it.
 */
#include "ui/theme/theme_changes.h"

namespace zelk {

ThemeChanges &ThemeChanges::instance() {
    static auto *changes = new ThemeChanges;
    return *changes;
}

} // namespace zelk
