#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

namespace zelk {

struct AppTheme;
class CurrentTheme;

// The application's button styles. Each shows a focus outline in the theme's focus colour and
// restyles itself when the theme changes.
namespace buttons {

// The theme role of a flat or icon button's colour.
enum class Ink { Text, SecondaryText, Accent, Error };

// Accent-green background (or the given colour), white bold label, corners rounded by 10.
QPushButton *filled(const CurrentTheme &theme, const QString &text, const QString &iconName = {},
                    const QColor &background = {});
// No background; label in the colour of ink.
QPushButton *flat(const CurrentTheme &theme, const QString &text, Ink ink, bool bold = false);
// No background; label in a fixed colour (prefer the Ink form, which follows the theme).
QPushButton *flat(const CurrentTheme &theme, const QString &text, const QColor &color,
                  bool bold = false);
// An icon alone, with its tooltip as accessible name.
QPushButton *icon(const CurrentTheme &theme, const QString &iconName, int pixelSize, Ink ink,
                  const QString &tooltip);
QPushButton *icon(const CurrentTheme &theme, const QString &iconName, int pixelSize,
                  const QColor &color, const QString &tooltip);

// Shows another icon on a button made by icon(), in its colour.
void setIconName(QPushButton *button, const QString &iconName);

QColor colourOf(const AppTheme &theme, Ink ink);

} // namespace buttons

} // namespace zelk
