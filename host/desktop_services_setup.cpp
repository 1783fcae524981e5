/*
 * Builds the platform services that the host passes to the application, new ones on every call;
 * the file dialogs and the window manager are tied to the given window.
 */
#include "desktop_services_setup.h"

#include "platform/desktop/qt_file_dialog_service.h"
#include "platform/desktop/qt_screen_info_service.h"
#include "platform/desktop/qt_url_opener.h"
#include "platform/desktop/qt_window_manager.h"
#include "platform/qt_preferences_store.h"

using namespace zelk::platform;

DesktopServices desktopServicesFor(QWidget *window) {
    return {{std::make_shared<QtFileDialogService>(window), std::make_shared<QtPreferencesStore>(),
             std::make_shared<QtUrlOpener>()},
            std::make_shared<QtWindowManager>(window),
            std::make_shared<QtScreenInfoService>()};
}
