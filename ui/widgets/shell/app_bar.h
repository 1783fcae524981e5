#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace zelk {

class BackgroundMonitoringController;
class CurrentTheme;
class TabSwitcher;
class ThemeController;

// The bar at the top of the window: the brand (logo, name, version) on the left, the tab
// switcher in the exact centre, and on the right the settings button and the theme switch. The
// settings button opens a menu with the background monitoring choice, shown disabled with the
// reason where it cannot apply.
class AppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 80;

    static inline const QString backgroundMonitoringText =
        QStringLiteral("Monitorar em segundo plano");
    static inline const QString noSystemTrayText =
        QStringLiteral("Indisponível: esta área de trabalho não tem bandeja do sistema");

    AppBar(const CurrentTheme &theme, ThemeController &themeController,
           BackgroundMonitoringController &backgroundMonitoring, QWidget *parent = nullptr);

    TabSwitcher *tabSwitcher() const { return m_tabSwitcher; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const CurrentTheme &m_theme;
    QWidget *buildBrand();
    QWidget *buildSwitches();
    void showThemeChoice(bool isDarkMode);
    void showSettingsMenu();

    ThemeController &m_themeController;
    BackgroundMonitoringController &m_backgroundMonitoring;
    TabSwitcher *const m_tabSwitcher;
    QPushButton *const m_settingsButton;
    QPushButton *const m_themeSwitch;
};

} // namespace zelk
