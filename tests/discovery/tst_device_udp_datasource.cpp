/*
 * Runs the real UDP datasource against other sockets on this machine: how it binds, how it reports
 * a port that is taken, how it spaces its probes and how it hands on what arrives. Sockets bound
 * by this process are counted per port, which shows whether a call bound once, twice or not at
 * all. The constructor's address argument replaces the broadcast target with loopback, and the
 * pause is cut to 1 ms except where the pause itself is measured. Ports come from freePort(), so
 * no test depends on a fixed one.
 */
#include "core/data/datasources/device_udp_datasource_impl.h"
#include "core/domain/entities/discovery_failure.h"
#include "stamping_receiver.h"
#include "task_test_support.h"
#include "udp_test_support.h"

#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include <system_error>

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
    void aFailedBindNamesTheHolderAndTheNextCallBindsAgain();
    void sendsThreeProbesAtLeastThePauseApart();
    void publishesEveryDatagramWholeAndInOrder();
};

namespace {

const QHostAddress loopback(QHostAddress::LocalHost);
const QString probe = u"Discovery: Tem dispositivo zelk na rede?"_s;

} // namespace

void TestDeviceUdpDatasource::bindsOnceForConcurrentCalls() {
    const quint16 port = freePort();
    DeviceUdpDatasourceImpl datasource(port, loopback, 1ms);

    // QCoro tasks start running when they are called, so the second call is made before the first
    // has been waited for.
    QCoro::Task<> first = datasource.initSocket();
    QCoro::Task<> second = datasource.initSocket();
    // Finished in reverse order, so the second call must not depend on somebody waiting for the
    // first.
    finish(std::move(second));
    finish(std::move(first));
    // Sending asks for a socket as well and has to use the one already bound.
    finish(datasource.sendBroadcast(u"x"_s, freePort()));

    QCOMPARE(socketsOfThisProcessBoundTo(port), 1);
}

void TestDeviceUdpDatasource::aFailedBindNamesTheHolderAndTheNextCallBindsAgain() {
    const quint16 port = freePort();
    // A socket that refuses to share its port makes the bind fail; it belongs to this process.
    auto blocker = std::make_unique<QUdpSocket>();
    QVERIFY(blocker->bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress));
    DeviceUdpDatasourceImpl datasource(port, loopback, 1ms);

    // Two rounds, because a failed bind must not be remembered as done: the second call has to try
    // again and report the same failure.
    for (int run = 0; run < 2; ++run) {
        try {
            // initSocket() is not called here, so the send itself has to bind and pass the failure
            // on.
            finish(datasource.sendBroadcast(probe, port));
            QFAIL("the send went ahead without a socket");
        } catch (const DiscoveryFailure &failure) {
            QCOMPARE(failure.kind(), DiscoveryFailure::Kind::PortInUse);
            const QString pid = QString::number(QCoreApplication::applicationPid());
            // Just the end of the text is compared. The holder is this process, so its PID is
            // known, while the program name before it depends on the test binary.
            QVERIFY2(failure.detail().endsWith(u"(PID "_s + pid + u')'),
                     qPrintable(failure.detail()));
        }
    }
    QCOMPARE(socketsOfThisProcessBoundTo(port), 1); // the blocker alone

    blocker.reset();
    // With the blocker gone the count drops to 0, so neither failed attempt left a socket behind
    // that could block the next bind.
    QCOMPARE(socketsOfThisProcessBoundTo(port), 0);
    finish(datasource.initSocket());
    QCOMPARE(socketsOfThisProcessBoundTo(port), 1);
}

void TestDeviceUdpDatasource::sendsThreeProbesAtLeastThePauseApart() {
    const quint16 probePort = freePort();
    StampingReceiver receiver(probePort);
    QVERIFY(receiver.isBound());
    // Must come before the first probe: the gaps are computed from arrival stamps, so stamping has
    // to be running by then.
    QVERIFY(receiver.waitUntilStamping());
    // The third argument is left out, so this test measures the default pause.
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
            // Measured where the probes arrive, in nanoseconds; 100,000,000 ns are 100 ms. The
            // first arrival has nothing before it to compare with.
            const qint64 gap = arrivals.at(i).nanoseconds - arrivals.at(i - 1).nanoseconds;
            QVERIFY2(gap >= 100'000'000, qPrintable(u"probes %1 ns apart"_s.arg(gap)));
        }
    }
}

void TestDeviceUdpDatasource::publishesEveryDatagramWholeAndInOrder() {
    const quint16 port = freePort();
    DeviceUdpDatasourceImpl datasource(port, loopback, 1ms);
    // The port has to be bound before anything is written to it, or the datagrams would be lost.
    finish(datasource.initSocket());
    QSignalSpy published(&datasource, &DeviceUdpDatasource::datagramReceived);
    QUdpSocket first, second;
    // Port 0 lets the system choose. Binding now fixes the port that localPort() returns for the
    // comparison below.
    QVERIFY(first.bind(loopback, 0));
    QVERIFY(second.bind(loopback, 0));

    // More than one read batch, all waiting before the event loop runs, from two source ports.
    QList<QByteArray> sent;
    // Even numbers go out from the first socket and odd ones from the second, so a reported source
    // port can be checked against the datagram's index.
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
    // An IPv4 packet holds at most 65,535 bytes; 20 of IP header and 8 of UDP header leave 65,507
    // for the payload.
    const QByteArray largest(65507, 'x');
    first.writeDatagram(largest, loopback, port);
    first.writeDatagram(QByteArray(), loopback, port);
    // An empty datagram has size 0, which must not be mistaken for "nothing left to read"; it
    // counts as the second one here.
    QTRY_COMPARE(published.size(), 2);
    QCOMPARE(published.at(0).at(0).toByteArray(), largest);
    QCOMPARE(published.at(1).at(0).toByteArray(), QByteArray());
}

QTEST_GUILESS_MAIN(TestDeviceUdpDatasource)
#include "tst_device_udp_datasource.moc"
