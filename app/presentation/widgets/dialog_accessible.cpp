/*
 * Makes widgets of class zelk::DialogCard appear to assistive technology as modal dialogs, through
 * a factory that install() registers with Qt.
 */
#include "dialog_accessible.h"

namespace zelk {

namespace {

QAccessibleInterface *dialogFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("zelk::DialogCard") && object && object->isWidgetType())
        return new DialogAccessible(static_cast<QWidget *>(object));
    // Null lets Qt go on looking for another interface for the object.
    return nullptr;
}

} // namespace

DialogAccessible::DialogAccessible(QWidget *card) : QAccessibleWidget(card, QAccessible::Dialog) {}

QAccessible::State DialogAccessible::state() const {
    QAccessible::State result = QAccessibleWidget::state();
    result.modal = true;
    return result;
}

void DialogAccessible::install() {
    // The static initialiser runs once, so repeated calls don't register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(dialogFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace zelk
