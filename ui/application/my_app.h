#pragma once

#include "core/context/app_context.h"
#include "platform/platform_services.h"
#include "ui/application/background_monitoring.h"
#include "ui/theme/current_theme.h"

#include <QWidget>

#include <memory>

namespace zelk {

class MainScreen;
class SnackbarQueue;

// The application root: makes the application context on the platform services, follows the
// theme of its ThemeController and shows MainScreen, with the notifications over it. A theme
// change restyles the live screen in place and cross-fades from a snapshot of the old look over
// 200 ms. It also carries the background monitoring (the tray icon, the closing of the window,
// the desktop notifications), on the desktop's own tray and notification service unless given
// others.
class MyApp : public QWidget {
    Q_OBJECT
public:
    static constexpr int themeAnimationMs = 200;

    explicit MyApp(platform::PlatformServices services, QWidget *parent = nullptr);
    MyApp(platform::PlatformServices services, BackgroundMonitoring::Desktop desktop,
          AppContext::Options options = {}, QWidget *parent = nullptr);
    ~MyApp() override;

    AppContext &context() const { return *m_context; }
    BackgroundMonitoring &backgroundMonitoring() const { return *m_backgroundMonitoring; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyTheme(bool isDarkMode);
    void snapshotOldLook();
    void fadeOutSnapshot();

    CurrentTheme m_theme;
    SnackbarQueue *const m_notifications;
    const std::unique_ptr<AppContext> m_context;
    BackgroundMonitoring *m_backgroundMonitoring = nullptr;
    MainScreen *m_screen = nullptr;
    QWidget *m_snapshot = nullptr;
};

} // namespace zelk
