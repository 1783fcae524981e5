#pragma once

#include "data/network/ipv4_interface_table.h"
#include "domain/repositories/device_repository.h"

#include <QHostAddress>
#include <QList>
#include <QSet>

namespace zelk {

class DeviceUdpDatasource;

// Turns the transport's datagrams into devices: probes (ours or another host's) are dropped,
// everything else is parsed as a reply and published when valid.
class DeviceRepositoryImpl final : public DeviceRepository {
    Q_OBJECT
public:
    static inline const QString probeText =
        QStringLiteral("Discovery: Tem dispositivo zelk na rede?");
    static constexpr int probePort = 30303;

    // Starts listening to the transport and starts binding its socket without waiting, so that
    // replies can arrive from the moment the repository exists.
    explicit DeviceRepositoryImpl(DeviceUdpDatasource &datasource, QObject *parent = nullptr);

    QCoro::Task<> sendDiscoveryBroadcast() override;
    QCoro::Task<> prepareUnicastProbes() override;
    bool sendProbeTo(quint32 ipv4Address) override;

private:
    void _onDatagram(const QByteArray &payload, const QHostAddress &sender, uint interfaceIndex);
    ReceivingInterface _receivingInterface(uint index, const QHostAddress &sender);
    void _rescanInterfaces();
    void _publish(Device device);

    DeviceUdpDatasource &m_datasource;
    // Valid replies waiting for their delivery in a later turn.
    QList<Device> m_unpublished;
    // The cards as last read, to name the one each reply arrived on; read again before each
    // search and once for an index it does not know.
    Ipv4InterfaceTable m_interfaces;
    QSet<uint> m_unknownIndexes;
};

} // namespace zelk
