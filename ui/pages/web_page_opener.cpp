#include "ui/pages/web_page_opener.h"

#include "core/domain/entities/web_address.h"
#include "core/notifications/notifier.h"
#include "platform/url_opener.h"

#include <QUrl>
#include <QWidget>

namespace zelk {

QCoro::Task<> WebPageOpener::open(QPointer<QWidget> context, QString address,
                                  QString expectedHost) {
    // Kept in the frame: the opener may be gone when a step resumes.
    platform::UrlOpener &urlOpener = m_urlOpener;
    Notifier &notifier = m_notifier;
    const QUrl url(address);
    bool openable = web_address::isOpenable(address, expectedHost);
    if (openable)
        openable = co_await urlOpener.canOpen(url);
    if (openable) {
        co_await urlOpener.openExternally(url);
        co_return;
    }
    if (context && context->isVisible())
        notifier.show(QStringLiteral("Erro ao Abrir"),
                      QStringLiteral("Não foi possível navegar para ") + address, true);
}

} // namespace zelk
