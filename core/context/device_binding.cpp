/*
 * Registers a builder for each shared type, and a builder looks up what it needs in the same
 * registry when it runs. The lookups therefore chain: the first request for the device controller
 * leads through the use case and the repository to the datasource.
 */
#include "core/context/device_binding.h"

#include "core/data/datasources/device_udp_datasource_impl.h"
#include "core/data/repositories/device_repository_impl.h"
#include "core/domain/usecases/discover_devices.h"
#include "core/controllers/device_controller.h"
#include "core/controllers/my_equipments_controller.h"
#include "state/registry.h"

namespace zelk {

// Nothing is looked up while registering, so the order of these calls is free, but a type has to
// be registered before a lookup reaches it.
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
        auto &registry = state::Registry::global();
        // The use case's builder looks up the repository too, so the controller and its use case
        // work on the same instance.
        auto &discoverDevices = registry.find<DiscoverDevices>();
        auto &repository = registry.find<DeviceRepository>();
        return std::make_shared<DeviceController>(discoverDevices, repository);
    });
}

} // namespace zelk
