/*
 * Sets up the main window, fills it with one view and starts the application inside that view.
 */
#include "main_window.h"

#include "desktop_services_setup.h"
#include "engine.h"

#include <QAccessibleWidget>
#include <QVBoxLayout>

namespace {

// A screen reader sees the main window as an application frame, not as a filler.
QAccessibleInterface *mainWindowAccessible(const QString &className, QObject *object) {
    // Null for other classes lets Qt go on to its other factories.
    if (className == QLatin1String("MainWindow") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QWidget(parent) {
    QAccessible::installFactory(mainWindowAccessible);
    resize(1000, 600);
}

bool MainWindow::startApplication() {
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("engineView"));
    // Taken before the layout exists and set again afterwards, so adding the view cannot leave
    // another size.
    const QRect frame = geometry();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    setGeometry(frame);
    // The services are a temporary that ends when run returns.
    return engine::run(view, desktopServicesFor(this));
}
