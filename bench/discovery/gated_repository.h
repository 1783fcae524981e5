#pragma once

#include "core/domain/repositories/device_repository.h"

#include <condition_variable>
#include <mutex>

// Stands between a repository and its listener and can hold the reader's thread at its next
// batch, so that a backlog builds up in the socket; the rest is passed on as it is.
class GatedRepository final : public zelk::DeviceRepository {
    Q_OBJECT
public:
    explicit GatedRepository(zelk::DeviceRepository &inner);
    ~GatedRepository() override;

    QCoro::Task<> sendDiscoveryBroadcast() override;
    QCoro::Task<> prepareUnicastProbes() override;
    bool sendProbeTo(quint32 ipv4Address) override;
    bool takeReplyBatches(ReplyBatchWork work) override;

    // From now on the next batch waits until open() is called.
    void close();
    void open();

private:
    void waitWhileClosed();

    zelk::DeviceRepository &m_inner;
    std::mutex m_lock;
    std::condition_variable m_opened;
    bool m_closed = false;
};
