#pragma once

#include <memory>

namespace zelk::platform {

class FileDialogService;
class PreferencesStore;
class UrlOpener;

// The services the host hands the application when it starts it.
struct PlatformServices {
    std::shared_ptr<FileDialogService> fileDialogs;
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<UrlOpener> urlOpener;
};

} // namespace zelk::platform
