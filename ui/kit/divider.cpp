#include "ui/kit/divider.h"

#include "ui/theme/app_theme.h"

#include <QPainter>

namespace zelk {

Divider::Divider(Qt::Orientation orientation, QWidget *parent) : QWidget(parent) {
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void Divider::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(rect(), AppTheme::current().divider);
}

} // namespace zelk
