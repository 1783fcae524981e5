#include "main_screen.h"

#include "app_theme.h"
#include "autorun.h"
#include "buttons.h"
#include "labels.h"
#include "material_icon.h"
#include "notifier.h"
#include "reactive_region.h"
#include "registry.h"
#include "saved_devices_page.h"
#include "services.h"
#include "theme_controller.h"
#include "url_opener.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelk {

using state::ReactiveRegion;
using state::Registry;

namespace {

constexpr int appBarHeight = 80;
constexpr int bodyPadding = 20;

} // namespace

MainScreen::MainScreen(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mainScreen"));
    const AppTheme &theme = AppTheme::current();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme.background);
    setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_buildAppBar());
    layout->addWidget(_buildBody(), 1);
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

QCoro::Task<> MainScreen::_openWebPage(QPointer<QWidget> context, QString address) {
    const QUrl url(address);
    auto &opener = Services::urlOpener();
    if (co_await opener.canOpen(url)) {
        co_await opener.openExternally(url);
        co_return;
    }
    if (isStillShown(context))
        showCompactSnackbar(QStringLiteral("Erro ao Abrir"),
                            QStringLiteral("Não foi possível navegar para ") + address, true);
}

QWidget *MainScreen::_buildAppBar() {
    const AppTheme &theme = AppTheme::current();
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("appBar"));
    bar->setFixedHeight(appBarHeight);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, theme.card);
    bar->setPalette(palette);

    // Equal side columns keep the tab switcher in the exact centre of the bar.
    auto *layout = new QGridLayout(bar);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    layout->addWidget(_buildBrand(), 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(_buildTabSwitcher(), 0, 1, Qt::AlignCenter);
    layout->addWidget(_buildThemeSwitch(), 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    return bar;
}

QWidget *MainScreen::_buildBrand() {
    const AppTheme &theme = AppTheme::current();
    auto *brand = new QWidget;
    auto *layout = new QHBoxLayout(brand);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *logo = new QLabel;
    logo->setObjectName(QStringLiteral("logo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/logo.png"))
                        .scaled(36, 36, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    logo->setFixedSize(44, 44);
    logo->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 8px; padding: 4px;")
            .arg(Labels::css(AppTheme::withOpacity(AppTheme::accentGreen(), 0.12))));
    layout->addWidget(logo);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addStretch(1);
    titles->addWidget(
        Labels::text(QStringLiteral("Zelk Device Discovery"), 18, QFont::Bold, theme.text));
    titles->addWidget(
        Labels::text(QStringLiteral("v3.0.0"), 11, QFont::Normal, theme.secondaryText));
    titles->addStretch(1);
    layout->addLayout(titles);
    return brand;
}

QWidget *MainScreen::_buildTabSwitcher() {
    const AppTheme &theme = AppTheme::current();
    auto *region = new ReactiveRegion([this, theme] {
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("tabSwitcher"));
        box->setAttribute(Qt::WA_StyledBackground);
        box->setStyleSheet(QStringLiteral("#tabSwitcher { background: %1; border-radius: 10px; }")
                               .arg(Labels::css(theme.panelShade())));
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->setSpacing(0);
        layout->addWidget(_buildTabButton(QStringLiteral("Encontrar Dispositivos"), 0));
        layout->addWidget(_buildTabButton(QStringLiteral("Meus Dispositivos"), 1));
        return box;
    });
    return region;
}

QWidget *MainScreen::_buildTabButton(const QString &label, int tab) {
    const AppTheme &theme = AppTheme::current();
    const bool current = activeTab().get() == tab;
    auto *button = new QPushButton(label);
    button->setAccessibleName(label);
    button->setCheckable(true);
    button->setChecked(current);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px;"
                       " padding: 8px 16px; font-size: 12px; font-weight: bold; }")
            .arg(current ? Labels::css(AppTheme::accentGreen()) : QStringLiteral("transparent"),
                 current ? QStringLiteral("white") : Labels::css(theme.text)));
    connect(button, &QPushButton::clicked, button, [tab, button] {
        button->setChecked(activeTab().peek() == tab);
        activeTab().set(tab);
    });
    return button;
}

QWidget *MainScreen::_buildThemeSwitch() {
    return new ReactiveRegion([] {
        auto &themeController = Registry::global().find<ThemeController>();
        const bool dark = themeController.isDarkMode.get();
        auto *button =
            Buttons::icon(dark ? QStringLiteral("light_mode") : QStringLiteral("dark_mode"), 24,
                          AppTheme::current().text,
                          dark ? QStringLiteral("Modo Claro") : QStringLiteral("Modo Escuro"));
        button->setObjectName(QStringLiteral("themeSwitch"));
        connect(button, &QPushButton::clicked, button,
                [&themeController] { themeController.toggleTheme(); });
        return button;
    });
}

QWidget *MainScreen::_buildBody() {
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(bodyPadding, bodyPadding, bodyPadding, bodyPadding);
    layout->addWidget(new ReactiveRegion([this] {
        return activeTab().get() == 0 ? _buildDiscoveryTab() : _buildSavedDevicesTab();
    }));
    return body;
}

QWidget *MainScreen::_buildSavedDevicesTab() {
    return new SavedDevicesPage;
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
