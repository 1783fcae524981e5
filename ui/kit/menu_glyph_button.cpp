/*
 * Paints a round button in layers, in place of QToolButton's own drawing: the hover or press
 * circle, the glyph, then the focus ring.
 */
#include "ui/kit/menu_glyph_button.h"

#include "ui/kit/material_icon.h"
#include "ui/theme/current_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace zelk {

namespace {
constexpr int glyphSize = 20;
constexpr qreal focusRingWidth = 2;
} // namespace

MenuGlyphButton::MenuGlyphButton(const CurrentTheme &theme, const QString &glyph, const QString &name, int size,
                                 QWidget *parent)
    : QToolButton(parent), m_theme(theme), m_glyph(glyph) {
    setFixedSize(size, size);
    setAutoRaise(true);
    // Has Qt repaint when the pointer enters or leaves, which the circle drawn for underMouse()
    // depends on.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setToolTip(name);
    setAccessibleName(name);
}

void MenuGlyphButton::paintEvent(QPaintEvent *) {
    const AppTheme &theme = m_theme.colours();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (underMouse() || isDown()) {
        QPainterPath circle;
        circle.addEllipse(area);
        painter.fillPath(circle, AppTheme::withOpacity(theme.text, isDown() ? 0.12 : 0.08));
    }
    painter.setFont(material_icon::font(glyphSize));
    painter.setPen(theme.secondaryText);
    painter.drawText(rect(), Qt::AlignCenter, m_glyph);
    if (hasFocus()) {
        // Keeps the ring's outer edge on that of the circle: at size 32 area is 30 across, the
        // pen's path 28, and half the pen on either side makes 30 again.
        const qreal inset = focusRingWidth / 2;
        painter.setPen(QPen(theme.focusRing(), focusRingWidth));
        painter.drawEllipse(area.adjusted(inset, inset, -inset, -inset));
    }
}

} // namespace zelk
