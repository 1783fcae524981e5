/*
 * Plays the device source for tests by recording requests and emitting the signals a test asks
 * for, with no network behind it.
 */
#include "fake_device_repository.h"

#include <QCoroSignal>

QCoro::Task<> FakeDeviceRepository::sendDiscoveryBroadcast() {
    ++broadcastCalls;
    // Waits before checking failure, so one set during the wait is still thrown.
    if (holdBroadcast)
        co_await qCoro(this, &FakeDeviceRepository::released);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> FakeDeviceRepository::prepareUnicastProbes() {
    if (failure)
        std::rethrow_exception(failure);
    co_return;
}

bool FakeDeviceRepository::sendProbeTo(quint32 ipv4Address) {
    probedAddresses.append(ipv4Address);
    return true;
}

void FakeDeviceRepository::publish(const zelk::Device &device) {
    QMetaObject::invokeMethod(
        this, [this, device] { Q_EMIT deviceDiscovered(device); }, Qt::QueuedConnection);
}

void FakeDeviceRepository::release() {
    Q_EMIT released();
}
