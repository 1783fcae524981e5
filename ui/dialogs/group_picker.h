#pragma once

#include <QWidget>

#include <optional>

class QAbstractItemModel;
class QComboBox;

namespace zelk {

class CurrentTheme;

// The group drop-down of the equipment dialogs: the rows of the controller's group model, in
// order, each showing the name and standing for the id; it follows changes of the groups. It
// shows the pending group when a group has exactly that id, and the first group otherwise.
class GroupPicker : public QWidget {
    Q_OBJECT
public:
    GroupPicker(const CurrentTheme &theme, const QString &label, QAbstractItemModel *groups,
                std::optional<QString> pendingGroupId, QWidget *parent = nullptr);

    const std::optional<QString> &pendingGroupId() const { return m_pendingGroupId; }
    // The id of the group the drop-down shows; what a save without a pick stands for.
    std::optional<QString> shownGroupId() const;
    QComboBox *comboBox() const { return m_comboBox; }

private:
    const CurrentTheme &m_theme;
    void showPendingGroup();
    int rowOf(const QString &groupId) const;

    QAbstractItemModel *const m_groups;
    QComboBox *const m_comboBox;
    std::optional<QString> m_pendingGroupId;
};

} // namespace zelk
