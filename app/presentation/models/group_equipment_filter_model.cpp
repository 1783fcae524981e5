/*
 * Narrows the saved equipment to the rows of one group by comparing trimmed group ids, and filters
 * again when setGroupId brings a different id.
 */
#include "group_equipment_filter_model.h"

#include "saved_equipment_list_model.h"

namespace zelk {

GroupEquipmentFilterModel::GroupEquipmentFilterModel(const QString &groupId,
                                                     QAbstractItemModel *equipments,
                                                     QObject *parent)
    : QSortFilterProxyModel(parent),
      m_records(qobject_cast<const SavedEquipmentListModel *>(equipments)),
      m_trimmedGroupId(groupId.trimmed()) {
    // A change of this role may move a row between cards; other changes only repaint it.
    setFilterRole(SavedEquipmentListModel::GroupIdRole);
    setSourceModel(equipments);
}

void GroupEquipmentFilterModel::setGroupId(const QString &groupId) {
    const QString trimmed = groupId.trimmed();
    // An id that differs only in outer spaces, such as "g1 " after "g1", selects the same rows, so
    // no new filtering is needed.
    if (trimmed == m_trimmedGroupId)
        return;
    m_trimmedGroupId = trimmed;
    invalidateFilter();
}

bool GroupEquipmentFilterModel::filterAcceptsRow(int sourceRow,
                                                 const QModelIndex &sourceParent) const {
    const QVariant groupId =
        sourceModel()->index(sourceRow, 0, sourceParent).data(SavedEquipmentListModel::GroupIdRole);
    // An invalid value would turn into an empty string and match a blank group id, so it is ruled
    // out first.
    return groupId.isValid() && groupId.toString().trimmed() == m_trimmedGroupId;
}

} // namespace zelk
