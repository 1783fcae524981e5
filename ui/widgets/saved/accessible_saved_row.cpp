/*
 * Answers a screen reader's questions about one row of the saved devices view and carries out its
 * actions there. The row is held through a guarded view pointer and a persistent index, so the
 * item can outlast either one; isValid() tells whether both still exist and guards the calls that
 * use them. Names and descriptions come from the model and the shared row texts, places and
 * actions from the view. The child buttons are created on demand and remembered by their
 * accessibility id.
 */
#include "ui/widgets/saved/accessible_saved_row.h"

#include "core/models/equipment_group_list_model.h"
#include "ui/widgets/saved/saved_devices_view.h"
#include "ui/widgets/saved/saved_row_texts.h"

#include <QWidget>
#include <QWindow>

namespace zelk {

AccessibleSavedRow::AccessibleSavedRow(SavedDevicesView *view, const QModelIndex &index)
    : m_view(view), m_index(index) {}

// The ids were registered by button(), and the buttons point back to this row, so they must go
// when it does.
AccessibleSavedRow::~AccessibleSavedRow() {
    for (const QAccessible::Id id : std::as_const(m_buttons))
        QAccessible::deleteAccessibleInterface(id);
}

bool AccessibleSavedRow::isValid() const {
    return m_view && m_index.isValid();
}

bool AccessibleSavedRow::isGroup() const {
    // Groups are the top level and devices lie below them. An invalid index has no parent either
    // and would pass as a group, so check isValid() first where that matters.
    return !m_index.parent().isValid();
}

QWindow *AccessibleSavedRow::window() const {
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface *AccessibleSavedRow::parent() const {
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QAccessibleInterface *AccessibleSavedRow::button(AccessibleSavedRowButton::Kind kind) const {
    // Reusing the registered item gives a screen reader the same object on each call, which
    // indexOfChild needs because it compares pointers.
    if (const auto it = m_buttons.constFind(kind); it != m_buttons.cend())
        return QAccessible::accessibleInterface(*it);
    auto *button =
        new AccessibleSavedRowButton(m_view, const_cast<AccessibleSavedRow *>(this), m_index, kind);
    // Registering hands the item to Qt's accessibility cache; the id kept here is what finds it
    // and later deletes it.
    m_buttons.insert(kind, QAccessible::registerAccessibleInterface(button));
    return button;
}

QList<QAccessibleInterface *> AccessibleSavedRow::buttons() const {
    if (!isValid())
        return {};
    QList<QAccessibleInterface *> shown;
    // Both items may exist while just one is shown. A button whose area is empty is not valid and
    // is left out, so the menu is child 0 on a row without a new address and child 1 on a row with
    // one.
    for (const auto kind :
         {AccessibleSavedRowButton::Kind::NewAddress, AccessibleSavedRowButton::Kind::Menu})
        if (QAccessibleInterface *each = button(kind); each->isValid())
            shown.append(each);
    return shown;
}

QAccessibleInterface *AccessibleSavedRow::child(int index) const {
    // value() gives null for an index out of range.
    return buttons().value(index);
}

int AccessibleSavedRow::indexOfChild(const QAccessibleInterface *child) const {
    return int(buttons().indexOf(const_cast<QAccessibleInterface *>(child)));
}

QAccessibleInterface *AccessibleSavedRow::childAt(int x, int y) const {
    for (QAccessibleInterface *each : buttons())
        if (each->rect().contains(x, y))
            return each;
    return nullptr;
}

QString AccessibleSavedRow::text(QAccessible::Text t) const {
    if (!isValid())
        return {};
    if (t == QAccessible::Name)
        return isGroup() ? m_index.data(EquipmentGroupListModel::NameRole).toString()
                         : saved_row_texts::spokenName(m_index);
    if (t == QAccessible::Description)
        return isGroup() ? saved_row_texts::deviceCount(m_index.model()->rowCount(m_index))
                         : deviceDescription();
    return {};
}

// The "Novo IP" text when the row shows that button, then the last 24 hours in words.
QString AccessibleSavedRow::deviceDescription() const {
    QStringList parts;
    // Empty parts are skipped, so a lone text has no stray ". " before or after it.
    for (const QString &part :
         {saved_row_texts::newAddressText(m_index), m_view->stripSummary(m_index)})
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(QStringLiteral(". "));
}

QRect AccessibleSavedRow::rect() const {
    if (!isValid())
        return {};
    const QRect rect = m_view->activeRect(m_index);
    // The view's rectangle is relative to its viewport, whereas accessibility expects screen
    // coordinates.
    return QRect(m_view->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

QAccessible::State AccessibleSavedRow::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    // The keyboard focus belongs to the view, so a row counts as focused when the view has it and
    // this is the current row.
    state.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
    const QRect shown = m_view->visualRect(m_index);
    // A row that is partly scrolled out still counts as on screen; it must miss the viewport
    // entirely, or the view be hidden, to be offscreen.
    state.offscreen = !m_view->isVisible() || !m_view->viewport()->rect().intersects(shown);
    if (isGroup()) {
        const bool expanded = m_index.data(EquipmentGroupListModel::ExpandedRole).toBool();
        state.expandable = true;
        state.expanded = expanded;
        state.collapsed = !expanded;
    }
    return state;
}

void *AccessibleSavedRow::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList AccessibleSavedRow::actionNames() const {
    if (isGroup())
        return {toggleAction(), pressAction(), showMenuAction(), setFocusAction()};
    QStringList names{pressAction(), showMenuAction(), setFocusAction()};
    // The text of the button doubles as the action's name, and doAction compares against the same
    // text.
    if (const QString newAddress = saved_row_texts::newAddressText(m_index); !newAddress.isEmpty())
        names.append(newAddress);
    return names;
}

void AccessibleSavedRow::doAction(const QString &actionName) {
    if (!isValid())
        return;
    // Press and toggle take the same path; the view decides what activating the row means.
    if (actionName == pressAction() || actionName == toggleAction()) {
        m_view->activate(m_index);
    } else if (actionName == showMenuAction()) {
        m_view->requestMenu(m_index);
    } else if (actionName == setFocusAction()) {
        // The current row is set before the focus moves, so the view already points at this row
        // when it gains focus.
        m_view->setCurrentIndex(m_index);
        m_view->setFocus(Qt::OtherFocusReason);
    } else if (!isGroup() && actionName == saved_row_texts::newAddressText(m_index)) {
        Q_EMIT m_view->newAddressRequested(m_index);
    }
}

} // namespace zelk
