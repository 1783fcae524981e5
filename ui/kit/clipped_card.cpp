/*
 * Paints a card with rounded corners whose rectangular children appear clipped to them. The card
 * fills its rounded shape below the children, and a transparent overlay, kept above them, covers
 * the corners with the window background and draws the outline.
 */
#include "ui/kit/clipped_card.h"

#include "ui/theme/current_theme.h"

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
    Edge(const CurrentTheme &theme, QWidget *parent) : QWidget(parent), m_theme(theme) {
        // The overlay covers the whole card, so clicks must pass through it to the content.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const AppTheme &theme = m_theme.colours();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds(rect());
        QPainterPath outside;
        outside.addRect(bounds);
        // Leaves just the four corner pieces outside the rounded shape.
        outside = outside.subtracted(roundedShape(bounds, cornerRadius));
        painter.fillPath(outside, theme.background);
        painter.setPen(QPen(theme.divider, 1));
        // A 1px pen is centred on its path, so the half-pixel inset keeps the line whole inside
        // the widget; the radius shrinks equally to stay concentric.
        painter.drawPath(roundedShape(bounds.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5));
    }

private:
    const CurrentTheme &m_theme;
};

ClippedCard::ClippedCard(const CurrentTheme &theme, QWidget *parent) : QWidget(parent), m_theme(theme) {
    m_edge = new Edge(theme, this);
}

void ClippedCard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedShape(QRectF(rect()), cornerRadius), m_theme.colours().card);
}

void ClippedCard::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_edge->setGeometry(rect());
    m_edge->raise();
}

// The edge's own event arrives during its construction, before m_edge is assigned, hence the null
// check.
void ClippedCard::childEvent(QChildEvent *event) {
    QWidget::childEvent(event);
    // Content added later must stay under the edge.
    if (event->added() && m_edge && event->child() != m_edge)
        m_edge->raise();
}

} // namespace zelk
