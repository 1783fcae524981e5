#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace zelk {

// The boxes of the screen: a rounded rectangle filled with one colour and edged by a one-unit
// line drawn inside its bounds.
namespace rounded_box {

void paint(QPainter &painter, const QRectF &bounds, qreal radius, const QColor &fill,
           const QColor &border);

} // namespace rounded_box

} // namespace zelk
