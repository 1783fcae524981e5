/*
 * Turns mouse and keyboard input on the device rows into requests for a web page or a row menu,
 * and draws hover and focus marks over what the delegate paints. A press is remembered and acted
 * on at release, while Enter and Space go through actOn; both ways end in webPageRequested or
 * requestMenu. The hovered row and pointer position are shared state that
 * isActionButtonHighlighted reads. Sorting goes from the header's indicator to the model, and
 * section widths are refitted whenever the model or the viewport width changes.
 */
#include "ui/widgets/discovery/device_table_view.h"

#include "core/discovery/device_list_export.h"
#include "core/models/device_list_model.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/overlay_scroll_style.h"
#include "ui/theme/current_theme.h"
#include "ui/widgets/discovery/device_row_delegate.h"
#include "ui/widgets/discovery/device_table_columns.h"
#include "ui/widgets/discovery/device_table_header.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace zelk {

namespace {
constexpr int ringInset = 2;
constexpr qreal ringRadius = 8;
constexpr qreal cellMarkRadius = 6;
constexpr int scrollStep = 24;
} // namespace

DeviceTableView::DeviceTableView(const CurrentTheme &theme, const DeviceListExport &listText,
                                 QWidget *parent)
    : QTableView(parent), m_theme(theme), m_listText(listText),
      m_header(new DeviceTableHeader(theme, this)), m_delegate(new DeviceRowDelegate(theme, this)) {
    setObjectName(QStringLiteral("deviceTable"));
    setAccessibleName(QStringLiteral("Dispositivos encontrados"));
    setHorizontalHeader(m_header);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(m_delegate->rowHeight());
    setItemDelegate(m_delegate);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // The delegate tints selected rows itself, in a shade its texts stay readable on; the style
    // would fill them with the palette's full green first.
    QPalette noHighlight;
    noHighlight.setColor(QPalette::Highlight, Qt::transparent);
    setPalette(noHighlight);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table; the arrows move within it.
    setTabKeyNavigation(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, move events would arrive only while a button is held, and the hover state
    // could not follow the pointer.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyle(OverlayScrollStyle::instance());
    // A style set on a widget does not pass to its children, so the scroll bar needs it
    // separately.
    verticalScrollBar()->setStyle(OverlayScrollStyle::instance());
    verticalScrollBar()->setSingleStep(scrollStep);
    // The view's own sorting is not switched on, so this connection is what sorts the model.
    connect(m_header, &QHeaderView::sortIndicatorChanged, this,
            &DeviceTableView::onSortIndicatorChanged);
}

// The header has already moved its indicator when this runs. For the actions column the last real
// sort is put back, or no indicator (-1) if there was none. Signals are blocked meanwhile, since
// the restored indicator would otherwise call this method again and sort anew.
void DeviceTableView::onSortIndicatorChanged(int column, Qt::SortOrder order) {
    if (column == DeviceListModel::ActionsColumn) {
        const QSignalBlocker blocker(m_header);
        m_header->setSortIndicator(m_sortColumn, m_sortOrder);
        m_header->viewport()->update();
        return;
    }
    m_sortColumn = column;
    m_sortOrder = order;
    if (model())
        model()->sort(column, order);
}

// The selection model does not promise rows from top to bottom, hence the sort: selecting row 5
// and then row 2 gives the devices of 2 and 5. The current row stands in only when nothing is
// selected; with neither, the list is empty.
QList<Device> DeviceTableView::selectedDevices() const {
    QList<int> rows;
    if (selectionModel())
        for (const QModelIndex &index : selectionModel()->selectedRows())
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty() && currentIndex().isValid())
        rows.append(currentIndex().row());
    QList<Device> devices;
    for (const int row : rows)
        devices.append(deviceAt(model()->index(row, 0)));
    return devices;
}

QList<Device> DeviceTableView::shownDevices() const {
    QList<Device> devices;
    const int rows = model() ? model()->rowCount() : 0;
    devices.reserve(rows);
    for (int row = 0; row < rows; ++row)
        devices.append(deviceAt(model()->index(row, 0)));
    return devices;
}

void DeviceTableView::copySelection() const {
    const QList<Device> devices = selectedDevices();
    // With nothing to copy, the clipboard keeps its content.
    if (!devices.isEmpty())
        QGuiApplication::clipboard()->setText(m_listText.tabSeparated(devices));
}

void DeviceTableView::setModel(QAbstractItemModel *model) {
    QTableView::setModel(model);
    // The header gets its sections with the model, so widths fitted before this point had nothing
    // to apply to.
    m_header->fitSections(viewport()->width());
}

Device DeviceTableView::deviceAt(const QModelIndex &index) const {
    return index.data(DeviceListModel::DeviceRole).value<Device>();
}

// Both tests can hold for different rows at once: one button lit by the pointer and another by the
// keyboard. The rectangle is worked out from the index passed in, so this expects the cell in the
// actions column.
bool DeviceTableView::isActionButtonHighlighted(const QModelIndex &index) const {
    if (index.row() == m_hoveredRow &&
        DeviceRowDelegate::actionButtonRect(visualRect(index)).contains(m_pointer))
        return true;
    return hasFocus() && index == currentIndex();
}

bool DeviceTableView::onActionButton(const QModelIndex &index, const QPoint &pos) const {
    return index.column() == DeviceListModel::ActionsColumn &&
           DeviceRowDelegate::actionButtonRect(visualRect(index)).contains(pos);
}

// Spans the full viewport width, not just one cell. A row of -1 or one past the end gives an empty
// rectangle, which lets updateRow take "no row" without a check by its callers.
QRect DeviceTableView::rowRect(int row) const {
    if (!model() || row < 0 || row >= model()->rowCount())
        return {};
    return QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
}

void DeviceTableView::updateRow(int row) {
    const QRect rect = rowRect(row);
    if (!rect.isEmpty())
        viewport()->update(rect);
}

void DeviceTableView::setHoveredRow(int row) {
    if (row == m_hoveredRow)
        return;
    // The old row is repainted to lose its hover look and the new one to gain it; -1 on either
    // side repaints nothing.
    const int previous = m_hoveredRow;
    m_hoveredRow = row;
    updateRow(previous);
    updateRow(row);
}

void DeviceTableView::mousePressEvent(QMouseEvent *event) {
    // The persistent index follows its device when rows are inserted or sorted before the release.
    // A press with another button clears it, so no earlier press can count.
    m_pressedIndex =
        event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : QModelIndex();
    QTableView::mousePressEvent(event);
}

void DeviceTableView::mouseReleaseEvent(QMouseEvent *event) {
    QTableView::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // Compares where the pressed device is now with the row under the pointer. If a row is
    // inserted above a press on row 3, the device is at 4 while the pointer is still on 3, and
    // nothing opens for the wrong device. Press and release may be in different cells of the row.
    const bool sameRow =
        index.isValid() && m_pressedIndex.isValid() && index.row() == m_pressedIndex.row();
    // Cleared before the early returns, so one press serves one release at most.
    m_pressedIndex = QModelIndex();
    if (event->button() != Qt::LeftButton || !sameRow)
        return;
    // Ctrl or Shift with the click selects rows instead of opening the page.
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
        return;
    if (onActionButton(index, pos))
        requestMenu(index);
    else
        Q_EMIT webPageRequested(deviceAt(index));
}

void DeviceTableView::mouseMoveEvent(QMouseEvent *event) {
    QTableView::mouseMoveEvent(event);
    m_pointer = event->position().toPoint();
    const QModelIndex index = indexAt(m_pointer);
    setHoveredRow(index.isValid() ? index.row() : -1);
    // The hover circle of the "Mais Ações" button follows the pointer inside the row.
    if (index.isValid())
        viewport()->update(visualRect(model()->index(index.row(), DeviceListModel::ActionsColumn)));
    viewport()->setCursor(index.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void DeviceTableView::leaveEvent(QEvent *event) {
    QTableView::leaveEvent(event);
    // A position outside the viewport, so no button counts as under the pointer until the next
    // move.
    m_pointer = QPoint(-1, -1);
    setHoveredRow(-1);
}

void DeviceTableView::keyPressEvent(QKeyEvent *event) {
    // Handled before the base class, whose own copy takes just the current cell's text.
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    const QModelIndex current = currentIndex();
    const int key = event->key();
    const bool menuKey =
        key == Qt::Key_Menu || (key == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        if (current.isValid())
            requestMenu(current);
        // The key is consumed even without a current row, so it goes no further.
        event->accept();
        return;
    }
    const bool actKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // With Ctrl or Shift held, the key passes to the base class, which uses such combinations for
    // selection.
    if (actKey && current.isValid() && event->modifiers() == Qt::NoModifier) {
        actOn(current);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DeviceTableView::actOn(const QModelIndex &index) {
    if (index.column() == DeviceListModel::ActionsColumn)
        requestMenu(index);
    else
        Q_EMIT webPageRequested(deviceAt(index));
}

// Scrolls first, because the button's position is measured in the viewport and would be wrong for
// a row partly out of view. The menu is placed at the row's button whichever cell the index names.
void DeviceTableView::requestMenu(const QModelIndex &index) {
    scrollTo(index);
    const QModelIndex cell = model()->index(index.row(), DeviceListModel::ActionsColumn);
    const QRect button = DeviceRowDelegate::actionButtonRect(visualRect(cell));
    Q_EMIT actionMenuRequested(deviceAt(index), viewport()->mapToGlobal(button.bottomRight()));
}

void DeviceTableView::resizeEvent(QResizeEvent *event) {
    QTableView::resizeEvent(event);
    // The viewport also changes width when the vertical scroll bar takes or frees space, so its
    // width is used rather than the view's.
    m_header->fitSections(viewport()->width());
}

// The base class paints the rows first, so the focus marks lie on top. Without a current cell the
// ring goes round the whole viewport; otherwise round the current row.
void DeviceTableView::paintEvent(QPaintEvent *event) {
    QTableView::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(viewport());
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        focus_ring::paint(painter, m_theme.colours(),
                          viewport()->rect().adjusted(ringInset, ringInset, -ringInset, -ringInset),
                          ringRadius);
        return;
    }
    const QRect row = rowRect(current.row()).adjusted(ringInset, 1, -ringInset, -1);
    focus_ring::paint(painter, m_theme.colours(), row, ringRadius);
    // The current cell, for moving along the row with Left and Right.
    if (current.column() != DeviceListModel::ActionsColumn) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::withOpacity(m_theme.colours().focusRing(), 0.6), 1));
        painter.setBrush(Qt::NoBrush);
        const QRect cell = device_table_columns::contentRect(current.column(), visualRect(current));
        // The half pixels put the 1-pixel pen on pixel centres, which keeps straight edges sharp.
        // A content rectangle from 10 to 110 across and 0 to 40 down gives an outline from 5.5 to
        // 114.5 and 4.5 to 34.5.
        painter.drawRoundedRect(QRectF(cell).adjusted(-4.5, 4.5, 4.5, -5.5), cellMarkRadius,
                                cellMarkRadius);
    }
}

void DeviceTableView::focusInEvent(QFocusEvent *event) {
    QTableView::focusInEvent(event);
    // The ring may surround the whole viewport, so a single row's repaint would not do.
    viewport()->update();
}

void DeviceTableView::focusOutEvent(QFocusEvent *event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void DeviceTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTableView::currentChanged(current, previous);
    // The ring spans the row, so both rows are repainted in full and not just the two cells. An
    // invalid index has row -1, which updateRow ignores.
    updateRow(previous.row());
    updateRow(current.row());
}

} // namespace zelk
