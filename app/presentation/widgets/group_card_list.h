#pragma once

#include "equipment_group.h"
#include "observable_list.h"
#include "observable_map.h"
#include "saved_equipment.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace zelk {

class GroupCard;

// The scrolling list of group cards of the saved devices tab, or the empty state when there are
// no groups. Each card shows the records whose groupId, trimmed, equals the group's trimmed id.
//
// Cards and rows are kept as widgets and updated from the lists' fine-grained events: a
// replaced record that stays in its group refreshes its own row, a removed record loses its
// row at once, and anything else (insertions, resets, moves, group changes) is reconciled once
// per turn of the event loop, reusing every card and row that still applies.
class GroupCardList : public QWidget {
    Q_OBJECT
public:
    using CardFactory =
        std::function<GroupCard *(const EquipmentGroup &group, const QList<SavedEquipment> &)>;

    GroupCardList(const state::ObservableList<EquipmentGroup> &groups,
                  const state::ObservableList<SavedEquipment> &equipments,
                  const state::ObservableMap<QString, bool> &expandedGroups, CardFactory makeCard,
                  QWidget *emptyState, QWidget *parent = nullptr);

    const QList<GroupCard *> &cards() const { return m_cards; }

private:
    using GroupKey = std::optional<QString>;
    static GroupKey keyOf(const SavedEquipment &equipment);

    void watchEquipments();
    void onEquipmentsInserted(qsizetype index, qsizetype count);
    void onEquipmentReplaced(qsizetype index);
    void onEquipmentsRemoved(qsizetype index, qsizetype count);
    void onEquipmentsChanged();
    void scheduleSync();
    void sync();
    QHash<QString, QList<SavedEquipment>> equipmentsByGroupKey();
    void placeCards(const QList<GroupCard *> &ordered);
    void applyOpenStates();

    const state::ObservableList<EquipmentGroup> &m_groups;
    const state::ObservableList<SavedEquipment> &m_equipments;
    const state::ObservableMap<QString, bool> &m_expandedGroups;
    CardFactory m_makeCard;

    QWidget *const m_emptyState;
    QScrollArea *const m_scrollArea;
    QVBoxLayout *m_cardsLayout = nullptr;

    QList<GroupCard *> m_cards;
    QHash<QString, GroupCard *> m_cardByGroupId;
    QHash<QString, GroupCard *> m_cardByTrimmedId;
    bool m_trimmedIdsClash = false;
    // Mirror of the ids in equipments, so a removal (which carries only positions) finds its rows.
    QStringList m_equipmentIds;
    QHash<QString, GroupKey> m_groupKeyOfEquipment;
    bool m_fineGrainedEventSeen = false;
    bool m_syncPending = false;
};

} // namespace zelk
