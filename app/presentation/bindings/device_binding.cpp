/*
 * Registers how the objects of device discovery are made, from the datasource through the
 * repository and the discovery operation to the controllers. A factory that needs another object
 * looks it up in the global registry when it runs, which pulls in the chain behind it.
 */
#include "device_binding.h"

#include "device_controller.h"
#include "device_repository_impl.h"
#include "device_udp_datasource_impl.h"
#include "discover_devices.h"
#include "my_equipments_controller.h"
#include "registry.h"

namespace zelk {

void DeviceBinding::dependencies() {
    auto &registry = state::Registry::global();
    // 1: DeviceUdpDatasource
    registry.lazyPut<DeviceUdpDatasource>(
        [] { return std::make_shared<DeviceUdpDatasourceImpl>(); });
    // 2: DeviceRepository
    registry.lazyPut<DeviceRepository>([] {
        return std::make_shared<DeviceRepositoryImpl>(
            state::Registry::global().find<DeviceUdpDatasource>());
    });
    // 3: DiscoverDevices
    registry.lazyPut<DiscoverDevices>([] {
        return std::make_shared<DiscoverDevices>(
            state::Registry::global().find<DeviceRepository>());
    });
    // 4: MyEquipmentsController
    registry.lazyPut<MyEquipmentsController>(
        [] { return std::make_shared<MyEquipmentsController>(); });
    // 5: DeviceController
    registry.lazyPut<DeviceController>([] {
        // DeviceController keeps plain references to both objects, so they must outlive it; the
        // shared pointer returned here does not hold them.
        auto &registry = state::Registry::global();
        auto &discoverDevices = registry.find<DiscoverDevices>();
        auto &repository = registry.find<DeviceRepository>();
        return std::make_shared<DeviceController>(discoverDevices, repository);
    });
}

} // namespace zelk
