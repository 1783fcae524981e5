/*
 * Joins two flat list models into a two-level tree by listening to their signals. Each group keeps
 * the ascending row numbers of its equipment, and data is read through those numbers from the
 * source lists, so nothing shown is copied. Insertions are handled after the source has changed,
 * because the new ids must be read from it; removals are announced before, while the old row
 * numbers still hold. The numbers kept here therefore have to be shifted whenever equipment rows
 * come or go, and a hash from trimmed id to groups finds where an equipment belongs.
 */
#include "core/models/grouped_equipment_model.h"

#include "core/models/equipment_group_list_model.h"
#include "core/models/saved_equipment_list_model.h"

#include <QSet>

#include <algorithm>

namespace zelk {

namespace {

using EquipmentRole = SavedEquipmentListModel::Role;
using GroupRole = EquipmentGroupListModel::Role;

} // namespace

GroupedEquipmentModel::GroupedEquipmentModel(EquipmentGroupListModel *groups,
                                             SavedEquipmentListModel *equipments, QObject *parent)
    : QAbstractItemModel(parent), m_groupList(groups), m_equipmentList(equipments) {
    // The lists may already hold rows, which will not be announced again.
    rebuild();
    const auto beginReset = [this] { beginResetModel(); };
    // The tree is built again only once the source holds its new content, between the begin and
    // end of this model's own reset.
    const auto endReset = [this] {
        rebuild();
        endResetModel();
    };
    connect(groups, &QAbstractItemModel::modelAboutToBeReset, this, beginReset);
    connect(groups, &QAbstractItemModel::modelReset, this, endReset);
    connect(groups, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { onGroupsInserted(first, last); });
    connect(groups, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                onGroupsAboutToBeRemoved(first, last);
            });
    connect(groups, &QAbstractItemModel::rowsRemoved, this, [this] { onGroupsRemoved(); });
    connect(groups, &QAbstractItemModel::dataChanged, this,
            &GroupedEquipmentModel::onGroupsChanged);

    connect(equipments, &QAbstractItemModel::modelAboutToBeReset, this, beginReset);
    connect(equipments, &QAbstractItemModel::modelReset, this, endReset);
    connect(
        equipments, &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex &, int first, int last) { onEquipmentsInserted(first, last); });
    connect(equipments, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                onEquipmentsAboutToBeRemoved(first, last);
            });
    connect(equipments, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) { onEquipmentsRemoved(first, last); });
    // A move between groups comes through its own signal, as dataChanged does not tell the
    // previous group id that the move needs.
    connect(equipments, &SavedEquipmentListModel::groupIdChanged, this,
            &GroupedEquipmentModel::onEquipmentGroupChanged);
    connect(equipments, &QAbstractItemModel::dataChanged, this,
            &GroupedEquipmentModel::onEquipmentsChanged);
}

GroupedEquipmentModel::~GroupedEquipmentModel() = default;

// A group row carries no internal pointer; an equipment row carries the pointer of its Group. That
// pointer is how the other methods tell the two levels apart and how parent finds its way up.
QModelIndex GroupedEquipmentModel::index(int row, int column, const QModelIndex &parent) const {
    if (row < 0 || column != 0)
        return {};
    if (!parent.isValid())
        return row < int(m_groups.size()) ? createIndex(row, 0) : QModelIndex();
    if (parent.internalPointer() || parent.row() >= int(m_groups.size()))
        return {}; // equipment rows have no children
    Group *group = m_groups.at(parent.row()).get();
    return row < group->members.size() ? createIndex(row, 0, group) : QModelIndex();
}

QModelIndex GroupedEquipmentModel::parent(const QModelIndex &child) const {
    const Group *group = groupOf(child);
    return group ? groupIndex(group) : QModelIndex();
}

int GroupedEquipmentModel::rowCount(const QModelIndex &parent) const {
    if (!parent.isValid())
        return int(m_groups.size());
    if (parent.column() != 0 || parent.internalPointer())
        return 0;
    return int(m_groups.at(parent.row())->members.size());
}

int GroupedEquipmentModel::columnCount(const QModelIndex &) const {
    return 1;
}

QVariant GroupedEquipmentModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // The child row is a position in members, and the value there is the row in the equipment
    // list.
    if (const Group *group = groupOf(index))
        return m_equipmentList->data(m_equipmentList->index(group->members.at(index.row())), role);
    // While the group list is removing rows, its rows past them still have their old numbers.
    int listRow = index.row();
    // With list rows 1 and 2 being removed, the pending removal is {1, 2}: row 1 here is still row
    // 3 in the list, while row 0 needs no shift.
    if (m_pendingGroupRemoval.count > 0 && listRow >= m_pendingGroupRemoval.first)
        listRow += m_pendingGroupRemoval.count;
    return m_groupList->data(m_groupList->index(listRow), role);
}

GroupedEquipmentModel::Group *GroupedEquipmentModel::groupOf(const QModelIndex &child) const {
    return static_cast<Group *>(child.internalPointer());
}

// Relies on the group's row being current, so renumberGroups must run before anyone asks for a
// parent after groups were added or removed.
QModelIndex GroupedEquipmentModel::groupIndex(const Group *group) const {
    return createIndex(group->row, 0);
}

// Scans the whole equipment list for one group and leaves the hash untouched. The scan goes
// upwards, so the members come out ascending, as the binary searches need.
std::unique_ptr<GroupedEquipmentModel::Group> GroupedEquipmentModel::makeGroup(int row) const {
    auto group = std::make_unique<Group>();
    group->row = row;
    group->trimmedId = m_groupList->peek().at(row).id().trimmed();
    const QList<SavedEquipment> &records = m_equipmentList->peek();
    for (int r = 0; r < records.size(); ++r) {
        const std::optional<QString> &groupId = records.at(r).groupId();
        if (groupId && QStringView(*groupId).trimmed() == group->trimmedId)
            group->members.append(r);
    }
    return group;
}

// Everything anew, each equipment placed in one pass through the list.
void GroupedEquipmentModel::rebuild() {
    m_groups.clear();
    m_groupsByTrimmedId.clear();
    // The source's removal is over or void after a reset, so a leftover shift would make data read
    // the wrong rows.
    m_pendingGroupRemoval = {};
    const QList<EquipmentGroup> &groups = m_groupList->peek();
    for (int row = 0; row < groups.size(); ++row) {
        auto group = std::make_unique<Group>();
        group->row = row;
        group->trimmedId = groups.at(row).id().trimmed();
        indexGroup(group.get());
        m_groups.push_back(std::move(group));
    }
    // Runs after every group is in the hash, since groupsMatching looks them up there.
    for (int r = 0; r < m_equipmentList->peek().size(); ++r)
        for (Group *group : groupsMatching(r))
            group->members.append(r);
}

void GroupedEquipmentModel::renumberGroups() {
    for (int row = 0; row < int(m_groups.size()); ++row)
        m_groups.at(row)->row = row;
}

void GroupedEquipmentModel::indexGroup(Group *group) {
    m_groupsByTrimmedId[group->trimmedId].append(group);
}

// Must run while trimmedId still holds the id the group was indexed under, and before the group is
// destroyed, as the hash holds plain pointers.
void GroupedEquipmentModel::forgetIndexOf(Group *group) {
    const auto it = m_groupsByTrimmedId.find(group->trimmedId);
    if (it == m_groupsByTrimmedId.end())
        return;
    it->removeOne(group);
    if (it->isEmpty())
        m_groupsByTrimmedId.erase(it);
}

// Several groups can share one trimmed id, hence a list. It is empty when the equipment has no
// group id or none matches.
QList<GroupedEquipmentModel::Group *>
GroupedEquipmentModel::groupsMatching(int equipmentRow) const {
    const std::optional<QString> &groupId = m_equipmentList->peek().at(equipmentRow).groupId();
    if (!groupId)
        return {};
    return m_groupsByTrimmedId.value(groupId->trimmed());
}

// The new groups' equipment is found in one pass through the list, however many arrive.
void GroupedEquipmentModel::onGroupsInserted(int first, int last) {
    beginInsertRows({}, first, last);
    // groupsMatching also returns older groups with the same trimmed id. They hold their equipment
    // already, and adding it again would list it twice.
    QSet<Group *> arrived;
    for (int row = first; row <= last; ++row) {
        auto group = std::make_unique<Group>();
        group->trimmedId = m_groupList->peek().at(row).id().trimmed();
        indexGroup(group.get());
        arrived.insert(group.get());
        // Going upwards puts each group straight at its final row. The vector may move its
        // pointers, but the Group objects stay put, so existing indexes remain valid.
        m_groups.insert(m_groups.begin() + row, std::move(group));
    }
    renumberGroups();
    // Members are filled in before the insertion ends, so a new group arrives with its children
    // and they need no announcement of their own.
    for (int r = 0; r < m_equipmentList->peek().size(); ++r)
        for (Group *group : groupsMatching(r))
            if (arrived.contains(group))
                group->members.append(r);
    endInsertRows();
}

void GroupedEquipmentModel::onGroupsAboutToBeRemoved(int first, int last) {
    beginRemoveRows({}, first, last);
    // Taken out of the hash first, or it would keep pointers to groups that the erase destroys.
    for (int row = first; row <= last; ++row)
        forgetIndexOf(m_groups.at(row).get());
    m_groups.erase(m_groups.begin() + first, m_groups.begin() + last + 1);
    renumberGroups();
    // Set before endRemoveRows, because views may ask for data as soon as that announces the
    // removal, while the list still has its old rows.
    m_pendingGroupRemoval = {first, last - first + 1};
    endRemoveRows();
}

void GroupedEquipmentModel::onGroupsRemoved() {
    m_pendingGroupRemoval = {};
}

void GroupedEquipmentModel::onGroupsChanged(const QModelIndex &topLeft,
                                            const QModelIndex &bottomRight,
                                            const QList<int> &roles) {
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        Group *group = m_groups.at(row).get();
        const QString trimmedId = m_groupList->peek().at(row).id().trimmed();
        // A changed name or open flag, or an id that differs only in outer spaces, leaves the
        // children as they are.
        if (trimmedId == group->trimmedId)
            continue;
        // Another id: the group's equipment is found again.
        if (!group->members.isEmpty()) {
            beginRemoveRows(groupIndex(group), 0, int(group->members.size()) - 1);
            group->members.clear();
            endRemoveRows();
        }
        // Order matters: the entry is removed under the old trimmed id, then the id changes, then
        // the group is indexed under the new one.
        forgetIndexOf(group);
        std::unique_ptr<Group> fresh = makeGroup(row);
        group->trimmedId = fresh->trimmedId;
        indexGroup(group);
        // As with the removal above, an empty range must not be announced.
        if (!fresh->members.isEmpty()) {
            beginInsertRows(groupIndex(group), 0, int(fresh->members.size()) - 1);
            group->members = fresh->members;
            endInsertRows();
        }
    }
    Q_EMIT dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), 0), roles);
}

// The list only appends, so new rows go at the end of their groups, one insertion per group;
// rows put between others are placed one by one.
void GroupedEquipmentModel::onEquipmentsInserted(int first, int last) {
    const int count = last - first + 1;
    // Members at or past the insertion move up first, so old and new numbers do not mix: two rows
    // inserted at 2 turn {1, 2, 5} into {1, 4, 7}.
    for (const auto &group : m_groups)
        for (int &member : group->members)
            if (member >= first)
                member += count;
    QHash<Group *, QList<int>> arrivals;
    // Keeps the order in which groups were first met, which the hash does not.
    QList<Group *> order;
    for (int r = first; r <= last; ++r)
        for (Group *group : groupsMatching(r)) {
            if (!arrivals.contains(group))
                order.append(group);
            arrivals[group].append(r);
        }
    for (Group *group : order) {
        const QList<int> &rows = arrivals.value(group);
        // When every arrival lies past the last member, the batch is one run at the end. Otherwise
        // it may interleave: {2, 3} go between 1 and 4 in {1, 4, 7}.
        if (group->members.isEmpty() || group->members.last() < rows.first()) {
            const int at = int(group->members.size());
            beginInsertRows(groupIndex(group), at, at + int(rows.size()) - 1);
            group->members.append(rows);
            endInsertRows();
        } else {
            for (int r : rows)
                insertMember(group, r);
        }
    }
}

void GroupedEquipmentModel::onEquipmentsAboutToBeRemoved(int first, int last) {
    for (const auto &group : m_groups) {
        QList<int> &members = group->members;
        // Members are ascending, so those within the removed range form one run even if their list
        // rows are apart. Removing 3 to 5 from {1, 4, 7} takes out only child row 1.
        const auto from = std::lower_bound(members.begin(), members.end(), first);
        const auto to = std::upper_bound(from, members.end(), last);
        if (from == to)
            continue;
        const int at = int(from - members.begin());
        beginRemoveRows(groupIndex(group.get()), at, at + int(to - from) - 1);
        members.erase(from, to);
        endRemoveRows();
    }
}

// Only the stored numbers change, not the tree's rows, so nothing is announced. After 3 to 5 are
// gone, {1, 7} becomes {1, 4}.
void GroupedEquipmentModel::onEquipmentsRemoved(int first, int last) {
    const int count = last - first + 1;
    for (const auto &group : m_groups)
        for (int &member : group->members)
            if (member > last)
                member -= count;
}

void GroupedEquipmentModel::onEquipmentsChanged(const QModelIndex &topLeft,
                                                const QModelIndex &bottomRight,
                                                const QList<int> &roles) {
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        for (Group *group : groupsMatching(r)) {
            const auto it = std::lower_bound(group->members.cbegin(), group->members.cend(), r);
            // The id may match a group that does not hold the row at this moment; there is then no
            // child to announce.
            if (it == group->members.cend() || *it != r)
                continue;
            const QModelIndex child = createIndex(int(it - group->members.cbegin()), 0, group);
            Q_EMIT dataChanged(child, child, roles);
        }
    }
}

void GroupedEquipmentModel::onEquipmentGroupChanged(int row,
                                                    const std::optional<QString> &previous) {
    const QList<Group *> before =
        previous ? m_groupsByTrimmedId.value(previous->trimmed()) : QList<Group *>();
    // Reads the new id from the list, so the list must have stored it before it signals the
    // change.
    const QList<Group *> now = groupsMatching(row);
    // Groups matched both before and now are left alone, so an id that only gains outer spaces
    // moves nothing.
    for (Group *group : before)
        if (!now.contains(group))
            removeMember(group, row);
    for (Group *group : now)
        if (!before.contains(group))
            insertMember(group, row);
}

// Finds the place that keeps members ascending. The caller makes sure the row is not there yet, as
// a duplicate would be inserted too.
void GroupedEquipmentModel::insertMember(Group *group, int equipmentRow) {
    const auto it = std::lower_bound(group->members.begin(), group->members.end(), equipmentRow);
    const int at = int(it - group->members.begin());
    beginInsertRows(groupIndex(group), at, at);
    group->members.insert(at, equipmentRow);
    endInsertRows();
}

void GroupedEquipmentModel::removeMember(Group *group, int equipmentRow) {
    const auto it = std::lower_bound(group->members.begin(), group->members.end(), equipmentRow);
    // A row the group does not hold is passed over without any announcement.
    if (it == group->members.end() || *it != equipmentRow)
        return;
    const int at = int(it - group->members.begin());
    beginRemoveRows(groupIndex(group), at, at);
    group->members.removeAt(at);
    endRemoveRows();
}

} // namespace zelk
