#include "test_environment.h"

#include "fake_file_dialog_service.h"
#include "fake_preferences_store.h"
#include "fake_url_opener.h"
#include "core/controllers/theme_controller.h"
#include "recording_notifier.h"
#include "core/context/services.h"
#include "state/registry.h"

using namespace zelk;

TestEnvironment::TestEnvironment()
    : preferences(std::make_shared<FakePreferencesStore>()),
      fileDialogs(std::make_shared<FakeFileDialogService>()),
      urlOpener(std::make_shared<FakeUrlOpener>()),
      notifier(std::make_shared<RecordingNotifier>()) {
    state::Registry::global().clear();
    Services::detachAll();
    Services::setPreferences(preferences);
    Services::setFileDialogs(fileDialogs);
    Services::setUrlOpener(urlOpener);
    state::Registry::global().put<Notifier>(notifier);
}

TestEnvironment::~TestEnvironment() {
    state::Registry::global().clear();
    Services::detachAll();
}

void TestEnvironment::registerThemeController() {
    state::Registry::global().put<ThemeController>(std::make_shared<ThemeController>());
}
