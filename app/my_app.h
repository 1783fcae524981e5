#pragma once

#include <QWidget>

namespace zelk {

namespace state {
class ReactiveRegion;
}

// The application root: follows the theme of the ThemeController, runs the dependency wiring
// before the first screen is built, and shows MainScreen. A theme change cross-fades from a
// snapshot of the old look over 200 ms.
class MyApp : public QWidget {
    Q_OBJECT
public:
    static constexpr int themeAnimationMs = 200;

    explicit MyApp(QWidget *parent = nullptr);

private:
    QWidget *build();
    void snapshotOldLook();
    void fadeOutSnapshot();

    bool m_wiringDone = false;
    QWidget *m_snapshot = nullptr;
    state::ReactiveRegion *m_root = nullptr;
};

} // namespace zelk
