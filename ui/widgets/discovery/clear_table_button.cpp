/*
 * Sizes and paints a flat push button by itself, without calling the base class to draw. The
 * constructor sets up the behaviour, sizeHint reserves room for padding, icon, gap and text, and
 * paintEvent places them with the same constants, so both must change together. Colours are read
 * from the theme at each paint, so a repaint is enough after a switch.
 */
#include "ui/widgets/discovery/clear_table_button.h"

#include "ui/kit/fonts.h"

#include "ui/kit/focus_ring.h"
#include "ui/kit/material_icon.h"
#include "ui/theme/current_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace zelk {

namespace {
constexpr int binIconSize = 18;
constexpr int paddingX = 12;
constexpr int paddingY = 8;
constexpr int iconGap = 6;
constexpr qreal buttonRadius = 8;
} // namespace

ClearTableButton::ClearTableButton(const CurrentTheme &theme, QWidget *parent)
    : QPushButton(label, parent), m_theme(theme) {
    setObjectName(QStringLiteral("clearTableButton"));
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    setAutoDefault(true); // Enter presses it like Space
    // Makes Qt repaint on pointer enter and leave, which the hover tint in paintEvent depends on.
    setAttribute(Qt::WA_Hover);
    fonts::resize(this, 12);
}

QSize ClearTableButton::sizeHint() const {
    // With a label 70 wide and a font 15 high, the hint is 24 + 18 + 6 + 70 = 118 wide and 16 + 18
    // = 34 high, the icon being the taller.
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int contentHeight = std::max(binIconSize, fontMetrics().height());
    return QSize(paddingX * 2 + binIconSize + iconGap + textWidth, paddingY * 2 + contentHeight);
}

QSize ClearTableButton::minimumSizeHint() const {
    return sizeHint();
}

void ClearTableButton::paintEvent(QPaintEvent *) {
    const AppTheme &theme = m_theme.colours();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), buttonRadius, buttonRadius);
        painter.fillPath(shape, AppTheme::withOpacity(theme.secondaryText, isDown() ? 0.14 : 0.08));
    }
    // The icon starts 12 in from the left and the text 18 + 6 further, at 36.
    const QRect content = rect().adjusted(paddingX, 0, -paddingX, 0);
    const QRect icon(content.left(), (height() - binIconSize) / 2, binIconSize, binIconSize);
    painter.drawPixmap(icon, material_icon::pixmap(QStringLiteral("delete_outline"), binIconSize,
                                                   theme.secondaryText));
    painter.setFont(font());
    painter.setPen(theme.secondaryText);
    painter.drawText(content.adjusted(binIconSize + iconGap, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    if (hasFocus())
        focus_ring::paint(painter, m_theme.colours(), rect(), buttonRadius);
}

} // namespace zelk
