#include "ui/pages/main_screen.h"

#include "ui/theme/app_theme.h"
#include "core/domain/entities/web_address.h"
#include "platform/url_opener.h"
#include "core/controllers/theme_controller.h"
#include "core/notifications/notifier.h"
#include "ui/pages/discovery_page.h"
#include "ui/pages/saved_devices_page.h"
#include "ui/kit/buttons.h"
#include "ui/widgets/shell/app_bar.h"
#include "ui/widgets/shell/tab_switcher.h"
#include "core/context/services.h"
#include "state/registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zelk {

using state::Registry;

namespace {

constexpr int bodyPadding = 20;

} // namespace

MainScreen::MainScreen(QWidget *parent)
    : QWidget(parent), m_appBar(new AppBar(Registry::global().find<ThemeController>())),
      m_pages(new QStackedWidget) {
    setObjectName(QStringLiteral("mainScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(bodyPadding, bodyPadding, bodyPadding, bodyPadding);
    body->addWidget(m_pages);
    layout->addLayout(body, 1);

    TabSwitcher *tabs = m_appBar->tabSwitcher();
    connect(tabs, &QTabBar::currentChanged, this, &MainScreen::showTab);
    showTab(DiscoveryTab);
}

void MainScreen::showTab(int tab) {
    m_appBar->tabSwitcher()->setCurrentIndex(tab);
    if (tab == DiscoveryTab && !m_discoveryTab)
        m_pages->addWidget(m_discoveryTab = new DiscoveryPage);
    if (tab == SavedDevicesTab && !m_savedDevicesTab)
        m_pages->addWidget(m_savedDevicesTab = new SavedDevicesPage);
    m_pages->setCurrentWidget(tab == DiscoveryTab ? m_discoveryTab : m_savedDevicesTab);
    const bool changed = tab != m_currentTab;
    m_currentTab = tab;
    if (changed)
        Q_EMIT currentTabChanged(tab);
}

void MainScreen::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(rect(), AppTheme::current().background);
}

void MainScreen::showCompactSnackbar(const QString &title, const QString &message, bool isError) {
    zelk::showCompactSnackbar(title, message, isError);
}

bool MainScreen::isStillShown(const QPointer<QWidget> &context) {
    return context && context->isVisible();
}

QCoro::Task<> MainScreen::_openWebPage(QPointer<QWidget> context, QString address,
                                       QString expectedHost) {
    const QUrl url(address);
    auto &opener = Services::urlOpener();
    bool openable = WebAddress::isOpenable(address, expectedHost);
    if (openable)
        openable = co_await opener.canOpen(url);
    if (openable) {
        co_await opener.openExternally(url);
        co_return;
    }
    if (isStillShown(context))
        showCompactSnackbar(QStringLiteral("Erro ao Abrir"),
                            QStringLiteral("Não foi possível navegar para ") + address, true);
}

} // namespace zelk
