#pragma once

#include "bench_clock.h"
#include "data/datasources/device_udp_datasource_impl.h"
#include "data/repositories/device_repository_impl.h"
#include "domain/usecases/discover_devices.h"
#include "presentation/controllers/device_controller.h"

// The application's side of a benchmark run: the real transport (bound on a free port, sending
// its probes to 127.0.0.1), repository and controller, with the moments that matter recorded.
class ApplicationSide {
public:
    // `expectedReplies`: the number of replies after which the processor time is read.
    ApplicationSide(qsizetype deviceCount, qsizetype expectedReplies);

    zelk::DeviceUdpDatasourceImpl datasource;
    zelk::DeviceRepositoryImpl repository;
    zelk::DiscoverDevices discoverDevices;
    zelk::DeviceController controller;

    qsizetype datagrams = 0;
    qsizetype merged = 0;
    double cpuAtFirstDatagram = 0;
    double cpuAtLastReply = 0;
    bench_clock::Clock::time_point firstDatagram{};
    bench_clock::Clock::time_point lastMerge{};
    bench_clock::Clock::time_point allListed{};

private:
    void onDatagram();
    void onMerged();

    const qsizetype m_deviceCount;
    const qsizetype m_expectedReplies;
};
