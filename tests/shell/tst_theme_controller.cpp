/*
 * Checks how the theme controller starts from a preferences store and what a switch writes back to
 * it. Each test gets a fresh environment, starts a controller on its store, and then looks at both
 * the controller's theme and the stored value.
 */
#include "core/controllers/theme_controller.h"
#include "fake_preferences_store.h"
#include "test_environment.h"

#include <QCoroTask>
#include <QTest>

using namespace zelk;

namespace {
const QString key = QStringLiteral("is_dark_mode");

// A controller as start-up makes it, with its stored choice applied.
std::shared_ptr<ThemeController> startedController(platform::PreferencesStore &preferences) {
    auto controller = std::make_shared<ThemeController>(preferences);
    // Lets work already waiting on the event loop run before a test looks at the theme.
    QCoreApplication::processEvents();
    return controller;
}
} // namespace

class TestThemeController : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    // A test's controllers are locals and are gone by now, so none outlives the store it was given
    // by reference.
    void cleanup() { env.reset(); }

    void emptyStoreStartsDarkAndWritesNothing() {
        auto controller = startedController(*env->preferences);
        QCOMPARE(controller->isDarkMode(), true);
        QCOMPARE(controller->theme(), ThemeMode::Dark);
        QVERIFY(env->preferences->writtenKeys.isEmpty());
    }

    void switchingToLightIsRememberedAtTheNextStart() {
        auto controller = startedController(*env->preferences);
        QCoro::waitFor(controller->toggleTheme());
        QCOMPARE(controller->theme(), ThemeMode::Light);
        QCOMPARE(env->preferences->values.value(key), QVariant(false));
        // The second controller shares just the store with the first, so Light can reach it only
        // from there.
        QCOMPARE(startedController(*env->preferences)->theme(), ThemeMode::Light);
    }

    void valueOfAnotherTypeLeavesDark() {
        // Converted to a bool, the text "false" would give false and so Light; staying Dark shows
        // that no such conversion takes place.
        env->preferences->values.insert(key, QStringLiteral("false"));
        QCOMPARE(startedController(*env->preferences)->theme(), ThemeMode::Dark);
    }

    void twoSwitchesEndWhereTheyBegan() {
        auto controller = startedController(*env->preferences);
        QCoro::waitFor(controller->toggleTheme());
        QCoro::waitFor(controller->toggleTheme());
        QCOMPARE(controller->theme(), ThemeMode::Dark);
        QCOMPARE(env->preferences->values.value(key), QVariant(true));
    }

    void failedWriteKeepsTheSwitchedTheme() {
        env->preferences->failWrites = true;
        auto controller = startedController(*env->preferences);
        QCoro::waitFor(controller->toggleTheme());
        QCOMPARE(controller->theme(), ThemeMode::Light);
    }
};

QTEST_GUILESS_MAIN(TestThemeController)
#include "tst_theme_controller.moc"
