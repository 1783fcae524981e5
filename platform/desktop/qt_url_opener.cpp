/*
 * Accepts web URLs and hands URLs to the desktop through QDesktopServices.
 */
#include "platform/desktop/qt_url_opener.h"

#include <QDesktopServices>

namespace zelk::platform {

QCoro::Task<bool> QtUrlOpener::canOpen(QUrl url) {
    const QString scheme = url.scheme();
    co_return url.isValid() && !url.host().isEmpty() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QCoro::Task<bool> QtUrlOpener::openExternally(QUrl url) {
    co_return QDesktopServices::openUrl(url);
}

} // namespace zelk::platform
