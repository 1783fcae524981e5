/*
 * Sizes and paints a rounded push button whose fill, border and inner focus line come from virtual
 * methods, so a subclass changes the look without painting anything itself. A layout installed by
 * the subclass decides the width, while the height stays fixed. Painting runs from the fill to the
 * hover or press tint, the border and the focus lines, each drawn over the last.
 */
#include "ui/widgets/shell/bar_button.h"

#include "ui/kit/focus_ring.h"
#include "ui/theme/current_theme.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

namespace zelk {

namespace {
constexpr qreal barButtonRadius = 10;
}

BarButton::BarButton(const CurrentTheme &theme, QWidget *parent)
    : QPushButton(parent), m_theme(theme) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(height);
}

QSize BarButton::sizeHint() const {
    return layout() ? QSize(layout()->sizeHint().width(), height) : QPushButton::sizeHint();
}

QSize BarButton::minimumSizeHint() const {
    return sizeHint();
}

void BarButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen straddles its path, so moving the path in by half the border keeps the stroke inside
    // the widget: a border of 2 gives an inset of 1.
    const qreal inset = borderWidth() / 2;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), barButtonRadius,
                         barButtonRadius);
    painter.fillPath(shape, fill());
    if (isEnabled() && (underMouse() || isDown()))
        painter.fillPath(shape,
                         AppTheme::withOpacity(m_theme.colours().text, isDown() ? 0.1 : 0.05));
    if (borderWidth() > 0) {
        painter.setPen(QPen(border(), borderWidth()));
        painter.drawPath(shape);
    }
    if (hasFocus()) {
        focus_ring::paint(painter, m_theme.colours(), rect(), barButtonRadius);
        // The radius shrinks by the same gap as the rectangle, which keeps the two outlines'
        // corners parallel.
        const qreal gap = focus_ring::width + 1;
        focus_ring::paint(painter, QRectF(rect()).adjusted(gap, gap, -gap, -gap),
                          barButtonRadius - gap, innerFocusLine());
    }
}

QColor BarButton::innerFocusLine() const {
    return m_theme.colours().focusRing();
}

void BarButton::keyPressEvent(QKeyEvent *event) {
    // Repeats from a held key skip this click and go on to QPushButton.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace zelk
