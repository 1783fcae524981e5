/*
 * Sets a pixel size and weight on a copy of a starting font, through withSize(): the application's
 * default, the system's fixed-width font or the one a widget already has.
 */
#include "ui/kit/fonts.h"

#include <QFontDatabase>
#include <QWidget>

namespace zelk::fonts {

namespace {

QFont withSize(QFont font, int pixelSize, QFont::Weight weight) {
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace

QFont sized(int pixelSize, QFont::Weight weight) {
    return withSize(QFont(), pixelSize, weight);
}

QFont monospace(int pixelSize, QFont::Weight weight) {
    return withSize(QFontDatabase::systemFont(QFontDatabase::FixedFont), pixelSize, weight);
}

void resize(QWidget *widget, int pixelSize, QFont::Weight weight) {
    widget->setFont(withSize(widget->font(), pixelSize, weight));
}

} // namespace zelk::fonts
