#pragma once

#include <QSortFilterProxyModel>

namespace zelk {

class SavedEquipmentListModel;

// The equipment of one group card: the rows of the saved equipment model whose group id, trimmed,
// equals the group's id, trimmed, in stored order. A record without a group id, or whose group id
// names no group, shows in no card. Changing a record's group takes its row out of one filter and
// into another.
class GroupEquipmentFilterModel final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    GroupEquipmentFilterModel(const QString &groupId, QAbstractItemModel *equipments,
                              QObject *parent = nullptr);

    void setGroupId(const QString &groupId);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    // Every change of any record runs the filter in every card's filter: it reads the records
    // directly instead of through QVariant roles.
    const SavedEquipmentListModel *const m_records;
    QString m_trimmedGroupId;
};

} // namespace zelk
