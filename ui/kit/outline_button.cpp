/*
 * Paints a push button from a fill, a border and a radius fixed at construction; the hover and
 * pressed tint is taken from the theme at each paint, and the size comes from the caller's layout
 * if there is one.
 */
#include "ui/kit/outline_button.h"

#include "ui/theme/current_theme.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>

namespace zelk {

OutlineButton::OutlineButton(const CurrentTheme &theme, const QColor &fill, const QColor &border, qreal borderWidth,
                             qreal radius, QWidget *parent)
    : QPushButton(parent), m_theme(theme), m_fill(fill), m_border(border), m_borderWidth(borderWidth),
      m_radius(radius) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

QSize OutlineButton::sizeHint() const {
    return layout() ? layout()->sizeHint() : QPushButton::sizeHint();
}

void OutlineButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the path, so the path moves in by half the border: a width of 1.5
    // gives 0.75 and keeps the line within the widget.
    const qreal inset = m_borderWidth / 2;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
    painter.fillPath(shape, m_fill);
    if (underMouse() || isDown())
        painter.fillPath(shape,
                         AppTheme::withOpacity(m_theme.colours().text, isDown() ? 0.1 : 0.05));
    painter.setPen(QPen(m_border, m_borderWidth));
    painter.drawPath(shape);
    if (hasFocus() && focusPolicy() != Qt::NoFocus) {
        painter.setPen(QPen(AppTheme::withOpacity(AppTheme::accentGreen(), 0.6), 1, Qt::DotLine));
        painter.drawPath(shape);
    }
}

} // namespace zelk
