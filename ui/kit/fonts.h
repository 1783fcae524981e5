#pragma once

#include <QFont>

class QWidget;

// The fonts of the screens: the application's text font or the system's fixed-width font, at a
// size in pixels and a weight.
namespace zelk::fonts {

QFont sized(int pixelSize, QFont::Weight weight = QFont::Normal);
QFont monospace(int pixelSize, QFont::Weight weight = QFont::Normal);
// The widget's own font at this size and weight, its family and the rest kept.
void resize(QWidget *widget, int pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace zelk::fonts
