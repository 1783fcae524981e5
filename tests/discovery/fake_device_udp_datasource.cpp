/*
 * Records binds and sends in memory, so a test can check what would have gone out.
 */
#include "fake_device_udp_datasource.h"

QCoro::Task<> FakeDeviceUdpDatasource::initSocket() {
    ++initSocketCalls;
    if (failure)
        std::rethrow_exception(failure);
    co_return;
}

QCoro::Task<> FakeDeviceUdpDatasource::sendBroadcast(QString message, int port) {
    // Thrown before the append, so broadcasts lists only the sends that succeeded.
    if (failure)
        std::rethrow_exception(failure);
    broadcasts.append({message, port});
    co_return;
}

bool FakeDeviceUdpDatasource::sendUnicast(const QByteArray &, const QHostAddress &address,
                                          int port) {
    unicasts.append({address, port});
    return true;
}
