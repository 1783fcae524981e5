/*
 * Paints each table row by hand from the model's roles and answers tooltip requests for it.
 * Painting and hit testing share the same geometry functions, all starting from the row rectangle,
 * so a tooltip appears exactly where its chip or button is drawn. Fonts and icons are prepared
 * once in the constructor and reused for every row. Text that does not fit its cell is elided,
 * never wrapped.
 */
#include "device_row_delegate.h"

#include "app_theme.h"
#include "device_table_columns.h"
#include "device_table_model.h"
#include "material_icon.h"

#include <QAbstractItemView>
#include <QFontDatabase>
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

// Works on its own copy of the font, so one base font can serve several sizes. Sizes are in
// pixels, like the paddings, and do not follow the screen's point scaling.
QFont sized(QFont font, int pixelSize, QFont::Weight weight) {
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont monospace(int pixelSize, QFont::Weight weight) {
    return sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), pixelSize, weight);
}

// The width a text needs, rounded up, so that a box made that wide never elides it.
int textWidth(const QFont &font, const QString &text) {
    // The extra pixel leaves room for differences between fractional and whole-pixel metrics: an
    // advance of 83.2 becomes 84 and then 85.
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 1;
}

// Measures with the same font it draws with; otherwise the text could be cut too early or run past
// the rectangle. A text that fits is returned unchanged by elidedText().
void drawElided(QPainter *painter, const QRect &rect, Qt::Alignment alignment, const QString &text,
                const QFont &font, const QColor &colour) {
    painter->setFont(font);
    painter->setPen(colour);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width());
    painter->drawText(rect, int(alignment) | Qt::TextSingleLine, shown);
}

} // namespace

// The icons are rendered here in the accent colours of the moment, since paint() runs far too
// often to render them again. The texts and the divider use the colours handed in.
DeviceRowDelegate::DeviceRowDelegate(Colours colours, QObject *parent)
    : QStyledItemDelegate(parent), m_colours(std::move(colours)) {
    const QFont base;
    m_hostFont = sized(base, 13, QFont::DemiBold);
    m_modelFont = sized(base, 11, QFont::Normal);
    m_macFont = monospace(12, QFont::Normal);
    m_chipFont = monospace(11, QFont::Bold);
    m_ipFont = monospace(defaultTextSize, QFont::Bold);
    m_plainFont = sized(base, defaultTextSize, QFont::Normal);
    m_badgeFont = sized(base, 11, QFont::DemiBold);
    m_zeroMacIcon =
        MaterialIcon::pixmap(QStringLiteral("error_outline"), chipIconSize, AppTheme::accentRed());
    m_ipConflictIcon =
        MaterialIcon::pixmap(QStringLiteral("gpp_maybe"), chipIconSize, AppTheme::accentOrange());
    m_actionsIcon =
        MaterialIcon::pixmap(QStringLiteral("more_vert"), actionIconSize, AppTheme::accentGreen());
}

// The height comes from the host cell, the one with two lines. With font heights of 16 and 13 it
// is 12 * 2 + 16 + 2 + 13 + 1 = 56. It does not depend on the index, so all rows are equally tall.
QSize DeviceRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const {
    const int lines =
        QFontMetrics(m_hostFont).height() + lineGap + QFontMetrics(m_modelFont).height();
    return QSize(option.rect.width(), verticalPadding * 2 + lines + dividerWidth);
}

// Undoes what sizeHint() added: a row of 56 loses 12 at the top and 13 at the bottom, which leaves
// 31, just enough for the two lines of the host cell.
QRect DeviceRowDelegate::contentRect(const QRect &rowRect) const {
    return rowRect.adjusted(0, verticalPadding, 0, -verticalPadding - dividerWidth);
}

// Uses the row less its divider and not the padded content, because the button is meant to be
// larger than a line of text and may reach into the padding. It needs no row data, so it can be
// static and be called without a delegate.
QRect DeviceRowDelegate::actionButtonRect(const QRect &rowRect) {
    const QRect cell = DeviceTableColumns::cellRect(DeviceTableColumns::Actions,
                                                    rowRect.adjusted(0, 0, 0, -dividerWidth));
    QRect button(0, 0, actionButtonSize, actionButtonSize);
    button.moveCenter(cell.center());
    return button;
}

// Paddings, icon and gap take 34 pixels and the text the rest: a text of 120 asks for 154, and in
// a cell of 140 the chip is cut to 140 and its text elided. The height has no such limit; with a
// font 13 high it is 8 + 14 = 22.
QRect DeviceRowDelegate::chipRect(const QRect &cell, const QString &text) const {
    const int wanted = chipPaddingX * 2 + chipIconSize + chipIconGap + textWidth(m_chipFont, text);
    const int height = chipPaddingY * 2 + std::max(chipIconSize, QFontMetrics(m_chipFont).height());
    QRect chip(0, 0, std::min(wanted, cell.width()), height);
    chip.moveCenter(cell.center());
    return chip;
}

// The cell must be derived as in paintRow(), or the tooltip area would drift from the painted
// chip. The empty rectangle returned without a warning contains no point, so callers can test it
// directly.
QRect DeviceRowDelegate::macChipRect(const QRect &rowRect, const QModelIndex &index) const {
    if (!index.data(DeviceTableModel::ZeroMacRole).toBool())
        return {};
    const QRect cell = DeviceTableColumns::cellRect(DeviceTableColumns::Mac, contentRect(rowRect));
    return chipRect(cell, index.data(DeviceTableModel::MacRole).toString());
}

QRect DeviceRowDelegate::ipChipRect(const QRect &rowRect, const QModelIndex &index) const {
    if (!index.data(DeviceTableModel::IpConflictRole).toBool())
        return {};
    const QRect cell = DeviceTableColumns::cellRect(DeviceTableColumns::Ip, contentRect(rowRect));
    return chipRect(cell, index.data(DeviceTableModel::IpRole).toString());
}

// The base class is not called, so the style's own selection and focus marks are not drawn. Saving
// and restoring keeps the pens, brushes and hints set below from leaking into the next row.
void DeviceRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    paintRow(painter, option, index);
    painter->restore();
}

void DeviceRowDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const {
    const QRect row = option.rect;
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    // The tint goes down first, since everything painted later has to lie on top of it.
    if (hovered)
        painter->fillRect(row, AppTheme::withOpacity(AppTheme::accentGreen(), 0.06));
    // The last row gets no divider. The line occupies the bottom pixel row, which sizeHint()
    // reserves and contentRect() leaves out.
    if (index.row() + 1 < index.model()->rowCount())
        painter->fillRect(QRect(row.left(), row.bottom(), row.width(), dividerWidth),
                          m_colours.divider);

    using Columns = DeviceTableColumns;
    const QRect content = contentRect(row);
    paintHostCell(painter, Columns::cellRect(Columns::Host, content), index);
    paintMacCell(painter, Columns::cellRect(Columns::Mac, content), index);
    paintIpCell(painter, Columns::cellRect(Columns::Ip, content), index);
    paintCentredText(painter, Columns::cellRect(Columns::Port, content),
                     index.data(DeviceTableModel::PortRole).toString(), m_plainFont,
                     m_colours.text);
    paintBadge(painter, Columns::cellRect(Columns::Firmware, content),
               index.data(DeviceTableModel::FirmwareRole).toString());
    paintBadge(painter, Columns::cellRect(Columns::Hardware, content),
               index.data(DeviceTableModel::HardwareRole).toString());

    // The option only tells that the pointer is over the row, so the button asks for the cursor
    // position itself, converted to viewport coordinates, which are those of the row rectangle.
    // Without an item view as the widget the button is painted as not hovered.
    bool buttonHovered = false;
    if (hovered) {
        if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
            buttonHovered =
                actionButtonRect(row).contains(view->viewport()->mapFromGlobal(QCursor::pos()));
    }
    // Painted last because it can leave a brush set, with which drawPath() would fill the outlines
    // of the chips and badges.
    paintActionButton(painter, row, buttonHovered);
}

// The two lines are centred as one block with the gap between them, so they stay together if the
// row is taller than the size hint.
void DeviceRowDelegate::paintHostCell(QPainter *painter, const QRect &cell,
                                      const QModelIndex &index) const {
    const int hostHeight = QFontMetrics(m_hostFont).height();
    const int modelHeight = QFontMetrics(m_modelFont).height();
    const int top = cell.top() + (cell.height() - hostHeight - lineGap - modelHeight) / 2;
    drawElided(painter, QRect(cell.left(), top, cell.width(), hostHeight),
               Qt::AlignLeft | Qt::AlignVCenter, index.data(DeviceTableModel::HostRole).toString(),
               m_hostFont, m_colours.text);
    drawElided(painter, QRect(cell.left(), top + hostHeight + lineGap, cell.width(), modelHeight),
               Qt::AlignLeft | Qt::AlignVCenter,
               index.data(DeviceTableModel::ModelNameRole).toString(), m_modelFont,
               m_colours.secondaryText);
}

void DeviceRowDelegate::paintMacCell(QPainter *painter, const QRect &cell,
                                     const QModelIndex &index) const {
    const QString mac = index.data(DeviceTableModel::MacRole).toString();
    // The same role decides in macChipRect(), so a chip is painted exactly when it has a tooltip
    // area.
    if (index.data(DeviceTableModel::ZeroMacRole).toBool())
        paintWarningChip(painter, cell, {AppTheme::accentRed(), m_zeroMacIcon, mac});
    else
        paintCentredText(painter, cell, mac, m_macFont, m_colours.secondaryText);
}

void DeviceRowDelegate::paintIpCell(QPainter *painter, const QRect &cell,
                                    const QModelIndex &index) const {
    const QString ip = index.data(DeviceTableModel::IpRole).toString();
    // Depends on the same role as ipChipRect(). An address without a conflict is drawn in accent
    // green, not in the normal text colour.
    if (index.data(DeviceTableModel::IpConflictRole).toBool())
        paintWarningChip(painter, cell, {AppTheme::accentOrange(), m_ipConflictIcon, ip});
    else
        paintCentredText(painter, cell, ip, m_ipFont, AppTheme::accentGreen());
}

void DeviceRowDelegate::paintWarningChip(QPainter *painter, const QRect &cell,
                                         const Chip &chip) const {
    // A pen one pixel wide is centred on its path, so insetting by half a pixel keeps the outline
    // inside the chip and its straight edges sharp.
    const QRectF box = QRectF(chipRect(cell, chip.text)).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, chipRadius, chipRadius);
    painter->fillPath(shape, AppTheme::withOpacity(chip.accent, 0.15));
    painter->setPen(QPen(chip.accent, 1));
    painter->drawPath(shape);

    // Rounding outwards recovers the whole-pixel chip: from 0.5 to 99.5 it becomes 0 to 100 again,
    // and the paddings are then the same as in chipRect().
    const QRect inner =
        box.toAlignedRect().adjusted(chipPaddingX, chipPaddingY, -chipPaddingX, -chipPaddingY);
    // QRect::center() rounds down for even heights, which the + 1 makes up for. With an inner area
    // from y = 4 to 17 the centre is 10, and 10 - 7 + 1 = 4 puts the 14-pixel icon exactly in it.
    const QRect icon(inner.left(), inner.center().y() - chipIconSize / 2 + 1, chipIconSize,
                     chipIconSize);
    painter->drawPixmap(icon, chip.icon);
    // What remains is the width chipRect() counted for the text, so it is elided only when the
    // chip was limited by the cell.
    const QRect text = inner.adjusted(chipIconSize + chipIconGap, 0, 0, 0);
    drawElided(painter, text, Qt::AlignLeft | Qt::AlignVCenter, chip.text, m_chipFont, chip.accent);
}

void DeviceRowDelegate::paintBadge(QPainter *painter, const QRect &cell,
                                   const QString &version) const {
    // Three dashes are drawn as plain secondary text without a badge. The comparison is exact, so
    // an empty string would still get a small empty badge.
    if (version == QStringLiteral("---")) {
        paintCentredText(painter, cell, version, m_plainFont, m_colours.secondaryText);
        return;
    }
    const int width = std::min(cell.width(), badgePaddingX * 2 + textWidth(m_badgeFont, version));
    QRectF box(0, 0, width, badgePaddingY * 2 + QFontMetrics(m_badgeFont).height());
    // Centred in floating point, so the box may start on a half pixel. Rounding outwards before
    // the text is drawn can only widen it, so this does not cause elision.
    box.moveCenter(QRectF(cell).center());
    const QColor green = AppTheme::accentGreen();
    QPainterPath shape;
    // The inset is half of the 0.8 pen width, which keeps the outline within the box.
    shape.addRoundedRect(box.adjusted(0.4, 0.4, -0.4, -0.4), chipRadius, chipRadius);
    painter->fillPath(shape, AppTheme::withOpacity(green, 0.12));
    painter->setPen(QPen(AppTheme::withOpacity(green, 0.5), 0.8));
    painter->drawPath(shape);
    drawElided(painter, box.toAlignedRect().adjusted(badgePaddingX, 0, -badgePaddingX, 0),
               Qt::AlignCenter, version, m_badgeFont, green);
}

void DeviceRowDelegate::paintCentredText(QPainter *painter, const QRect &cell, const QString &text,
                                         const QFont &font, const QColor &colour) const {
    drawElided(painter, cell, Qt::AlignCenter, text, font, colour);
}

void DeviceRowDelegate::paintActionButton(QPainter *painter, const QRect &rowRect,
                                          bool hovered) const {
    const QRect button = actionButtonRect(rowRect);
    const QColor green = AppTheme::accentGreen();
    // The button rectangle is square, so the ellipse is a circle. The pen is switched off because
    // an earlier cell may have left one set, which would outline it.
    if (hovered) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppTheme::withOpacity(green, 0.12));
        painter->drawEllipse(button);
    }
    QRect icon(0, 0, actionIconSize, actionIconSize);
    icon.moveCenter(button.center());
    painter->drawPixmap(icon, m_actionsIcon);
}

// Other help events and positions outside any row go to the base class. The event position and the
// option's rectangle are both in viewport coordinates, so they can be compared as they are.
bool DeviceRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                  const QStyleOptionViewItem &option, const QModelIndex &index) {
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QString tip;
    if (macChipRect(option.rect, index).contains(event->pos()))
        tip = zeroMacTooltip;
    else if (ipChipRect(option.rect, index).contains(event->pos()))
        tip = ipConflictTooltip;
    else if (actionButtonRect(option.rect).contains(event->pos()))
        tip = actionsTooltip;
    // An empty tip means that nothing was hit. The old tooltip is hidden so that it does not
    // linger when the pointer moves off a chip, and returning true ends the handling without the
    // base class showing one of its own.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(event->globalPos(), tip, view);
    return true;
}

} // namespace zelk
