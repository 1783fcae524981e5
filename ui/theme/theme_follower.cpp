#include "ui/theme/theme_follower.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/theme_changes.h"

#include <QWidget>

namespace zelk {

void followTheme(QWidget *widget, std::function<void()> apply) {
    new ThemeFollower(widget, std::move(apply));
}

ThemeFollower::ThemeFollower(QWidget *widget, std::function<void()> apply)
    : QObject(widget), m_widget(widget), m_apply(std::move(apply)) {
    connect(&ThemeChanges::instance(), &ThemeChanges::switched, this,
            &ThemeFollower::applyIfThemeChanged);
    applyIfThemeChanged();
}

void ThemeFollower::applyIfThemeChanged() {
    const int mode = int(AppTheme::current().mode);
    if (mode == m_appliedMode)
        return;
    m_appliedMode = mode;
    m_apply();
    m_widget->update();
}

} // namespace zelk
