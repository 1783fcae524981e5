#pragma once

#include "domain/repositories/device_repository.h"

#include <QHostAddress>
#include <QList>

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

private:
    void _onDatagram(const QByteArray &payload, const QHostAddress &sender);
    void _publish(Device device);

    DeviceUdpDatasource &m_datasource;
    // Valid replies waiting for their delivery in a later turn.
    QList<Device> m_unpublished;
};

} // namespace zelk
