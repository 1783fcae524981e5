#pragma once

#include "core/notifications/notifier.h"

#include <functional>

class QSystemTrayIcon;

namespace zelk {

// Desktop notifications as messages of the program's tray icon, the way Windows shows them. The
// program only tells the desktop while it sits in the tray; without an icon there (or a system
// tray that takes no messages) a notification is dropped.
class TrayMessageNotifier final : public Notifier {
public:
    // A message stays this long unless the user closes it (the system may keep it shorter).
    static constexpr int shownMilliseconds = 10'000;

    explicit TrayMessageNotifier(std::function<QSystemTrayIcon *()> trayIcon);

    void show(QString title, QString message, bool isError) override;

private:
    const std::function<QSystemTrayIcon *()> m_trayIcon;
};

} // namespace zelk
