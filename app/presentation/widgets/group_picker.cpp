/*
 * Wraps a combo box that is rebuilt inside a reactive region as the groups change. The pending id
 * lives in the picker, not in the combo box, so a pick survives each rebuild.
 */
#include "group_picker.h"

#include "form_inputs.h"
#include "reactive_region.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace zelk {

GroupPicker::GroupPicker(const QString &label, const state::ObservableList<EquipmentGroup> &groups,
                         std::optional<QString> pendingGroupId, QWidget *parent)
    : QWidget(parent), m_label(label), m_groups(groups),
      m_pendingGroupId(std::move(pendingGroupId)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        FormInputs::labelled(label, new state::ReactiveRegion([this] { return buildComboBox(); })));
}

std::optional<QString> GroupPicker::shownGroupId() const {
    const QList<EquipmentGroup> &groups = m_groups.peek();
    if (groups.isEmpty())
        return std::nullopt;
    // Ids are compared exactly, without trimming. A pending id that matches no group falls through
    // to the first one.
    for (const EquipmentGroup &group : groups)
        if (m_pendingGroupId && group.id() == *m_pendingGroupId)
            return group.id();
    return groups.first().id();
}

QWidget *GroupPicker::buildComboBox() {
    auto *comboBox = new QComboBox;
    comboBox->setAccessibleName(m_label);
    for (const EquipmentGroup &group : m_groups.items())
        comboBox->addItem(group.name(), group.id());
    if (const std::optional<QString> shown = shownGroupId())
        comboBox->setCurrentIndex(comboBox->findData(*shown));
    // QComboBox emits activated only for a choice by the user, so selecting the shown entry above
    // leaves the pending id as it was, even when the first group merely stands in.
    connect(comboBox, &QComboBox::activated, this, [this, comboBox](int index) {
        const QVariant id = comboBox->itemData(index);
        if (id.isValid())
            m_pendingGroupId = id.toString();
    });
    return FormInputs::comboBoxField(comboBox);
}

} // namespace zelk
