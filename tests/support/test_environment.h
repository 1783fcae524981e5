#pragma once

#include <memory>

class FakePreferencesStore;
class FakeFileDialogService;
class FakeUrlOpener;
class RecordingNotifier;

// A clean application state for one test: empty registry, fake platform services, a recording
// notifier and the discovery tab active. Construct it in init(), destroy it in cleanup().
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    std::shared_ptr<FakePreferencesStore> preferences;
    std::shared_ptr<FakeFileDialogService> fileDialogs;
    std::shared_ptr<FakeUrlOpener> urlOpener;
    std::shared_ptr<RecordingNotifier> notifier;

    // Puts a ThemeController into the registry, as start-up does.
    void registerThemeController();
};
