#include "app/main.h"

#include "ui/application/my_app.h"
#include "platform/desktop/window_manager.h"
#include "core/controllers/theme_controller.h"
#include "ui/kit/material_icon.h"
#include "core/system/open_file_limit.h"
#include "core/context/services.h"
#include "core/system/toolkit_translation.h"
#include "state/registry.h"
#include "ui/application/window_preparation.h"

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
    ToolkitTranslation::install();
    MaterialIcon::loadFont();
}

void installRoot(QWidget *host, QWidget *root) {
    QLayout *layout = host->layout();
    if (!layout) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(root);
}

QCoro::Task<> prepareWindow() {
    try {
        co_await WindowPreparation::run(Services::windowManager(), Services::screenInfo());
    } catch (const std::exception &error) {
        qWarning("Window preparation failed: %s", error.what());
    }
}

} // namespace

QCoro::Task<> appMain(QWidget *host) {
    // Connection checks of a long saved list hold many sockets at once.
    open_file_limit::raiseSoftToHard();
    Services::attachConnectors();
    initialiseToolkit();
    Services::attachWindowServices();
    try {
        co_await Services::windowManager().ensureInitialized();
    } catch (const std::exception &error) {
        qWarning("Window manager unavailable: %s", error.what());
    }
    prepareWindow();
    state::Registry::global().put<ThemeController>(std::make_shared<ThemeController>());
    installRoot(host, new MyApp);
}

} // namespace zelk

void zelk_app_main(QWidget *host) {
    zelk::appMain(host);
}
