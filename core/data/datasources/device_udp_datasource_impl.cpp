#include "core/data/datasources/device_udp_datasource_impl.h"

#include "core/data/network/discovery_socket.h"
#include "core/data/network/ipv4_interface_table.h"
#include "core/data/network/probe_round.h"
#include "core/data/network/probe_sender.h"
#include "core/domain/entities/discovery_failure.h"

#include <QNetworkInterface>
#include <QPointer>
#include <QTimer>

#include <QCoroTimer>

namespace zelk {

DeviceUdpDatasourceImpl::DeviceUdpDatasourceImpl(quint16 bindPort, QHostAddress broadcastAddress,
                                                 std::chrono::milliseconds pause, QObject *parent)
    : DeviceUdpDatasource(parent), m_bindPort(bindPort),
      m_broadcastAddress(std::move(broadcastAddress)), m_pause(pause) {}

DeviceUdpDatasourceImpl::~DeviceUdpDatasourceImpl() {
    m_reader.reset(); // stops and joins the reader before the socket goes
    if (m_fd >= 0)
        discovery_socket::close(m_fd);
}

QCoro::Task<> DeviceUdpDatasourceImpl::initSocket() {
    if (m_fd < 0)
        bindSocket();
    co_return;
}

void DeviceUdpDatasourceImpl::bindSocket() {
    m_fd = discovery_socket::bind(m_bindPort);
    m_reader = std::make_unique<DatagramReader>(
        m_fd, [this](DatagramReader::Batch batch) { deliver(std::move(batch)); });
}

bool DeviceUdpDatasourceImpl::takeBatches(BatchWork work) {
    const std::lock_guard guard(m_batchWorkLock);
    m_batchWork = std::move(work);
    return true;
}

// On the reader's thread: does the listener's work on the batch there, or hands the batch to
// this object's thread to be published datagram by datagram.
void DeviceUdpDatasourceImpl::deliver(DatagramReader::Batch batch) {
    std::erase_if(batch,
                  [this](const DatagramReader::Datagram &datagram) { return !accepts(datagram); });
    // Held while the work runs, so that a listener that takes its work back (as it goes away)
    // waits until the work no longer runs.
    std::unique_lock guard(m_batchWorkLock);
    if (!m_batchWork) {
        guard.unlock();
        QMetaObject::invokeMethod(
            this, [this, batch = std::move(batch)]() mutable { publish(std::move(batch)); },
            Qt::QueuedConnection);
        return;
    }
    std::function<void()> done = m_batchWork(batch);
    guard.unlock();
    // The last batch was taken before this one was read, so nothing uses it any more.
    m_handedOver = std::make_unique<DatagramReader::Batch>(std::move(batch));
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<DeviceUdpDatasourceImpl>(this), done = std::move(done),
         batch = m_handedOver.get()] {
            // Taken before the work's result is applied, so that the reader works out the next
            // batch meanwhile; a batch repeated on the stream is taken once published.
            const bool repeat = self && self->isDatagramStreamWatched();
            if (self && !repeat)
                self->m_reader->batchTaken();
            if (done)
                done();
            if (self && repeat) {
                self->m_repeating = true;
                self->publish(std::move(*batch)); // also takes the batch
                if (self)
                    self->m_repeating = false;
            }
        },
        Qt::QueuedConnection);
}

// Each datagram of the batch published in order; the reader reads on meanwhile and sends the
// next batch once this one is taken.
void DeviceUdpDatasourceImpl::publish(std::vector<DatagramReader::Datagram> batch) {
    const QPointer<DeviceUdpDatasourceImpl> self(this);
    for (const DatagramReader::Datagram &datagram : batch) {
        Q_EMIT datagramReceived(datagram.payload, datagram.sender, datagram.senderPort,
                                datagram.interfaceIndex);
        if (!self)
            return;
    }
    m_reader->batchTaken();
}

QStringList DeviceUdpDatasourceImpl::otherReceivers() const {
    if (m_fd < 0)
        return {};
    return discovery_socket::otherReceivers(m_fd, m_bindPort);
}

void DeviceUdpDatasourceImpl::restrictToInterface(const QString &name) {
    m_onlyInterface = name;
    m_onlyInterfaceIndex = QNetworkInterface::interfaceIndexFromName(name);
}

bool DeviceUdpDatasourceImpl::accepts(const DatagramReader::Datagram &datagram) const {
    return m_onlyInterface.isEmpty() || int(datagram.interfaceIndex) == m_onlyInterfaceIndex;
}

QList<Ipv4Interface> DeviceUdpDatasourceImpl::probingCards(bool everyCard) const {
    if (!everyCard)
        return {};
    QList<Ipv4Interface> cards = Ipv4InterfaceTable::scan().broadcastCapable();
    if (!m_onlyInterface.isEmpty())
        cards.removeIf([this](const Ipv4Interface &card) { return card.name != m_onlyInterface; });
    return cards;
}

// Handled datagrams go one by one on the stream only for listeners beside the batch taker.
bool DeviceUdpDatasourceImpl::isDatagramStreamWatched() const {
    return receivers(SIGNAL(datagramReceived(QByteArray, QHostAddress, quint16, uint))) > 1;
}

QCoro::Task<> DeviceUdpDatasourceImpl::sendBroadcast(QString message, int port) {
    co_await initSocket();
    const QPointer<DeviceUdpDatasourceImpl> self(this);
    const QByteArray bytes = message.toUtf8();
    // Only a real broadcast goes out of every card (or the one chosen); tests aim the probes at
    // one address.
    const bool everyCard =
        m_broadcastAddress == QHostAddress(QHostAddress::Broadcast) || !m_onlyInterface.isEmpty();
    const QList<Ipv4Interface> cards = probingCards(everyCard);
    const ProbeRound sends = probeRound(cards);
    RoundResult total;
    for (int i = 0; i < probeRepetitions; ++i) {
        // A failed send does not stop the others: the remaining probes still go out.
        const RoundResult round = sendRound(bytes, quint16(port), sends);
        total.sent += round.sent;
        if (round.lastError)
            total.lastError = round.lastError;
        co_await pauseBetweenProbes();
        if (!self)
            co_return;
    }
    if (everyCard && cards.isEmpty())
        throw DiscoveryFailure(DiscoveryFailure::Kind::NoBroadcastInterface, {});
    if (total.sent == 0)
        throw DiscoveryFailure(DiscoveryFailure::Kind::SendsFailed,
                               discovery_socket::errorText(total.lastError));
}

bool DeviceUdpDatasourceImpl::sendUnicast(const QByteArray &bytes, const QHostAddress &address,
                                          int port) {
    if (m_fd < 0)
        return false;
    return ProbeSender(m_fd).send(bytes, address, quint16(port)) == 0;
}

// The probe to the broadcast address as the routing table sends it, unless one card was chosen.
ProbeRound DeviceUdpDatasourceImpl::probeRound(const QList<Ipv4Interface> &cards) const {
    if (!m_onlyInterface.isEmpty())
        return ProbeRound(QHostAddress(), 0, cards);
    const int routedCard = cards.isEmpty() ? 0
                                           : Ipv4InterfaceTable::scan().indexHolding(
                                                 ProbeSender::routedSource(m_broadcastAddress));
    return ProbeRound(m_broadcastAddress, routedCard, cards);
}

DeviceUdpDatasourceImpl::RoundResult
DeviceUdpDatasourceImpl::sendRound(const QByteArray &bytes, quint16 port, const ProbeRound &round) {
    const ProbeSender sender(m_fd);
    RoundResult result;
    for (const ProbeRound::Send &send : round.sends()) {
        const int error = send.card ? sender.sendVia(*send.card, bytes, send.destination, port)
                                    : sender.send(bytes, send.destination, port);
        if (error == 0)
            ++result.sent;
        else
            result.lastError = error;
    }
    return result;
}

QCoro::Task<> DeviceUdpDatasourceImpl::pauseBetweenProbes() {
    QTimer timer;
    // A coarse timer may fire early; the probes must be at least the pause apart.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(m_pause);
    co_await timer;
}

} // namespace zelk
