#pragma once

#include <QCoroTask>
#include <QUrl>

namespace zelk::platform {

// Hands addresses to the default browser.
class UrlOpener {
public:
    virtual ~UrlOpener();

    virtual QCoro::Task<bool> canOpen(QUrl url) = 0;
    virtual QCoro::Task<bool> openExternally(QUrl url) = 0;
};

} // namespace zelk::platform
