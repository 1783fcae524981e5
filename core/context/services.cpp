/*
 * Keeps one shared pointer for each platform service in a single process-wide set. The attach
 * calls fill it from the plugin registry by name, the setters put a given service in a slot, and
 * the getters hand out a reference or throw if the slot is empty. A slot shares ownership of its
 * service, but a returned reference does not, so it should not be kept past a detach or a
 * replacement.
 */
#include "core/context/services.h"

#include "platform/file_dialog_service.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_store.h"
#include "platform/url_opener.h"

#include <QDebug>

#include <stdexcept>

namespace zelk {

using namespace platform;

namespace {

struct Attached {
    std::shared_ptr<FileDialogService> fileDialogs;
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<UrlOpener> urlOpener;
    std::shared_ptr<WindowManager> windowManager;
    std::shared_ptr<ScreenInfoService> screenInfo;
};

// A local static is built at the first call, so the slots exist however early they are asked for.
Attached &attached() {
    static Attached services;
    return services;
}

// The slot is overwritten even when nothing is found, so attaching again also replaces a service
// that a setter put there. The slot's type selects the interface that is looked up.
template <typename T> void attach(std::shared_ptr<T> &slot, const QString &name) {
    slot = PluginRegistry::instance().find<T>(name);
    if (!slot)
        qWarning().noquote() << QStringLiteral("Could not attach the platform service \"%1\": "
                                               "the host did not register it.")
                                    .arg(name);
}

// The name only serves the message: an empty preferences slot gives "platform service not
// available: preferences".
template <typename T> T &require(const std::shared_ptr<T> &slot, const char *name) {
    if (!slot)
        throw std::runtime_error(std::string("platform service not available: ") + name);
    return *slot;
}

} // namespace

// To be called after the host has registered its services, since the getters do not repeat the
// lookup.
void Services::attachConnectors() {
    attach(attached().fileDialogs, plugin_names::fileDialogs);
    attach(attached().preferences, plugin_names::preferences);
    attach(attached().urlOpener, plugin_names::urlOpener);
}

void Services::attachWindowServices() {
    attach(attached().windowManager, plugin_names::windowManager);
    attach(attached().screenInfo, plugin_names::screenInfo);
}

void Services::detachAll() {
    // Assigning a fresh value empties all five slots; the getters throw until their slots are
    // filled again.
    attached() = {};
}

FileDialogService &Services::fileDialogs() {
    return require(attached().fileDialogs, "file dialogs");
}

PreferencesStore &Services::preferences() {
    return require(attached().preferences, "preferences");
}

UrlOpener &Services::urlOpener() {
    return require(attached().urlOpener, "URL opener");
}

WindowManager &Services::windowManager() {
    return require(attached().windowManager, "window manager");
}

ScreenInfoService &Services::screenInfo() {
    return require(attached().screenInfo, "screen information");
}

// Like the other setters, it accepts a null pointer, which leaves the slot empty and makes the
// getter throw.
void Services::setFileDialogs(std::shared_ptr<FileDialogService> service) {
    attached().fileDialogs = std::move(service);
}

void Services::setPreferences(std::shared_ptr<PreferencesStore> service) {
    attached().preferences = std::move(service);
}

void Services::setUrlOpener(std::shared_ptr<UrlOpener> service) {
    attached().urlOpener = std::move(service);
}

void Services::setWindowManager(std::shared_ptr<WindowManager> service) {
    attached().windowManager = std::move(service);
}

void Services::setScreenInfo(std::shared_ptr<ScreenInfoService> service) {
    attached().screenInfo = std::move(service);
}

} // namespace zelk
