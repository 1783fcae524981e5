/*
 * Serves a flat list of groups to views and keeps, beside it, a hash of open flags keyed by group
 * id. Changes to the list are wrapped in the model's begin and end calls or followed by
 * dataChanged, so views stay in step. The flags live apart from the rows: removing or replacing a
 * group leaves its flag stored until it is forgotten.
 */
#include "core/models/equipment_group_list_model.h"

#include <algorithm>

namespace zelk {

EquipmentGroupListModel::EquipmentGroupListModel(QObject *parent) : QAbstractListModel(parent) {}

int EquipmentGroupListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_groups.size());
}

QVariant EquipmentGroupListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const EquipmentGroup &group = m_groups.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return group.name();
    case IdRole:
        return group.id();
    case ExpandedRole:
        return isExpanded(group.id());
    default:
        return {};
    }
}

QHash<int, QByteArray> EquipmentGroupListModel::roleNames() const {
    return {{Qt::DisplayRole, "display"},
            {IdRole, "id"},
            {NameRole, "name"},
            {ExpandedRole, "expanded"}};
}

qsizetype EquipmentGroupListModel::rowOf(const QString &id) const {
    return indexWhere([&id](const EquipmentGroup &group) { return group.id() == id; });
}

void EquipmentGroupListModel::assign(QList<EquipmentGroup> groups) {
    beginResetModel();
    m_groups = std::move(groups);
    endResetModel();
}

void EquipmentGroupListModel::append(EquipmentGroup group) {
    append(QList<EquipmentGroup>{std::move(group)});
}

void EquipmentGroupListModel::append(const QList<EquipmentGroup> &groups) {
    // An empty batch would give a last row before the first, which is no valid insertion.
    if (groups.isEmpty())
        return;
    const int first = int(m_groups.size());
    beginInsertRows({}, first, first + int(groups.size()) - 1);
    m_groups.append(groups);
    endInsertRows();
}

void EquipmentGroupListModel::replace(qsizetype row, EquipmentGroup group) {
    // Both compared before the move overwrites the old group.
    const bool sameId = m_groups.at(row).id() == group.id();
    const bool sameName = m_groups.at(row).name() == group.name();
    m_groups[row] = std::move(group);
    QList<int> roles;
    // The open flag is looked up by id, so a new id can change it as well.
    if (!sameId)
        roles << IdRole << ExpandedRole;
    if (!sameName)
        roles << Qt::DisplayRole << NameRole;
    if (!roles.isEmpty())
        Q_EMIT dataChanged(index(int(row)), index(int(row)), roles);
}

qsizetype
EquipmentGroupListModel::removeIf(const std::function<bool(const EquipmentGroup &)> &pred) {
    qsizetype removed = 0;
    // Backwards, so that a removal does not shift the rows still to be tested; each match is
    // announced on its own.
    for (qsizetype row = m_groups.size() - 1; row >= 0; --row) {
        if (!pred(m_groups.at(row)))
            continue;
        beginRemoveRows({}, int(row), int(row));
        m_groups.removeAt(row);
        endRemoveRows();
        ++removed;
    }
    return removed;
}

bool EquipmentGroupListModel::isExpanded(const QString &groupId) const {
    return m_expanded.value(groupId, true);
}

std::optional<bool> EquipmentGroupListModel::expandedEntry(const QString &groupId) const {
    const auto it = m_expanded.constFind(groupId);
    return it == m_expanded.cend() ? std::nullopt : std::optional<bool>(*it);
}

void EquipmentGroupListModel::setExpanded(const QString &groupId, bool expanded) {
    const bool before = isExpanded(groupId);
    // Stored even when it equals the default, so expandedEntry can tell a set flag from a missing
    // one.
    m_expanded.insert(groupId, expanded);
    if (before != expanded)
        announceExpandedChange(groupId);
}

void EquipmentGroupListModel::forgetExpanded(const QString &groupId) {
    const bool before = isExpanded(groupId);
    m_expanded.remove(groupId);
    // Without a flag the group counts as open, so only a closed one changes here.
    if (!before)
        announceExpandedChange(groupId);
}

void EquipmentGroupListModel::announceExpandedChange(const QString &groupId) {
    // Goes on after a match, so that groups sharing an id are all announced.
    for (qsizetype row = 0; row < m_groups.size(); ++row)
        if (m_groups.at(row).id() == groupId)
            Q_EMIT dataChanged(index(int(row)), index(int(row)), {ExpandedRole});
}

} // namespace zelk
