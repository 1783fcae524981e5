#include "theme_controller.h"

#include "preferences_store.h"
#include "services.h"


namespace zelk {

ThemeMode ThemeController::theme() const {
    return isDarkMode.get() ? ThemeMode::Dark : ThemeMode::Light;
}

void ThemeController::onInit() {
    _loadThemeFromPrefs();
}

QCoro::Task<> ThemeController::_loadThemeFromPrefs() {
    try {
        auto &store = Services::preferences();
        const std::optional<bool> stored = co_await store.getBool(preferenceKey);
        isDarkMode.set(stored.value_or(true));
    } catch (const std::exception &) {
        // Another type under the key, or no store: the start value (dark) stays.
    }
}

QCoro::Task<> ThemeController::toggleTheme() {
    const bool dark = !isDarkMode.peek();
    isDarkMode.set(dark);
    AppTheme::setCurrent(dark ? ThemeMode::Dark : ThemeMode::Light);
    try {
        co_await Services::preferences().setBool(preferenceKey, dark);
    } catch (const std::exception &) {
        // Not reported: the old value is used at the next start.
    }
}

} // namespace zelk
