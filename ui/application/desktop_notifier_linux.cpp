/*
 * Notifies over the session bus and leaves the tray icon function unused.
 */
#include "ui/application/desktop_notifier.h"

#include "ui/application/freedesktop_notifier.h"

namespace zelk {

std::shared_ptr<Notifier> desktop_notifier::make(std::function<QSystemTrayIcon *()>) {
    return std::make_shared<FreedesktopNotifier>();
}

} // namespace zelk
