#include "ui/application/tray_message_notifier.h"

#include <QSystemTrayIcon>

namespace zelk {

TrayMessageNotifier::TrayMessageNotifier(std::function<QSystemTrayIcon *()> trayIcon)
    : m_trayIcon(std::move(trayIcon)) {}

void TrayMessageNotifier::show(QString title, QString message, bool isError) {
    QSystemTrayIcon *const icon = m_trayIcon ? m_trayIcon() : nullptr;
    if (!icon || !icon->isVisible() || !QSystemTrayIcon::supportsMessages())
        return;
    // The messages are plain text on every system: names typed by the user show as they are.
    icon->showMessage(title, message,
                      isError ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information,
                      shownMilliseconds);
}

} // namespace zelk
