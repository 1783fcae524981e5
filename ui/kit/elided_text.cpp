/*
 * Cuts a text to the rectangle's width and paints it on one line, leaving the painter with the
 * font and pen set here.
 */
#include "ui/kit/elided_text.h"

#include <QFontMetrics>
#include <QPainter>

namespace zelk {

void elided_text::draw(QPainter *painter, const QRect &rect, Qt::Alignment alignment,
                       const QString &text, const QFont &font, const QColor &colour) {
    painter->setFont(font);
    painter->setPen(colour);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width());
    painter->drawText(rect, int(alignment) | Qt::TextSingleLine, shown);
}

} // namespace zelk
