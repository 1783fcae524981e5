#include "data/datasources/device_udp_datasource_impl.h"

#include <QPointer>
#include <QTimer>
#include <QUdpSocket>

#include <QCoroTimer>

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace zelk {

namespace {

constexpr int receiveBufferSize = 8 * 1024 * 1024;

[[noreturn]] void throwSocketError(int fd, const char *what) {
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    throw std::system_error(error, std::generic_category(), what);
}

void enableOption(int fd, int level, int option, const char *what) {
    const int on = 1;
    if (::setsockopt(fd, level, option, &on, sizeof on) != 0)
        throwSocketError(fd, what);
}

// Thousands of devices answer a probe within milliseconds, faster than the window takes them in,
// and the system's usual receive buffer would drop most of them. The system caps the size at its
// own limit; a refusal is no reason to fail.
void enlargeReceiveBuffer(int fd) {
    const int size = receiveBufferSize;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

// Qt's bind modes cannot set SO_REUSEPORT, so the socket is prepared here and handed over.
int bindDiscoverySocket(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        throwSocketError(fd, "socket");
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    enableOption(fd, SOL_SOCKET, SO_REUSEADDR, "SO_REUSEADDR");
    enableOption(fd, SOL_SOCKET, SO_REUSEPORT, "SO_REUSEPORT");

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        throwSocketError(fd, "bind");

    enableOption(fd, SOL_SOCKET, SO_BROADCAST, "SO_BROADCAST");
    const unsigned char hopLimit = 1;
    if (::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &hopLimit, sizeof hopLimit) != 0)
        throwSocketError(fd, "IP_MULTICAST_TTL");
    enlargeReceiveBuffer(fd);
    return fd;
}

} // namespace

DeviceUdpDatasourceImpl::DeviceUdpDatasourceImpl(quint16 bindPort, QHostAddress broadcastAddress,
                                                 std::chrono::milliseconds pause, QObject *parent)
    : DeviceUdpDatasource(parent), m_bindPort(bindPort),
      m_broadcastAddress(std::move(broadcastAddress)), m_pause(pause) {}

DeviceUdpDatasourceImpl::~DeviceUdpDatasourceImpl() = default;

QCoro::Task<> DeviceUdpDatasourceImpl::initSocket() {
    if (!m_bindStarted) {
        m_bindStarted = true;
        _bind();
    }
    if (m_bindFailure)
        std::rethrow_exception(m_bindFailure);
    co_return;
}

void DeviceUdpDatasourceImpl::_bind() {
    try {
        m_socket = _openSocket();
    } catch (...) {
        m_bindFailure = std::current_exception();
        return;
    }
    m_readBuffer.resize(maxDatagramSize);
    connect(m_socket, &QUdpSocket::readyRead, this,
            &DeviceUdpDatasourceImpl::_readPendingDatagrams);
}

QUdpSocket *DeviceUdpDatasourceImpl::_openSocket() {
    const int fd = bindDiscoverySocket(m_bindPort);
    auto *socket = new QUdpSocket(this);
    if (!socket->setSocketDescriptor(fd, QAbstractSocket::BoundState, QIODevice::ReadWrite)) {
        const std::string message = socket->errorString().toStdString();
        delete socket;
        ::close(fd);
        throw std::runtime_error(message);
    }
    return socket;
}

// Reads at most one batch per read event. Every read re-arms the socket's read notifier, so a
// socket with datagrams left raises the next read event in a later turn of the event loop: a
// flood of datagrams cannot freeze the window. (Reading from anywhere but the read event would
// leave an event with nothing to read, after which the socket never reports new data.)
void DeviceUdpDatasourceImpl::_readPendingDatagrams() {
    QList<Datagram> batch;
    while (batch.size() < readBatchSize && m_socket->hasPendingDatagrams()) {
        Datagram datagram;
        const qint64 size = m_socket->readDatagram(m_readBuffer.data(), maxDatagramSize,
                                                   &datagram.sender, &datagram.senderPort);
        if (size < 0)
            break;
        datagram.payload = QByteArray(m_readBuffer.constData(), size);
        batch.append(std::move(datagram));
    }
    if (!batch.isEmpty())
        _publish(std::move(batch));
}

// One queued call per batch rather than per datagram: every posted call wakes the event loop
// with a system call of its own.
void DeviceUdpDatasourceImpl::_publish(QList<Datagram> batch) {
    QMetaObject::invokeMethod(
        this,
        [this, batch = std::move(batch)] {
            for (const Datagram &datagram : batch)
                Q_EMIT datagramReceived(datagram.payload, datagram.sender, datagram.senderPort);
        },
        Qt::QueuedConnection);
}

QCoro::Task<> DeviceUdpDatasourceImpl::sendBroadcast(QString message, int port) {
    co_await initSocket();
    const QPointer<DeviceUdpDatasourceImpl> self(this);
    const QByteArray bytes = message.toUtf8();
    for (int i = 0; i < probeRepetitions; ++i) {
        // A failed send is not reported: the remaining probes still go out.
        m_socket->writeDatagram(bytes, m_broadcastAddress, static_cast<quint16>(port));
        co_await _pause();
        if (!self)
            co_return;
    }
}

QCoro::Task<> DeviceUdpDatasourceImpl::_pause() {
    QTimer timer;
    // A coarse timer may fire early; the probes must be at least the pause apart.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(m_pause);
    co_await timer;
}

} // namespace zelk
