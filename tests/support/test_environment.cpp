/*
 * Wires the fakes into an application context that is built only when context() or equipments()
 * first needs it. Until then a test can still change the options or the store.
 */
#include "test_environment.h"

#include "fake_file_dialog_service.h"
#include "fake_preferences_store.h"
#include "fake_url_opener.h"
#include "recording_notifier.h"

using namespace zelk;

TestEnvironment::TestEnvironment()
    : preferences(std::make_shared<FakePreferencesStore>()),
      fileDialogs(std::make_shared<FakeFileDialogService>()),
      urlOpener(std::make_shared<FakeUrlOpener>()), notifier(std::make_shared<RecordingNotifier>()),
      m_store(preferences) {
    options.history.path = m_historyFolder.filePath(QStringLiteral("history.sqlite"));
}

TestEnvironment::~TestEnvironment() = default;

// Must come before the context is made. Afterwards the public preferences fake is no longer what
// the context uses.
void TestEnvironment::usePreferences(std::shared_ptr<platform::PreferencesStore> store) {
    m_store = std::move(store);
}

AppContext &TestEnvironment::context() {
    if (!m_context)
        m_context = std::make_unique<AppContext>(
            platform::PlatformServices{fileDialogs, m_store, urlOpener}, *notifier, options);
    return *m_context;
}

MyEquipmentsController &TestEnvironment::equipments(std::chrono::milliseconds checkPeriod) {
    // Once a context exists, even one made by context(), the period passed here is ignored.
    if (!m_context)
        options.checkPeriod = checkPeriod;
    return context().equipments();
}
