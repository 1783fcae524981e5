#pragma once

#include "core/context/app_context.h"

#include <QTemporaryDir>

#include <memory>

class FakePreferencesStore;
class FakeFileDialogService;
class FakeUrlOpener;
class RecordingNotifier;

namespace zelk::platform {
class PreferencesStore;
}

// A clean application state for one test: fake platform services, a recording notifier, and
// the application context on them, made at its first use. The reachability history is kept in
// a folder of the test's own. Construct it in init(), destroy it
// in cleanup().
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    std::shared_ptr<FakePreferencesStore> preferences;
    std::shared_ptr<FakeFileDialogService> fileDialogs;
    std::shared_ptr<FakeUrlOpener> urlOpener;
    std::shared_ptr<RecordingNotifier> notifier;
    // How the context is made; changes after its first use have no effect.
    zelk::AppContext::Options options;

    // The context reads and writes another store instead of the fake one.
    void usePreferences(std::shared_ptr<zelk::platform::PreferencesStore> store);

    zelk::AppContext &context();
    // Made at the first call, with the check period given then.
    zelk::MyEquipmentsController &
    equipments(std::chrono::milliseconds checkPeriod = std::chrono::milliseconds(50));

private:
    QTemporaryDir m_historyFolder;
    std::shared_ptr<zelk::platform::PreferencesStore> m_store;
    std::unique_ptr<zelk::AppContext> m_context;
};
