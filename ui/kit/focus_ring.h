#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace zelk {

struct AppTheme;

// The keyboard focus outline: two units wide in the theme's focus ring colour, drawn just
// inside the given rectangle with its corners rounded like the control it surrounds.
namespace focus_ring {

constexpr qreal width = 2;

void paint(QPainter &painter, const AppTheme &theme, const QRectF &rect, qreal cornerRadius);
// The same outline in another colour (a second, inner line on filled controls).
void paint(QPainter &painter, const QRectF &rect, qreal cornerRadius, const QColor &colour);

} // namespace focus_ring

} // namespace zelk
