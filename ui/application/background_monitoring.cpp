/*
 * Ties the window, the tray icon and the desktop notifications to one switch, whether the
 * background choice is in effect. Each change of it goes through follow(), which makes or drops
 * the icon. A close event caught by the filter becomes hiding, and from then on a timer has the
 * tray checked until the window shows again or the choice ends.
 */
#include "ui/application/background_monitoring.h"

#include "core/context/app_context.h"
#include "core/controllers/background_monitoring_controller.h"
#include "core/controllers/my_equipments_controller.h"
#include "core/notifications/notifier.h"
#include "ui/pages/reachability_news_text.h"
#include "ui/widgets/shell/offline_tray_icon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

namespace zelk {

BackgroundMonitoring::BackgroundMonitoring(AppContext &context, Desktop desktop, QObject *parent)
    : QObject(parent), m_context(context), m_desktop(std::move(desktop)),
      m_trayWatch(new QTimer(this)) {
    m_trayWatch->setInterval(m_desktop.trayCheckInterval);
    connect(m_trayWatch, &QTimer::timeout, this, &BackgroundMonitoring::lookForTray);
    BackgroundMonitoringController &choice = m_context.backgroundMonitoring();
    // The context makes the equipment controller as soon as the choice is in effect: the
    // connections come first.
    connect(&m_context, &AppContext::equipmentsMade, this, &BackgroundMonitoring::listenTo);
    // A controller made before this object sends no further equipmentsMade, so it is picked up
    // here.
    if (m_context.hasEquipments())
        listenTo(m_context.equipments());
    connect(&choice, &BackgroundMonitoringController::inEffectChanged, this,
            &BackgroundMonitoring::follow);
    // Asked only after follow() is connected, so that a change this brings about is not missed.
    // The direct call below covers the case without a signal; a repeated true finds the icon there
    // and returns.
    choice.setAvailabilityQuestion(m_desktop.hasSystemTray);
    follow(choice.isInEffect());
}

// Defined here, where OfflineTrayIcon is a complete type, which the unique_ptr needs to delete it.
BackgroundMonitoring::~BackgroundMonitoring() = default;

void BackgroundMonitoring::watchWindow(QWidget *window) {
    if (window == m_window)
        return;
    // The pointer turns null by itself when the window is destroyed, so the filter is only taken
    // off a living one.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

void BackgroundMonitoring::listenTo(MyEquipmentsController &equipments) {
    connect(&equipments, &MyEquipmentsController::reachabilityNews, this,
            &BackgroundMonitoring::tellOnDesktop);
}

void BackgroundMonitoring::follow(bool inEffect) {
    // Hidden in the tray, the window is no reason to go on, nor to stop.
    qApp->setQuitOnLastWindowClosed(!inEffect);
    if (!inEffect) {
        // Noted before the reset, after which nothing tells whether there was an icon to hide
        // behind.
        const bool wasInTray = m_trayIcon != nullptr;
        m_trayIcon.reset();
        m_trayWatch->stop();
        // Hidden in a tray that went away, the window would be out of reach.
        if (wasInTray && m_window && m_window->isHidden())
            openWindow();
        return;
    }
    if (m_trayIcon)
        return;
    m_trayIcon = std::make_unique<OfflineTrayIcon>(m_context.equipments());
    connect(m_trayIcon.get(), &OfflineTrayIcon::openRequested, this,
            &BackgroundMonitoring::openWindow);
    connect(m_trayIcon.get(), &OfflineTrayIcon::quitRequested, this, &BackgroundMonitoring::quit);
    m_trayIcon->show();
}

bool BackgroundMonitoring::eventFilter(QObject *watched, QEvent *event) {
    // The order matters: hideInTray() acts as well as answers, so it runs only for a close of the
    // watched window outside quit(). When it returns false, the close goes its usual way.
    if (watched == m_window && event->type() == QEvent::Close && !m_quitting && hideInTray()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Only into a tray that is still there.
bool BackgroundMonitoring::hideInTray() {
    BackgroundMonitoringController &choice = m_context.backgroundMonitoring();
    // The tray may have gone since the last check. The check can end the choice's effect, so the
    // state is read again below.
    if (choice.isInEffect())
        choice.checkAvailability();
    if (!choice.isInEffect())
        return false;
    m_window->hide();
    m_trayWatch->start();
    return true;
}

void BackgroundMonitoring::lookForTray() {
    // This is where the timer stops after openWindow(), which leaves it running: the next tick
    // finds the window visible.
    if (!m_window || m_window->isVisible()) {
        m_trayWatch->stop();
        return;
    }
    m_context.backgroundMonitoring().checkAvailability();
}

// A user looking at the window sees the news in it already.
void BackgroundMonitoring::tellOnDesktop(const ReachabilityNews &news) {
    if (!m_desktop.notifier || !m_context.backgroundMonitoring().isInEffect() ||
        userLooksAtWindow())
        return;
    m_desktop.notifier->showInPlace(
        reachability_news_text::topic(news), reachability_news_text::title(news),
        reachability_news_text::message(news), reachability_news_text::isError(news));
}

bool BackgroundMonitoring::userLooksAtWindow() const {
    return m_window && m_window->isVisible() && !m_window->isMinimized() &&
           m_window->isActiveWindow();
}

void BackgroundMonitoring::openWindow() {
    if (!m_window)
        return;
    // Brings the window back from hidden and from minimised alike; the next two calls put it in
    // front of the others.
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}

void BackgroundMonitoring::quit() {
    // Set before quitting, because Qt first asks the windows to close: a close turned into hiding
    // would be ignored and cancel the quit.
    m_quitting = true;
    QCoreApplication::quit();
}

} // namespace zelk
