/*
 * Paints an icon from a pixmap kept between paints. Each paint asks the role for its colour, and
 * after the first one only a changed colour makes a new pixmap, so a new role needs just a
 * repaint.
 */
#include "ui/kit/themed_icon.h"

#include "ui/kit/material_icon.h"
#include "ui/theme/current_theme.h"

#include <QPainter>

namespace zelk {

ThemedIcon::ThemedIcon(const CurrentTheme &theme, const QString &name, int pixelSize, ThemedLabel::ColourRole colour,
                       QWidget *parent)
    : QWidget(parent), m_theme(theme), m_name(name), m_pixelSize(pixelSize), m_colour(std::move(colour)) {
    setFixedSize(pixelSize, pixelSize);
    // Clicks pass through to the widget beneath, such as a button that holds the icon.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ThemedIcon::setColourRole(ThemedLabel::ColourRole colour) {
    m_colour = std::move(colour);
    update();
}

void ThemedIcon::paintEvent(QPaintEvent *) {
    const QColor colour = m_colour(m_theme.colours());
    if (m_pixmap.isNull() || colour != m_pixmapColour) {
        m_pixmap = material_icon::pixmap(m_name, m_pixelSize, colour);
        m_pixmapColour = colour;
    }
    QPainter(this).drawPixmap(rect(), m_pixmap);
}

} // namespace zelk
