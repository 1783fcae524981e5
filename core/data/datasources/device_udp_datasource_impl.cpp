#include "core/data/datasources/device_udp_datasource_impl.h"

#include "core/data/network/ipv4_interface_table.h"
#include "core/data/network/probe_round.h"
#include "core/data/network/probe_sender.h"
#include "core/data/network/udp_port_holder.h"
#include "core/domain/entities/discovery_failure.h"

#include <QNetworkInterface>
#include <QPointer>
#include <QTimer>

#include <QCoroTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelk {

namespace {

constexpr int receiveBufferSize = 64 * 1024 * 1024;

QString systemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void throwBindFailure(int fd, quint16 port) {
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (error == EADDRINUSE)
        throw DiscoveryFailure(DiscoveryFailure::Kind::PortInUse, udp_port_holder::find(port));
    throw DiscoveryFailure(DiscoveryFailure::Kind::BindFailed, systemErrorText(error));
}

void enableOption(int fd, int level, int option, quint16 port) {
    const int on = 1;
    if (::setsockopt(fd, level, option, &on, sizeof on) != 0)
        throwBindFailure(fd, port);
}

// Thousands of devices answer a probe within milliseconds, faster than the window takes them in,
// and the system's usual receive buffer would drop most of them. 64 MiB holds a flood of a
// hundred thousand replies while the reader is off the processor; the memory is only taken
// while replies wait. The system caps the size at its own limit unless the program may force it;
// a refusal is no reason to fail.
void enlargeReceiveBuffer(int fd) {
    const int size = receiveBufferSize;
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

// Qt's bind modes cannot set SO_REUSEPORT, so the socket is prepared here and handed over.
// IP_PKTINFO makes every datagram carry the index of the card it arrived on.
int bindDiscoverySocket(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        throwBindFailure(fd, port);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    enableOption(fd, SOL_SOCKET, SO_REUSEADDR, port);
    enableOption(fd, SOL_SOCKET, SO_REUSEPORT, port);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        throwBindFailure(fd, port);

    enableOption(fd, SOL_SOCKET, SO_BROADCAST, port);
    enableOption(fd, IPPROTO_IP, IP_PKTINFO, port);
    const unsigned char hopLimit = 1;
    if (::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &hopLimit, sizeof hopLimit) != 0)
        throwBindFailure(fd, port);
    enlargeReceiveBuffer(fd);
    return fd;
}

} // namespace

DeviceUdpDatasourceImpl::DeviceUdpDatasourceImpl(quint16 bindPort, QHostAddress broadcastAddress,
                                                 std::chrono::milliseconds pause, QObject *parent)
    : DeviceUdpDatasource(parent), m_bindPort(bindPort),
      m_broadcastAddress(std::move(broadcastAddress)), m_pause(pause) {}

DeviceUdpDatasourceImpl::~DeviceUdpDatasourceImpl() {
    m_reader.reset(); // stops and joins the reader before the socket goes
    if (m_fd >= 0)
        ::close(m_fd);
}

QCoro::Task<> DeviceUdpDatasourceImpl::initSocket() {
    if (m_fd < 0)
        bindSocket();
    co_return;
}

void DeviceUdpDatasourceImpl::bindSocket() {
    m_fd = bindDiscoverySocket(m_bindPort);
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
    struct stat status {};
    if (m_fd < 0 || ::fstat(m_fd, &status) != 0)
        return {};
    return udp_port_holder::others(m_bindPort, quint64(status.st_ino));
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
                               systemErrorText(total.lastError));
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
