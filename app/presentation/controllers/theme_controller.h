#pragma once

#include "app_theme.h"
#include "controller.h"
#include "observable.h"

#include <QCoroTask>

namespace zelk {

// The user's choice between the light and the dark theme, kept under "is_dark_mode".
class ThemeController : public state::Controller {
    Q_OBJECT
public:
    static inline const QString preferenceKey = QStringLiteral("is_dark_mode");

    ThemeController() = default;

    state::Observable<bool> isDarkMode{true};

    // The theme mode of the application root; reading it makes a reactive view follow it.
    ThemeMode theme() const;
    QCoro::Task<> toggleTheme();


protected:
    void onInit() override;

private:
    QCoro::Task<> _loadThemeFromPrefs();

};

} // namespace zelk
