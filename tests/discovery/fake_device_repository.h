#pragma once

#include "core/domain/repositories/device_repository.h"

#include <QList>

#include <exception>

// A device source driven by the test: publish() delivers a device the way the real repository
// does (in a later turn of the event loop); the broadcast can be made to fail, or to hang until
// release() is called.
class FakeDeviceRepository final : public zelk::DeviceRepository {
    Q_OBJECT
public:
    int broadcastCalls = 0;
    std::exception_ptr failure;
    bool holdBroadcast = false;

    // The addresses probed one by one, in order.
    QList<quint32> probedAddresses;
    // What otherReceivers() answers.
    QStringList receiversBeside;

    QCoro::Task<> sendDiscoveryBroadcast() override;
    QCoro::Task<> prepareUnicastProbes() override;
    bool sendProbeTo(quint32 ipv4Address) override;
    QStringList otherReceivers() const override { return receiversBeside; }
    void publish(const zelk::Device &device);
    void release();

Q_SIGNALS:
    void released();
};
