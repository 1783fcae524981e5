#pragma once

#include "core/domain/entities/device.h"

#include <QTableView>

namespace zelk {

class CurrentTheme;

class DeviceListExport;

class DeviceRowDelegate;
class DeviceTableHeader;

// The table of discovered devices: a header and one row per device, virtualised, painted by
// DeviceRowDelegate. A click on a row asks for the device's web page, a click on its
// "Mais Ações" button for the row menu. From the keyboard: the arrows move the current row
// (outlined) and cell, Enter or Space opens the page (on the "Mais Ações" cell: the menu),
// the Menu key and Shift+F10 open the row menu. A click on a column label sorts by it (the
// "MAIS" column does not sort). Ctrl or Shift with a click or the arrows select rows, Ctrl+A
// all of them; Ctrl+C copies the selected rows (or the current one) as tab-separated text.
// Screen readers get a table with column headers and cells.
class DeviceTableView : public QTableView {
    Q_OBJECT
public:
    // Copies rows as text in the columns of listText.
    DeviceTableView(const CurrentTheme &theme, const DeviceListExport &listText,
                    QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

    int hoveredRow() const { return m_hoveredRow; }
    // Whether the "Mais Ações" button of this cell is drawn highlighted (pointer over it, or
    // the current cell while the table has the keyboard focus).
    bool isActionButtonHighlighted(const QModelIndex &index) const;
    Device deviceAt(const QModelIndex &index) const;
    // The selected rows' devices in the order shown, or the current row's when none is selected.
    QList<Device> selectedDevices() const;
    // Every device the table shows, in the order shown.
    QList<Device> shownDevices() const;
    void copySelection() const;

Q_SIGNALS:
    void webPageRequested(const zelk::Device &device);
    // globalPos: the lower right corner of the button, where the menu's right edge goes.
    void actionMenuRequested(const zelk::Device &device, const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    const CurrentTheme &m_theme;
    void requestMenu(const QModelIndex &index);
    void actOn(const QModelIndex &index);
    bool onActionButton(const QModelIndex &index, const QPoint &pos) const;
    QRect rowRect(int row) const;
    void updateRow(int row);
    void setHoveredRow(int row);
    void onSortIndicatorChanged(int column, Qt::SortOrder order);

    const DeviceListExport &m_listText;
    DeviceTableHeader *const m_header;
    DeviceRowDelegate *const m_delegate;
    QPersistentModelIndex m_pressedIndex;
    int m_hoveredRow = -1;
    QPoint m_pointer{-1, -1};
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace zelk
