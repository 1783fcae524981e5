/*
 * Answers screen and cursor queries directly from Qt's application-wide state, so a
 * QGuiApplication must exist; neither coroutine awaits anything, and the results are snapshots
 * that do not follow later changes.
 */
#include "platform/desktop/qt_screen_info_service.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace zelk::platform {

QCoro::Task<QList<DisplayInfo>> QtScreenInfoService::displays() {
    QList<DisplayInfo> result;
    const QScreen *primary = QGuiApplication::primaryScreen();
    for (const QScreen *screen : QGuiApplication::screens())
        result.append({screen->geometry(), screen->availableGeometry(), screen == primary});
    co_return result;
}

QCoro::Task<QPoint> QtScreenInfoService::cursorPosition() {
    co_return QCursor::pos();
}

} // namespace zelk::platform
