/*
 * Turns mouse and key input on the device rows into two signals, one for the web page and one for
 * the row menu. A press stores the row under it, and a release counts as a click only on that same
 * row; where the release happens then decides between the signals. The action button is no widget
 * of its own: its rectangle is worked out by DeviceRowDelegate from the row's visual rectangle,
 * for hit tests and for placing the menu alike.
 */
#include "device_table_view.h"

#include "device_row_delegate.h"
#include "device_table_model.h"
#include "overlay_scroll_style.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace zelk {

DeviceTableView::DeviceTableView(QWidget *parent) : QListView(parent) {
    setObjectName(QStringLiteral("deviceTable"));
    setAccessibleName(QStringLiteral("Dispositivos encontrados"));
    // Lets the view measure one row and reuse the size, which holds only while the delegate gives
    // all rows the same height.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, move events arrive only while a button is held, and mouseMoveEvent() could
    // not follow a plain hover.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyle(OverlayScrollStyle::instance());
    verticalScrollBar()->setStyle(OverlayScrollStyle::instance());
    verticalScrollBar()->setSingleStep(24);
}

DeviceTableModel *DeviceTableView::deviceModel() const {
    return qobject_cast<DeviceTableModel *>(model());
}

QPoint DeviceTableView::actionButtonCentre(int row) const {
    return DeviceRowDelegate::actionButtonRect(visualRect(model()->index(row, 0))).center();
}

bool DeviceTableView::onActionButton(const QModelIndex &index, const QPoint &pos) const {
    return DeviceRowDelegate::actionButtonRect(visualRect(index)).contains(pos);
}

void DeviceTableView::mousePressEvent(QMouseEvent *event) {
    // The persistent index follows its row if others are inserted or removed before the release,
    // and turns invalid if the row itself goes. A press with another button stores an invalid
    // index, so no click can follow.
    m_pressedIndex =
        event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : QModelIndex();
    QListView::mousePressEvent(event);
}

void DeviceTableView::mouseReleaseEvent(QMouseEvent *event) {
    QListView::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    const bool sameRow = index.isValid() && index == m_pressedIndex;
    // Cleared on every release and before any signal, so one press gives at most one click.
    m_pressedIndex = QModelIndex();
    if (event->button() != Qt::LeftButton || !sameRow)
        return;
    if (onActionButton(index, pos))
        requestMenu(index);
    else
        Q_EMIT webPageRequested(deviceModel()->deviceAt(index.row()));
}

void DeviceTableView::mouseMoveEvent(QMouseEvent *event) {
    QListView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // The hover circle of the "Mais Ações" button follows the pointer inside the row.
    if (index.isValid())
        viewport()->update(visualRect(index));
    viewport()->setCursor(index.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void DeviceTableView::keyPressEvent(QKeyEvent *event) {
    const QModelIndex index = currentIndex();
    if (index.isValid() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        Q_EMIT webPageRequested(deviceModel()->deviceAt(index.row()));
        return;
    }
    if (index.isValid() && event->key() == Qt::Key_Menu) {
        requestMenu(index);
        return;
    }
    QListView::keyPressEvent(event);
}

void DeviceTableView::requestMenu(const QModelIndex &index) {
    const QRect button = DeviceRowDelegate::actionButtonRect(visualRect(index));
    Q_EMIT actionMenuRequested(deviceModel()->deviceAt(index.row()),
                               viewport()->mapToGlobal(button.bottomRight()));
}

} // namespace zelk
