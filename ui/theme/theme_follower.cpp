/*
 * Ties a restyling callback to a widget: the follower is the widget's child, so Qt deletes it, and
 * with it the connection, along with the widget.
 */
#include "ui/theme/theme_follower.h"

#include "ui/theme/current_theme.h"

#include <QWidget>

namespace zelk {

void followTheme(QWidget *widget, const CurrentTheme &theme, std::function<void()> apply) {
    new ThemeFollower(widget, theme, std::move(apply));
}

ThemeFollower::ThemeFollower(QWidget *widget, const CurrentTheme &theme,
                             std::function<void()> apply)
    : QObject(widget), m_widget(widget), m_theme(theme), m_apply(std::move(apply)) {
    // The theme is kept by reference, so it must outlive the widget.
    connect(&theme, &CurrentTheme::switched, this, &ThemeFollower::applyIfThemeChanged);
    applyIfThemeChanged();
}

void ThemeFollower::applyIfThemeChanged() {
    const int mode = int(m_theme.mode());
    if (mode == m_appliedMode)
        return;
    m_appliedMode = mode;
    m_apply();
    m_widget->update();
}

} // namespace zelk
