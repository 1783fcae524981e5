#pragma once

#include "ui/widgets/saved/accessible_saved_row_button.h"

#include <QAccessibleInterface>
#include <QPersistentModelIndex>
#include <QPointer>

namespace zelk {

class SavedDevicesView;

// One row of the saved devices list for a screen reader: a tree item named after the group, or
// after the device with its address and state ("Fonte, 10.0.0.5 · Porta 80, Online"), a group
// described by its device count, a device by its "Novo IP" text when it has one and its last 24
// hours in words. Its actions are
// what the mouse and keyboard do: press (the web page, or the group's fold), the row's menu, on
// a group the fold, and on a device with a new address that button ("Novo IP: …"). Its
// children are the buttons it shows, left to right; its place is the part a click acts on.
class AccessibleSavedRow : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleSavedRow(SavedDevicesView *view, const QModelIndex &index);
    ~AccessibleSavedRow() override;

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override { return int(buttons().size()); }
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    const QPersistentModelIndex &index() const { return m_index; }

private:
    bool isGroup() const;
    QString deviceDescription() const;
    // The buttons the row shows now, left to right.
    QList<QAccessibleInterface *> buttons() const;
    QAccessibleInterface *button(AccessibleSavedRowButton::Kind kind) const;

    const QPointer<SavedDevicesView> m_view;
    const QPersistentModelIndex m_index;
    // The buttons' items, made when first asked and deleted with the row's.
    mutable QHash<AccessibleSavedRowButton::Kind, QAccessible::Id> m_buttons;
};

} // namespace zelk
