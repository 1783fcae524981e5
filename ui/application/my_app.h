#pragma once

#include <QWidget>

namespace zelk {

// The application root: follows the theme of the ThemeController, runs the dependency wiring
// before the first screen is built, and shows MainScreen. A theme change restyles the live
// screen in place and cross-fades from a snapshot of the old look over 200 ms.
class MyApp : public QWidget {
    Q_OBJECT
public:
    static constexpr int themeAnimationMs = 200;

    explicit MyApp(QWidget *parent = nullptr);

private:
    void applyTheme(bool isDarkMode);
    void snapshotOldLook();
    void fadeOutSnapshot();

    QWidget *m_snapshot = nullptr;
};

} // namespace zelk
