#include "ui/pages/main_screen.h"

#include "ui/kit/layouts.h"

#include "core/context/app_context.h"
#include "core/controllers/theme_controller.h"
#include "ui/kit/buttons.h"
#include "ui/pages/discovery_page.h"
#include "ui/pages/saved_devices_page.h"
#include "ui/theme/current_theme.h"
#include "ui/widgets/shell/app_bar.h"
#include "ui/widgets/shell/tab_switcher.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int bodyPadding = 20;

} // namespace

MainScreen::MainScreen(const CurrentTheme &theme, AppContext &context, QWidget *parent)
    : QWidget(parent), m_theme(theme), m_context(context),
      m_webPages(context.urlOpener(), context.notifier()),
      m_appBar(new AppBar(theme, context.theme(), context.backgroundMonitoring())),
      m_pages(new QStackedWidget) {
    setObjectName(QStringLiteral("mainScreen"));
    auto *layout = layouts::borderless(new QVBoxLayout(this));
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

// The schedule is told before a page is built: the controller that the saved devices page makes
// is attached to a schedule that already wants it to monitor.
void MainScreen::showTab(int tab) {
    m_appBar->tabSwitcher()->setCurrentIndex(tab);
    const bool changed = tab != m_currentTab;
    m_currentTab = tab;
    m_context.monitoringSchedule().setSavedTabShown(tab == SavedDevicesTab);
    if (changed)
        Q_EMIT currentTabChanged(tab);
    if (tab == DiscoveryTab && !m_discoveryTab)
        m_pages->addWidget(m_discoveryTab = new DiscoveryPage(m_theme, m_context, m_webPages));
    if (tab == SavedDevicesTab && !m_savedDevicesTab)
        m_pages->addWidget(m_savedDevicesTab =
                               new SavedDevicesPage(m_theme, m_context, m_webPages));
    m_pages->setCurrentWidget(tab == DiscoveryTab ? m_discoveryTab : m_savedDevicesTab);
}

void MainScreen::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(rect(), m_theme.colours().background);
}

} // namespace zelk
