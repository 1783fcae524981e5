#include "ui/application/my_app.h"

#include "ui/theme/app_theme.h"
#include "core/context/device_binding.h"
#include "core/controllers/my_equipments_controller.h"
#include "core/controllers/theme_controller.h"
#include "core/notifications/notifier.h"
#include "core/notifications/preferences_notice.h"
#include "ui/pages/equipment_outcome_text.h"
#include "ui/pages/main_screen.h"
#include "ui/widgets/shell/snackbar_queue.h"
#include "state/registry.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

namespace zelk {

using state::Registry;

MyApp::MyApp(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("myApp"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto &registry = Registry::global();
    registry.put<Notifier>(std::make_shared<SnackbarQueue>(this));

    auto &themeController = registry.find<ThemeController>();
    connect(&themeController, &ThemeController::isDarkModeChanged, this, &MyApp::applyTheme);
    AppTheme::setCurrent(themeController.theme());
    qApp->setPalette(AppTheme::current().palette());
    DeviceBinding::dependencies();
    // The program tells the user what the saved lists' operations come to, from the first
    // loading on, whichever tab asks for the controller first.
    registry.lazyPut<MyEquipmentsController>([] {
        auto controller = std::make_shared<MyEquipmentsController>();
        EquipmentOutcomeText::showEveryOutcomeOf(*controller);
        return controller;
    });
    layout->addWidget(new MainScreen);
    // Once the root sits in the window, so the notification shows over it.
    QTimer::singleShot(0, this, [] { PreferencesNotice::showLoadProblem(); });
}

void MyApp::applyTheme(bool isDarkMode) {
    snapshotOldLook();
    const ThemeMode mode = isDarkMode ? ThemeMode::Dark : ThemeMode::Light;
    qApp->setPalette(AppTheme::forMode(mode).palette());
    // Every widget repaints or restyles itself in place; nothing is rebuilt.
    AppTheme::setCurrent(mode);
    fadeOutSnapshot();
}

void MyApp::snapshotOldLook() {
    if (m_snapshot || !isVisible())
        return;
    auto *snapshot = new QLabel(this);
    snapshot->setPixmap(grab());
    snapshot->setGeometry(rect());
    snapshot->show();
    snapshot->raise();
    m_snapshot = snapshot;
}

void MyApp::fadeOutSnapshot() {
    if (!m_snapshot)
        return;
    QWidget *snapshot = m_snapshot;
    m_snapshot = nullptr;
    auto *effect = new QGraphicsOpacityEffect(snapshot);
    snapshot->setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", snapshot);
    fade->setDuration(themeAnimationMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, snapshot, &QObject::deleteLater);
    fade->start();
}

} // namespace zelk
