#include "device_udp_datasource_impl.h"
#include "task_test_support.h"
#include "udp_test_support.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

using namespace zelk;
using namespace Qt::StringLiterals;
using task_test_support::finish;
using namespace std::chrono_literals;
using udp_test_support::freePort;
using udp_test_support::socketsOfThisProcessBoundTo;

// The real socket, on loopback only: "broadcasts" go to 127.0.0.1, never to a real network.
class TestDeviceUdpDatasource : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bindsOnceForConcurrentCalls();
    void failedBindFailsEveryLaterCallWithoutRetrying();
    void sendsThreeProbesAtLeastThePauseApart();
    void publishesEveryDatagramWholeAndInOrder();
};

namespace {

const QHostAddress loopback(QHostAddress::LocalHost);
const QString probe = u"Discovery: Tem dispositivo zelk na rede?"_s;

qint64 nowNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// A plain receiver that asks the kernel to stamp each datagram with its arrival time, so the
// gaps measured do not depend on when the test's event loop got round to reading.
class StampingReceiver {
public:
    explicit StampingReceiver(quint16 port)
        : m_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0)) {
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        m_bound = ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    ~StampingReceiver() { ::close(m_fd); }
    bool isBound() const { return m_bound; }

    // The system switches arrival stamps on a little after the first socket asks for them;
    // until then a datagram is stamped when it is read. Waits until one sent a while before
    // its reading carries the time it arrived.
    bool waitUntilStamping() {
        const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in self{};
        socklen_t size = sizeof self;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&self), &size);
        bool stamping = false;
        for (int attempt = 0; attempt < 50 && !stamping; ++attempt) {
            ::sendto(sender, "x", 1, 0, reinterpret_cast<sockaddr *>(&self), sizeof self);
            QThread::msleep(20);
            const qint64 readAt = nowNanoseconds();
            const auto arrivals = readAll();
            stamping = arrivals.size() == 1 && readAt - arrivals.first().nanoseconds > 10'000'000;
        }
        ::close(sender);
        return stamping;
    }

    struct Arrival {
        QByteArray payload;
        qint64 nanoseconds;
    };

    QList<Arrival> readAll() {
        QList<Arrival> arrivals;
        for (;;) {
            char payload[2048];
            char control[CMSG_SPACE(sizeof(timespec))];
            iovec vector{payload, sizeof payload};
            msghdr message{};
            message.msg_iov = &vector;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            const ssize_t size = ::recvmsg(m_fd, &message, 0);
            if (size < 0)
                return arrivals;
            timespec stamp{};
            for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
                if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS)
                    std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
            arrivals.append(
                {QByteArray(payload, size), stamp.tv_sec * 1'000'000'000LL + stamp.tv_nsec});
        }
    }

private:
    int m_fd;
    bool m_bound = false;
};

} // namespace

void TestDeviceUdpDatasource::bindsOnceForConcurrentCalls() {
    const quint16 port = freePort();
    DeviceUdpDatasourceImpl datasource(port, loopback, 1ms);

    QCoro::Task<> first = datasource.initSocket();
    QCoro::Task<> second = datasource.initSocket();
    finish(std::move(second));
    finish(std::move(first));
    finish(datasource.sendBroadcast(u"x"_s, freePort()));

    QVERIFY(datasource.socket());
    QCOMPARE(socketsOfThisProcessBoundTo(port), 1);
}

void TestDeviceUdpDatasource::failedBindFailsEveryLaterCallWithoutRetrying() {
    const quint16 port = freePort();
    // A socket that refuses to share its port makes the bind fail.
    auto blocker = std::make_unique<QUdpSocket>();
    QVERIFY(blocker->bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress));
    DeviceUdpDatasourceImpl datasource(port, loopback, 1ms);

    const std::system_error *firstError = nullptr;
    try {
        finish(datasource.initSocket());
    } catch (const std::system_error &error) {
        firstError = &error;
        QCOMPARE(error.code(), std::errc::address_in_use);
    }
    QVERIFY(firstError);

    blocker.reset();
    for (int run = 0; run < 2; ++run) {
        try {
            finish(datasource.sendBroadcast(probe, port));
            QFAIL("the send went ahead after a failed bind");
        } catch (const std::system_error &error) {
            QCOMPARE(&error, firstError); // the very error of the one bind
        }
    }
    QVERIFY(!datasource.socket());
    QCOMPARE(socketsOfThisProcessBoundTo(port), 0);
}

void TestDeviceUdpDatasource::sendsThreeProbesAtLeastThePauseApart() {
    const quint16 probePort = freePort();
    StampingReceiver receiver(probePort);
    QVERIFY(receiver.isBound());
    QVERIFY(receiver.waitUntilStamping());
    DeviceUdpDatasourceImpl datasource(freePort(), loopback);

    QElapsedTimer elapsed;
    elapsed.start();
    finish(datasource.sendBroadcast(probe, probePort));
    // The pause follows every probe, the last one included.
    QVERIFY(elapsed.elapsed() >= 300);

    const auto arrivals = receiver.readAll();
    QCOMPARE(arrivals.size(), 3);
    for (qsizetype i = 0; i < arrivals.size(); ++i) {
        QCOMPARE(arrivals.at(i).payload.size(), 40);
        QCOMPARE(arrivals.at(i).payload, probe.toUtf8());
        if (i > 0) {
            const qint64 gap = arrivals.at(i).nanoseconds - arrivals.at(i - 1).nanoseconds;
            QVERIFY2(gap >= 100'000'000, qPrintable(u"probes %1 ns apart"_s.arg(gap)));
        }
    }
}

void TestDeviceUdpDatasource::publishesEveryDatagramWholeAndInOrder() {
    const quint16 port = freePort();
    DeviceUdpDatasourceImpl datasource(port, loopback, 1ms);
    finish(datasource.initSocket());
    QSignalSpy published(&datasource, &DeviceUdpDatasource::datagramReceived);
    QUdpSocket first, second;
    QVERIFY(first.bind(loopback, 0));
    QVERIFY(second.bind(loopback, 0));

    // More than one read batch, all waiting before the event loop runs, from two source ports.
    QList<QByteArray> sent;
    for (int i = 0; i < 100; ++i) {
        sent.append("reply " + QByteArray::number(i));
        (i % 2 ? second : first).writeDatagram(sent.last(), loopback, port);
    }
    QTRY_COMPARE(published.size(), sent.size());
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const auto &event = published.at(i);
        QCOMPARE(event.at(0).toByteArray(), sent.at(i));
        QCOMPARE(event.at(1).value<QHostAddress>(), loopback);
        QCOMPARE(event.at(2).value<quint16>(), (i % 2 ? second : first).localPort());
    }

    // The largest IPv4 datagram arrives in one piece, and so does an empty one.
    published.clear();
    const QByteArray largest(65507, 'x');
    first.writeDatagram(largest, loopback, port);
    first.writeDatagram(QByteArray(), loopback, port);
    QTRY_COMPARE(published.size(), 2);
    QCOMPARE(published.at(0).at(0).toByteArray(), largest);
    QCOMPARE(published.at(1).at(0).toByteArray(), QByteArray());
}

QTEST_GUILESS_MAIN(TestDeviceUdpDatasource)
#include "tst_device_udp_datasource.moc"
