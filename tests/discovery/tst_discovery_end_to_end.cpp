/*
 * Runs whole searches, from the controller down to the socket, against simulator processes in
 * other network namespaces. A test starts its simulators and waits until they listen, enters the
 * application's namespace, and only then makes the discovery objects, because a socket belongs to
 * the namespace it was created in. It then searches and reads the results from the controller and
 * its list of devices. The namespaces are made anew before each test, and the tests are skipped
 * where that is not possible.
 */
#include "core/controllers/device_controller.h"
#include "core/data/catalogue/product_catalogue.h"
#include "core/data/datasources/device_udp_datasource_impl.h"
#include "core/data/repositories/device_repository_impl.h"
#include "core/discovery/subnet_search.h"
#include "core/domain/usecases/discover_devices.h"
#include "core/models/device_list_model.h"
#include "network_namespace_pair.h"
#include "network_namespace_visit.h"
#include "recording_notifier.h"
#include "udp_test_support.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUdpSocket>

#include <memory>
#include <unistd.h>

using namespace zelk;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The device simulator running in a namespace, answering as the described devices.
class SimulatorIn {
public:
    // Builds "ip netns exec <space> <simulator> <options> --device <description> ...", with one
    // --device per entry. The process is merely started here; waitUntilListening() has to succeed
    // before a probe is sent, or the probe may find nobody.
    SimulatorIn(const QString &space, const QStringList &devices, const QStringList &options = {}) {
        QStringList arguments{u"netns"_s, u"exec"_s, space, QStringLiteral(DEVICE_SIM_PATH)};
        arguments += options;
        for (const QString &device : devices)
            arguments << u"--device"_s << device;
        m_process.start(u"ip"_s, arguments);
    }
    // Waiting after the request to stop lets the process end before its namespace is removed:
    // simulators are locals of a test, while the namespaces last until the next init() or the end
    // of the run.
    ~SimulatorIn() {
        m_process.terminate();
        m_process.waitForFinished();
    }
    bool waitUntilListening() {
        if (!m_process.waitForStarted())
            return false;
        QByteArray output;
        // Ten seconds for the whole wait. Each read waits 100 ms at most, so the deadline is
        // checked even when the process prints nothing.
        QDeadlineTimer deadline(10s);
        while (!output.contains("listening") && !deadline.hasExpired()) {
            m_process.waitForReadyRead(100);
            // Output is collected over all reads, since the word may arrive split between two of
            // them.
            output += m_process.readAllStandardOutput();
        }
        return output.contains("listening");
    }

private:
    QProcess m_process;
};

// The application's discovery objects, made inside the namespace being visited.
struct ApplicationSide {
    // Members are created in this order and destroyed in reverse, and each takes references to
    // earlier ones, so the order must stay. The repository's constructor already asks for the
    // socket, which is why the whole object may be made only after the namespace has been entered.
    DeviceUdpDatasourceImpl datasource;
    DeviceRepositoryImpl repository{datasource};
    DiscoverDevices discoverDevices{repository};
    const ProductCatalogue catalogue;
    RecordingNotifier notifier;
    DeviceController controller{discoverDevices, repository, catalogue, notifier, 1s};

    const Device &row(int index) const { return controller.devices()->deviceAt(index); }
    // Returns true when the search has ended within 10 s, whether or not it found or even sent
    // anything; callers check the outcome themselves. It relies on isScanning() being true once
    // startDiscovery() returns, as the wait would otherwise end at once.
    bool search() {
        controller.startDiscovery();
        return QTest::qWaitFor([this] { return !controller.isScanning(); }, 10000);
    }
};

} // namespace

// Real discovery runs between network namespaces joined by veth pairs: the application side
// broadcasts for real, simulators answer from addresses on the other sides.
class TestDiscoveryEndToEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot before each test function, and a skip in here skips that function.
    void init();
    void findsExactlyTheAnsweringDevices();
    void findsDevicesBehindEveryCardAndNamesTheCard();
    void namesTheProgramThatHoldsThePortAndBindsLater();
    void findsADeviceBehindARouterByUnicast();

private:
    // Kept in the fixture so that a test can add subnets to the pair that init() made.
    std::unique_ptr<NetworkNamespacePair> m_namespaces;
};

void TestDiscoveryEndToEnd::init() {
    if (::geteuid() != 0)
        QSKIP("needs root to create network namespaces (run as root, as CI does)");
    if (QStandardPaths::findExecutable(u"ip"_s).isEmpty())
        QSKIP("needs the ip command of iproute2 to create network namespaces");
    m_namespaces = std::make_unique<NetworkNamespacePair>();
    // An empty text means success. By the time create() runs, the assignment above has already
    // destroyed the previous test's pair.
    if (const QString error = m_namespaces->create(); !error.isEmpty())
        QSKIP(qPrintable(u"cannot create network namespaces here: "_s + error));
}

void TestDiscoveryEndToEnd::findsExactlyTheAnsweringDevices() {
    SimulatorIn simulator(
        m_namespaces->sim,
        {// Three devices from three addresses, a fourth sharing an address,
         // and replies that must never become devices.
         u"from=10.77.0.11,host=Sala-01,mac=02:AA:00:00:00:01,model=12"_s,
         u"from=10.77.0.12,host=Sala-02,mac=02:AA:00:00:00:02,lines=2"_s,
         u"from=10.77.0.13,host=Rack-03,mac=02:AA:00:00:00:03,lines=5,crlf=1,nul=3"_s,
         u"from=10.77.0.11,host=Sala-04,mac=02:AA:00:00:00:04,lines=4"_s,
         u"from=10.77.0.12,host=Quebrado,mac=02:AA:00:00:00:05,lines=3"_s,
         u"from=10.77.0.12,host=,mac=02:AA:00:00:00:06"_s,
         u"from=10.77.0.13,raw=Eco Discovery:\\nAA:BB"_s});
    QVERIFY(simulator.waitUntilListening());

    // Declared before the application's objects, so it is also destroyed after them and they live
    // entirely inside the namespace.
    NetworkNamespaceVisit visit(m_namespaces->app);
    QVERIFY(visit.entered());
    ApplicationSide side;
    // Placed on the datasource, below the sorting, so it also records the datagrams that the
    // repository drops.
    QSignalSpy datagrams(&side.datasource, &DeviceUdpDatasource::datagramReceived);
    QVERIFY(side.search());

    QStringList found;
    for (int row = 0; row < side.controller.devices()->rowCount(); ++row)
        found.append(side.row(row).host() + u'@' + side.row(row).ip());
    // Four of the seven descriptions become rows; the reply of three lines, the one with an empty
    // host and the one holding the probe's marker do not. Replies repeated in each round add no
    // rows, yet Sala-01 and Sala-04 stay apart although they share an address.
    QCOMPARE(found, (QStringList{u"Sala-01@10.77.0.11"_s, u"Sala-02@10.77.0.12"_s,
                                 u"Rack-03@10.77.0.13"_s, u"Sala-04@10.77.0.11"_s}));
    QVERIFY(side.controller.hasIpConflict(u"10.77.0.11"_s));
    // Firmware is the fifth line of a reply, and Rack-03 is described with lines=5.
    QCOMPARE(side.row(2).firmware(), u"3.2.0"_s);
    QCOMPARE(side.controller.searchProblem(), SearchProblem::None);

    // Per round, out of the one card, which also holds the default route: its limited and its
    // directed broadcast, and no second limited one as routed. Both come back to our socket;
    // the simulator, listening on 255.255.255.255, hears the limited one and answers it with
    // its seven replies.
    int ownProbes = 0;
    // Counts a datagram as our own probe when it comes from the application's address and starts
    // with the marker. The raw reply with "Eco Discovery:" fails both tests.
    for (const auto &datagram : datagrams)
        ownProbes += datagram.at(1).value<QHostAddress>() == QHostAddress(u"10.77.0.1"_s) &&
                     datagram.at(0).toByteArray().startsWith("Discovery:");
    // Three rounds with two broadcasts each give 6.
    QCOMPARE(ownProbes, 3 * 2);
    // The 6 probes and 3 rounds of 7 replies give 27, so an extra probe or a device answering
    // twice in a round would show.
    QCOMPARE(datagrams.size(), ownProbes + 3 * 7);
}

void TestDiscoveryEndToEnd::findsDevicesBehindEveryCardAndNamesTheCard() {
    if (const QString error = m_namespaces->addSecondSubnet(); !error.isEmpty())
        QSKIP(qPrintable(u"cannot add the second subnet here: "_s + error));
    SimulatorIn first(m_namespaces->sim,
                      {u"from=10.77.0.11,host=Primeira,mac=02:AA:00:00:01:01"_s,
                       u"from=192.168.50.7,host=Fabrica,mac=02:AA:00:00:01:02"_s});
    SimulatorIn second(m_namespaces->sim2,
                       {u"from=10.78.0.21,host=Segunda,mac=02:AA:00:00:02:01"_s});
    QVERIFY(first.waitUntilListening());
    QVERIFY(second.waitUntilListening());

    NetworkNamespaceVisit visit(m_namespaces->app);
    QVERIFY(visit.entered());
    ApplicationSide side;
    QVERIFY(side.search());

    // Looked up by host, because replies from two links have no fixed order between them.
    QHash<QString, Device> byHost;
    for (int row = 0; row < side.controller.devices()->rowCount(); ++row)
        byHost.insert(side.row(row).host(), side.row(row));
    QCOMPARE(byHost.size(), 3);

    // These are the application's own ends of the two links: interface name, address and prefix
    // length.
    const ReceivingInterface firstCard(m_namespaces->appLink, u"10.77.0.1"_s, 24);
    const ReceivingInterface secondCard(m_namespaces->secondLink, u"10.78.0.1"_s, 24);
    QCOMPARE(byHost.value(u"Primeira"_s).receivedOn(), firstCard);
    QCOMPARE(byHost.value(u"Segunda"_s).receivedOn(), secondCard);
    // The card is the one the reply came in on and cannot be worked out from the sender's address,
    // which lies in neither card's subnet.
    QCOMPARE(byHost.value(u"Fabrica"_s).receivedOn(), firstCard);
    QVERIFY(!byHost.value(u"Primeira"_s).isOutsideReceivingSubnet());
    QVERIFY(!byHost.value(u"Segunda"_s).isOutsideReceivingSubnet());
    QVERIFY(byHost.value(u"Fabrica"_s).isOutsideReceivingSubnet());

    // The row of the device on the wrong subnet carries the chip's explanation.
    const DeviceListModel *rows = side.controller.devices();
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QModelIndex index = rows->index(row, DeviceListModel::IpColumn);
        const bool factory = side.row(row).host() == u"Fabrica"_s;
        QCOMPARE(index.data(DeviceListModel::WrongSubnetRole).toBool(), factory);
        QCOMPARE(index.data(DeviceListModel::WrongSubnetWarningRole).toString(),
                 factory ? u"Fora da sub-rede de "_s + m_namespaces->appLink +
                               u" (10.77.0.0/24): ajuste o IP do computador ou do dispositivo"_s
                         : QString());
        // The tooltip names the receiving card in each row, with or without a warning.
        QVERIFY(index.data(Qt::ToolTipRole).toString().contains(side.row(row).receivedOn().name()));
    }
}

void TestDiscoveryEndToEnd::namesTheProgramThatHoldsThePortAndBindsLater() {
    NetworkNamespaceVisit visit(m_namespaces->app);
    QVERIFY(visit.entered());
    // Another program's socket on the port, without port reuse: here, this test's own.
    auto holder = std::make_unique<QUdpSocket>();
    // The port has to be taken before the application's objects are made, since creating them
    // already tries to bind. DontShareAddress makes that attempt fail.
    QVERIFY(holder->bind(QHostAddress::AnyIPv4, DeviceUdpDatasourceImpl::discoveryPort,
                         QAbstractSocket::DontShareAddress));
    ApplicationSide side;
    // A search that cannot bind still has to end; the failure shows up in searchProblem() and not
    // in this result.
    QVERIFY(side.search());
    QCOMPARE(side.controller.searchProblem(), SearchProblem::PortInUse);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QVERIFY2(side.controller.searchProblemText().endsWith(u"(PID "_s + pid + u')'),
             qPrintable(side.controller.searchProblemText()));

    holder.reset();
    // The same objects search again, so the earlier failure must not stop them from binding now
    // that the port is free.
    QVERIFY(side.search());
    QCOMPARE(udp_test_support::socketsOfThisProcessBoundTo(DeviceUdpDatasourceImpl::discoveryPort),
             1);
    // No simulator runs in this test. The change from PortInUse to NoAnswer shows that the old
    // problem was cleared and that this search got past the bind.
    QCOMPARE(side.controller.searchProblem(), SearchProblem::NoAnswer);
}

void TestDiscoveryEndToEnd::findsADeviceBehindARouterByUnicast() {
    if (const QString error = m_namespaces->addRoutedSubnet(); !error.isEmpty())
        QSKIP(qPrintable(u"cannot add the routed subnet here: "_s + error));
    // Listening on every address: the probe comes to the device's own address.
    SimulatorIn far(m_namespaces->far, {u"from=10.80.0.21,host=Remoto,mac=02:AA:00:00:03:01"_s},
                    {u"--listen"_s, u"0.0.0.0"_s});
    QVERIFY(far.waitUntilListening());

    NetworkNamespaceVisit visit(m_namespaces->app);
    QVERIFY(visit.entered());
    ApplicationSide side;
    // The broadcast search does not cross the router.
    QVERIFY(side.search());
    // Makes sure that the device found below is owed to the unicast search alone.
    QCOMPARE(side.controller.foundCount(), 0);

    SubnetSearch &search = side.controller.subnetSearch();
    // start() returns an error text, so an empty one means that the range was accepted and the
    // search is running.
    QCOMPARE(search.start(u"10.80.0.0/24"_s), QString());
    QTRY_VERIFY_WITH_TIMEOUT(!search.isRunning(), 20000);
    // A /24 has 256 addresses; without the network address .0 and the broadcast address .255, 254
    // are left to probe.
    QCOMPARE(search.sent(), 254);
    QCOMPARE(side.controller.foundCount(), 1);
    QCOMPARE(side.row(0).host(), u"Remoto"_s);
    QCOMPARE(side.row(0).ip(), u"10.80.0.21"_s);
    // It answered through the router: off its card's subnet by design, so no chip.
    QVERIFY(side.row(0).isOutsideReceivingSubnet());
    // The record's flag and the chip in the list are separate decisions. Fabrica, found by
    // broadcast, has both; this device has the flag but must not get the chip.
    QVERIFY(!side.controller.devices()
                 ->index(0, DeviceListModel::IpColumn)
                 .data(DeviceListModel::WrongSubnetRole)
                 .toBool());
}

// The event loop of a QCoreApplication is enough for the sockets, timers and processes used here.
QTEST_GUILESS_MAIN(TestDiscoveryEndToEnd)
#include "tst_discovery_end_to_end.moc"
