/*
 * Holds the theme mode in force and signals a switch only after storing a different mode.
 */
#include "ui/theme/current_theme.h"

namespace zelk {

CurrentTheme::CurrentTheme(ThemeMode mode, QObject *parent) : QObject(parent), m_mode(mode) {}

void CurrentTheme::switchTo(ThemeMode mode) {
    if (mode == m_mode)
        return;
    m_mode = mode;
    Q_EMIT switched();
}

} // namespace zelk
