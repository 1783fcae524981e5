#include "ui/kit/clipped_card.h"

#include "ui/theme/app_theme.h"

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

class ClippedCard::Edge : public QWidget {
public:
    explicit Edge(QWidget *parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const AppTheme &theme = AppTheme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds(rect());
        QPainterPath outside;
        outside.addRect(bounds);
        outside = outside.subtracted(roundedShape(bounds, cornerRadius));
        painter.fillPath(outside, theme.background);
        painter.setPen(QPen(theme.divider, 1));
        painter.drawPath(roundedShape(bounds.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5));
    }
};

ClippedCard::ClippedCard(QWidget *parent) : QWidget(parent) {
    m_edge = new Edge(this);
}

void ClippedCard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedShape(QRectF(rect()), cornerRadius), AppTheme::current().card);
}

void ClippedCard::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_edge->setGeometry(rect());
    m_edge->raise();
}

void ClippedCard::childEvent(QChildEvent *event) {
    QWidget::childEvent(event);
    // Content added later must stay under the edge.
    if (event->added() && m_edge && event->child() != m_edge)
        m_edge->raise();
}

} // namespace zelk
