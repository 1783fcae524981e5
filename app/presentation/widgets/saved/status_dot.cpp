/*
 * Paints the online state as three circles around one centre and repeats it in words. The state
 * lives in m_online alone: paintEvent derives the colour from it, and describeState the tooltip
 * and accessible name. A real change in setOnline therefore has to refresh the words and ask for a
 * repaint.
 */
#include "presentation/widgets/saved/status_dot.h"

#include "app_theme.h"

#include <QPainter>
#include <QRadialGradient>

namespace zelk {

namespace {
constexpr int badgeDiameter = 24;
constexpr qreal dotRadius = 4.5;
constexpr qreal glowRadius = 8.5;
} // namespace

StatusDot::StatusDot(bool online, QWidget *parent) : QWidget(parent), m_online(online) {
    setFixedSize(badgeDiameter, badgeDiameter);
    describeState();
}

void StatusDot::setOnline(bool online) {
    if (online == m_online)
        return;
    m_online = online;
    describeState();
    update();
}

void StatusDot::describeState() {
    const QString state = m_online ? QStringLiteral("Online") : QStringLiteral("Offline");
    setToolTip(state);
    setAccessibleName(state);
}

QSize StatusDot::sizeHint() const {
    return {badgeDiameter, badgeDiameter};
}

QColor StatusDot::stateColor() const {
    return m_online ? AppTheme::accentGreen() : AppTheme::neutralGrey();
}

void StatusDot::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor color = stateColor();
    const QPointF centre = QRectF(rect()).center();

    painter.setBrush(AppTheme::withOpacity(color, 0.15));
    painter.drawEllipse(centre, badgeDiameter / 2.0, badgeDiameter / 2.0);

    QRadialGradient glow(centre, glowRadius);
    // The fade starts at the dot's edge, 4.5 / 8.5 or about 0.53 of the glow radius, and reaches
    // full transparency at 8.5 pixels. The solid dot is painted last and covers the middle.
    glow.setColorAt(dotRadius / glowRadius, AppTheme::withOpacity(color, 0.4));
    glow.setColorAt(1.0, AppTheme::withOpacity(color, 0.0));
    painter.setBrush(glow);
    painter.drawEllipse(centre, glowRadius, glowRadius);

    painter.setBrush(color);
    painter.drawEllipse(centre, dotRadius, dotRadius);
}

} // namespace zelk
