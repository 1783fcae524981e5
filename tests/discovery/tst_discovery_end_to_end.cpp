#include "data/datasources/device_udp_datasource_impl.h"
#include "data/repositories/device_repository_impl.h"
#include "domain/usecases/discover_devices.h"
#include "network_namespace_pair.h"
#include "network_namespace_visit.h"
#include "presentation/controllers/device_controller.h"
#include "presentation/models/device_list_model.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

using namespace zelk;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// A real discovery run between two network namespaces joined by a veth pair: the application
// side broadcasts for real, the simulator answers from several addresses on the other side.
class TestDiscoveryEndToEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsExactlyTheAnsweringDevices();
};

void TestDiscoveryEndToEnd::findsExactlyTheAnsweringDevices() {
    if (::geteuid() != 0)
        QSKIP("needs root to create network namespaces (run as root, as CI does)");
    if (QStandardPaths::findExecutable(u"ip"_s).isEmpty())
        QSKIP("needs the ip command of iproute2 to create network namespaces");

    NetworkNamespacePair namespaces;
    if (const QString error = namespaces.create(); !error.isEmpty())
        QSKIP(qPrintable(u"cannot create network namespaces here: "_s + error));

    QProcess simulator;
    simulator.start(
        u"ip"_s, {u"netns"_s, u"exec"_s, namespaces.sim, QStringLiteral(DEVICE_SIM_PATH),
                  // Three devices from three addresses, a fourth sharing an address,
                  // and replies that must never become devices.
                  u"--device"_s, u"from=10.77.0.11,host=Sala-01,mac=02:AA:00:00:00:01,model=12"_s,
                  u"--device"_s, u"from=10.77.0.12,host=Sala-02,mac=02:AA:00:00:00:02,lines=2"_s,
                  u"--device"_s,
                  u"from=10.77.0.13,host=Rack-03,mac=02:AA:00:00:00:03,lines=5,crlf=1,nul=3"_s,
                  u"--device"_s, u"from=10.77.0.11,host=Sala-04,mac=02:AA:00:00:00:04,lines=4"_s,
                  u"--device"_s, u"from=10.77.0.12,host=Quebrado,mac=02:AA:00:00:00:05,lines=3"_s,
                  u"--device"_s, u"from=10.77.0.12,host=,mac=02:AA:00:00:00:06"_s, u"--device"_s,
                  u"from=10.77.0.13,raw=Eco Discovery:\\nAA:BB"_s});
    QVERIFY(simulator.waitForStarted());
    QByteArray simulatorOutput;
    const auto simulatorSaid = [&](const QByteArray &text) {
        simulatorOutput += simulator.readAllStandardOutput();
        return simulatorOutput.contains(text);
    };
    QTRY_VERIFY_WITH_TIMEOUT(simulatorSaid("listening"), 10000);

    NetworkNamespaceVisit visit(namespaces.app);
    QVERIFY(visit.entered());
    DeviceUdpDatasourceImpl datasource;
    DeviceRepositoryImpl repository(datasource);
    DiscoverDevices discoverDevices(repository);
    DeviceController controller(discoverDevices, repository, 1s);
    controller.init();
    QSignalSpy datagrams(&datasource, &DeviceUdpDatasource::datagramReceived);

    controller.startDiscovery();
    QTRY_VERIFY_WITH_TIMEOUT(!controller.isScanning(), 10000);

    QStringList found;
    for (int row = 0; row < controller.devices()->rowCount(); ++row)
        found.append(controller.devices()->deviceAt(row).host() + u'@' +
                     controller.devices()->deviceAt(row).ip());
    QCOMPARE(found, (QStringList{u"Sala-01@10.77.0.11"_s, u"Sala-02@10.77.0.12"_s,
                                 u"Rack-03@10.77.0.13"_s, u"Sala-04@10.77.0.11"_s}));
    QVERIFY(controller.hasIpConflict(u"10.77.0.11"_s));
    QCOMPARE(controller.devices()->deviceAt(2).zelkOs(), u"3.2.0"_s);

    // Our own probes came back to the socket, and the simulator answered all three.
    int ownProbes = 0;
    for (const auto &datagram : datagrams)
        ownProbes += datagram.at(1).value<QHostAddress>() == QHostAddress(u"10.77.0.1"_s) &&
                     datagram.at(0).toByteArray().startsWith("Discovery:");
    QCOMPARE(ownProbes, 3);
    QCOMPARE(datagrams.size(), 3 + 3 * 7);

    simulator.terminate();
    simulator.waitForFinished();
}

QTEST_GUILESS_MAIN(TestDiscoveryEndToEnd)
#include "tst_discovery_end_to_end.moc"
