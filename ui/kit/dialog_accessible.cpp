/*
 * Reports a widget as a dialog and adds the modal flag to the state QAccessibleWidget computes.
 */
#include "ui/kit/dialog_accessible.h"

namespace zelk {

DialogAccessible::DialogAccessible(QWidget *card) : QAccessibleWidget(card, QAccessible::Dialog) {}

QAccessible::State DialogAccessible::state() const {
    QAccessible::State result = QAccessibleWidget::state();
    result.modal = true;
    return result;
}

} // namespace zelk
