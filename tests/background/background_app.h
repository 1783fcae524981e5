#pragma once

#include "fake_file_dialog_service.h"
#include "fake_preferences_store.h"
#include "fake_url_opener.h"
#include "stored_records.h"
#include "test_environment.h"

#include "core/controllers/background_monitoring_controller.h"
#include "core/data/datasources/equipment_storage_datasource.h"
#include "core/domain/entities/equipment_group.h"
#include "core/domain/entities/saved_equipment.h"
#include "ui/application/my_app.h"

#include <QTest>

#include <chrono>
#include <functional>
#include <memory>

// The application root as the program starts it, on fake platform services and a desktop of
// the test's choosing (with or without a system tray, with a notifier that records).
namespace background_app {

struct Start {
    bool choice = false;
    bool systemTray = true;
    std::shared_ptr<zelk::Notifier> desktopNotifier{};
    QList<zelk::SavedEquipment> equipments{};
    std::chrono::milliseconds checkPeriod = std::chrono::hours(1);
    // Asked instead of systemTray when given: a tray that comes and goes.
    std::function<bool()> trayQuestion{};
};

inline std::unique_ptr<zelk::MyApp> started(TestEnvironment &env, const Start &how) {
    using namespace zelk;
    if (how.choice)
        env.preferences->values.insert(BackgroundMonitoringController::preferenceKey, true);
    env.preferences->values.insert(EquipmentStorageDatasource::groupsKey,
                                   storedText(QList<EquipmentGroup>{{"g1", "Geral"}}));
    env.preferences->values.insert(EquipmentStorageDatasource::equipmentsKey,
                                   storedText(how.equipments));
    AppContext::Options options;
    options.checkPeriod = how.checkPeriod;
    auto app = std::make_unique<MyApp>(
        platform::PlatformServices{env.fileDialogs, env.preferences, env.urlOpener},
        BackgroundMonitoring::Desktop{how.trayQuestion ? how.trayQuestion
                                                       : [tray = how.systemTray] { return tray; },
                                      how.desktopNotifier, std::chrono::milliseconds(10)},
        options);
    app->resize(1000, 600);
    app->show();
    app->activateWindow();
    if (!QTest::qWaitForWindowActive(app.get()))
        qWarning("the window did not become active");
    return app;
}

} // namespace background_app
