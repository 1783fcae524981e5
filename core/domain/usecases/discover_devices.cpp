/*
 * Starts a discovery by awaiting the repository's broadcast; the repository must outlive this
 * object and its running tasks.
 */
#include "core/domain/usecases/discover_devices.h"

#include "core/domain/repositories/device_repository.h"

namespace zelk {

DiscoverDevices::DiscoverDevices(DeviceRepository &repository) : m_repository(repository) {}

QCoro::Task<> DiscoverDevices::execute() {
    co_await m_repository.sendDiscoveryBroadcast();
}

} // namespace zelk
