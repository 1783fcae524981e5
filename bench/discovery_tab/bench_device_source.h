#pragma once

#include "core/domain/repositories/device_repository.h"

#include <QElapsedTimer>
#include <QTimer>

// Publishes generated devices the way the real repository does (each in a later turn of the
// event loop), at a steady rate. Like datagrams waiting in a socket's buffer, whatever fell due
// while the event loop was busy is published together in its next turn.
class BenchDeviceSource final : public zelk::DeviceRepository {
    Q_OBJECT
public:
    BenchDeviceSource(int count, int perMillisecond);

    QCoro::Task<> sendDiscoveryBroadcast() override;
    QCoro::Task<> prepareUnicastProbes() override { co_return; }
    bool sendProbeTo(quint32) override { return true; }
    void start();
    int published() const { return m_published; }

private:
    static zelk::Device generated(int index);
    void publishBatch();

    int m_count;
    int m_perMillisecond;
    int m_published = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
};
