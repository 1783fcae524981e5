/*
 * Tells Qt which accessible object to make for the application's dialog cards and notifications.
 * Classes are matched by their full meta-object name, so renaming one without changing its string
 * here silently loses its role.
 */
#include "ui/kit/accessibility_factory.h"

#include "ui/kit/dialog_accessible.h"

#include <QAccessibleWidget>

namespace zelk {

namespace {

QAccessibleInterface *applicationWidgets(const QString &className, QObject *object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("zelk::DialogCard"))
        return new DialogAccessible(widget);
    if (className == QLatin1String("zelk::SnackbarWidget"))
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    // Null leaves the widget to Qt's other factories.
    return nullptr;
}

} // namespace

void installAccessibilityFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(applicationWidgets);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace zelk
