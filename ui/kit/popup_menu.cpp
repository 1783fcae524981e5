/*
 * Lets QMenu lay out and run the entries but paints them itself. addItem stores the icon name and
 * tone as properties on the action, while a checkable entry derives both from its checked state;
 * paintEvent draws the box and hands each action to paintEntry, which reads them back. The style
 * sheet and the paint code share the constants below, so measured and drawn entries agree. Add the
 * entries before popUpUnder or popUpLeftOf, because both place the menu by its size hint.
 */
#include "ui/kit/popup_menu.h"

#include "ui/kit/fonts.h"

#include "ui/kit/material_icon.h"
#include "ui/theme/current_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace zelk {

namespace {

constexpr int cornerRadius = 12;
constexpr int iconSize = 20;
constexpr int entryPaddingX = 16;
constexpr int iconGap = 12;
constexpr int textPixelSize = 13;
const char *const toneProperty = "zelkTone";
const char *const iconProperty = "zelkIcon";

QPainterPath roundedShape(const QRectF &rect, qreal radius) {
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    return shape;
}

PopupMenu::Tone toneOf(const QAction *action) {
    if (action->isCheckable())
        return action->isChecked() ? PopupMenu::Tone::Selected : PopupMenu::Tone::Normal;
    // An action without the property yields 0, which is Tone::Normal.
    return PopupMenu::Tone(action->property(toneProperty).toInt());
}

QColor toneColour(const AppTheme &theme, PopupMenu::Tone tone) {
    switch (tone) {
    case PopupMenu::Tone::Destructive:
        return theme.errorText();
    case PopupMenu::Tone::Selected:
        return theme.accentText();
    case PopupMenu::Tone::Normal:
        break;
    }
    return theme.text;
}

QFont entryFont(PopupMenu::Tone tone) {
    return fonts::sized(textPixelSize,
                        tone == PopupMenu::Tone::Selected ? QFont::Bold : QFont::Normal);
}

} // namespace

PopupMenu::PopupMenu(const CurrentTheme &theme, const QString &accessibleName, QWidget *parent)
    : QMenu(parent), m_theme(theme) {
    // The menu deletes itself when it closes, so it must be created with new and its pointer not
    // used past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowFlag(Qt::NoDropShadowWindowHint);
    setAccessibleName(accessibleName);
    setTitle(accessibleName);
    // The style sheet only sizes the entries (48 units high, room for the icon); they are
    // painted by paintEntry.
    setStyleSheet(QStringLiteral("QMenu { background: transparent; border: none; padding: 8px 0; }"
                                 "QMenu::item { padding: 15px %1px 15px %2px; font-size: %3px; }"
                                 "QMenu::separator { height: 1px; margin: 4px 0; }")
                      .arg(entryPaddingX + 8)
                      .arg(entryPaddingX + iconSize + iconGap)
                      .arg(textPixelSize));
    setMinimumWidth(200);
}

QAction *PopupMenu::addItem(const QString &iconName, const QString &text, Tone tone) {
    QAction *action = addAction(text);
    action->setProperty(iconProperty, iconName);
    action->setProperty(toneProperty, int(tone));
    action->setFont(entryFont(tone));
    return action;
}

QAction *PopupMenu::addCheckItem(const QString &text, bool checked) {
    QAction *action = addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    action->setFont(entryFont(checked ? Tone::Selected : Tone::Normal));
    return action;
}

void PopupMenu::addDivider() {
    addSeparator();
}

void PopupMenu::popUpUnder(QWidget *anchor) {
    // With an anchor of 40 x 30 at (500, 100) and a menu hinting 200 wide, this point is (540,
    // 130) and the menu opens at (340, 130).
    const QPoint belowRightEdge = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height()));
    popup(belowRightEdge - QPoint(sizeHint().width(), 0));
}

void PopupMenu::popUpLeftOf(const QPoint &globalPos) {
    popup(globalPos - QPoint(sizeHint().width(), 0));
}

void PopupMenu::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppTheme &theme = m_theme.colours();
    painter.fillPath(roundedShape(rect(), cornerRadius), theme.card);
    painter.setPen(QPen(theme.divider, 1));
    painter.drawPath(roundedShape(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius));
    for (QAction *action : actions())
        paintEntry(painter, action);
}

void PopupMenu::paintEntry(QPainter &painter, QAction *action) {
    // QMenu's own geometry is used, so what is drawn matches the areas that react to the mouse.
    const QRect area = actionGeometry(action);
    if (!action->isVisible() || area.isEmpty())
        return;
    const AppTheme &theme = m_theme.colours();
    if (action->isSeparator()) {
        painter.fillRect(QRect(area.left(), area.center().y(), area.width(), 1), theme.divider);
        return;
    }
    const Tone tone = toneOf(action);
    const QColor colour = toneColour(theme, tone);
    if (action == activeAction()) {
        const QRectF highlight = QRectF(area).adjusted(5, 1, -5, -1);
        painter.fillPath(roundedShape(highlight, 8), AppTheme::withOpacity(colour, 0.10));
        painter.setPen(QPen(theme.focusRing(), 2));
        painter.drawPath(roundedShape(highlight, 8));
    }
    QString iconName = action->property(iconProperty).toString();
    // The checked state overrides any stored icon; an unchecked entry has none, yet its text keeps
    // the same left edge.
    if (action->isCheckable())
        iconName = action->isChecked() ? QStringLiteral("check") : QString();
    if (!iconName.isEmpty()) {
        // Only an enabled Normal entry has an icon that differs in colour from its text; a
        // disabled entry uses the secondary colour for both.
        const QColor iconColour = !action->isEnabled()   ? theme.secondaryText
                                  : tone == Tone::Normal ? theme.accentText()
                                                         : colour;
        // center() rounds down, hence the + 1: an entry of height 48 at top 0 has centre 23, so
        // the icon starts at 23 - 10 + 1 = 14 and leaves 14 units above and below.
        const QRect iconArea(area.left() + entryPaddingX, area.center().y() - iconSize / 2 + 1,
                             iconSize, iconSize);
        painter.drawPixmap(iconArea, material_icon::pixmap(iconName, iconSize, iconColour));
    }
    painter.setPen(action->isEnabled() ? colour : theme.secondaryText);
    painter.setFont(action->font());
    // 16 + 20 + 12 = 48 is also the left padding in the style sheet, which makes room for the icon
    // in the measured width.
    const QRect textArea = area.adjusted(entryPaddingX + iconSize + iconGap, 0, -entryPaddingX, 0);
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     action->text());
}

void PopupMenu::resizeEvent(QResizeEvent *event) {
    QMenu::resizeEvent(event);
    // A mask rounds the corners also where the window system draws no transparency.
    setMask(QRegion(roundedShape(rect(), cornerRadius).toFillPolygon().toPolygon()));
}

} // namespace zelk
