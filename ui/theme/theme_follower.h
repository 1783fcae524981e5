#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace zelk {

// Runs apply at once and again after every theme switch, for as long as widget lives. Widgets
// that set colours of their own (style sheets, palettes, pixmaps) restyle in place this way,
// keeping their state; widgets that paint with AppTheme::current() need nothing more than the
// repaint that a switch brings.
void followTheme(QWidget *widget, std::function<void()> apply);

// What followTheme leaves on the widget: re-applies when ThemeChanges announces a switch and
// repaints the widget.
class ThemeFollower : public QObject {
    Q_OBJECT
public:
    ThemeFollower(QWidget *widget, std::function<void()> apply);

private:
    void applyIfThemeChanged();

    QWidget *const m_widget;
    std::function<void()> m_apply;
    int m_appliedMode = -1;
};

} // namespace zelk
