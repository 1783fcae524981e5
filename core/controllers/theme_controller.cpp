#include "core/controllers/theme_controller.h"

#include "platform/preferences_store.h"

namespace zelk {

ThemeMode ThemeController::theme() const {
    return m_isDarkMode ? ThemeMode::Dark : ThemeMode::Light;
}

ThemeController::ThemeController(platform::PreferencesStore &preferences, QObject *parent)
    : QObject(parent), m_preferences(preferences) {
    loadStoredChoice();
}

void ThemeController::setDarkMode(bool dark) {
    if (dark == m_isDarkMode)
        return;
    m_isDarkMode = dark;
    Q_EMIT isDarkModeChanged(dark);
}

QCoro::Task<> ThemeController::loadStoredChoice() {
    try {
        const std::optional<bool> stored = co_await m_preferences.getBool(preferenceKey);
        setDarkMode(stored.value_or(true));
    } catch (const std::exception &) {
        // Another type under the key, or no store: the start value (dark) stays.
    }
}

QCoro::Task<> ThemeController::toggleTheme() {
    const bool dark = !m_isDarkMode;
    setDarkMode(dark);
    try {
        co_await m_preferences.setBool(preferenceKey, dark);
    } catch (const std::exception &) {
        // Not reported: the old value is used at the next start.
    }
}

} // namespace zelk
