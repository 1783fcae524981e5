/*
 * Fills the shared plug-in registry with Qt services, each under its name from plugin_names. The
 * objects are separate from those desktopServicesFor makes. State kept in one, such as the file
 * dialogs' last folder, is therefore not seen by the other.
 */
#include "register_generated_plugins.h"

#include "platform/desktop/qt_file_dialog_service.h"
#include "platform/desktop/qt_screen_info_service.h"
#include "platform/desktop/qt_url_opener.h"
#include "platform/desktop/qt_window_manager.h"
#include "platform/plugin_registry.h"
#include "platform/qt_preferences_store.h"

using namespace zelk::platform;

void RegisterGeneratedPlugins(QWidget *window) {
    auto &registry = PluginRegistry::instance();
    // Each service is converted to a pointer to its interface first, so the registry is handed the
    // interface type, not the Qt class.
    registry.registerPlugin(
        plugin_names::fileDialogs,
        std::shared_ptr<FileDialogService>(std::make_shared<QtFileDialogService>(window)));
    registry.registerPlugin(plugin_names::screenInfo, std::shared_ptr<ScreenInfoService>(
                                                          std::make_shared<QtScreenInfoService>()));
    registry.registerPlugin(plugin_names::preferences, std::shared_ptr<PreferencesStore>(
                                                           std::make_shared<QtPreferencesStore>()));
    registry.registerPlugin(plugin_names::urlOpener,
                            std::shared_ptr<UrlOpener>(std::make_shared<QtUrlOpener>()));
    registry.registerPlugin(
        plugin_names::windowManager,
        std::shared_ptr<WindowManager>(std::make_shared<QtWindowManager>(window)));
}
