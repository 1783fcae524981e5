/*
 * Passes the function on uncalled, since the tray icon may come and go later.
 */
#include "ui/application/desktop_notifier.h"

#include "ui/application/tray_message_notifier.h"

namespace zelk {

std::shared_ptr<Notifier> desktop_notifier::make(std::function<QSystemTrayIcon *()> trayIcon) {
    return std::make_shared<TrayMessageNotifier>(std::move(trayIcon));
}

} // namespace zelk
