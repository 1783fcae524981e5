#pragma once

#include <QList>
#include <QWidget>

class QAbstractItemModel;
class QScrollArea;
class QVBoxLayout;

namespace zelk {

class GroupCard;
class MyEquipmentsController;

// The scrolling list of group cards of the saved devices page, one card per row of the
// controller's group model and in its order, or the empty state when there are no groups.
class GroupCardList : public QWidget {
    Q_OBJECT
public:
    explicit GroupCardList(MyEquipmentsController *controller, QWidget *parent = nullptr);

    const QList<GroupCard *> &cards() const { return m_cards; }

private:
    void insertCards(int first, int last);
    void removeCards(int first, int last);
    void refreshCards(int first, int last);
    void rebuildCards();
    void showEmptyStateWhenNoGroups();
    void revealFocused(QWidget *focused);

    MyEquipmentsController *const m_controller;
    QAbstractItemModel *const m_groups;
    QWidget *const m_emptyState;
    QScrollArea *const m_scrollArea;
    QVBoxLayout *const m_cardsLayout;
    QList<GroupCard *> m_cards;
};

} // namespace zelk
