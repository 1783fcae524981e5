#pragma once

#include "core/domain/entities/equipment_group.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <algorithm>
#include <functional>
#include <optional>

namespace zelk {

// The groups of saved equipment as a list model, in stored order, with whether each group's card
// is open. The model holds the list and the open flags; MyEquipmentsController, which owns it, is
// the only one that changes them. A group without an open flag counts as open.
class EquipmentGroupListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole, // also the display role
        ExpandedRole,
    };

    explicit EquipmentGroupListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<EquipmentGroup> &peek() const { return m_groups; }
    template <typename Pred> qsizetype indexWhere(Pred pred) const {
        const auto it = std::find_if(peek().cbegin(), peek().cend(), pred);
        return it == peek().cend() ? -1 : it - peek().cbegin();
    }
    qsizetype rowOf(const QString &id) const;

    void assign(QList<EquipmentGroup> groups);
    void append(EquipmentGroup group);
    void append(const QList<EquipmentGroup> &groups);
    void replace(qsizetype row, EquipmentGroup group);
    qsizetype removeIf(const std::function<bool(const EquipmentGroup &)> &pred);

    bool isExpanded(const QString &groupId) const;
    // The stored flag, or nothing when the group has none.
    std::optional<bool> expandedEntry(const QString &groupId) const;
    void setExpanded(const QString &groupId, bool expanded);
    void forgetExpanded(const QString &groupId);

private:
    void announceExpandedChange(const QString &groupId);

    QList<EquipmentGroup> m_groups;
    QHash<QString, bool> m_expanded;
};

} // namespace zelk
