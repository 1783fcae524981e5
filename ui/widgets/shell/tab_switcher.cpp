/*
 * Draws a two-tab bar as pills on a shared rounded panel, replacing QTabBar's painting but keeping
 * its selection and keyboard handling. The size hints reserve room for text, padding and the
 * panel's edge; pillRect takes that edge off again, and paintEvent fills and labels what remains.
 */
#include "ui/widgets/shell/tab_switcher.h"

#include "ui/kit/fonts.h"

#include "ui/theme/current_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace zelk {

namespace {

constexpr int inset = 4;
constexpr int tabHeight = 36;
constexpr int tabPaddingX = 16;
constexpr int textPixelSize = 12;

// Measuring and painting both use this font, so the width reserved matches the text drawn.
QFont tabFont() {
    return fonts::sized(textPixelSize, QFont::Bold);
}

void fillRounded(QPainter &painter, const QRectF &rect, qreal radius, const QColor &colour) {
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    painter.fillPath(shape, colour);
}

} // namespace

TabSwitcher::TabSwitcher(const CurrentTheme &theme, QWidget *parent)
    : QTabBar(parent), m_theme(theme) {
    setObjectName(QStringLiteral("tabSwitcher"));
    setAccessibleName(QStringLiteral("Abas"));
    setDrawBase(false);
    // Tabs keep their hinted width instead of stretching over the bar.
    setExpanding(false);
    setUsesScrollButtons(false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(tabFont());
    addTab(QStringLiteral("Encontrar Dispositivos"));
    addTab(QStringLiteral("Meus Dispositivos"));
}

QSize TabSwitcher::tabSizeHint(int index) const {
    // Each tab's area includes its share of the panel's inset around the pills.
    const int outerInsets = (index == 0 ? inset : 0) + (index == count() - 1 ? inset : 0);
    // With two tabs, a text 100 wide gives 100 + 32 + 4 = 136, and the height is 36 + 8 = 44.
    return QSize(QFontMetrics(tabFont()).horizontalAdvance(tabText(index)) + 2 * tabPaddingX +
                     outerInsets,
                 tabHeight + 2 * inset);
}

QRect TabSwitcher::pillRect(int index) const {
    // Undoes the insets of tabSizeHint: an area of 136 by 44 leaves a pill of 132 by 36.
    return tabRect(index).adjusted(index == 0 ? inset : 0, inset, index == count() - 1 ? -inset : 0,
                                   -inset);
}

QSize TabSwitcher::minimumTabSizeHint(int index) const {
    return tabSizeHint(index);
}

void TabSwitcher::paintEvent(QPaintEvent *) {
    const AppTheme &theme = m_theme.colours();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The tabs stand in one row, so uniting the first and last covers the whole panel.
    fillRounded(painter, tabRect(0).united(tabRect(count() - 1)), 10, theme.panelShade());
    painter.setFont(tabFont());
    for (int index = 0; index < count(); ++index) {
        const QRect area = pillRect(index);
        const bool current = index == currentIndex();
        if (current)
            fillRounded(painter, area, 8, AppTheme::accentFill());
        if (current && hasFocus()) {
            QPainterPath ring;
            // A pen 2 wide on a path 2 outside the pill covers 1 to 3 units beyond it, which stays
            // within the panel's inset of 4.
            ring.addRoundedRect(QRectF(area).adjusted(-2, -2, 2, 2), 9, 9);
            painter.setPen(QPen(theme.focusRing(), 2));
            painter.drawPath(ring);
        }
        // Set for each tab, since the focus ring may have left its own pen on the painter.
        painter.setPen(current ? QColor(Qt::white) : theme.text);
        painter.drawText(area, Qt::AlignCenter, tabText(index));
    }
}

} // namespace zelk
