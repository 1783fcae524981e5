#pragma once

#include <QList>
#include <QPersistentModelIndex>
#include <QWidget>

class QAbstractItemModel;
class QLabel;
class QVBoxLayout;

namespace zelk {

class EquipmentRow;
class GroupCardHeader;
class MyEquipmentsController;

// One group of saved devices: the header, and while open one row per device of the group, or
// "Nenhum dispositivo neste grupo.". The card shows its group's row of the controller's grouped
// equipment model (name, open state) and that row's children (its devices); the card list hands
// it the model's changes under its group: a connection result repaints one row, a moved or
// removed device leaves, a new one arrives in its place.
class GroupCard : public QWidget {
    Q_OBJECT
public:
    GroupCard(MyEquipmentsController *controller, const QPersistentModelIndex &group,
              QWidget *parent = nullptr);

    QString groupId() const;
    QString name() const;
    bool isExpanded() const;
    GroupCardHeader *header() const { return m_header; }
    const QList<EquipmentRow *> &rows() const { return m_rows; }

    // Reads the group's row again (name, open state).
    void refresh();
    void openOptions();

    // Changes of the group's children, as the model announced them.
    void insertRows(int first, int last);
    void removeRows(int first, int last);
    void refreshRows(int first, int last, const QList<int> &roles);
    void rebuildRows();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QModelIndex recordAt(int row) const;
    EquipmentRow *createRow(int row);
    void discardRow(EquipmentRow *row);
    void stepFrom(EquipmentRow *row, int step);
    void placeSeparators();
    void showCount();

    MyEquipmentsController *const m_controller;
    const QPersistentModelIndex m_group;
    GroupCardHeader *const m_header;
    QWidget *const m_body;
    QLabel *const m_emptyText;
    QVBoxLayout *const m_rowsLayout;
    QList<EquipmentRow *> m_rows;
};

} // namespace zelk
