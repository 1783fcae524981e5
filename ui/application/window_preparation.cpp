/*
 * Drives the window through a fixed series of awaited steps, each finishing before the next
 * starts, and shows it only once its size, place and look are set. The special window states are
 * left before the size is set, and centring follows the sizing because it computes from windowSize
 * without asking the window.
 */
#include "ui/application/window_preparation.h"

#include "platform/desktop/window_manager.h"
#include "platform/screen_info_service.h"

namespace zelk {

using namespace platform;

QCoro::Task<> window_preparation::run(WindowManager &windowManager, ScreenInfoService &screenInfo) {
    co_await windowManager.waitUntilReadyToShow();
    co_await windowManager.setTitleBarStyle(QStringLiteral("normal"), true);
    if (co_await windowManager.isFullScreen())
        co_await windowManager.setFullScreen(false);
    if (co_await windowManager.isMaximized())
        co_await windowManager.unmaximize();
    if (co_await windowManager.isMinimized())
        co_await windowManager.restore();
    co_await windowManager.setSize(windowSize);
    co_await centre(windowManager, screenInfo);
    co_await windowManager.setMinimumSize(windowSize);
    co_await windowManager.setBackgroundColor(QColor(0, 0, 0, 0));
    co_await windowManager.setSkipTaskbar(false);
    co_await windowManager.setTitle(QStringLiteral("Zelk Device Discovery"));
    if (co_await windowManager.isMinimized())
        co_await windowManager.restore();
    co_await windowManager.show();
    co_await windowManager.focus();
}

QCoro::Task<> window_preparation::centre(WindowManager &windowManager,
                                         ScreenInfoService &screenInfo) {
    const QList<DisplayInfo> displays = co_await screenInfo.displays();
    // With no display reported the window keeps the position it has.
    if (displays.isEmpty())
        co_return;
    const QPoint cursor = co_await screenInfo.cursorPosition();
    const DisplayInfo *chosen = nullptr;
    // The loop has no break, so where frames overlap the last display under the pointer wins; the
    // fallbacks are the first primary display, then the first in the list.
    for (const DisplayInfo &display : displays)
        if (display.frame.contains(cursor))
            chosen = &display;
    for (const DisplayInfo &display : displays)
        if (!chosen && display.primary)
            chosen = &display;
    if (!chosen)
        chosen = &displays.first();
    // A visible area of 1920 x 1040 at (0, 0) gives (460, 220).
    const QRect area = chosen->visibleArea;
    const QPoint topLeft(area.x() + (area.width() - windowSize.width()) / 2,
                         area.y() + (area.height() - windowSize.height()) / 2);
    co_await windowManager.setPosition(topLeft);
}

} // namespace zelk
