/*
 * Paints a filled rounded shape under the children and an Edge widget above them. The Edge is as
 * large as the card and covers the four corners, so square content seems rounded without a mask.
 * It has to stay the topmost child, which resizing and adding children both restore.
 */
#include "rounded_card.h"

#include <QChildEvent>
#include <QPainter>
#include <QPainterPath>

namespace zelk {

namespace {

QPainterPath roundedShape(const QRectF &rect, qreal radius) {
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    return shape;
}

} // namespace

class RoundedCard::Edge : public QWidget {
public:
    Edge(const QColor &border, const QColor &behind, qreal radius, QWidget *parent)
        : QWidget(parent), m_border(border), m_behind(behind), m_radius(radius) {
        // The edge covers the whole card, so without this it would take the clicks meant for the
        // content below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds(rect());
        QPainterPath outside;
        outside.addRect(bounds);
        // Only the four corner pieces remain; the middle is left unpainted, so the content shows
        // through.
        outside = outside.subtracted(roundedShape(bounds, m_radius));
        painter.fillPath(outside, m_behind);
        painter.setPen(QPen(m_border, 1));
        // A stroke is centred on its path: moved in by 0.5, the 1 pixel line fills the outermost
        // pixel instead of being cut in half.
        painter.drawPath(roundedShape(bounds.adjusted(0.5, 0.5, -0.5, -0.5), m_radius - 0.5));
    }

private:
    QColor m_border;
    QColor m_behind;
    qreal m_radius;
};

RoundedCard::RoundedCard(const QColor &fill, const QColor &border, const QColor &behind,
                         qreal radius, QWidget *parent)
    : QWidget(parent), m_fill(fill), m_radius(radius) {
    m_edge = new Edge(border, behind, radius, this);
}

void RoundedCard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedShape(QRectF(rect()), m_radius), m_fill);
}

void RoundedCard::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_edge->setGeometry(rect());
    m_edge->raise();
}

// Also runs while the constructor is still creating the edge, when m_edge is null; hence the null
// check.
void RoundedCard::childEvent(QChildEvent *event) {
    QWidget::childEvent(event);
    // Content added later must stay under the edge.
    if (event->added() && m_edge && event->child() != m_edge)
        m_edge->raise();
}

} // namespace zelk
