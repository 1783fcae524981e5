/*
 * Measures, paints and hit-tests the rows of the saved devices list. The geometry is a chain:
 * sizeHint gives a row its height, cardRect takes off the gap below the card, activeRect takes off
 * borders and bottom padding, and the button, check, strip and text areas are cut from the line
 * that remains, from right to left. Painting and tooltips call the same rectangle methods, so what
 * is drawn and what reacts to the mouse stay together. Heights are added up in sizeHint and used
 * again in the paint methods, so a change to one needs the same change in the other. The history
 * is optional, and without it the columns to the left move into the strip's place.
 */
#include "ui/widgets/saved/saved_row_delegate.h"

#include "ui/kit/fonts.h"

#include "core/history/history_store.h"
#include "core/models/equipment_group_list_model.h"
#include "core/models/saved_equipment_list_model.h"
#include "ui/kit/elided_text.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/material_icon.h"
#include "ui/kit/rounded_box.h"
#include "ui/theme/current_theme.h"
#include "ui/widgets/saved/availability_strip.h"
#include "ui/widgets/saved/saved_devices_view.h"
#include "ui/widgets/saved/saved_row_texts.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QToolTip>

#include <algorithm>
#include <array>

namespace zelk {

namespace {

// Space between the cards and the scroll bar.
constexpr int scrollBarMargin = 4;
// Also sets how far paintCard draws the outline past a slice, so that the curves fall outside the
// clip.
constexpr int cardRadius = 12;
// Empty height under a card. It belongs to the card's last row, since the rows themselves have no
// space between them to hold it.
constexpr int cardGap = 12;
constexpr int border = 1;
constexpr int headerPaddingY = 12;
constexpr int leftPadding = 16;
constexpr int rightPadding = 8;
constexpr int columnGap = 12;
constexpr int chevronSize = 24;
// The area that reacts to the mouse; the glyph inside it is smaller, at menuGlyphSize.
constexpr int menuButtonSize = 32;
constexpr int menuGlyphSize = 20;
// Fixed, unlike the group header, whose height follows its fonts.
constexpr int deviceLineHeight = 58;
constexpr int bodyBottomPadding = 6;
constexpr int emptyTextTop = 16;
constexpr int emptyTextBottom = 10;
// The pale disc around the status dot. Its box, not the dot, sets where the texts start and where
// the tooltip answers.
constexpr int badgeDiameter = 24;
constexpr qreal dotRadius = 4.5;
constexpr qreal glowRadius = 8.5;
// An upper limit: checkRect gives the column a third of the line when that is less.
constexpr int checkColumnWidth = 150;
constexpr int textLineGap = 2;
constexpr int buttonHeight = 32;
constexpr int buttonPaddingX = 12;
// Two units per 15-minute slot; narrower only when the row is.
constexpr int stripWidth = 2 * history::StripCache::slotCount;
constexpr int stripHeight = 8;
constexpr int stripCaptionGap = 3;

using EquipmentRole = SavedEquipmentListModel::Role;
using GroupRole = EquipmentGroupListModel::Role;

// Null when the option carries no widget or one of another class; the callers then paint without
// the hover effect.
const SavedDevicesView *viewOf(const QStyleOptionViewItem &option) {
    return qobject_cast<const SavedDevicesView *>(option.widget);
}

// The fold state is read from the model, so row height, card ends, chevron and tooltip all follow
// the same flag.
bool isExpanded(const QModelIndex &group) {
    return group.data(GroupRole::ExpandedRole).toBool();
}

} // namespace

// The fonts are built once and kept, because sizes, hit areas and painting all measure with them
// and must get the same result. The theme is held by reference and has to outlive the delegate.
SavedRowDelegate::SavedRowDelegate(const CurrentTheme &theme, QObject *parent)
    : QStyledItemDelegate(parent), m_theme(theme), m_groupNameFont(fonts::sized(15, QFont::Bold)),
      m_countFont(fonts::sized(12)), m_emptyFont(fonts::sized(13)),
      m_nameFont(fonts::sized(14, QFont::Bold)), m_addressFont(fonts::monospace(12)),
      m_checkFont(fonts::sized(12)), m_buttonFont(fonts::sized(13, QFont::Bold)),
      m_stripCaptionFont(fonts::sized(10)) {}

// The taller of the chevron and the two title lines, plus padding above and below. With font
// heights of 20 and 16 the titles take 20 + 2 + 16 = 38, more than the chevron's 24, so the header
// is 24 + 38 = 62.
int SavedRowDelegate::headerHeight() const {
    const int titles =
        QFontMetrics(m_groupNameFont).height() + textLineGap + QFontMetrics(m_countFont).height();
    return headerPaddingY * 2 + std::max(chevronSize, titles);
}

// Counts the space above and below the text; paintGroup starts the text emptyTextTop below the
// divider to match.
int SavedRowDelegate::emptyTextHeight() const {
    return emptyTextTop + QFontMetrics(m_emptyFont).height() + emptyTextBottom;
}

// Whether the row is the last part of its card: a shut or empty group, or a group's last device.
bool SavedRowDelegate::endsCard(const QModelIndex &index) const {
    // An open group with devices does not end its card, because its last device does. The group's
    // own index is the parent in rowCount(index), while a device has to ask for the count of its
    // parent.
    const QAbstractItemModel *model = index.model();
    if (isGroup(index))
        return !isExpanded(index) || model->rowCount(index) == 0;
    return index.row() == model->rowCount(index.parent()) - 1;
}

// Adds up the parts that the paint methods fill. A device in the middle of a group is 58 high, and
// the last one is 58 + 6 padding + 12 gap + 1 border = 77. A shut group is its top border and
// header plus the same 13 at the end.
QSize SavedRowDelegate::sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const {
    int height = 0;
    if (isGroup(index)) {
        height = border + headerHeight();
        // Room for the divider that paintGroup draws under the header of an open group.
        if (isExpanded(index))
            height += border;
        if (isExpanded(index) && index.model()->rowCount(index) == 0)
            height += emptyTextHeight() + bodyBottomPadding;
    } else {
        height = deviceLineHeight;
        if (endsCard(index))
            height += bodyBottomPadding;
    }
    // The bottom border and the gap are added once per card, on whichever row ends it.
    if (endsCard(index))
        height += cardGap + border;
    return {option.rect.width(), height};
}

// The part of the row that the card covers. A last device row of 77 loses the 12 of the gap and
// leaves 65: the line, its bottom padding and the bottom border.
QRect SavedRowDelegate::cardRect(const QRect &row, const QModelIndex &index) const {
    QRect card = row.adjusted(0, 0, -scrollBarMargin, 0);
    if (endsCard(index))
        card.setBottom(card.bottom() - cardGap);
    return card;
}

// Both side borders are cut off. A group also skips its top border, while a device starts at the
// very top of its slice, which has no border there. Bottom padding, the empty group's text and the
// gap stay outside, so they take no part in the areas derived from this one.
QRect SavedRowDelegate::activeRect(const QRect &row, const QModelIndex &index) const {
    const QRect card = cardRect(row, index).adjusted(border, 0, -border, 0);
    if (isGroup(index))
        return {card.left(), card.top() + border, card.width(), headerHeight()};
    return {card.left(), card.top(), card.width(), deviceLineHeight};
}

QRect SavedRowDelegate::menuButtonRect(const QRect &row, const QModelIndex &index) const {
    const QRect line = activeRect(row, index);
    // QRect::right() is the last pixel inside, hence the + 1. For a line from 0 to 599 the button
    // starts at 599 - 8 - 32 + 1 = 560 and ends at 591, which leaves 8 pixels free.
    return {line.right() - rightPadding - menuButtonSize + 1,
            line.top() + (line.height() - menuButtonSize) / 2, menuButtonSize, menuButtonSize};
}

// Expects the rectangle from activeRect, not the whole row. In a line of 58 the badge starts (58 -
// 24) / 2 = 17 below the top.
QRect SavedRowDelegate::dotRect(const QRect &line) const {
    return {line.left() + leftPadding, line.top() + (line.height() - badgeDiameter) / 2,
            badgeDiameter, badgeDiameter};
}

QRect SavedRowDelegate::checkRect(const QRect &line) const {
    // The last pixel of the column, one columnGap left of the menu button. On a line from 0 to 599
    // this is 547, so a column of 150 covers 398 to 547 and the button follows at 560.
    const int right = line.right() - rightPadding - menuButtonSize - columnGap;
    const int width = std::min(checkColumnWidth, line.width() / 3);
    return {right - width + 1, line.top(), width, line.height()};
}

// The column left of the check texts that holds the strip and its caption; empty without a
// history.
QRect SavedRowDelegate::stripColumn(const QRect &line) const {
    if (!m_history)
        return {};
    // Here right is the first pixel after the strip, unlike in checkRect, so the left edge needs
    // no + 1. With the check column at 398 the strip ends before 386.
    const int right = checkRect(line).left() - columnGap;
    // Limited to a quarter of the line, so a line of 600 gives the strip no more than 150.
    const int width = std::min(stripWidth, line.width() / 4);
    return {right - width, line.top(), width, line.height()};
}

// The strip's column for callers that have the whole row. Groups are turned away first, because
// stripColumn does not look at the index and would give them a column too.
QRect SavedRowDelegate::stripRect(const QRect &row, const QModelIndex &index) const {
    if (isGroup(index))
        return {};
    return stripColumn(activeRect(row, index));
}

// The width follows the text, so a longer address or an added port moves the left edge while the
// right edge stays put. Texts of 100 give a button of 124.
QRect SavedRowDelegate::newAddressRect(const QRect &row, const QModelIndex &index) const {
    const QString text = isGroup(index) ? QString() : saved_row_texts::newAddressText(index);
    if (text.isEmpty())
        return {};
    const QRect line = activeRect(row, index);
    const int width = QFontMetrics(m_buttonFont).horizontalAdvance(text) + 2 * buttonPaddingX;
    const QRect strip = stripColumn(line);
    // Sits left of the strip or, when there is none, left of the check column, with one columnGap
    // between them.
    const int right = (strip.isEmpty() ? checkRect(line).left() : strip.left()) - columnGap;
    return {right - width, line.top() + (line.height() - buttonHeight) / 2, width, buttonHeight};
}

QRect SavedRowDelegate::textRect(const QRect &row, const QModelIndex &index) const {
    const QRect line = activeRect(row, index);
    // 16 padding, 24 badge and 12 gap put the texts 52 from the line's left edge.
    const int left = dotRect(line).right() + 1 + columnGap;
    const QRect newAddress = newAddressRect(row, index);
    const QRect strip = stripColumn(line);
    // The texts end before the leftmost area that is present: the new address button, else the
    // strip, else the check column.
    const int right = (!newAddress.isEmpty() ? newAddress.left()
                       : !strip.isEmpty()    ? strip.left()
                                             : checkRect(line).left()) -
                      columnGap;
    // On a narrow row the areas at the right can reach past the start of the texts; the width then
    // stops at 0 instead of turning negative.
    return {left, line.top(), std::max(0, right - left), line.height()};
}

void SavedRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const {
    // The helpers change the font and pen and leave them so; this pair keeps that from reaching
    // the next row. The card goes first because it would cover the rest.
    painter->save();
    paintCard(painter, option.rect, index);
    if (isGroup(index))
        paintGroup(painter, option, index);
    else
        paintDevice(painter, option, index);
    painter->restore();
}

// Each row paints its slice of the card: the rounded outline is drawn past the slice's open
// ends and clipped to the slice, so the slices join into one card.
void SavedRowDelegate::paintCard(QPainter *painter, const QRect &row,
                                 const QModelIndex &index) const {
    const AppTheme &theme = m_theme.colours();
    const QRect slice = cardRect(row, index);
    QRect outline = slice;
    // A device row is open at the top, and a row that does not end its card is open at the bottom.
    // Moving the edge by 2 * 12 = 24 puts the rounded corners outside the clip, so only the
    // straight sides show there.
    if (!isGroup(index))
        outline.setTop(slice.top() - 2 * cardRadius);
    if (!endsCard(index))
        outline.setBottom(slice.bottom() + 2 * cardRadius);
    painter->save();
    painter->setClipRect(slice);
    rounded_box::paint(*painter, outline, cardRadius, theme.card, theme.divider);
    painter->restore();
}

void SavedRowDelegate::paintGroup(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const {
    const AppTheme &theme = m_theme.colours();
    const QRect header = activeRect(option.rect, index);
    const bool expanded = isExpanded(index);
    const QRect chevron(header.left() + leftPadding,
                        header.top() + (header.height() - chevronSize) / 2, chevronSize,
                        chevronSize);
    // The drawn text is the icon's name, which the icon font shows as a glyph. The font must
    // therefore be set before drawText.
    painter->setFont(material_icon::font(chevronSize));
    painter->setPen(theme.secondaryText);
    painter->drawText(chevron, Qt::AlignCenter,
                      expanded ? QStringLiteral("expand_more") : QStringLiteral("chevron_right"));

    const QRect menu = menuButtonRect(option.rect, index);
    const int left = chevron.right() + 1 + columnGap;
    const QFontMetrics nameMetrics(m_groupNameFont);
    const QFontMetrics countMetrics(m_countFont);
    // Centres the two titles as one block. In a header of 62 with lines of 20 and 16, this is (62
    // - 20 - 2 - 16) / 2 = 12 below the top.
    const int top =
        header.top() +
        (header.height() - nameMetrics.height() - textLineGap - countMetrics.height()) / 2;
    // The titles stop one gap before the menu button, and a very narrow row gives 0 rather than a
    // negative width.
    const int width = std::max(0, menu.left() - columnGap - left);
    elided_text::draw(painter, QRect(left, top, width, nameMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, index.data(GroupRole::NameRole).toString(),
                      m_groupNameFont, theme.text);
    elided_text::draw(
        painter,
        QRect(left, top + nameMetrics.height() + textLineGap, width, countMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        saved_row_texts::deviceCount(index.model()->rowCount(index)), m_countFont,
        theme.secondaryText);
    paintMenuButton(painter, option, index, QStringLiteral("more_horiz"));

    // Drawn just below the active area, in the extra border that sizeHint adds for an open group.
    if (expanded)
        painter->fillRect(QRect(header.left(), header.bottom() + 1, header.width(), border),
                          theme.divider);
    // Repeats the order of sizeHint: header, divider, emptyTextTop, then the text. A change here
    // without one there would cut the text off or leave a hole.
    if (expanded && index.model()->rowCount(index) == 0)
        elided_text::draw(
            painter,
            QRect(header.left() + leftPadding, header.bottom() + 1 + border + emptyTextTop,
                  header.width() - 2 * leftPadding, QFontMetrics(m_emptyFont).height()),
            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Nenhum dispositivo neste grupo."),
            m_emptyFont, theme.secondaryText);
    // Last, so that the ring lies over the row's other content. It is drawn 2 inside the header
    // and leaves out the empty group's text.
    if (option.state & QStyle::State_HasFocus)
        focus_ring::paint(*painter, m_theme.colours(), QRectF(header).adjusted(2, 2, -2, -2), 10);
}

void SavedRowDelegate::paintDevice(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const {
    const AppTheme &theme = m_theme.colours();
    const QRect line = activeRect(option.rect, index);
    // The tint goes over the card but under the separator and the texts, so it has to come before
    // them.
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(line, AppTheme::withOpacity(AppTheme::accentGreen(), 0.06));
    // The first device needs no separator, because the open group's header already ends with a
    // divider.
    if (index.row() > 0)
        painter->fillRect(QRect(line.left(), line.top(), line.width(), border),
                          AppTheme::withOpacity(theme.divider, 0.5));

    const bool online = index.data(EquipmentRole::OnlineRole).toBool();
    paintStatusDot(painter, dotRect(line), online);

    const QRect texts = textRect(option.rect, index);
    const QFontMetrics nameMetrics(m_nameFont);
    const QFontMetrics addressMetrics(m_addressFont);
    // Centres name and address together; heights of 20 and 16 start at (58 - 20 - 2 - 16) / 2 =
    // 10.
    const int top =
        line.top() +
        (line.height() - nameMetrics.height() - textLineGap - addressMetrics.height()) / 2;
    elided_text::draw(painter, QRect(texts.left(), top, texts.width(), nameMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(EquipmentRole::NameRole).toString(), m_nameFont, theme.text);
    elided_text::draw(painter,
                      QRect(texts.left(), top + nameMetrics.height() + textLineGap, texts.width(),
                            addressMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      saved_row_texts::addressLine(index.data(EquipmentRole::IpRole).toString(),
                                                   index.data(EquipmentRole::PortRole).toString()),
                      m_addressFont, theme.secondaryText);
    // Each of these areas comes from the same line as textRect, which has already made room for
    // them. The strip and the new address button draw nothing when their rectangle is empty.
    paintCheck(painter, checkRect(line), index);
    paintStrip(painter, stripColumn(line), index);
    paintNewAddress(painter, option, index);
    paintMenuButton(painter, option, index, QStringLiteral("more_vert"));
    if (option.state & QStyle::State_HasFocus)
        focus_ring::paint(*painter, m_theme.colours(), QRectF(line).adjusted(2, 2, -2, -2), 6);
}

// Three circles from the back to the front: the pale badge, the glow, the solid dot. The save and
// restore pair keeps antialiasing away from the rest of the row.
void SavedRowDelegate::paintStatusDot(QPainter *painter, const QRect &dot, bool online) const {
    const QColor color = online ? AppTheme::accentGreen() : AppTheme::neutralGrey();
    const QPointF centre = QRectF(dot).center();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppTheme::withOpacity(color, 0.15));
    painter->drawEllipse(centre, badgeDiameter / 2.0, badgeDiameter / 2.0);
    QRadialGradient glow(centre, glowRadius);
    // Gradient stops are fractions of the glow's radius. 4.5 / 8.5 is about 0.53, the edge of the
    // solid dot, so the fading starts where the dot ends and reaches zero at the outer edge.
    glow.setColorAt(dotRadius / glowRadius, AppTheme::withOpacity(color, 0.4));
    glow.setColorAt(1.0, AppTheme::withOpacity(color, 0.0));
    painter->setBrush(glow);
    painter->drawEllipse(centre, glowRadius, glowRadius);
    painter->setBrush(color);
    painter->drawEllipse(centre, dotRadius, dotRadius);
    painter->restore();
}

// Draws one or two right-aligned lines, and nothing while checkText is empty, even if there are
// details.
void SavedRowDelegate::paintCheck(QPainter *painter, const QRect &column,
                                  const QModelIndex &index) const {
    const QString check = saved_row_texts::checkText(index);
    if (check.isEmpty())
        return;
    const AppTheme &theme = m_theme.colours();
    const QString details = saved_row_texts::detailsText(index);
    const QFontMetrics metrics(m_checkFont);
    const int lines = details.isEmpty() ? 1 : 2;
    // Centres the lines that are present. With a font height of 16, one line starts at (58 - 16) /
    // 2 = 21 and two start at (58 - 32 - 2) / 2 = 12.
    const int top =
        column.top() + (column.height() - lines * metrics.height() - (lines - 1) * 2) / 2;
    const bool online = index.data(EquipmentRole::OnlineRole).toBool();
    elided_text::draw(painter, QRect(column.left(), top, column.width(), metrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, check, m_checkFont,
                      online ? AppTheme::accentGreen() : theme.secondaryText);
    if (lines == 2)
        elided_text::draw(
            painter,
            QRect(column.left(), top + metrics.height() + 2, column.width(), metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, details, m_checkFont, theme.secondaryText);
}

// The strip above its caption ("24 h" at the left, "agora" at the right), the pair centred in
// the row.
void SavedRowDelegate::paintStrip(QPainter *painter, const QRect &column,
                                  const QModelIndex &index) const {
    // stripColumn also returns an empty column when no history is set, so this test is what guards
    // the use of m_history below.
    if (column.isEmpty())
        return;
    std::array<history::SlotState, history::StripCache::slotCount> states;
    // Filled again at each paint up to the history's own current time, so nothing here has to be
    // refreshed as the slots move on.
    m_history->strips().fill(index.data(EquipmentRole::IdRole).toString(), m_history->now(),
                             states.data());
    const AppTheme &theme = m_theme.colours();
    const QFontMetrics captionMetrics(m_stripCaptionFont);
    // Strip, gap and caption are centred as one block, so a caption of 12 starts the strip at (58
    // - 8 - 3 - 12) / 2 = 17.
    const int top = column.top() +
                    (column.height() - stripHeight - stripCaptionGap - captionMetrics.height()) / 2;
    availability_strip::paint(*painter, QRectF(column.left(), top, column.width(), stripHeight),
                              states.data(), int(states.size()), theme);
    const QRect caption(column.left(), top + stripHeight + stripCaptionGap, column.width(),
                        captionMetrics.height());
    painter->setFont(m_stripCaptionFont);
    painter->setPen(theme.secondaryText);
    painter->drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("24 h"));
    painter->drawText(caption, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("agora"));
}

// Reads the slots by the same call as paintStrip, so the words describe what the strip shows.
// helpEvent uses it as the strip's tooltip.
QString SavedRowDelegate::stripSummary(const QModelIndex &index) const {
    if (!m_history || isGroup(index))
        return {};
    std::array<history::SlotState, history::StripCache::slotCount> states;
    m_history->strips().fill(index.data(EquipmentRole::IdRole).toString(), m_history->now(),
                             states.data());
    return availability_strip::summary(states.data(), int(states.size()));
}

void SavedRowDelegate::paintNewAddress(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const {
    const QRect button = newAddressRect(option.rect, index);
    if (button.isEmpty())
        return;
    // The same ink serves the text and, at 8 percent opacity, the hover background.
    const QColor ink = m_theme.colours().accentText();
    const SavedDevicesView *view = viewOf(option);
    // The style option only tells that the mouse is over the row, so the view is asked whether it
    // is over this button.
    if (view && view->isNewAddressHovered(index)) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(button), 8, 8);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(shape, AppTheme::withOpacity(ink, 0.08));
        painter->restore();
    }
    painter->setFont(m_buttonFont);
    painter->setPen(ink);
    painter->drawText(button, Qt::AlignCenter, saved_row_texts::newAddressText(index));
}

void SavedRowDelegate::paintMenuButton(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index, const QString &glyph) const {
    const AppTheme &theme = m_theme.colours();
    const QRect button = menuButtonRect(option.rect, index);
    const SavedDevicesView *view = viewOf(option);
    // As with the new address button, only the view knows which part of the row the mouse is on.
    if (view && view->isMenuButtonHovered(index)) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppTheme::withOpacity(theme.text, 0.08));
        painter->drawEllipse(QRectF(button).adjusted(1, 1, -1, -1));
        painter->restore();
    }
    painter->setFont(material_icon::font(menuGlyphSize));
    painter->setPen(theme.secondaryText);
    painter->drawText(button, Qt::AlignCenter, glyph);
}

// Finds the area under the mouse and shows its text. The position and the row rectangle are both
// in viewport coordinates. Returning true, also when there is nothing to show, ends the handling
// here.
bool SavedRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                 const QStyleOptionViewItem &option, const QModelIndex &index) {
    if (!event || !view || !index.isValid())
        return false;
    const QPoint pos = event->pos();
    const QRect row = option.rect;
    QString tip;
    QRect area;
    // Tested before the header because a group's active area contains its menu button; the other
    // way round, the button would show the fold tip.
    if (menuButtonRect(row, index).contains(pos)) {
        area = menuButtonRect(row, index);
        tip = isGroup(index) ? groupMenuName : deviceMenuName;
    } else if (isGroup(index)) {
        area = activeRect(row, index);
        // The variable line stays in scope for the remaining branches, which are therefore reached
        // by device rows only.
        tip = isExpanded(index) ? QStringLiteral("Recolher") : QStringLiteral("Expandir");
    } else if (const QRect line = activeRect(row, index); dotRect(line).contains(pos)) {
        area = dotRect(line);
        tip = saved_row_texts::stateWord(index.data(EquipmentRole::OnlineRole).toBool());
    } else if (newAddressRect(row, index).contains(pos)) {
        area = newAddressRect(row, index);
        tip = QStringLiteral("A busca encontrou este dispositivo em outro endereço");
    } else if (stripColumn(line).contains(pos)) {
        area = stripColumn(line);
        tip = stripSummary(index);
    } else if (checkRect(line).contains(pos)) {
        area = checkRect(line);
        tip = saved_row_texts::connectTimesTip(index);
    }
    // Covers a mouse outside all areas and an area without a text, such as a device with no
    // connect times. An earlier tip is taken down instead of staying at the wrong place.
    if (tip.isEmpty() || !area.contains(pos)) {
        QToolTip::hideText();
        return true;
    }
    // Given the area, Qt hides the tip as soon as the mouse leaves it, so one row can show a
    // different tip for each part.
    QToolTip::showText(event->globalPos(), tip, view->viewport(), area);
    return true;
}

} // namespace zelk
