#pragma once

#include <QAccessibleInterface>
#include <QPersistentModelIndex>
#include <QPointer>

namespace zelk {

class SavedDevicesView;

// A button that a row of the saved devices list paints, for a screen reader: the row's menu
// button ("Mais Ações", or "Opções do Grupo" on a group) or a device's "Novo IP" button, with
// its place on the screen and pressing as its action, which does what a click on it does.
class AccessibleSavedRowButton : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    enum class Kind { Menu, NewAddress };

    AccessibleSavedRowButton(SavedDevicesView *view, QAccessibleInterface *row,
                             const QModelIndex &index, Kind kind);

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override { return m_row; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // Where the button stands in the view's viewport; empty when the row shows none.
    QRect area() const;

    const QPointer<SavedDevicesView> m_view;
    QAccessibleInterface *const m_row;
    const QPersistentModelIndex m_index;
    const Kind m_kind;
};

} // namespace zelk
