/*
 * Draws a line by filling its whole area with the divider colour; the orientation fixes one side
 * at 1 and lets the other expand.
 */
#include "ui/kit/divider.h"

#include "ui/theme/current_theme.h"

#include <QPainter>

namespace zelk {

Divider::Divider(const CurrentTheme &theme, Qt::Orientation orientation, QWidget *parent) : QWidget(parent), m_theme(theme) {
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void Divider::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(rect(), m_theme.colours().divider);
}

} // namespace zelk
