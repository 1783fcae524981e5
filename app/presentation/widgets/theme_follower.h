#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace zelk {

// Runs apply at once and again after every theme switch, for as long as widget lives. Widgets
// that set colours of their own (style sheets, palettes, pixmaps) restyle in place this way,
// keeping their state; widgets that paint with AppTheme::current() need nothing, since a theme
// switch repaints them.
void followTheme(QWidget *widget, std::function<void()> apply);

// The event filter behind followTheme: a theme switch reaches every widget as a palette change.
class ThemeFollower : public QObject {
    Q_OBJECT
public:
    ThemeFollower(QWidget *widget, std::function<void()> apply);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyIfThemeChanged();

    std::function<void()> m_apply;
    int m_appliedMode = -1;
};

} // namespace zelk
