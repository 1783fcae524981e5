#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace zelk {

class CurrentTheme;

// Runs apply at once and again after every switch of the theme, for as long as widget lives.
// Widgets that set colours of their own (style sheets, palettes, pixmaps) restyle in place this
// way, keeping their state; widgets that paint with the theme's colours need nothing more than
// the repaint that a switch brings.
void followTheme(QWidget *widget, const CurrentTheme &theme, std::function<void()> apply);

// What followTheme leaves on the widget: re-applies when the theme switches and repaints the
// widget.
class ThemeFollower : public QObject {
    Q_OBJECT
public:
    ThemeFollower(QWidget *widget, const CurrentTheme &theme, std::function<void()> apply);

private:
    void applyIfThemeChanged();

    QWidget *const m_widget;
    const CurrentTheme &m_theme;
    std::function<void()> m_apply;
    int m_appliedMode = -1;
};

} // namespace zelk
