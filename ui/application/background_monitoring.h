#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace zelk {

class AppContext;
class MyEquipmentsController;
class Notifier;
class OfflineTrayIcon;
struct ReachabilityNews;

// What the background monitoring choice does to the window: while it is in effect the program
// sits in the system tray (OfflineTrayIcon), closing the window hides it there instead of
// quitting, and the state changes of the saved devices are told on the desktop while the user
// is not looking at the window (it is hidden, minimised or behind another one). Without a
// system tray the choice cannot be in effect, and closing the window quits as ever; a tray that
// goes away (its program ended) while the window is hidden in it gives the window back.
class BackgroundMonitoring : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultTrayCheckInterval{2000};

    // What the desktop offers; the program's own is the system tray of Qt and the
    // notification service of the session bus.
    struct Desktop {
        std::function<bool()> hasSystemTray;
        // None shows no desktop notifications.
        std::shared_ptr<Notifier> notifier;
        // How often the tray is looked for while the window is hidden in it.
        std::chrono::milliseconds trayCheckInterval = defaultTrayCheckInterval;
    };

    BackgroundMonitoring(AppContext &context, Desktop desktop, QObject *parent = nullptr);
    ~BackgroundMonitoring() override;

    // The window whose closing is watched.
    void watchWindow(QWidget *window);
    // The icon in the tray, while the choice is in effect.
    OfflineTrayIcon *trayIcon() const { return m_trayIcon.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(bool inEffect);
    bool hideInTray();
    void lookForTray();
    void listenTo(MyEquipmentsController &equipments);
    void tellOnDesktop(const ReachabilityNews &news);
    bool userLooksAtWindow() const;
    void openWindow();
    void quit();

    AppContext &m_context;
    const Desktop m_desktop;
    QPointer<QWidget> m_window;
    std::unique_ptr<OfflineTrayIcon> m_trayIcon;
    // Qt tells nothing when the tray goes: it is asked for while the window is hidden in it.
    QTimer *const m_trayWatch;
    bool m_quitting = false;
};

} // namespace zelk
