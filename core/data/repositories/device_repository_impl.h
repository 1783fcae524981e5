#pragma once

#include "core/data/models/reply_line_cache.h"
#include "core/data/network/ipv4_interface_table.h"
#include "core/data/network/received_datagram.h"
#include "core/domain/repositories/device_repository.h"

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QSet>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace zelk {

class DeviceUdpDatasource;

// Turns the transport's datagrams into devices: probes (ours or another host's) are dropped,
// everything else is parsed as a reply and published when valid. Where the transport reads on a
// thread of its own, the parsing is done there, a batch at a time.
class DeviceRepositoryImpl final : public DeviceRepository {
    Q_OBJECT
public:
    static inline const QString probeText =
        QStringLiteral("Discovery: Tem dispositivo zelk na rede?");
    static constexpr int probePort = 30303;

    // Starts listening to the transport and starts binding its socket without waiting, so that
    // replies can arrive from the moment the repository exists.
    explicit DeviceRepositoryImpl(DeviceUdpDatasource &datasource, QObject *parent = nullptr);
    // Takes its work back from the transport's reader thread before it goes.
    ~DeviceRepositoryImpl() override;

    QCoro::Task<> sendDiscoveryBroadcast() override;
    QCoro::Task<> prepareUnicastProbes() override;
    bool sendProbeTo(quint32 ipv4Address) override;
    bool takeReplyBatches(ReplyBatchWork work) override;
    QStringList otherReceivers() const override;
    // True when replies are parsed on the transport's reader thread.
    bool takesBatches() const { return m_readsInBatches; }

private:
    void onDatagram(const QByteArray &payload, const QHostAddress &sender, uint interfaceIndex);
    std::optional<Device> parse(const QByteArray &payload, const QHostAddress &sender,
                                uint interfaceIndex, ReplyLineCache &lines);
    std::function<void()> onBatch(std::vector<ReceivedDatagram> &batch);
    ReceivingInterface receivingInterfaceOf(uint index, const QHostAddress &sender);
    void rescanInterfaces();
    void publish(Device device);
    ReplyBatchWork batchWorkNow();

    DeviceUdpDatasource &m_datasource;
    const QPointer<DeviceUdpDatasource> m_datasourceAlive;
    // True when the transport reads on a thread of its own and hands its batches here.
    bool m_readsInBatches = false;
    std::mutex m_batchWorkLock;
    ReplyBatchWork m_batchWork;
    // Valid replies waiting for their delivery in a later turn.
    std::vector<Device> m_unpublished;
    // The cards as last read, to name the one each reply arrived on; read again before each
    // search and once for an index it does not know. Replies are parsed on the reader's
    // thread, searches start on this one.
    std::mutex m_interfacesLock;
    Ipv4InterfaceTable m_interfaces;
    QSet<uint> m_unknownIndexes;
};

} // namespace zelk
