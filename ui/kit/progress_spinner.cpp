/*
 * Draws a three-quarter arc whose start follows a looping animation from 0 to 360 degrees in one
 * second. Each new value asks for a repaint, and paintEvent reads the current angle back from the
 * animation.
 */
#include "ui/kit/progress_spinner.h"

#include <QPainter>
#include <QVariantAnimation>

namespace zelk {

ProgressSpinner::ProgressSpinner(int diameter, qreal strokeWidth, const QColor &color,
                                 QWidget *parent)
    : QWidget(parent), m_strokeWidth(strokeWidth), m_color(color),
      m_rotation(new QVariantAnimation(this)) {
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TranslucentBackground);
    m_rotation->setStartValue(0);
    m_rotation->setEndValue(360);
    m_rotation->setDuration(1000);
    m_rotation->setLoopCount(-1);
    connect(m_rotation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void ProgressSpinner::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    m_rotation->start();
}

void ProgressSpinner::hideEvent(QHideEvent *event) {
    m_rotation->stop();
    QWidget::hideEvent(event);
}

void ProgressSpinner::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const qreal inset = m_strokeWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // drawArc counts in sixteenths of a degree, anticlockwise, so the minus sign turns the arc
    // clockwise: a value of 90 gives -1440.
    const int start = -m_rotation->currentValue().toInt() * 16;
    painter.drawArc(box, start, 270 * 16);
}

} // namespace zelk
