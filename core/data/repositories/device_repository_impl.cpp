#include "core/data/repositories/device_repository_impl.h"

#include "core/data/datasources/device_udp_datasource.h"
#include "core/data/models/device_model.h"

#include <QPointer>

#include <memory>

namespace zelk {

namespace {

// An IPv4 sender in dotted-decimal form, written out directly: every reply needs it, and
// QHostAddress::toString goes through its general formatting.
QString addressText(const QHostAddress &sender) {
    bool ipv4 = false;
    const quint32 address = sender.toIPv4Address(&ipv4);
    if (!ipv4)
        return sender.toString();
    char text[16];
    char *end = text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned octet = (address >> shift) & 0xff;
        if (octet >= 100)
            *end++ = char('0' + octet / 100);
        if (octet >= 10)
            *end++ = char('0' + octet / 10 % 10);
        *end++ = char('0' + octet % 10);
        if (shift > 0)
            *end++ = '.';
    }
    return QString::fromLatin1(text, end - text);
}

} // namespace

DeviceRepositoryImpl::DeviceRepositoryImpl(DeviceUdpDatasource &datasource, QObject *parent)
    : DeviceRepository(parent), m_datasource(datasource), m_datasourceAlive(&datasource) {
    m_readsInBatches = m_datasource.takeBatches(
        [this](std::vector<ReceivedDatagram> &batch) { return onBatch(batch); });
    // Also where batches come: a datagram can still be put on the stream directly.
    connect(&m_datasource, &DeviceUdpDatasource::datagramReceived, this,
            [this](const QByteArray &payload, const QHostAddress &sender, quint16,
                   uint interfaceIndex) {
                if (!m_datasource.isRepeatingHandledBatch())
                    onDatagram(payload, sender, interfaceIndex);
            });
    // A failed bind is not handled here: the next sendDiscoveryBroadcast reports it.
    m_datasource.initSocket();
}

DeviceRepositoryImpl::~DeviceRepositoryImpl() {
    // The registry may have disposed of the transport first (its reader is then stopped).
    if (m_readsInBatches && m_datasourceAlive)
        m_datasource.takeBatches({});
}

QCoro::Task<> DeviceRepositoryImpl::sendDiscoveryBroadcast() {
    co_await m_datasource.initSocket();
    rescanInterfaces();
    co_await m_datasource.sendBroadcast(probeText, probePort);
}

QCoro::Task<> DeviceRepositoryImpl::prepareUnicastProbes() {
    co_await m_datasource.initSocket();
    rescanInterfaces();
}

bool DeviceRepositoryImpl::sendProbeTo(quint32 ipv4Address) {
    static const QByteArray probe = probeText.toUtf8();
    return m_datasource.sendUnicast(probe, QHostAddress(ipv4Address), probePort);
}

bool DeviceRepositoryImpl::takeReplyBatches(ReplyBatchWork work) {
    const std::lock_guard guard(m_batchWorkLock);
    m_batchWork = std::move(work);
    return m_readsInBatches;
}

void DeviceRepositoryImpl::rescanInterfaces() {
    Ipv4InterfaceTable scanned = Ipv4InterfaceTable::scan();
    const std::lock_guard guard(m_interfacesLock);
    m_interfaces = std::move(scanned);
    m_unknownIndexes.clear();
}

ReceivingInterface DeviceRepositoryImpl::receivingInterfaceOf(uint index,
                                                              const QHostAddress &sender) {
    if (index == 0)
        return {};
    const std::lock_guard guard(m_interfacesLock);
    if (!m_interfaces.hasIndex(int(index)) && !m_unknownIndexes.contains(index)) {
        m_interfaces = Ipv4InterfaceTable::scan();
        m_unknownIndexes.clear();
        if (!m_interfaces.hasIndex(int(index)))
            m_unknownIndexes.insert(index);
    }
    return m_interfaces.receivingInterface(int(index), sender);
}

// A valid reply as a device; nothing for a probe or a datagram that is no reply.
std::optional<Device> DeviceRepositoryImpl::parse(const QByteArray &payload,
                                                  const QHostAddress &sender, uint interfaceIndex,
                                                  ReplyLineCache &lines) {
    std::optional<DeviceModel> reply =
        DeviceModel::fromDatagram(payload, addressText(sender), lines);
    if (!reply || !reply->isValidDiscoveryResponse())
        return std::nullopt;
    return std::move(*reply).withReceivingInterface(receivingInterfaceOf(interfaceIndex, sender));
}

void DeviceRepositoryImpl::onDatagram(const QByteArray &payload, const QHostAddress &sender,
                                      uint interfaceIndex) {
    ReplyLineCache lines;
    if (std::optional<Device> device = parse(payload, sender, interfaceIndex, lines))
        publish(std::move(*device));
}

// On the transport's reader thread: parses the batch there and hands the devices to the
// listener's batch work, or to the device stream when there is none.
std::function<void()> DeviceRepositoryImpl::onBatch(std::vector<ReceivedDatagram> &batch) {
    std::vector<Device> devices;
    devices.reserve(batch.size());
    ReplyLineCache lines;
    for (const ReceivedDatagram &datagram : batch)
        if (std::optional<Device> device =
                parse(datagram.payload, datagram.sender, datagram.interfaceIndex, lines))
            devices.push_back(std::move(*device));
    if (const ReplyBatchWork work = batchWorkNow())
        return work(std::move(devices));
    return [self = QPointer<DeviceRepositoryImpl>(this),
            devices = std::make_shared<std::vector<Device>>(std::move(devices))] {
        for (const Device &device : *devices) {
            if (!self)
                return;
            Q_EMIT self->deviceDiscovered(device);
        }
    };
}

// Devices published in one turn go out together in the next: one queued call, not one each;
// to the listener's batch work when there is one.
void DeviceRepositoryImpl::publish(Device device) {
    m_unpublished.push_back(std::move(device));
    if (m_unpublished.size() > 1)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            std::vector<Device> devices = std::exchange(m_unpublished, {});
            if (const ReplyBatchWork work = batchWorkNow()) {
                if (const std::function<void()> done = work(std::move(devices)))
                    done();
                return;
            }
            for (const Device &each : devices)
                Q_EMIT deviceDiscovered(each);
        },
        Qt::QueuedConnection);
}

DeviceRepository::ReplyBatchWork DeviceRepositoryImpl::batchWorkNow() {
    const std::lock_guard guard(m_batchWorkLock);
    return m_batchWork;
}

QStringList DeviceRepositoryImpl::otherReceivers() const {
    return m_datasourceAlive ? m_datasource.otherReceivers() : QStringList();
}

} // namespace zelk
