#pragma once

#include "core/controllers/theme_mode.h"

#include <QColor>
#include <QPalette>

namespace zelk {

// The colour roles of one of the application's two themes. Widgets take the one in use from the
// CurrentTheme they are handed, and restyle themselves when it switches (see followTheme).
struct AppTheme {
    ThemeMode mode;
    QColor background;
    QColor card;
    QColor divider;
    QColor primary;
    QColor appBarBackground;
    QColor appBarForeground;
    QColor schemePrimary;
    QColor onPrimary;
    QColor secondary;
    QColor onSecondary;
    QColor error;
    QColor onError;
    QColor surface;
    QColor text;          // on-surface
    QColor secondaryText; // on-surface variant
    QColor schemeBackground;
    QColor onBackground;

    bool isDark() const { return mode == ThemeMode::Dark; }
    // The panel shade of the tab switcher, the table header and the picture box.
    QColor panelShade() const;
    QPalette palette() const;
    // The accent green and red as text on this theme's cards and background, and on the tinted
    // rows and chips of the device table (4.5:1 or more).
    QColor accentText() const;
    QColor errorText() const;
    // The orange accent as text on the same (4.5:1 or more).
    QColor warningText() const;
    // The keyboard focus outline: 4.5:1 or more against cards, background and dividers.
    QColor focusRing() const;
    // The accent green as the fill of buttons and the selected tab under white text (5:1).
    static QColor accentFill() { return QColor::fromRgba(0xFF047F42); }
    // The red accent as the fill of error notifications and destructive buttons (5:1).
    static QColor errorFill() { return QColor::fromRgba(0xFFD32F2F); }

    static const AppTheme &light();
    static const AppTheme &dark();
    static const AppTheme &forMode(ThemeMode mode);

    static QColor accentGreen() { return QColor::fromRgba(0xFF05954D); }
    static QColor accentRed() { return QColor::fromRgba(0xFFFF5252); }
    static QColor accentOrange() { return QColor::fromRgba(0xFFFFAB40); }
    // The neutral grey of offline states.
    static QColor neutralGrey() { return QColor::fromRgba(0xFF9E9E9E); }
    // A colour at the given opacity (0..1).
    static QColor withOpacity(QColor color, double opacity);
    // What a colour at the given opacity shows as over an opaque one.
    static QColor blended(const QColor &color, double opacity, const QColor &below);
};

} // namespace zelk
