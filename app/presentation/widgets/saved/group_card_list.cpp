/*
 * Mirrors the top-level rows of the grouped equipment model as a column of cards. Model row n,
 * m_cards[n] and layout item n stand for the same group, so cards must enter and leave the list
 * and the layout together. Model signals are sorted by parent index: an invalid parent means
 * groups and changes the cards here, a valid one means devices and goes to that group's card. A
 * model reset drops every card and builds them anew. Whenever cards come or go, either the scroll
 * area or the empty state is shown.
 */
#include "presentation/widgets/saved/group_card_list.h"

#include "app_theme.h"
#include "presentation/controllers/my_equipments_controller.h"
#include "presentation/widgets/kit/labels.h"
#include "presentation/widgets/kit/material_icon.h"
#include "presentation/widgets/kit/theme_follower.h"
#include "presentation/widgets/saved/group_card.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int cardSpacing = 12;
constexpr int emptyIconSize = 80;

// A slim bar in the divider colour; the style sheet stays on the bar so the cards are not
// style-sheet polished.
void styleScrollBar(QScrollBar *bar) {
    followTheme(bar, [bar] {
        const AppTheme &theme = AppTheme::current();
        bar->setStyleSheet(
            QStringLiteral(
                "QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }"
                "QScrollBar::handle:vertical { background: %1; border-radius: 3px;"
                " min-height: 32px; margin: 0 2px; }"
                "QScrollBar::handle:vertical:hover { background: %2; }"
                "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {"
                " background: none; }")
                .arg(Labels::css(theme.divider), Labels::css(theme.secondaryText)));
    });
}

// The equal stretches at the top and bottom keep the icon and texts centred vertically.
QWidget *emptyState() {
    auto *emptyState = new QWidget;
    emptyState->setObjectName(QStringLiteral("savedEmptyState"));
    auto *layout = new QVBoxLayout(emptyState);
    layout->setSpacing(8);
    layout->addStretch(1);
    layout->addWidget(MaterialIcon::label(QStringLiteral("add_circle_outline"), emptyIconSize,
                                          AppTheme::withOpacity(AppTheme::accentGreen(), 0.4)),
                      0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(Labels::themed(QStringLiteral("Nenhum dispositivo adicionado."), 18,
                                     QFont::DemiBold, false),
                      0, Qt::AlignHCenter);
    layout->addWidget(
        Labels::themed(QStringLiteral("Clique em \"Adicionar Dispositivo\" para começar."), 13,
                       QFont::Normal, true),
        0, Qt::AlignHCenter);
    layout->addStretch(1);
    return emptyState;
}

} // namespace

GroupCardList::GroupCardList(MyEquipmentsController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_model(controller->groupedEquipmentModel()),
      m_emptyState(emptyState()), m_scrollArea(new QScrollArea), m_cardsLayout(new QVBoxLayout) {
    setObjectName(QStringLiteral("groupCardList"));
    auto *content = new QWidget;
    content->setLayout(m_cardsLayout);
    m_cardsLayout->setContentsMargins(0, 0, 4, 0);
    m_cardsLayout->setSpacing(cardSpacing);
    // The stretch stays last, since cards are inserted in front of it. It takes the spare height,
    // so a few cards keep to the top, and it leaves the layout positions equal to the model rows.
    m_cardsLayout->addStretch(1);

    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setWidget(content);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    styleScrollBar(m_scrollArea->verticalScrollBar());
    // Must come after setWidget, which turns this property on for the widget it is given.
    content->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_emptyState);
    layout->addWidget(m_scrollArea);

    connect(m_model, &QAbstractItemModel::rowsInserted, this, &GroupCardList::onRowsInserted);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &GroupCardList::onRowsRemoved);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &GroupCardList::onDataChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, &GroupCardList::rebuildCards);
    // The signal covers the whole application, so revealFocused has to sort out focus changes
    // elsewhere.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { revealFocused(now); });
    // Groups already in the model announce no insertion, so they are picked up here.
    rebuildCards();
}

void GroupCardList::onRowsInserted(const QModelIndex &parent, int first, int last) {
    if (!parent.isValid())
        insertCards(first, last);
    else if (parent.row() < m_cards.size())
        m_cards.at(parent.row())->insertRows(first, last);
}

void GroupCardList::onRowsRemoved(const QModelIndex &parent, int first, int last) {
    if (!parent.isValid())
        removeCards(first, last);
    else if (parent.row() < m_cards.size())
        m_cards.at(parent.row())->removeRows(first, last);
}

void GroupCardList::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                  const QList<int> &roles) {
    // The two corners of a change share one parent, so the top left one is enough to find the
    // group.
    const QModelIndex group = topLeft.parent();
    if (!group.isValid())
        refreshCards(topLeft.row(), bottomRight.row());
    else if (group.row() < m_cards.size())
        m_cards.at(group.row())->refreshRows(topLeft.row(), bottomRight.row(), roles);
}

// Runs after the model has its new rows, so index(row, 0) is already the new group. Ascending
// order makes each position valid: for rows 2 to 3, the card at 2 is in place before 3 is
// inserted.
void GroupCardList::insertCards(int first, int last) {
    for (int row = first; row <= last; ++row) {
        auto *card = new GroupCard(m_controller, QPersistentModelIndex(m_model->index(row, 0)));
        m_cards.insert(row, card);
        m_cardsLayout->insertWidget(row, card);
    }
    showEmptyStateWhenNoGroups();
}

void GroupCardList::removeCards(int first, int last) {
    // Goes from the last row down so that the rows still to be taken keep their numbers. Removing
    // 1 to 3 of five cards upwards would take 1, then the old 3, and then run past the end.
    for (int row = last; row >= first; --row) {
        GroupCard *card = m_cards.takeAt(row);
        m_cardsLayout->removeWidget(card);
        // Leaving the layout does not hide a widget, and the card remains a child of the content
        // until the event loop deletes it.
        card->hide();
        card->deleteLater(); // a menu of the card may be the sender of the signal that led here
    }
    showEmptyStateWhenNoGroups();
}

void GroupCardList::refreshCards(int first, int last) {
    for (int row = first; row <= last && row < m_cards.size(); ++row)
        m_cards.at(row)->refresh();
}

void GroupCardList::rebuildCards() {
    if (!m_cards.isEmpty())
        removeCards(0, int(m_cards.size()) - 1);
    const int count = m_model->rowCount();
    if (count > 0)
        insertCards(0, count - 1);
    // Needed when there were no cards and the model has no groups: neither call above has run, yet
    // the empty state must be shown.
    showEmptyStateWhenNoGroups();
}

void GroupCardList::showEmptyStateWhenNoGroups() {
    const bool empty = m_cards.isEmpty();
    m_emptyState->setVisible(empty);
    m_scrollArea->setVisible(!empty);
}

// Moving the focus with the arrow keys scrolls the focused row or header into view, as Tab does.
void GroupCardList::revealFocused(QWidget *focused) {
    // The focused widget is null when the focus leaves the application. The margins ask for 8
    // pixels of room above and below and none at the sides.
    if (focused && m_scrollArea->widget()->isAncestorOf(focused))
        m_scrollArea->ensureWidgetVisible(focused, 0, 8);
}

} // namespace zelk
