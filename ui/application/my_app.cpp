#include "ui/application/my_app.h"

#include "ui/kit/layouts.h"

#include "core/context/app_context.h"
#include "core/controllers/my_equipments_controller.h"
#include "core/controllers/theme_controller.h"
#include "core/notifications/preferences_notice.h"
#include "ui/application/desktop_notifier.h"
#include "ui/pages/equipment_outcome_text.h"
#include "ui/pages/main_screen.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/shell/offline_tray_icon.h"
#include "ui/widgets/shell/snackbar_queue.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

namespace zelk {

namespace {

// The system tray of Qt and the desktop's notifications (on Linux the notification service of
// the session bus, reached at the first notification; on Windows the tray icon's messages).
BackgroundMonitoring::Desktop ownDesktop(std::function<QSystemTrayIcon *()> trayIcon) {
    return {&QSystemTrayIcon::isSystemTrayAvailable, desktop_notifier::make(std::move(trayIcon))};
}

} // namespace

MyApp::MyApp(platform::PlatformServices services, QWidget *parent)
    : MyApp(std::move(services), ownDesktop([this]() -> QSystemTrayIcon * {
                return m_backgroundMonitoring ? m_backgroundMonitoring->trayIcon() : nullptr;
            }),
            {}, parent) {}

MyApp::MyApp(platform::PlatformServices services, BackgroundMonitoring::Desktop desktop,
             AppContext::Options options, QWidget *parent)
    : QWidget(parent), m_notifications(new SnackbarQueue(this)),
      m_context(
          std::make_unique<AppContext>(std::move(services), *m_notifications, std::move(options))) {
    setObjectName(QStringLiteral("myApp"));
    auto *layout = layouts::borderless(new QVBoxLayout(this));

    ThemeController &themeChoice = m_context->theme();
    connect(&themeChoice, &ThemeController::isDarkModeChanged, this, &MyApp::applyTheme);
    m_theme.switchTo(themeChoice.theme());
    qApp->setPalette(m_theme.colours().palette());
    // The program tells the user what the saved lists' operations come to, from the first
    // loading on, whichever tab makes the controller.
    connect(m_context.get(), &AppContext::equipmentsMade, this,
            [this](MyEquipmentsController &equipments) {
                equipment_outcome_text::showEveryOutcomeOf(equipments, *m_notifications);
            });
    m_backgroundMonitoring = new BackgroundMonitoring(*m_context, std::move(desktop), this);
    layout->addWidget(m_screen = new MainScreen(m_theme, *m_context));
    // Once the root sits in the window, so the notification shows over it.
    QTimer::singleShot(0, this, [this] {
        preferences_notice::showLoadProblem(m_context->preferences(), *m_notifications);
    });
}

// The screen and the tray icon hold on to the context's controllers: they go before them.
MyApp::~MyApp() {
    delete m_screen;
    delete m_backgroundMonitoring;
}

// Closing the window is watched once the root sits in it.
void MyApp::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    m_backgroundMonitoring->watchWindow(window());
}

void MyApp::applyTheme(bool isDarkMode) {
    snapshotOldLook();
    const ThemeMode mode = isDarkMode ? ThemeMode::Dark : ThemeMode::Light;
    qApp->setPalette(AppTheme::forMode(mode).palette());
    // Every widget repaints or restyles itself in place; nothing is rebuilt.
    m_theme.switchTo(mode);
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
