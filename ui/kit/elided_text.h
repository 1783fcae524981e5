#pragma once

#include <Qt>

class QColor;
class QFont;
class QPainter;
class QRect;
class QString;

namespace zelk {

// One line of text painted in a rectangle, cut with an ellipsis at the right when it does not
// fit: how delegates paint the texts of their rows.
namespace elided_text {

void draw(QPainter *painter, const QRect &rect, Qt::Alignment alignment, const QString &text,
          const QFont &font, const QColor &colour);

} // namespace elided_text

} // namespace zelk
