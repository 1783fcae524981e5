#include "data/repositories/device_repository_impl.h"

#include "data/datasources/device_udp_datasource.h"
#include "data/models/device_model.h"

namespace zelk {

namespace {
const QString probeMarker = QStringLiteral("Discovery:");
}

DeviceRepositoryImpl::DeviceRepositoryImpl(DeviceUdpDatasource &datasource, QObject *parent)
    : DeviceRepository(parent), m_datasource(datasource) {
    connect(&m_datasource, &DeviceUdpDatasource::datagramReceived, this,
            [this](const QByteArray &payload, const QHostAddress &sender) {
                _onDatagram(payload, sender);
            });
    // A failed bind is not handled here: the next sendDiscoveryBroadcast reports it.
    m_datasource.initSocket();
}

QCoro::Task<> DeviceRepositoryImpl::sendDiscoveryBroadcast() {
    co_await m_datasource.initSocket();
    co_await m_datasource.sendBroadcast(probeText, probePort);
}

void DeviceRepositoryImpl::_onDatagram(const QByteArray &payload, const QHostAddress &sender) {
    // Malformed UTF-8 becomes U+FFFD instead of failing.
    const QString text = QString::fromUtf8(payload);
    if (text.contains(probeMarker))
        return;
    DeviceModel reply = DeviceModel::fromPayload(text, sender.toString());
    if (reply.isValidDiscoveryResponse())
        _publish(std::move(reply));
}

// Devices published in one turn go out together in the next: one queued call, not one each.
void DeviceRepositoryImpl::_publish(Device device) {
    m_unpublished.append(std::move(device));
    if (m_unpublished.size() > 1)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QList<Device> devices = std::exchange(m_unpublished, {});
            for (const Device &each : devices)
                Q_EMIT deviceDiscovered(each);
        },
        Qt::QueuedConnection);
}

} // namespace zelk
