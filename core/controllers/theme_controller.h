#pragma once

#include "core/controllers/theme_mode.h"
#include "state/controller.h"

#include <QCoroTask>

namespace zelk {

// The user's choice between the light and the dark theme, kept under "is_dark_mode".
class ThemeController : public state::Controller {
    Q_OBJECT
    Q_PROPERTY(bool isDarkMode READ isDarkMode NOTIFY isDarkModeChanged)
public:
    static inline const QString preferenceKey = QStringLiteral("is_dark_mode");

    ThemeController() = default;

    bool isDarkMode() const { return m_isDarkMode; }
    ThemeMode theme() const;
    QCoro::Task<> toggleTheme();

Q_SIGNALS:
    void isDarkModeChanged(bool isDarkMode);

protected:
    void onInit() override;

private:
    QCoro::Task<> _loadThemeFromPrefs();
    void setDarkMode(bool dark);

    bool m_isDarkMode = true;
};

} // namespace zelk
