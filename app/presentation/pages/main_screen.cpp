/*
 * Keeps the tab switcher, the shared activeTab() value and the page stack in step. A click on a
 * tab writes activeTab(), whose listener calls showTab(), and showTab() builds a page if there is
 * none yet and brings it to the front. A theme change deletes both pages and rebuilds just the one
 * in front. Opening a web page runs as a coroutine that reports a refusal only while the asking
 * widget is shown.
 */
#include "main_screen.h"

#include "app_bar.h"
#include "app_theme.h"
#include "discovery_page.h"
#include "buttons.h"
#include "notifier.h"
#include "reaction.h"
#include "registry.h"
#include "saved_devices_page.h"
#include "services.h"
#include "tab_switcher.h"
#include "theme_controller.h"
#include "url_opener.h"
#include "web_address.h"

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
    connect(tabs, &QTabBar::currentChanged, this, [](int tab) { activeTab().set(tab); });
    state::ever(activeTab(), this, [this](int tab) { showTab(tab); });
    connect(&Registry::global().find<ThemeController>(), &ThemeController::isDarkModeChanged, this,
            &MainScreen::rebuildTabs);
    showTab(activeTab().peek());
}

void MainScreen::rebuildTabs() {
    // The tabs take their colours when they are built.
    delete m_discoveryTab;
    delete m_savedDevicesTab;
    // Deleting a page also takes it out of the stack; the pointers must be null again, or
    // showTab() would go on using a deleted page.
    m_discoveryTab = m_savedDevicesTab = nullptr;
    showTab(activeTab().peek());
}

void MainScreen::showTab(int tab) {
    // Can lead back here through currentChanged and activeTab(); the nested call finds the index
    // already set, and the null checks keep a page from being built twice.
    m_appBar->tabSwitcher()->setCurrentIndex(tab);
    if (tab == 0 && !m_discoveryTab)
        m_pages->addWidget(m_discoveryTab = new DiscoveryPage);
    if (tab == 1 && !m_savedDevicesTab)
        m_pages->addWidget(m_savedDevicesTab = new SavedDevicesPage);
    m_pages->setCurrentWidget(tab == 0 ? m_discoveryTab : m_savedDevicesTab);
}

void MainScreen::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(rect(), AppTheme::current().background);
}

state::Observable<int> &MainScreen::activeTab() {
    static auto *tab = new state::Observable<int>(0);
    return *tab;
}

void MainScreen::showCompactSnackbar(const QString &title, const QString &message, bool isError) {
    // Without zelk:: the call would find this member again and recurse without end.
    zelk::showCompactSnackbar(title, message, isError);
}

bool MainScreen::isStillShown(const QPointer<QWidget> &context) {
    // The QPointer is null once the widget is destroyed, and isVisible() is also false when a
    // parent is hidden, as after a tab switch.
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
