#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

namespace zelk {

class CurrentTheme;

// Text labels in the application's type sizes (logical pixels) and colours.
namespace labels {

QLabel *text(const QString &text, int pixelSize, QFont::Weight weight, const QColor &color,
             QWidget *parent = nullptr);
// A label in the theme's text colour (or its secondary text colour), following theme switches.
QLabel *themed(const CurrentTheme &theme, const QString &text, int pixelSize, QFont::Weight weight, bool secondary);
// A colour as style sheet text, alpha included.
QString css(const QColor &color);

} // namespace labels

} // namespace zelk
