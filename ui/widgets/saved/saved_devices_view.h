#pragma once

#include <QAccessible>
#include <QHash>
#include <QPersistentModelIndex>
#include <QTimer>
#include <QTreeView>

namespace zelk {

class CurrentTheme;

class SavedRowDelegate;

namespace history {
class HistoryStore;
}

// The saved devices as one list over GroupedEquipmentModel: each group a card that folds, its
// devices under it while it is open, painted by SavedRowDelegate and virtualised like any item
// view. Whether a group is open comes from the model; the view asks for a fold and follows.
//
// Mouse: a click on a device row asks for its web page, on its "Mais Ações" button for its
// menu, on its "Novo IP" button for the new address; a click on a group's header asks for a
// fold, on its "Opções do Grupo" button for the group menu. Keyboard: the arrows move the
// current row; Enter opens a device's page or folds a group; Left, Right and Space fold a
// group (Left on a device goes to its group); the Menu key and Shift+F10 open the current
// row's menu. Screen readers get a tree whose items say the device's name, address and state,
// and offer pressing, the menu and, for groups, the fold as actions. Given a history, each device
// row shows its last 24 hours as a strip, repainted as results come in and as the time moves on.
class SavedDevicesView : public QTreeView {
    Q_OBJECT
public:
    explicit SavedDevicesView(const CurrentTheme &theme,
                              const history::HistoryStore *history = nullptr,
                              QWidget *parent = nullptr);
    ~SavedDevicesView() override;

    void setModel(QAbstractItemModel *model) override;

    bool isMenuButtonHovered(const QModelIndex &index) const;
    bool isNewAddressHovered(const QModelIndex &index) const;
    // A row's areas, in viewport coordinates, for its accessible item: the part a click acts
    // on, the menu button and the "Novo IP" button (empty when the row shows none).
    QRect activeRect(const QModelIndex &index) const;
    QRect menuButtonRect(const QModelIndex &index) const;
    QRect newAddressRect(const QModelIndex &index) const;
    // A device's last 24 hours in words; empty without a history.
    QString stripSummary(const QModelIndex &index) const;

    // What a click on the row does: a device's web page, a group's fold.
    void activate(const QModelIndex &index);
    void requestMenu(const QModelIndex &index);

    // The rows a screen reader walks: the groups, and the devices of open groups, top to bottom.
    int shownRowCount() const;
    QModelIndex shownRow(int position) const;
    int shownPosition(const QModelIndex &index) const;
    // The accessible item of a shown row, made when first asked and kept until the rows change.
    QAccessibleInterface *accessibleRow(const QModelIndex &index);

Q_SIGNALS:
    void webPageRequested(const QModelIndex &device);
    void newAddressRequested(const QModelIndex &device);
    void foldRequested(const QModelIndex &group, bool expanded);
    // globalPos: the lower right corner of the row's menu button, where the menu's right edge
    // goes.
    void deviceMenuRequested(const QModelIndex &device, const QPoint &globalPos);
    void groupMenuRequested(const QModelIndex &group, const QPoint &globalPos);

protected:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void reset() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    const CurrentTheme &m_theme;
    void followExpansion(int firstGroup, int lastGroup);
    void fold(const QModelIndex &group, bool expanded);
    void setPointer(const QPoint &pos);
    void forgetAccessibleRows();
    void announceCurrentName();
    void repaintChangedDevicesSoon();
    void followStrips(const history::HistoryStore &history);

    SavedRowDelegate *const m_delegate;
    // Results change devices thousands of times a second: the rows shown are repainted at most
    // this often for them.
    QTimer *const m_deviceRepaint;
    QPersistentModelIndex m_pressed;
    QPersistentModelIndex m_hovered;
    QPoint m_pointer{-1, -1};
    QHash<QPersistentModelIndex, QAccessible::Id> m_accessibleRows;
};

} // namespace zelk
