#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace zelk {

class CurrentTheme;

class TabSwitcher;
class ThemeController;

// The bar at the top of the window: the brand (logo, name, version) on the left, the tab
// switcher in the exact centre and the theme switch on the right.
class AppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 80;

    AppBar(const CurrentTheme &theme, ThemeController &themeController, QWidget *parent = nullptr);

    TabSwitcher *tabSwitcher() const { return m_tabSwitcher; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const CurrentTheme &m_theme;
    QWidget *buildBrand();
    void showThemeChoice(bool isDarkMode);

    ThemeController &m_themeController;
    TabSwitcher *const m_tabSwitcher;
    QPushButton *const m_themeSwitch;
};

} // namespace zelk
