/*
 * Keeps a drop-down of groups in step with a model that can change while it is shown. The group
 * asked for (the pending one) is stored apart from the row on display, and after each structural
 * change of the model the row is worked out again from the stored id. Only a pick by the user
 * replaces that id.
 */
#include "ui/dialogs/group_picker.h"
#include "ui/theme/current_theme.h"

#include "ui/kit/layouts.h"

#include "core/models/equipment_group_list_model.h"
#include "ui/kit/form_inputs.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace zelk {

namespace {
constexpr int idRole = EquipmentGroupListModel::IdRole;
}

GroupPicker::GroupPicker(const CurrentTheme &theme, const QString &label,
                         QAbstractItemModel *groups, std::optional<QString> pendingGroupId,
                         QWidget *parent)
    : QWidget(parent), m_theme(theme), m_groups(groups), m_comboBox(new QComboBox),
      m_pendingGroupId(std::move(pendingGroupId)) {
    m_comboBox->setAccessibleName(label);
    m_comboBox->setModel(groups);
    showPendingGroup();
    // activated reports picks by the user and not setCurrentIndex, so falling back to the first
    // row does not overwrite the pending id. If pending group "b" is removed, row 0 is shown; if
    // "b" comes back, it is shown again.
    connect(m_comboBox, &QComboBox::activated, this, [this](int row) {
        const QVariant id = m_comboBox->itemData(row, idRole);
        if (id.isValid())
            m_pendingGroupId = id.toString();
    });
    // The drop-down keeps its own current row across changes; what it shows is the pending group.
    connect(groups, &QAbstractItemModel::modelReset, this, &GroupPicker::showPendingGroup);
    connect(groups, &QAbstractItemModel::layoutChanged, this, &GroupPicker::showPendingGroup);
    connect(groups, &QAbstractItemModel::rowsInserted, this, &GroupPicker::showPendingGroup);
    connect(groups, &QAbstractItemModel::rowsRemoved, this, &GroupPicker::showPendingGroup);

    auto *layout = layouts::borderless(new QVBoxLayout(this));
    layout->addWidget(form_inputs::labelled(
        theme, label, form_inputs::comboBoxField(theme, m_comboBox), m_comboBox));
}

// The ids are compared exactly, case included. The first match wins, and -1 means no such group.
int GroupPicker::rowOf(const QString &groupId) const {
    for (int row = 0; row < m_groups->rowCount(); ++row)
        if (m_groups->index(row, 0).data(idRole).toString() == groupId)
            return row;
    return -1;
}

std::optional<QString> GroupPicker::shownGroupId() const {
    if (m_groups->rowCount() == 0)
        return std::nullopt;
    if (m_pendingGroupId && rowOf(*m_pendingGroupId) >= 0)
        return m_pendingGroupId;
    return m_groups->index(0, 0).data(idRole).toString();
}

// With no groups the index is -1, which leaves the drop-down without a current row.
void GroupPicker::showPendingGroup() {
    const std::optional<QString> shown = shownGroupId();
    m_comboBox->setCurrentIndex(shown ? rowOf(*shown) : -1);
}

} // namespace zelk
