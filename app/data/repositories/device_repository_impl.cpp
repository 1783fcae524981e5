/*
 * Sends discovery probes and turns the datagrams that come back into deviceDiscovered signals.
 * Each datagram is decoded, dropped if it is a probe, parsed as a reply, and, if valid, tagged
 * with the network interface it arrived on and queued for delivery. Both ways of preparing a
 * search wait for the socket to be bound and then read the interfaces afresh; a failed bind ends
 * them before anything is sent.
 */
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
            [this](const QByteArray &payload, const QHostAddress &sender, quint16,
                   uint interfaceIndex) { _onDatagram(payload, sender, interfaceIndex); });
    // A failed bind is not handled here: the next sendDiscoveryBroadcast reports it.
    m_datasource.initSocket();
}

QCoro::Task<> DeviceRepositoryImpl::sendDiscoveryBroadcast() {
    co_await m_datasource.initSocket();
    _rescanInterfaces();
    co_await m_datasource.sendBroadcast(probeText, probePort);
}

QCoro::Task<> DeviceRepositoryImpl::prepareUnicastProbes() {
    co_await m_datasource.initSocket();
    _rescanInterfaces();
}

// Neither waits for the bind nor reads the interfaces: prepareUnicastProbes does both and has to
// finish first.
bool DeviceRepositoryImpl::sendProbeTo(quint32 ipv4Address) {
    static const QByteArray probe = probeText.toUtf8();
    return m_datasource.sendUnicast(probe, QHostAddress(ipv4Address), probePort);
}

void DeviceRepositoryImpl::_rescanInterfaces() {
    m_interfaces = Ipv4InterfaceTable::scan();
    // An index missing from the previous scan may be present in this one, so it gets another
    // chance.
    m_unknownIndexes.clear();
}

ReceivingInterface DeviceRepositoryImpl::_receivingInterface(uint index,
                                                             const QHostAddress &sender) {
    if (index == 0)
        return {};
    if (!m_interfaces.hasIndex(int(index)) && !m_unknownIndexes.contains(index)) {
        _rescanInterfaces();
        // Remembered after the rescan, which empties the set; further datagrams with this index
        // then cause no scan until the set is next cleared.
        if (!m_interfaces.hasIndex(int(index)))
            m_unknownIndexes.insert(index);
    }
    return m_interfaces.receivingInterface(int(index), sender);
}

void DeviceRepositoryImpl::_onDatagram(const QByteArray &payload, const QHostAddress &sender,
                                       uint interfaceIndex) {
    // Malformed UTF-8 becomes U+FFFD instead of failing.
    const QString text = QString::fromUtf8(payload);
    if (text.contains(probeMarker))
        return;
    DeviceModel reply = DeviceModel::fromPayload(text, sender.toString());
    // The interface is looked up for valid replies only, so other datagrams cannot set off a
    // rescan.
    if (reply.isValidDiscoveryResponse())
        _publish(reply.withReceivingInterface(_receivingInterface(interfaceIndex, sender)));
}

// Devices published in one turn go out together in the next: one queued call, not one each.
void DeviceRepositoryImpl::_publish(Device device) {
    m_unpublished.append(std::move(device));
    // More than one entry means a call is already posted: of three replies in one turn, the first
    // posts it and the other two just join the list.
    if (m_unpublished.size() > 1)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The list is emptied before the signals go out, so a device published by a listener
            // posts a new call instead of changing the list being walked.
            const QList<Device> devices = std::exchange(m_unpublished, {});
            for (const Device &each : devices)
                Q_EMIT deviceDiscovered(each);
        },
        Qt::QueuedConnection);
}

} // namespace zelk
