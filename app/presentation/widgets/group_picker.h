#pragma once

#include "equipment_group.h"
#include "observable_list.h"

#include <QWidget>

#include <optional>

namespace zelk {

// The group drop-down of the equipment dialogs: one entry per group, in list order, showing the
// name and standing for the id; it follows changes of the groups. It shows the pending group
// when a group has exactly that id, and the first group otherwise.
class GroupPicker : public QWidget {
    Q_OBJECT
public:
    GroupPicker(const QString &label, const state::ObservableList<EquipmentGroup> &groups,
                std::optional<QString> pendingGroupId, QWidget *parent = nullptr);

    const std::optional<QString> &pendingGroupId() const { return m_pendingGroupId; }
    // The id of the group the drop-down shows; what a save without a pick stands for.
    std::optional<QString> shownGroupId() const;

private:
    QWidget *buildComboBox();

    QString m_label;
    const state::ObservableList<EquipmentGroup> &m_groups;
    std::optional<QString> m_pendingGroupId;
};

} // namespace zelk
