/*
 * Strokes an unfilled rounded outline and restores the painter's state afterwards, so the caller's
 * pen, brush and hints survive.
 */
#include "ui/kit/focus_ring.h"

#include "ui/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace zelk {

void focus_ring::paint(QPainter &painter, const AppTheme &theme, const QRectF &rect,
                       qreal cornerRadius) {
    paint(painter, rect, cornerRadius, theme.focusRing());
}

void focus_ring::paint(QPainter &painter, const QRectF &rect, qreal cornerRadius,
                       const QColor &colour) {
    // A pen straddles its path: moving the path in by 1 keeps both units of the line inside rect.
    const qreal inset = width / 2;
    QPainterPath shape;
    shape.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset), cornerRadius, cornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, width));
    painter.drawPath(shape);
    painter.restore();
}

} // namespace zelk
