/*
 * Draws the cells of the device table from the model's roles and answers tooltip requests with the
 * same geometry. A paint goes through paintCell, which fills the row tint and the divider, then
 * hands the cell to the method for its column. The fills come from one Shades value worked out per
 * cell, so a chip matches the row colour beneath it. The warning chips and the action button get
 * their rectangles from helpers that helpEvent also uses; changing the place of one on the drawing
 * side alone would part it from its tooltip.
 */
#include "ui/widgets/discovery/device_row_delegate.h"

#include "ui/kit/fonts.h"

#include "ui/widgets/discovery/saved_chip.h"

#include "ui/kit/elided_text.h"
#include "ui/kit/material_icon.h"
#include "ui/theme/current_theme.h"
#include "ui/widgets/discovery/device_table_columns.h"
#include "ui/widgets/discovery/device_table_view.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace zelk {

namespace {

constexpr int verticalPadding = 12;
constexpr int lineGap = 2;
constexpr int dividerWidth = 1;
constexpr int defaultTextSize = 14;
constexpr int chipPaddingX = 8;
constexpr int chipPaddingY = 4;
constexpr int chipIconSize = 14;
constexpr int chipIconGap = 4;
constexpr int chipRadius = 6;
constexpr int badgePaddingX = 8;
constexpr int badgePaddingY = 3;
constexpr int actionIconSize = 20;
constexpr int actionButtonSize = 36;
constexpr double hoverTint = 0.06;
constexpr double selectionTint = 0.14;
constexpr double badgeTint = 0.12;
constexpr double warningChipTint = 0.15;

// The width a text needs, rounded up, so that a box made that wide never elides it.
int textWidth(const QFont &font, const QString &text) {
    // An advance of 52.3 becomes 53, and one spare unit makes it 54.
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 1;
}

QString textOf(const QModelIndex &index, int role) {
    return index.data(role).toString();
}

} // namespace

// A selected row keeps its selection tint under the pointer: one tint less for every text of
// the row to stay readable on.
DeviceRowDelegate::Shades DeviceRowDelegate::shades(const AppTheme &theme, bool selected,
                                                    bool hovered) {
    const QColor green = AppTheme::accentGreen();
    QColor row = theme.card;
    if (selected)
        row = AppTheme::blended(green, selectionTint, theme.card);
    else if (hovered)
        row = AppTheme::blended(green, hoverTint, theme.card);
    // The chip fills are worked out from the row shade just chosen, not from the plain card, so
    // they shift with hover and selection. The values must follow the order of the fields in
    // Shades, as nothing else tells one colour from another here.
    return Shades{row, AppTheme::blended(green, badgeTint, row), saved_chip::fill(row),
                  AppTheme::blended(AppTheme::accentRed(), warningChipTint, row),
                  AppTheme::blended(AppTheme::accentOrange(), warningChipTint, row)};
}

DeviceRowDelegate::DeviceRowDelegate(const CurrentTheme &theme, QObject *parent)
    : QStyledItemDelegate(parent), m_theme(theme) {
    m_hostFont = fonts::sized(13, QFont::DemiBold);
    m_modelFont = fonts::sized(11);
    m_macFont = fonts::monospace(12);
    m_chipFont = fonts::monospace(11, QFont::Bold);
    m_ipFont = fonts::monospace(defaultTextSize, QFont::Bold);
    m_plainFont = fonts::sized(defaultTextSize);
    m_badgeFont = fonts::sized(11, QFont::DemiBold);
    // The accents are the same in both themes.
    m_zeroMacIcon =
        material_icon::pixmap(QStringLiteral("error_outline"), chipIconSize, AppTheme::accentRed());
    m_ipConflictIcon =
        material_icon::pixmap(QStringLiteral("gpp_maybe"), chipIconSize, AppTheme::accentOrange());
    m_actionsIcon =
        material_icon::pixmap(QStringLiteral("more_vert"), actionIconSize, AppTheme::accentGreen());
    m_wrongSubnetIcon = material_icon::pixmap(QStringLiteral("settings_ethernet"), chipIconSize,
                                              AppTheme::accentOrange());
}

// Each row is sized for the two lines of the host cell, whatever its other cells hold. With line
// heights of 17 and 14 that is 24 + 17 + 2 + 14 + 1 = 58.
int DeviceRowDelegate::rowHeight() const {
    const int lines =
        QFontMetrics(m_hostFont).height() + lineGap + QFontMetrics(m_modelFont).height();
    return verticalPadding * 2 + lines + dividerWidth;
}

QSize DeviceRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const {
    return QSize(option.rect.width(), rowHeight());
}

// Takes 12 off the top and 13 off the bottom: the extra unit is the divider, so contents are
// centred in the part of the row above it.
QRect DeviceRowDelegate::contentRect(const QRect &cell, int column) const {
    return device_table_columns::contentRect(column, cell)
        .adjusted(0, verticalPadding, 0, -verticalPadding - dividerWidth);
}

// Takes off the divider but not the vertical padding that contentRect removes, so the button may
// reach into the padding: a row of 58 would leave 33 between the paddings, less than the button's
// 36.
QRect DeviceRowDelegate::actionButtonRect(const QRect &actionCell) {
    const QRect content = device_table_columns::contentRect(
        DeviceListModel::ActionsColumn, actionCell.adjusted(0, 0, 0, -dividerWidth));
    QRect button(0, 0, actionButtonSize, actionButtonSize);
    button.moveCenter(content.center());
    return button;
}

// Centres a chip in the content and caps its width there. A text 100 wide asks for 16 + 14 + 4 +
// 100 = 134; in a content 120 wide the chip gets 120 and the text is left with 86. The height is
// not capped, it follows the taller of icon and font.
QRect DeviceRowDelegate::chipRect(const QRect &content, const QString &text) const {
    const int wanted = chipPaddingX * 2 + chipIconSize + chipIconGap + textWidth(m_chipFont, text);
    const int height = chipPaddingY * 2 + std::max(chipIconSize, QFontMetrics(m_chipFont).height());
    QRect chip(0, 0, std::min(wanted, content.width()), height);
    chip.moveCenter(content.center());
    return chip;
}

// Repeats the rectangle that paintWarningChip works out from the same content and text. The empty
// rectangle contains no point, so helpEvent needs no separate test for a row without a chip.
QRect DeviceRowDelegate::macChipRect(const QRect &cell, const QModelIndex &index) const {
    if (!index.data(DeviceListModel::ZeroMacRole).toBool())
        return {};
    return chipRect(contentRect(cell, DeviceListModel::MacColumn),
                    textOf(index, DeviceListModel::MacRole));
}

// Either flag gives a chip in the same place, because its size depends on the address text and not
// on which icon is drawn.
QRect DeviceRowDelegate::ipChipRect(const QRect &cell, const QModelIndex &index) const {
    if (!index.data(DeviceListModel::IpConflictRole).toBool() &&
        !index.data(DeviceListModel::WrongSubnetRole).toBool())
        return {};
    return chipRect(contentRect(cell, DeviceListModel::IpColumn),
                    textOf(index, DeviceListModel::IpRole));
}

void DeviceRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const {
    // The view's painter is shared between cells, and the cell methods change its pen, brush and
    // hints. Restoring it keeps those changes from leaking into the next cell.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    paintCell(painter, option, index);
    painter->restore();
}

void DeviceRowDelegate::paintCell(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const {
    const AppTheme &theme = m_theme.colours();
    const QRect cell = option.rect;
    // In any other widget, or with none, the cast gives null: the cell is then drawn without hover
    // tint or button highlight.
    const auto *view = qobject_cast<const DeviceTableView *>(option.widget);
    // Hover is compared by row number, so all cells of the row are tinted and not just the one
    // under the pointer.
    const bool rowHovered = view && view->hoveredRow() == index.row();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const Shades rowShades = shades(theme, selected, rowHovered);
    if (selected || rowHovered)
        painter->fillRect(cell, rowShades.row);
    // The last row has no divider drawn, though rowHeight still reserves its unit. The line lies
    // on the cell's own bottom unit, and is filled after the tint so that it stays visible.
    if (index.row() + 1 < index.model()->rowCount())
        painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), dividerWidth),
                          theme.divider);

    const int column = index.column();
    const QRect content = contentRect(cell, column);
    switch (column) {
    case DeviceListModel::HostColumn:
        paintHostCell(painter, content, index, rowShades);
        break;
    case DeviceListModel::MacColumn:
        paintMacCell(painter, content, index, rowShades);
        break;
    case DeviceListModel::IpColumn:
        paintIpCell(painter, content, index, rowShades);
        break;
    case DeviceListModel::PortColumn:
        elided_text::draw(painter, content, Qt::AlignCenter,
                          textOf(index, DeviceListModel::PortRole), m_plainFont, theme.text);
        break;
    case DeviceListModel::FirmwareColumn:
        paintBadge(painter, content, textOf(index, DeviceListModel::FirmwareRole),
                   rowShades.versionChip);
        break;
    case DeviceListModel::HardwareColumn:
        paintBadge(painter, content, textOf(index, DeviceListModel::HardwareRole),
                   rowShades.versionChip);
        break;
    // Gets the whole cell instead of the content, because actionButtonRect makes its own insets.
    case DeviceListModel::ActionsColumn:
        paintActionButton(painter, cell, view && view->isActionButtonHighlighted(index));
        break;
    default:
        break;
    }
}

void DeviceRowDelegate::paintHostCell(QPainter *painter, const QRect &content,
                                      const QModelIndex &index, const Shades &shades) const {
    const AppTheme &theme = m_theme.colours();
    const int hostHeight = QFontMetrics(m_hostFont).height();
    const int modelHeight = QFontMetrics(m_modelFont).height();
    // Centres the two lines as one block: host line, gap, model line.
    const int top = content.top() + (content.height() - hostHeight - lineGap - modelHeight) / 2;
    // The chip is painted first because its returned width decides the room left for the host
    // name. In a content 200 wide, a returned width of 60 leaves the name 140, while the model
    // line below keeps the full 200.
    const int chipWidth = saved_chip::paint(
        painter, m_theme.colours(), QRect(content.left(), top, content.width(), hostHeight),
        textOf(index, DeviceListModel::SavedGroupRole), shades.row);
    elided_text::draw(painter, QRect(content.left(), top, content.width() - chipWidth, hostHeight),
                      Qt::AlignLeft | Qt::AlignVCenter, textOf(index, DeviceListModel::HostRole),
                      m_hostFont, theme.text);
    elided_text::draw(
        painter, QRect(content.left(), top + hostHeight + lineGap, content.width(), modelHeight),
        Qt::AlignLeft | Qt::AlignVCenter, textOf(index, DeviceListModel::ModelNameRole),
        m_modelFont, theme.secondaryText);
}

void DeviceRowDelegate::paintMacCell(QPainter *painter, const QRect &content,
                                     const QModelIndex &index, const Shades &shades) const {
    const AppTheme &theme = m_theme.colours();
    const QString mac = textOf(index, DeviceListModel::MacRole);
    // The model's flag decides here; the address text itself is not examined.
    if (index.data(DeviceListModel::ZeroMacRole).toBool())
        paintWarningChip(painter, content, AppTheme::accentRed(), shades.macChip, theme.errorText(),
                         m_zeroMacIcon, mac);
    else
        elided_text::draw(painter, content, Qt::AlignCenter, mac, m_macFont, theme.secondaryText);
}

void DeviceRowDelegate::paintIpCell(QPainter *painter, const QRect &content,
                                    const QModelIndex &index, const Shades &shades) const {
    const QString ip = textOf(index, DeviceListModel::IpRole);
    const QColor warning = m_theme.colours().warningText();
    // A conflict is tested first, so a row with both flags shows the conflict icon. The tooltip
    // still names both problems.
    if (index.data(DeviceListModel::IpConflictRole).toBool())
        paintWarningChip(painter, content, AppTheme::accentOrange(), shades.ipChip, warning,
                         m_ipConflictIcon, ip);
    // The address is outside the subnet of the card it answered on.
    else if (index.data(DeviceListModel::WrongSubnetRole).toBool())
        paintWarningChip(painter, content, AppTheme::accentOrange(), shades.ipChip, warning,
                         m_wrongSubnetIcon, ip);
    else
        elided_text::draw(painter, content, Qt::AlignCenter, ip, m_ipFont,
                          m_theme.colours().accentText());
}

void DeviceRowDelegate::paintWarningChip(QPainter *painter, const QRect &content,
                                         const QColor &accent, const QColor &fill,
                                         const QColor &textColour, const QPixmap &icon,
                                         const QString &text) const {
    // A pen 1 wide is centred on the path, so pulling the path in by half a unit keeps the border
    // inside the chip's rectangle.
    const QRectF box = QRectF(chipRect(content, text)).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, chipRadius, chipRadius);
    painter->fillPath(shape, fill);
    painter->setPen(QPen(accent, 1));
    painter->drawPath(shape);

    // Rounding outwards undoes the half-unit inset: a chip of 134 by 22 comes back whole and
    // leaves 118 by 14 inside the padding.
    const QRect inner =
        box.toAlignedRect().adjusted(chipPaddingX, chipPaddingY, -chipPaddingX, -chipPaddingY);
    // The centre of a QRect with an even height rounds up towards its top, hence the + 1. With the
    // inner box at 0 and 14 high the centre is 6, and 6 - 7 + 1 = 0 puts the icon exactly in the
    // box.
    const QRect iconArea(inner.left(), inner.center().y() - chipIconSize / 2 + 1, chipIconSize,
                         chipIconSize);
    painter->drawPixmap(iconArea, icon);
    // The text starts 18 after the icon's left edge. An uncapped chip with an inner width of 118
    // leaves 100, the measured text width.
    const QRect textArea = inner.adjusted(chipIconSize + chipIconGap, 0, 0, 0);
    elided_text::draw(painter, textArea, Qt::AlignLeft | Qt::AlignVCenter, text, m_chipFont,
                      textColour);
}

// Gives one line for each flag that is set, the conflict first, and an empty text when neither is.
QString DeviceRowDelegate::ipChipTooltip(const QModelIndex &index) const {
    QStringList tips;
    if (index.data(DeviceListModel::IpConflictRole).toBool())
        tips.append(ipConflictTooltip);
    if (index.data(DeviceListModel::WrongSubnetRole).toBool())
        tips.append(textOf(index, DeviceListModel::WrongSubnetWarningRole));
    return tips.join(u'\n');
}

void DeviceRowDelegate::paintBadge(QPainter *painter, const QRect &content, const QString &version,
                                   const QColor &fill) const {
    const AppTheme &theme = m_theme.colours();
    // Three dashes are drawn as plain text, without fill or border.
    if (version == QStringLiteral("---")) {
        elided_text::draw(painter, content, Qt::AlignCenter, version, m_plainFont,
                          theme.secondaryText);
        return;
    }
    // A version 30 wide gets a badge of 16 + 30 = 46. In a content only 40 wide the badge is cut
    // to 40, leaving 24 for the text.
    const int width =
        std::min(content.width(), badgePaddingX * 2 + textWidth(m_badgeFont, version));
    QRectF box(0, 0, width, badgePaddingY * 2 + QFontMetrics(m_badgeFont).height());
    box.moveCenter(QRectF(content).center());
    const QColor green = AppTheme::accentGreen();
    QPainterPath shape;
    // The inset is half of the 0.8 pen, so the outline stays within the box.
    shape.addRoundedRect(box.adjusted(0.4, 0.4, -0.4, -0.4), chipRadius, chipRadius);
    painter->fillPath(shape, fill);
    painter->setPen(QPen(AppTheme::withOpacity(green, 0.5), 0.8));
    painter->drawPath(shape);
    elided_text::draw(painter, box.toAlignedRect().adjusted(badgePaddingX, 0, -badgePaddingX, 0),
                      Qt::AlignCenter, version, m_badgeFont, theme.accentText());
}

void DeviceRowDelegate::paintActionButton(QPainter *painter, const QRect &cell,
                                          bool highlighted) const {
    const QRect button = actionButtonRect(cell);
    if (highlighted) {
        // Without this the circle would be outlined in whatever pen the painter holds.
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppTheme::withOpacity(AppTheme::accentGreen(), 0.12));
        painter->drawEllipse(button);
    }
    QRect icon(0, 0, actionIconSize, actionIconSize);
    icon.moveCenter(button.center());
    painter->drawPixmap(icon, m_actionsIcon);
}

bool DeviceRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                  const QStyleOptionViewItem &option, const QModelIndex &index) {
    // Other help events, and points outside any item, keep the base class's behaviour.
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QString tip;
    switch (index.column()) {
    case DeviceListModel::MacColumn:
        if (macChipRect(option.rect, index).contains(event->pos()))
            tip = zeroMacTooltip;
        break;
    case DeviceListModel::IpColumn:
        if (ipChipRect(option.rect, index).contains(event->pos()))
            tip = ipChipTooltip(index);
        break;
    // Only the button itself shows this tip. The rest of the cell falls through to the row's
    // general tooltip, as do points beside a chip in the MAC and IP cells.
    case DeviceListModel::ActionsColumn:
        if (actionButtonRect(option.rect).contains(event->pos()))
            tip = actionsTooltip;
        break;
    default:
        break;
    }
    // Elsewhere on the row: the card the reply arrived on.
    if (tip.isEmpty() && !(index.column() == DeviceListModel::ActionsColumn &&
                           actionButtonRect(option.rect).contains(event->pos())))
        tip = textOf(index, Qt::ToolTipRole);
    // With nothing to show, a tooltip left from an earlier position is taken down. The event is
    // ignored, yet true is returned to tell the caller that the request was dealt with.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(event->globalPos(), tip, view);
    return true;
}

} // namespace zelk
