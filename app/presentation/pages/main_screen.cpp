#include "main_screen.h"

#include "app_bar.h"
#include "app_theme.h"
#include "discovery_page.h"
#include "autorun.h"
#include "buttons.h"
#include "labels.h"
#include "material_icon.h"
#include "notifier.h"
#include "reaction.h"
#include "reactive_region.h"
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

using state::ReactiveRegion;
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
    m_discoveryTab = m_savedDevicesTab = nullptr;
    showTab(activeTab().peek());
}

void MainScreen::showTab(int tab) {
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

QWidget *MainScreen::_buildStatCard(const QColor &borderColor, const QColor &backgroundColor,
                                    const QString &iconName, const QColor &accentColor,
                                    const QColor &labelColor, const QColor &valueColor,
                                    const QString &label, std::function<QString()> valueText) {
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("statCard"));
    card->setAccessibleName(label);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#statCard { background: %1; border: 1px solid %2; "
                                       "border-radius: 10px; }")
                            .arg(Labels::css(backgroundColor), Labels::css(borderColor)));
    auto *layout = new QHBoxLayout(card);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(12);

    auto *iconBox = new QLabel;
    iconBox->setPixmap(MaterialIcon::pixmap(iconName, 20, accentColor));
    iconBox->setFixedSize(32, 32);
    iconBox->setAlignment(Qt::AlignCenter);
    iconBox->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;")
                               .arg(Labels::css(AppTheme::withOpacity(accentColor, 0.12))));
    layout->addWidget(iconBox);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(Labels::text(label, 11, QFont::Normal, labelColor));
    // Only the value follows what valueText reads; its text changes in place.
    auto *value = Labels::text(QString(), 16, QFont::Bold, valueColor);
    value->setObjectName(QStringLiteral("statValue"));
    value->setAccessibleName(label);
    new state::Autorun([value, valueText] { value->setText(valueText()); }, value);
    lines->addWidget(value);
    layout->addLayout(lines);
    return card;
}

} // namespace zelk
