#pragma once

#include "core/controllers/theme_mode.h"
#include <QCoroTask>
#include <QObject>

namespace zelk::platform {
class PreferencesStore;
}

namespace zelk {

// The user's choice between the light and the dark theme, kept under "is_dark_mode".
class ThemeController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isDarkMode READ isDarkMode NOTIFY isDarkModeChanged)
public:
    static inline const QString preferenceKey = QStringLiteral("is_dark_mode");

    // Starts reading the stored choice at once; until it is read, the theme is dark.
    explicit ThemeController(platform::PreferencesStore &preferences, QObject *parent = nullptr);

    bool isDarkMode() const { return m_isDarkMode; }
    ThemeMode theme() const;
    QCoro::Task<> toggleTheme();

Q_SIGNALS:
    void isDarkModeChanged(bool isDarkMode);

private:
    QCoro::Task<> loadStoredChoice();
    void setDarkMode(bool dark);

    platform::PreferencesStore &m_preferences;
    bool m_isDarkMode = true;
};

} // namespace zelk
