#include "ui/widgets/shell/bar_button.h"

#include "ui/kit/focus_ring.h"
#include "ui/theme/app_theme.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

namespace zelk {

namespace {
constexpr qreal barButtonRadius = 10;
}

BarButton::BarButton(QWidget *parent) : QPushButton(parent) {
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
    const qreal inset = borderWidth() / 2;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), barButtonRadius,
                         barButtonRadius);
    painter.fillPath(shape, fill());
    if (isEnabled() && (underMouse() || isDown()))
        painter.fillPath(shape,
                         AppTheme::withOpacity(AppTheme::current().text, isDown() ? 0.1 : 0.05));
    if (borderWidth() > 0) {
        painter.setPen(QPen(border(), borderWidth()));
        painter.drawPath(shape);
    }
    if (hasFocus()) {
        focus_ring::paint(painter, rect(), barButtonRadius);
        const qreal gap = focus_ring::width + 1;
        focus_ring::paint(painter, QRectF(rect()).adjusted(gap, gap, -gap, -gap),
                          barButtonRadius - gap, innerFocusLine());
    }
}

QColor BarButton::innerFocusLine() const {
    return AppTheme::current().focusRing();
}

void BarButton::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace zelk
