#pragma once

#include "device.h"

#include <QListView>

namespace zelk {

class DeviceTableModel;

// The scrolling list of the discovered device table. A click on a row asks for the device's
// web page, a click on its "Mais Ações" button for the row menu; Enter and the menu key do
// the same from the keyboard.
class DeviceTableView : public QListView {
    Q_OBJECT
public:
    explicit DeviceTableView(QWidget *parent = nullptr);

    DeviceTableModel *deviceModel() const;
    // The centre of the row's "Mais Ações" button, in viewport coordinates.
    QPoint actionButtonCentre(int row) const;

Q_SIGNALS:
    void webPageRequested(const zelk::Device &device);
    // globalPos: the lower right corner of the button, where the menu's right edge goes.
    void actionMenuRequested(const zelk::Device &device, const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void requestMenu(const QModelIndex &index);
    bool onActionButton(const QModelIndex &index, const QPoint &pos) const;

    QPersistentModelIndex m_pressedIndex;
};

} // namespace zelk
