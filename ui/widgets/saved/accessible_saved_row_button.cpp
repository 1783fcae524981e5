/*
 * Stands for one button that the saved devices view paints inside a row, which has no widget of
 * its own. The view supplies the button's rectangle, and that rectangle also decides whether the
 * button exists at present. Pressing it is passed back to the view as a menu request or a new
 * address signal.
 */
#include "ui/widgets/saved/accessible_saved_row_button.h"

#include "ui/widgets/saved/saved_devices_view.h"
#include "ui/widgets/saved/saved_row_delegate.h"
#include "ui/widgets/saved/saved_row_texts.h"

#include <QWidget>
#include <QWindow>

namespace zelk {

AccessibleSavedRowButton::AccessibleSavedRowButton(SavedDevicesView *view,
                                                   QAccessibleInterface *row,
                                                   const QModelIndex &index, Kind kind)
    : m_view(view), m_row(row), m_index(index), m_kind(kind) {}

bool AccessibleSavedRowButton::isValid() const {
    // The view and index are tested first because area() uses the view without checking it. An
    // empty area means the row does not show this button now.
    return m_view && m_index.isValid() && !area().isEmpty();
}

QRect AccessibleSavedRowButton::area() const {
    return m_kind == Kind::Menu ? m_view->menuButtonRect(m_index) : m_view->newAddressRect(m_index);
}

QWindow *AccessibleSavedRowButton::window() const {
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QString AccessibleSavedRowButton::text(QAccessible::Text t) const {
    if (!isValid() || t != QAccessible::Name)
        return {};
    if (m_kind == Kind::NewAddress)
        return saved_row_texts::newAddressText(m_index);
    // The menu's name depends on whether the row is a group or a device.
    return SavedRowDelegate::isGroup(m_index) ? SavedRowDelegate::groupMenuName
                                              : SavedRowDelegate::deviceMenuName;
}

QRect AccessibleSavedRowButton::rect() const {
    if (!isValid())
        return {};
    const QRect button = area();
    return QRect(m_view->viewport()->mapToGlobal(button.topLeft()), button.size());
}

QAccessible::State AccessibleSavedRowButton::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    // Taken from the whole row, so the row must outlive this item; the row deletes its buttons in
    // its destructor.
    state.offscreen = m_row->state().offscreen;
    return state;
}

void *AccessibleSavedRowButton::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

void AccessibleSavedRowButton::doAction(const QString &actionName) {
    // Press is the one action handled, and it does nothing once the button is no longer shown.
    if (!isValid() || actionName != pressAction())
        return;
    if (m_kind == Kind::Menu)
        m_view->requestMenu(m_index);
    else
        Q_EMIT m_view->newAddressRequested(m_index);
}

} // namespace zelk
