#pragma once

#include "core/controllers/monitoring_schedule.h"
#include "core/controllers/my_equipments_controller.h"
#include "core/data/catalogue/product_catalogue.h"
#include "core/discovery/device_list_exporter.h"
#include "core/history/history_store.h"
#include "platform/platform_services.h"

#include <QObject>

#include <chrono>
#include <memory>

namespace zelk {

class BackgroundMonitoringController;
class DeviceController;
class DeviceRepository;
class DeviceUdpDatasource;
class DiscoverDevices;
class Notifier;
class SavedDiscoveryLink;
class SavedHistoryLink;
class ThemeController;

// What the program's parts are made from: the platform services the host handed over, the
// product catalogue, the notifier of the screen, and the controllers. The theme controller is
// made at once (it starts reading the stored choice), and so is the background monitoring
// choice; the discovery controller at the first use of the discovery tab, and the equipment
// controller at the first use of the saved list (either tab), or as soon as the background
// choice is in effect, since making it loads the saved lists. The reachability history is
// opened with the equipment controller, whose checks it records, or at its own first use.
class AppContext final : public QObject {
    Q_OBJECT
public:
    struct Options {
        std::chrono::milliseconds checkPeriod = MyEquipmentsController::defaultCheckPeriod;
        std::chrono::milliseconds replyWindow = std::chrono::milliseconds(3000);
        // Where discovered devices come from; by default the network, by UDP broadcast.
        std::shared_ptr<DeviceRepository> deviceRepository;
        // Where and how the reachability history is kept; the default file by default.
        history::HistoryStore::Options history;
    };

    AppContext(platform::PlatformServices services, Notifier &notifier);
    AppContext(platform::PlatformServices services, Notifier &notifier, Options options);
    ~AppContext() override;

    platform::PreferencesStore &preferences() const { return *m_services.preferences; }
    platform::FileDialogService &fileDialogs() const { return *m_services.fileDialogs; }
    platform::UrlOpener &urlOpener() const { return *m_services.urlOpener; }
    Notifier &notifier() const { return m_notifier; }
    const ProductCatalogue &catalogue() const { return m_catalogue; }
    DeviceListExporter &deviceListExporter() { return m_deviceListExporter; }

    ThemeController &theme() { return *m_theme; }
    BackgroundMonitoringController &backgroundMonitoring() { return *m_backgroundMonitoring; }
    MonitoringSchedule &monitoringSchedule() { return m_monitoringSchedule; }
    DeviceController &devices();
    MyEquipmentsController &equipments();
    bool hasEquipments() const { return m_equipments != nullptr; }
    history::HistoryStore &history();

Q_SIGNALS:
    // The equipment controller has just been made, before anyone uses it.
    void equipmentsMade(zelk::MyEquipmentsController &equipments);

private:
    void followBackgroundChoice(bool inEffect);

    platform::PlatformServices m_services;
    Notifier &m_notifier;
    const Options m_options;
    const ProductCatalogue m_catalogue;
    DeviceListExporter m_deviceListExporter;
    std::unique_ptr<ThemeController> m_theme;
    std::unique_ptr<BackgroundMonitoringController> m_backgroundMonitoring;
    MonitoringSchedule m_monitoringSchedule;
    // Destroyed after the equipment controller, whose last results it still takes.
    std::unique_ptr<history::HistoryStore> m_history;
    std::unique_ptr<MyEquipmentsController> m_equipments;
    std::unique_ptr<SavedHistoryLink> m_historyLink;
    std::unique_ptr<DeviceUdpDatasource> m_datasource;
    std::shared_ptr<DeviceRepository> m_repository;
    std::unique_ptr<DiscoverDevices> m_discoverDevices;
    std::unique_ptr<DeviceController> m_devices;
    std::unique_ptr<SavedDiscoveryLink> m_savedDiscoveryLink;
};

} // namespace zelk
