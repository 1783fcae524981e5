/*
 * Presents the rows shown in the saved devices view as the children of one accessible tree. It
 * keeps no rows of its own: each call asks the view to turn a position, a point or the current
 * index into a row's item, so the answers follow what the view shows now.
 */
#include "ui/widgets/saved/accessible_saved_devices_view.h"

#include "ui/widgets/saved/accessible_saved_row.h"
#include "ui/widgets/saved/saved_devices_view.h"

namespace zelk {

AccessibleSavedDevicesView::AccessibleSavedDevicesView(SavedDevicesView *view)
    : QAccessibleWidget(view, QAccessible::Tree) {}

// Returning null for other objects lets Qt go on to other factories.
QAccessibleInterface *AccessibleSavedDevicesView::factory(const QString &, QObject *object) {
    if (auto *view = qobject_cast<SavedDevicesView *>(object))
        return new AccessibleSavedDevicesView(view);
    return nullptr;
}

SavedDevicesView *AccessibleSavedDevicesView::view() const {
    return static_cast<SavedDevicesView *>(widget());
}

int AccessibleSavedDevicesView::childCount() const {
    return view()->shownRowCount();
}

QAccessibleInterface *AccessibleSavedDevicesView::child(int index) const {
    return view()->accessibleRow(view()->shownRow(index));
}

int AccessibleSavedDevicesView::indexOfChild(const QAccessibleInterface *child) const {
    // An interface that is not a saved row fails the cast and gives -1, the answer for "not a
    // child".
    const auto *row = dynamic_cast<const AccessibleSavedRow *>(child);
    return row ? view()->shownPosition(row->index()) : -1;
}

QAccessibleInterface *AccessibleSavedDevicesView::childAt(int x, int y) const {
    // Screen readers pass screen coordinates, while indexAt expects those of the viewport.
    const QPoint pos = view()->viewport()->mapFromGlobal(QPoint(x, y));
    return view()->accessibleRow(view()->indexAt(pos));
}

QAccessibleInterface *AccessibleSavedDevicesView::focusChild() const {
    if (!view()->hasFocus())
        return nullptr;
    return view()->accessibleRow(view()->currentIndex());
}

} // namespace zelk
