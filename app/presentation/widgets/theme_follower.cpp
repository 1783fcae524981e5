/*
 * Hangs an event filter on a widget and runs its styling function when a palette event brings a
 * different theme mode.
 */
#include "theme_follower.h"

#include "app_theme.h"

#include <QEvent>
#include <QWidget>

namespace zelk {

void followTheme(QWidget *widget, std::function<void()> apply) {
    // The widget is the follower's parent and deletes it.
    new ThemeFollower(widget, std::move(apply));
}

ThemeFollower::ThemeFollower(QWidget *widget, std::function<void()> apply)
    : QObject(widget), m_apply(std::move(apply)) {
    widget->installEventFilter(this);
    applyIfThemeChanged();
}

bool ThemeFollower::eventFilter(QObject *, QEvent *event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        applyIfThemeChanged();
    return false;
}

void ThemeFollower::applyIfThemeChanged() {
    // Applying a style sheet changes the palette again: only a new theme re-applies.
    const int mode = int(AppTheme::current().mode);
    if (mode == m_appliedMode)
        return;
    // Stored before m_apply, whose own palette changes come back through eventFilter and must find
    // the mode already applied.
    m_appliedMode = mode;
    m_apply();
}

} // namespace zelk
