#pragma once

#include <QCoroTask>

namespace zelk {

class DeviceRepository;

// Starts a discovery: sends the probe through the repository.
class DiscoverDevices {
public:
    explicit DiscoverDevices(DeviceRepository &repository);

    // Passes any failure of the repository on unchanged.
    QCoro::Task<> execute();

private:
    DeviceRepository &m_repository;
};

} // namespace zelk
