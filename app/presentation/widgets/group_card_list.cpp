/*
 * Keeps one card per group in step with three observable sources: the groups, the devices and the
 * open states. Small device changes go straight to the affected card, while anything that may move
 * rows or cards goes through scheduleSync to a full sync. The direct path relies on lookup tables
 * that sync rebuilds: ids by list position, the group key of each device, and cards by trimmed
 * group id. Cards are reused by their exact group id, so their widgets survive a sync.
 */
#include "group_card_list.h"

#include "app_theme.h"
#include "group_card.h"
#include "labels.h"
#include "tracking_scope.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int cardSpacing = 12;

// A slim bar in the divider colour; the style sheet stays on the bar so the cards are not
// style-sheet polished.
void styleScrollBar(QScrollBar *bar) {
    const AppTheme &theme = AppTheme::current();
    bar->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 3px;"
                       " min-height: 32px; margin: 0 2px; }"
                       "QScrollBar::handle:vertical:hover { background: %2; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {"
                       " background: none; }")
            .arg(Labels::css(theme.divider), Labels::css(theme.secondaryText)));
}

} // namespace

GroupCardList::GroupCardList(const state::ObservableList<EquipmentGroup> &groups,
                             const state::ObservableList<SavedEquipment> &equipments,
                             const state::ObservableMap<QString, bool> &expandedGroups,
                             CardFactory makeCard, QWidget *emptyState, QWidget *parent)
    : QWidget(parent), m_groups(groups), m_equipments(equipments), m_expandedGroups(expandedGroups),
      m_makeCard(std::move(makeCard)), m_emptyState(emptyState), m_scrollArea(new QScrollArea) {
    setObjectName(QStringLiteral("groupCardList"));
    auto *content = new QWidget;
    m_cardsLayout = new QVBoxLayout(content);
    m_cardsLayout->setContentsMargins(0, 0, 4, 0);
    m_cardsLayout->setSpacing(cardSpacing);
    // The stretch pushes the cards to the top and has to stay the last item; placeCards inserts
    // before it.
    m_cardsLayout->addStretch(1);

    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidget(content);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    styleScrollBar(m_scrollArea->verticalScrollBar());
    // Has to follow setWidget, because QScrollArea turns auto fill on for the widget it is given.
    content->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_emptyState);
    layout->addWidget(m_scrollArea);

    connect(&m_groups, &state::ObservableBase::changed, this, &GroupCardList::scheduleSync);
    // Folding needs no regrouping, so it skips sync and takes effect at once.
    connect(&m_expandedGroups, &state::ObservableBase::changed, this,
            &GroupCardList::applyOpenStates);
    watchEquipments();
    // Called directly rather than queued, so the cards exist when the constructor returns.
    sync();
}

// Each specific event sets m_fineGrainedEventSeen, by which onEquipmentsChanged tells that a
// change has been dealt with. This counts on changed being emitted after the specific event.
void GroupCardList::watchEquipments() {
    connect(&m_equipments, &state::ObservableBase::inserted, this,
            &GroupCardList::onEquipmentsInserted);
    connect(&m_equipments, &state::ObservableBase::replaced, this,
            &GroupCardList::onEquipmentReplaced);
    connect(&m_equipments, &state::ObservableBase::removed, this,
            &GroupCardList::onEquipmentsRemoved);
    connect(&m_equipments, &state::ObservableBase::reset, this, [this] {
        m_fineGrainedEventSeen = true;
        scheduleSync();
    });
    connect(&m_equipments, &state::ObservableBase::changed, this,
            &GroupCardList::onEquipmentsChanged);
}

// No group id gives nullopt, and such a device appears in no card. Ids are trimmed, so " g1 " and
// "g1" mean the same group, while a blank id becomes an empty key and not nullopt.
GroupCardList::GroupKey GroupCardList::keyOf(const SavedEquipment &equipment) {
    if (!equipment.groupId())
        return std::nullopt;
    return equipment.groupId()->trimmed();
}

// Copies the new ids into the same positions they have in the list: index 2 and count 3 fill
// positions 2, 3 and 4. Going upwards keeps each insertion in its place.
void GroupCardList::onEquipmentsInserted(qsizetype index, qsizetype count) {
    m_fineGrainedEventSeen = true;
    for (qsizetype i = index; i < index + count; ++i)
        m_equipmentIds.insert(i, m_equipments.peek().at(i).id());
    scheduleSync();
}

void GroupCardList::onEquipmentReplaced(qsizetype index) {
    m_fineGrainedEventSeen = true;
    if (m_syncPending)
        return; // the coming sync shows it
    // Updating in place is right only if the same id stands at this position and its group key is
    // unchanged. A change from "g1" to "g2" needs a sync, from "g1" to "g1 " does not.
    const SavedEquipment &equipment = m_equipments.peek().at(index);
    const auto known = m_groupKeyOfEquipment.constFind(equipment.id());
    const bool sameRecordInSameGroup = m_equipmentIds.value(index) == equipment.id() &&
                                       known != m_groupKeyOfEquipment.cend() &&
                                       *known == keyOf(equipment) && !m_trimmedIdsClash;
    if (!sameRecordInSameGroup) {
        scheduleSync();
        return;
    }
    // A device without a group, or whose group has no card, is shown nowhere, so there is nothing
    // to update.
    if (GroupCard *card = known->has_value() ? m_cardByTrimmedId.value(**known) : nullptr)
        card->updateEquipment(equipment);
}

void GroupCardList::onEquipmentsRemoved(qsizetype index, qsizetype count) {
    m_fineGrainedEventSeen = true;
    // The event carries positions only, so the ids come from the mirror, read before its entries
    // are removed.
    const QStringList ids = m_equipmentIds.mid(index, count);
    m_equipmentIds.remove(index, count);
    // When two groups share a trimmed id, the table leads to just one of their cards, so only a
    // sync reaches them all.
    if (m_syncPending || m_trimmedIdsClash) {
        scheduleSync();
        return;
    }
    for (const QString &id : ids) {
        const GroupKey key = m_groupKeyOfEquipment.take(id);
        if (GroupCard *card = key ? m_cardByTrimmedId.value(*key) : nullptr)
            card->removeEquipment(id);
    }
}

// A change without a fine-grained event (a refresh) may hide anything: reconcile.
void GroupCardList::onEquipmentsChanged() {
    if (!m_fineGrainedEventSeen)
        scheduleSync();
    m_fineGrainedEventSeen = false;
}

// Several changes in one turn of the event loop end in a single sync, which runs after the code
// making them has returned.
void GroupCardList::scheduleSync() {
    if (m_syncPending)
        return;
    m_syncPending = true;
    QMetaObject::invokeMethod(this, &GroupCardList::sync, Qt::QueuedConnection);
}

// Besides grouping the devices in list order, this rebuilds the id mirror and the key table that
// the event handlers rely on.
QHash<QString, QList<SavedEquipment>> GroupCardList::equipmentsByGroupKey() {
    QHash<QString, QList<SavedEquipment>> byKey;
    m_equipmentIds.clear();
    m_groupKeyOfEquipment.clear();
    for (const SavedEquipment &equipment : m_equipments.peek()) {
        const GroupKey key = keyOf(equipment);
        m_equipmentIds.append(equipment.id());
        m_groupKeyOfEquipment.insert(equipment.id(), key);
        if (key)
            byKey[*key].append(equipment);
    }
    return byKey;
}

void GroupCardList::sync() {
    // Cleared first, so that a change arriving during the work can queue another sync.
    m_syncPending = false;
    // This may run inside the build of a reactive region around the list; what it reads must
    // not make that region rebuild.
    state::TrackingScope untracked;
    const QHash<QString, QList<SavedEquipment>> byKey = equipmentsByGroupKey();

    QList<GroupCard *> ordered;
    QHash<QString, GroupCard *> byGroupId;
    m_cardByTrimmedId.clear();
    m_trimmedIdsClash = false;
    for (const EquipmentGroup &group : m_groups.peek()) {
        const QString key = group.id().trimmed();
        // A group without devices gets an empty list, and its card then shows the empty text.
        const QList<SavedEquipment> equipments = byKey.value(key);
        // Taking the reused cards out leaves in m_cardByGroupId only those whose group is gone;
        // the loop further down removes them.
        GroupCard *card = m_cardByGroupId.take(group.id());
        if (card) {
            card->setName(group.name());
            card->setEquipments(equipments);
        } else {
            card = m_makeCard(group, equipments);
        }
        ordered.append(card);
        byGroupId.insert(group.id(), card);
        // Checked before the insert, which would hide the clash. Groups "g1" and "g1 " both have
        // the key "g1": both cards get the same devices, but the table keeps the later card.
        m_trimmedIdsClash = m_trimmedIdsClash || m_cardByTrimmedId.contains(key);
        m_cardByTrimmedId.insert(key, card);
    }
    for (GroupCard *gone : std::as_const(m_cardByGroupId)) {
        m_cardsLayout->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    m_cardByGroupId = std::move(byGroupId);
    placeCards(ordered);
    // Walks m_cards, so it must run after placeCards has stored the new order.
    applyOpenStates();

    const bool empty = m_groups.peek().isEmpty();
    m_emptyState->setVisible(empty);
    m_scrollArea->setVisible(!empty);
}

void GroupCardList::placeCards(const QList<GroupCard *> &ordered) {
    if (ordered == m_cards)
        return;
    m_cards = ordered;
    for (GroupCard *card : ordered)
        m_cardsLayout->removeWidget(card);
    // Inserting at positions from 0 upwards keeps the trailing stretch behind the cards.
    for (qsizetype i = 0; i < ordered.size(); ++i)
        m_cardsLayout->insertWidget(i, ordered.at(i));
}

void GroupCardList::applyOpenStates() {
    state::TrackingScope untracked;
    // A group without an entry in the map counts as open.
    for (GroupCard *card : std::as_const(m_cards))
        card->setOpen(m_expandedGroups.value(card->groupId(), true));
}

} // namespace zelk
