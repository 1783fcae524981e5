#pragma once

#include <QAccessibleWidget>

namespace zelk {

class SavedDevicesView;

// The saved devices list for a screen reader: a tree whose children are the rows shown, in the
// order shown (the order the view's focus events count in), each an AccessibleSavedRow.
class AccessibleSavedDevicesView : public QAccessibleWidget {
public:
    explicit AccessibleSavedDevicesView(SavedDevicesView *view);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    static QAccessibleInterface *factory(const QString &className, QObject *object);

private:
    SavedDevicesView *view() const;
};

} // namespace zelk
