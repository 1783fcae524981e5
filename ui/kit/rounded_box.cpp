#include "ui/kit/rounded_box.h"

#include <QPainter>
#include <QPainterPath>

namespace zelk {

void rounded_box::paint(QPainter &painter, const QRectF &bounds, qreal radius, const QColor &fill,
                        const QColor &border) {
    // Half a unit in, so that the one-unit line falls on whole pixels.
    QPainterPath shape;
    shape.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(border, 1));
    painter.drawPath(shape);
    painter.restore();
}

} // namespace zelk
