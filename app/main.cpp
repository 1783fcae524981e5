/*
 * Starts the application in a widget supplied by the host program. appMain sets up the toolkit,
 * waits for the window manager, starts the window preparation and then puts the root view into the
 * host. A std::exception from either window step is logged and does not stop the start.
 */
#include "app/main.h"

#include "ui/kit/layouts.h"

#include "core/system/open_file_limit.h"
#include "core/system/toolkit_translation.h"
#include "platform/desktop/window_manager.h"
#include "ui/application/my_app.h"
#include "ui/application/window_preparation.h"
#include "ui/kit/material_icon.h"

#include <QApplication>
#include <QLayout>
#include <QLocale>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace zelk {

namespace {

void initialiseToolkit() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    toolkit_translation::install();
    material_icon::loadFont();
}

void installRoot(QWidget *host, QWidget *root) {
    // A widget has at most one layout, so one already on the host is reused.
    QLayout *layout = host->layout();
    if (!layout) {
        layout = new QVBoxLayout(host);
        layouts::borderless(layout);
    }
    layout->addWidget(root);
}

QCoro::Task<> prepareWindow(platform::DesktopServices services) {
    try {
        co_await window_preparation::run(*services.windowManager, *services.screenInfo);
    } catch (const std::exception &error) {
        qWarning("Window preparation failed: %s", error.what());
    }
}

} // namespace

QCoro::Task<> appMain(QWidget *host, platform::DesktopServices services) {
    // Connection checks of a long saved list hold many sockets at once.
    open_file_limit::raiseSoftToHard();
    initialiseToolkit();
    try {
        co_await services.windowManager->ensureInitialized();
    } catch (const std::exception &error) {
        qWarning("Window manager unavailable: %s", error.what());
    }
    // Not awaited: the root view is installed without waiting for the preparation to complete.
    prepareWindow(services);
    installRoot(host, new MyApp(services.platform));
}

} // namespace zelk

void zelk_app_main(QWidget *host, const zelk::platform::DesktopServices *services) {
    // The services are copied into the coroutine, so the struct itself may go after this call; the
    // objects it points to must stay.
    zelk::appMain(host, *services);
}
