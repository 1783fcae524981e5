#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>

class QWidget;

namespace zelk::platform {
class UrlOpener;
}

namespace zelk {

class Notifier;

// Opens device web pages in the default browser for both pages of the screen.
class WebPageOpener final {
public:
    WebPageOpener(platform::UrlOpener &urlOpener, Notifier &notifier)
        : m_urlOpener(urlOpener), m_notifier(notifier) {}

    // Hands address to the default browser, or reports that it cannot be opened while the
    // widget that asked (context) is still shown. An address that is not a plain web address
    // of expectedHost (WebAddress) is not handed over.
    QCoro::Task<> open(QPointer<QWidget> context, QString address, QString expectedHost);

private:
    platform::UrlOpener &m_urlOpener;
    Notifier &m_notifier;
};

} // namespace zelk
