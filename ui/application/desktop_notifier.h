#pragma once

#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace zelk {

class Notifier;

// The notifications of the desktop the program runs on: the notification service of the session
// bus on Linux, the messages of the tray icon on Windows. `trayIcon` gives the program's icon in
// the system tray when it shows one (null otherwise); only the systems that notify through it
// ask for it.
namespace desktop_notifier {

std::shared_ptr<Notifier> make(std::function<QSystemTrayIcon *()> trayIcon);

} // namespace desktop_notifier

} // namespace zelk
