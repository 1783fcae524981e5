/*
 * Feeds datagrams to the repository through a fake datasource and watches which devices it
 * publishes, then runs the search use case to see what is sent. A payload enters as the fake's
 * signal, is sorted by the repository and leaves as deviceDiscovered in a later turn of the event
 * loop, so a test must let the loop run before it counts. Each test makes its own fake first and
 * the repository after it, because the repository works on a reference to the fake.
 */
#include "core/data/repositories/device_repository_impl.h"
#include "core/domain/usecases/discover_devices.h"
#include "fake_device_udp_datasource.h"
#include "task_test_support.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace zelk;
using namespace Qt::StringLiterals;
using task_test_support::finish;

// Sorting datagrams into probes, replies and rubbish, and sending the probe.
class TestDeviceRepository : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bindsTheSocketWhenCreated();
    void sortsDatagrams_data();
    void sortsDatagrams();
    void publishesEveryAnswerInALaterTurnInOrder();
    void sendsTheProbe();
    void passesTransportFailuresOnUnchanged();
};

namespace {

const QHostAddress deviceAddress(u"192.168.7.20"_s);

// Emits the fake's signal by hand, so a payload reaches the repository as a received datagram
// would, without a socket.
void deliver(FakeDeviceUdpDatasource &datasource, const QByteArray &payload) {
    Q_EMIT datasource.datagramReceived(payload, deviceAddress, 30303);
}

} // namespace

void TestDeviceRepository::bindsTheSocketWhenCreated() {
    FakeDeviceUdpDatasource datasource;
    DeviceRepositoryImpl repository(datasource);
    // No search has run yet, so this one call comes from the repository's constructor.
    QCOMPARE(datasource.initSocketCalls, 1);
}

void TestDeviceRepository::sortsDatagrams_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("publishedHost"); // empty: nothing published

    QTest::newRow("reply") << "Sala-01\nAA:BB:CC:00:11:22\nB\n12"_ba << u"Sala-01"_s;
    QTest::newRow("own probe") << "Discovery: Tem dispositivo zelk na rede?"_ba << QString();
    // The four lines would make a valid reply, so this row shows that the marker is looked for in
    // the whole payload and not just at its start.
    QTest::newRow("probe marker in a later line")
        << "Sala-01\nAA:BB:CC:00:11:22\nB\nDiscovery:12"_ba << QString();
    QTest::newRow("probe marker is case-sensitive")
        << "Sala-01\nAA:BB:CC:00:11:22\nB\ndiscovery:12"_ba << u"Sala-01"_s;
    QTest::newRow("three lines") << "Sala-01\nAA:BB:CC:00:11:22\nB"_ba << QString();
    // Each of the two bytes is invalid in UTF-8 and becomes one U+FFFD; the reply is published all
    // the same.
    QTest::newRow("invalid UTF-8 replaced")
        << "Sa\xff\xfela\nAA:BB:CC:00:11:22"_ba << u"Sa\uFFFD\uFFFDla"_s;
    // 65,507 bytes is the largest UDP payload over IPv4: 65,535 less 20 bytes of IP header and 8
    // of UDP header.
    QTest::newRow("oversized rubbish") << QByteArray(65507, '\n') << QString();
}

void TestDeviceRepository::sortsDatagrams() {
    QFETCH(QByteArray, payload);
    QFETCH(QString, publishedHost);
    FakeDeviceUdpDatasource datasource;
    DeviceRepositoryImpl repository(datasource);
    QSignalSpy published(&repository, &DeviceRepository::deviceDiscovered);

    deliver(datasource, payload);
    // A marker that is published last proves that everything before it has been delivered.
    deliver(datasource, "marker\nmarker"_ba);
    QTRY_VERIFY(!published.isEmpty() &&
                published.last().at(0).value<Device>().host() == u"marker"_s);

    // The marker itself is published, so the count is 1 when the payload was dropped and 2 when it
    // was accepted.
    const qsizetype expectedCount = publishedHost.isEmpty() ? 1 : 2;
    QCOMPARE(published.size(), expectedCount);
    if (!publishedHost.isEmpty()) {
        const Device device = published.first().at(0).value<Device>();
        QCOMPARE(device.host(), publishedHost);
        // The address is taken from the datagram's sender; the payload has no line for it.
        QCOMPARE(device.ip(), deviceAddress.toString());
    }
}

void TestDeviceRepository::publishesEveryAnswerInALaterTurnInOrder() {
    FakeDeviceUdpDatasource datasource;
    DeviceRepositoryImpl repository(datasource);
    QSignalSpy published(&repository, &DeviceRepository::deviceDiscovered);

    deliver(datasource, "Sala-01\nAA:BB:CC:00:11:22"_ba);
    deliver(datasource, "Sala-02\nAA:BB:CC:00:11:33"_ba);
    // The same reply as the first one: the repository must pass repeats on and not filter them.
    deliver(datasource, "Sala-01\nAA:BB:CC:00:11:22"_ba);
    // The event loop has not run since the datagrams were delivered, so anything published by now
    // would have come from inside the signal's emission.
    QCOMPARE(published.size(), 0);

    QTRY_COMPARE(published.size(), 3);
    QStringList hosts;
    for (const auto &event : published)
        hosts.append(event.at(0).value<Device>().host());
    // The extra parentheses keep the commas in the braces from being taken as separators of the
    // macro's arguments.
    QCOMPARE(hosts, (QStringList{u"Sala-01"_s, u"Sala-02"_s, u"Sala-01"_s}));
}

void TestDeviceRepository::sendsTheProbe() {
    FakeDeviceUdpDatasource datasource;
    DeviceRepositoryImpl repository(datasource);
    DiscoverDevices discoverDevices(repository);

    finish(discoverDevices.execute());

    // One call from the repository's constructor and one from the search.
    QCOMPARE(datasource.initSocketCalls, 2);
    // One broadcast is right at this level: the repeated probes are made inside the real
    // datasource's sendBroadcast().
    const QList<QPair<QString, int>> expected{
        {u"Discovery: Tem dispositivo zelk na rede?"_s, 30303}};
    QCOMPARE(datasource.broadcasts, expected);
}

void TestDeviceRepository::passesTransportFailuresOnUnchanged() {
    FakeDeviceUdpDatasource datasource;
    const auto failure = std::make_exception_ptr(std::runtime_error("bind failed"));
    // Has to be set before the repository is made, as its constructor already asks for the socket.
    // That construction stands outside the try block, so the failure must not escape from it.
    datasource.failure = failure;
    DeviceRepositoryImpl repository(datasource);
    DiscoverDevices discoverDevices(repository);

    try {
        finish(discoverDevices.execute());
        QFAIL("the failure was swallowed");
    } catch (const std::runtime_error &error) {
        QCOMPARE(QByteArray(error.what()), "bind failed"_ba);
    }
    // A failed bind ends the search before a probe is handed to the datasource.
    QVERIFY(datasource.broadcasts.isEmpty());
}

QTEST_GUILESS_MAIN(TestDeviceRepository)
#include "tst_device_repository.moc"
