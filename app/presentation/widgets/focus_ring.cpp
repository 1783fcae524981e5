/*
 * Strokes a rounded outline wholly inside the given rectangle: a width of 2 moves the path in by
 * 1, so the stroke covers 0 to 2 from each edge.
 */
#include "focus_ring.h"

#include "app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace zelk {

void FocusRing::paint(QPainter &painter, const QRectF &rect, qreal cornerRadius) {
    const qreal inset = width / 2;
    QPainterPath shape;
    shape.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset), cornerRadius, cornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(AppTheme::current().focusRing(), width));
    painter.drawPath(shape);
    painter.restore();
}

} // namespace zelk
