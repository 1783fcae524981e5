#include "core/controllers/theme_controller.h"

#include "platform/preferences_store.h"
#include "core/context/services.h"

namespace zelk {

ThemeMode ThemeController::theme() const {
    return m_isDarkMode ? ThemeMode::Dark : ThemeMode::Light;
}

void ThemeController::onInit() {
    _loadThemeFromPrefs();
}

void ThemeController::setDarkMode(bool dark) {
    if (dark == m_isDarkMode)
        return;
    m_isDarkMode = dark;
    Q_EMIT isDarkModeChanged(dark);
}

QCoro::Task<> ThemeController::_loadThemeFromPrefs() {
    try {
        auto &store = Services::preferences();
        const std::optional<bool> stored = co_await store.getBool(preferenceKey);
        setDarkMode(stored.value_or(true));
    } catch (const std::exception &) {
        // Another type under the key, or no store: the start value (dark) stays.
    }
}

QCoro::Task<> ThemeController::toggleTheme() {
    const bool dark = !m_isDarkMode;
    setDarkMode(dark);
    try {
        co_await Services::preferences().setBool(preferenceKey, dark);
    } catch (const std::exception &) {
        // Not reported: the old value is used at the next start.
    }
}

} // namespace zelk
