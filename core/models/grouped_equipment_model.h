#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QList>

#include <memory>
#include <optional>
#include <vector>

namespace zelk {

class EquipmentGroupListModel;
class SavedEquipmentListModel;

// The saved devices as the page shows them: one top-level row per group, in stored order, with
// the group roles of EquipmentGroupListModel; under each group, one row per equipment whose group
// id, trimmed, equals the group's id, trimmed, in stored order, with the roles of
// SavedEquipmentListModel. An equipment without a group id, or whose group id names no group,
// has no row; one whose id matches two groups once trimmed has a row under each.
//
// It follows the two list models: a changed equipment is a dataChanged of its row under its
// group, and a moved one leaves its old group and arrives in the new one, both found through a
// hash of the trimmed group ids whatever the number of groups; an appended batch arrives as one
// insertion per group.
class GroupedEquipmentModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    GroupedEquipmentModel(EquipmentGroupListModel *groups, SavedEquipmentListModel *equipments,
                          QObject *parent = nullptr);
    ~GroupedEquipmentModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    // One group: its trimmed id and the rows of the equipment list it holds, ascending.
    struct Group {
        QString trimmedId;
        QList<int> members;
        int row = 0;
    };

    Group *groupOf(const QModelIndex &child) const;
    QModelIndex groupIndex(const Group *group) const;
    std::unique_ptr<Group> makeGroup(int row) const;

    void rebuild();
    void renumberGroups();
    void forgetIndexOf(Group *group);
    void indexGroup(Group *group);
    QList<Group *> groupsMatching(int equipmentRow) const;

    void onGroupsInserted(int first, int last);
    void onGroupsAboutToBeRemoved(int first, int last);
    void onGroupsRemoved();
    void onGroupsChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                         const QList<int> &roles);

    void onEquipmentsInserted(int first, int last);
    void onEquipmentsAboutToBeRemoved(int first, int last);
    void onEquipmentsRemoved(int first, int last);
    void onEquipmentsChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                             const QList<int> &roles);
    void onEquipmentGroupChanged(int row, const std::optional<QString> &previous);
    void insertMember(Group *group, int equipmentRow);
    void removeMember(Group *group, int equipmentRow);

    // Rows of the group list being removed: announced here already, still in the list.
    struct PendingRemoval {
        int first = 0;
        int count = 0;
    };

    EquipmentGroupListModel *const m_groupList;
    SavedEquipmentListModel *const m_equipmentList;
    std::vector<std::unique_ptr<Group>> m_groups;
    QHash<QString, QList<Group *>> m_groupsByTrimmedId;
    PendingRemoval m_pendingGroupRemoval;
};

} // namespace zelk
