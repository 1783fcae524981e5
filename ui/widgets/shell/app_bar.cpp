/*
 * Builds the window's top bar: the brand at the left, the tab switcher in the middle, the settings
 * and theme buttons at the right. Clicks go to the controllers. The theme button does not change
 * itself on a click but waits for the controller's signal, so it also follows changes made
 * elsewhere. The settings menu is built anew at each opening and so starts from the controller's
 * current state.
 */
#include "ui/widgets/shell/app_bar.h"

#include "ui/kit/layouts.h"

#include "core/controllers/background_monitoring_controller.h"
#include "core/controllers/theme_controller.h"
#include "ui/kit/buttons.h"
#include "ui/kit/labels.h"
#include "ui/kit/popup_menu.h"
#include "ui/theme/current_theme.h"
#include "ui/theme/theme_follower.h"
#include "ui/widgets/shell/tab_switcher.h"

#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>

namespace zelk {

namespace {

// Read as the PNG it is: left to find the format itself, the reader would first load every
// image format plug-in (and the libraries behind them) to ask each whether it reads PNG.
QPixmap logoPicture() {
    QImageReader reader(QStringLiteral(":/assets/logo.png"), "png");
    // Makes the format named above binding; otherwise the reader may still look at the content to
    // choose one.
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

// The tab switcher and both buttons are created without a parent and get one when they are placed
// in a layout. The theme and the controllers are held by reference and must outlive the bar.
AppBar::AppBar(const CurrentTheme &theme, ThemeController &themeController,
               BackgroundMonitoringController &backgroundMonitoring, QWidget *parent)
    : QWidget(parent), m_theme(theme), m_themeController(themeController),
      m_backgroundMonitoring(backgroundMonitoring), m_tabSwitcher(new TabSwitcher(theme)),
      m_settingsButton(buttons::icon(m_theme, QStringLiteral("settings"), 24, buttons::Ink::Text,
                                     QStringLiteral("Configurações"))),
      m_themeSwitch(
          buttons::icon(m_theme, QStringLiteral("dark_mode"), 24, buttons::Ink::Text, QString())) {
    setObjectName(QStringLiteral("appBar"));
    setFixedHeight(height);

    m_settingsButton->setObjectName(QStringLiteral("settingsButton"));
    connect(m_settingsButton, &QPushButton::clicked, this, &AppBar::showSettingsMenu);
    m_themeSwitch->setObjectName(QStringLiteral("themeSwitch"));
    connect(m_themeSwitch, &QPushButton::clicked, this,
            [this] { m_themeController.toggleTheme(); });
    connect(&m_themeController, &ThemeController::isDarkModeChanged, this,
            &AppBar::showThemeChoice);
    // The signal reports changes only, so the first state is set by hand. Until then the button
    // has an empty label and a fixed icon.
    showThemeChoice(m_themeController.isDarkMode());

    // Equal side columns keep the tab switcher in the exact centre of the bar.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    layout->addWidget(buildBrand(), 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_tabSwitcher, 0, 1, Qt::AlignCenter);
    layout->addWidget(buildSwitches(), 0, 2, Qt::AlignRight | Qt::AlignVCenter);
}

// Placing the buttons in this layout makes them children of the returned widget, which in turn
// gets its parent from the bar's grid.
QWidget *AppBar::buildSwitches() {
    auto *switches = new QWidget;
    auto *layout = layouts::borderless(new QHBoxLayout(switches));
    layout->setSpacing(4);
    layout->addWidget(m_settingsButton);
    layout->addWidget(m_themeSwitch);
    return switches;
}

void AppBar::showSettingsMenu() {
    // The desktop may have gained or lost its tray since.
    m_backgroundMonitoring.checkAvailability();
    auto *menu = new PopupMenu(m_theme, QStringLiteral("Configurações"), this);
    menu->setObjectName(QStringLiteral("settingsMenu"));
    // The check mark is set before the connection below is made, so opening the menu does not
    // write the setting back.
    QAction *background =
        menu->addCheckItem(backgroundMonitoringText, m_backgroundMonitoring.isEnabled());
    connect(background, &QAction::toggled, this,
            [this](bool checked) { m_backgroundMonitoring.setEnabled(checked); });
    // Without a tray the setting stays visible with its check mark but cannot be changed, and a
    // second disabled entry tells why.
    if (!m_backgroundMonitoring.isAvailable()) {
        background->setEnabled(false);
        menu->addItem(QStringLiteral("info_outline"), noSystemTrayText)->setEnabled(false);
    }
    menu->popUpUnder(m_settingsButton);
}

QWidget *AppBar::buildBrand() {
    auto *brand = new QWidget;
    auto *layout = layouts::borderless(new QHBoxLayout(brand));
    layout->setSpacing(12);

    auto *logo = new QLabel;
    logo->setObjectName(QStringLiteral("logo"));
    logo->setAccessibleName(QStringLiteral("Logotipo Zelk"));
    // The picture fits the box exactly: 44 less 4 of padding on both sides is 36. If the picture
    // can't be read, the label stays empty at the same size.
    logo->setPixmap(logoPicture().scaled(36, 36, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    logo->setFixedSize(44, 44);
    logo->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 8px; padding: 4px;")
            .arg(labels::css(AppTheme::withOpacity(AppTheme::accentGreen(), 0.12))));
    layout->addWidget(logo);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    // Equal stretches above and below keep the two lines together in the middle of the bar's
    // height.
    titles->addStretch(1);
    titles->addWidget(
        labels::themed(m_theme, QStringLiteral("Zelk Device Discovery"), 18, QFont::Bold, false));
    titles->addWidget(labels::themed(m_theme, QStringLiteral("v3.0.0"), 11, QFont::Normal, true));
    titles->addStretch(1);
    layout->addLayout(titles);
    return brand;
}

void AppBar::showThemeChoice(bool isDarkMode) {
    // The switch shows the theme it leads to.
    const QString iconName =
        isDarkMode ? QStringLiteral("light_mode") : QStringLiteral("dark_mode");
    const QString label = isDarkMode ? QStringLiteral("Modo Claro") : QStringLiteral("Modo Escuro");
    // The button shows only an icon, so the label has to reach the user as tooltip and a screen
    // reader as accessible name.
    m_themeSwitch->setToolTip(label);
    m_themeSwitch->setAccessibleName(label);
    buttons::setIconName(m_themeSwitch, iconName);
}

// Reads the colour at each paint, so a repaint is enough to take on a new theme.
void AppBar::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(rect(), m_theme.colours().card);
}

} // namespace zelk
