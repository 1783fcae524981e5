#pragma once

#include <QString>

#include <memory>

namespace zelk::platform {
class FileDialogService;
class PreferencesStore;
class UrlOpener;
class WindowManager;
class ScreenInfoService;
} // namespace zelk::platform

namespace zelk {

// The application's connectors to the platform services that the host registered. A service
// that could not be attached makes its getter throw when a feature asks for it.
class Services {
public:
    // Attaches the file dialogs, the preferences store and the URL opener, in this order; a
    // service that is missing is reported on the console and the others still attach.
    static void attachConnectors();
    static void attachWindowServices();
    static void detachAll();

    static platform::FileDialogService &fileDialogs();
    static platform::PreferencesStore &preferences();
    static platform::UrlOpener &urlOpener();
    static platform::WindowManager &windowManager();
    static platform::ScreenInfoService &screenInfo();

    static void setFileDialogs(std::shared_ptr<platform::FileDialogService> service);
    static void setPreferences(std::shared_ptr<platform::PreferencesStore> service);
    static void setUrlOpener(std::shared_ptr<platform::UrlOpener> service);
    static void setWindowManager(std::shared_ptr<platform::WindowManager> service);
    static void setScreenInfo(std::shared_ptr<platform::ScreenInfoService> service);
};

} // namespace zelk
