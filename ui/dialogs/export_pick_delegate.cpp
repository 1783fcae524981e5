/*
 * Draws one row of the export list and turns input on it into a change of its check state. paint
 * and sizeHint build on the same constants and fonts, so a change to the layout in one has to be
 * matched in the other. editorEvent writes the new state to the model, whose change signal makes
 * the view repaint the row; the delegate keeps no state per row.
 */
#include "ui/dialogs/export_pick_delegate.h"

#include "ui/theme/current_theme.h"

#include "ui/kit/fonts.h"

#include "ui/dialogs/export_group_dialog.h"
#include "ui/kit/material_icon.h"
#include "ui/theme/app_theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zelk {

namespace {

constexpr int tickSize = 20;
constexpr int paddingX = 4;
constexpr int paddingY = 6;
constexpr int tickGap = 4;
constexpr int namePixelSize = 14;
constexpr int addressPixelSize = 12;
constexpr qreal focusRingWidth = 2;

QFont nameFont() {
    return fonts::sized(namePixelSize, QFont::Bold);
}

QFont addressFont() {
    return fonts::monospace(addressPixelSize);
}

// An index without a check state gives an invalid QVariant, which reads as Unchecked.
bool isTicked(const QModelIndex &index) {
    return index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
}

} // namespace

// The theme is kept by reference and must outlive the delegate.
ExportPickDelegate::ExportPickDelegate(const CurrentTheme &theme, QObject *parent)
    : QStyledItemDelegate(parent), m_theme(theme) {}

void ExportPickDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const {
    // Fetched on each paint, so new theme colours show at the next repaint.
    const AppTheme &theme = m_theme.colours();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect area = option.rect;
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(area, AppTheme::withOpacity(AppTheme::accentGreen(), 0.06));

    const bool ticked = isTicked(index);
    const QFontMetrics nameMetrics(nameFont());
    const QRect tick(area.left() + paddingX, area.top() + paddingY, tickSize, tickSize);
    painter->setFont(material_icon::font(tickSize));
    painter->setPen(ticked ? theme.accentText() : theme.secondaryText);
    painter->drawText(tick, Qt::AlignCenter,
                      ticked ? QStringLiteral("check_box")
                             : QStringLiteral("check_box_outline_blank"));

    // QRect::right() is left + width - 1, hence the + 1. In a row that starts at x = 0 the tick
    // covers 4 to 23 and the text starts at 28.
    const int textLeft = tick.right() + 1 + tickGap;
    const int textWidth = area.right() - textLeft - paddingX;
    painter->setFont(nameFont());
    painter->setPen(theme.text);
    painter->drawText(
        QRect(textLeft, tick.top(), textWidth, tickSize), Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth));
    const QFontMetrics addressMetrics(addressFont());
    painter->setFont(addressFont());
    painter->setPen(theme.secondaryText);
    painter->drawText(
        QRect(textLeft, tick.bottom() + 3, textWidth, addressMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        addressMetrics.elidedText(index.data(ExportGroupDialog::AddressRole).toString(),
                                  Qt::ElideRight, textWidth));

    // Only the current row of a focused list in the active window gets the ring.
    if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Active)) {
        painter->setPen(QPen(theme.focusRing(), focusRingWidth));
        // A pen is centred on its path, so a ring 2 wide runs 1 inside the edge; on the edge
        // itself its outer half would fall outside the row.
        const qreal inset = focusRingWidth / 2;
        painter->drawRoundedRect(QRectF(area).adjusted(inset, inset, -inset, -inset), 6, 6);
    }
    painter->restore();
}

// The sum is 6 + 20 + 3 + 6 = 35 pixels plus the height of an address line. The index is ignored,
// so rows are equally tall whatever their text.
QSize ExportPickDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const {
    const int height = paddingY + tickSize + 3 + QFontMetrics(addressFont()).height() + paddingY;
    return {option.rect.width(), height};
}

bool ExportPickDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                     const QStyleOptionViewItem &option, const QModelIndex &index) {
    bool toggle = false;
    // The toggle waits for the left button's release, and a release outside the row does nothing.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        toggle =
            mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        return true; // the two releases of a double click already toggled twice
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
    }
    // setData need not look at the flags, so a row that is not user checkable is turned away here.
    if (!toggle || !(index.flags() & Qt::ItemIsUserCheckable))
        return false;
    return model->setData(index, isTicked(index) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

} // namespace zelk
