#pragma once

#include <QList>
#include <QWidget>

class QAbstractItemModel;
class QScrollArea;
class QVBoxLayout;

namespace zelk {

class GroupCard;
class MyEquipmentsController;

// The scrolling list of group cards of the saved devices page, one card per group row of the
// controller's grouped equipment model and in its order, or the empty state when there are no
// groups. Changes under a group go to that group's card alone.
class GroupCardList : public QWidget {
    Q_OBJECT
public:
    explicit GroupCardList(MyEquipmentsController *controller, QWidget *parent = nullptr);

    const QList<GroupCard *> &cards() const { return m_cards; }

private:
    void insertCards(int first, int last);
    void removeCards(int first, int last);
    void refreshCards(int first, int last);
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsRemoved(const QModelIndex &parent, int first, int last);
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                       const QList<int> &roles);
    void rebuildCards();
    void showEmptyStateWhenNoGroups();
    void revealFocused(QWidget *focused);

    MyEquipmentsController *const m_controller;
    QAbstractItemModel *const m_model;
    QWidget *const m_emptyState;
    QScrollArea *const m_scrollArea;
    QVBoxLayout *const m_cardsLayout;
    QList<GroupCard *> m_cards;
};

} // namespace zelk
