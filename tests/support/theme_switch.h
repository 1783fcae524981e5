#pragma once

#include "ui/theme/current_theme.h"

#include <QApplication>

// What the application root does on a theme switch: the palette first, then the widgets that
// style themselves.
inline void switchTheme(zelk::CurrentTheme &theme, zelk::ThemeMode mode) {
    QApplication::setPalette(zelk::AppTheme::forMode(mode).palette());
    theme.switchTo(mode);
}
