#pragma once

#include "platform/url_opener.h"

namespace zelk::platform {

// Web addresses go to the desktop's default browser.
class QtUrlOpener final : public UrlOpener {
public:
    QCoro::Task<bool> canOpen(QUrl url) override;
    QCoro::Task<bool> openExternally(QUrl url) override;
};

} // namespace zelk::platform
