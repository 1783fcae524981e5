/*
 * Passes probes and discoveries straight through, but wraps the listener's batch work in a wait on
 * a mutex-guarded flag. The wait runs on whichever thread delivers the batch, before the work sees
 * it, so a held batch is delayed, not dropped.
 */
#include "gated_repository.h"

using namespace zelk;

GatedRepository::GatedRepository(DeviceRepository &inner) : m_inner(inner) {
    connect(&m_inner, &DeviceRepository::deviceDiscovered, this,
            &DeviceRepository::deviceDiscovered);
}

GatedRepository::~GatedRepository() {
    // Opened first, so that a thread held in waitWhileClosed() can leave; then the inner
    // repository is given empty work in place of the wrapper, which captures this object.
    open();
    m_inner.takeReplyBatches({});
}

QCoro::Task<> GatedRepository::sendDiscoveryBroadcast() {
    return m_inner.sendDiscoveryBroadcast();
}

QCoro::Task<> GatedRepository::prepareUnicastProbes() {
    return m_inner.prepareUnicastProbes();
}

bool GatedRepository::sendProbeTo(quint32 ipv4Address) {
    return m_inner.sendProbeTo(ipv4Address);
}

bool GatedRepository::takeReplyBatches(ReplyBatchWork work) {
    // Empty work is passed on empty: wrapped, it would look like a real listener and throw when
    // called.
    if (!work)
        return m_inner.takeReplyBatches({});
    return m_inner.takeReplyBatches([this, work = std::move(work)](std::vector<Device> replies) {
        waitWhileClosed();
        return work(std::move(replies));
    });
}

void GatedRepository::close() {
    const std::lock_guard guard(m_lock);
    m_closed = true;
}

void GatedRepository::open() {
    {
        const std::lock_guard guard(m_lock);
        m_closed = false;
    }
    m_opened.notify_all();
}

void GatedRepository::waitWhileClosed() {
    std::unique_lock guard(m_lock);
    // The condition is checked before sleeping and after each wake-up, so an open gate costs no
    // wait and a spurious wake-up does not let a batch through.
    m_opened.wait(guard, [this] { return !m_closed; });
}
