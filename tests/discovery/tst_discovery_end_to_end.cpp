#include "device_controller.h"
#include "device_repository_impl.h"
#include "device_udp_datasource_impl.h"
#include "discover_devices.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <sched.h>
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

namespace {

const QString pid = QString::number(QCoreApplication::applicationPid());

// Runs `ip` with the arguments; the error output on failure.
QString runIp(const QStringList &arguments) {
    QProcess ip;
    ip.start(u"ip"_s, arguments);
    if (!ip.waitForFinished(10000) || ip.exitStatus() != QProcess::NormalExit || ip.exitCode() != 0)
        return u"ip "_s + arguments.join(u' ') + u": "_s +
               QString::fromLocal8Bit(ip.readAllStandardError());
    return QString();
}

// Two namespaces, "app" (10.77.0.1) and "sim" (10.77.0.11 to .13), deleted again on destruction.
class NamespacePair {
public:
    const QString app = u"zelk-e2e-app-"_s + pid;
    const QString sim = u"zelk-e2e-sim-"_s + pid;

    QString create() {
        const QString appLink = u"zka"_s + pid;
        const QString simLink = u"zks"_s + pid;
        const QList<QStringList> steps{
            {u"netns"_s, u"add"_s, app},
            {u"netns"_s, u"add"_s, sim},
            {u"link"_s, u"add"_s, appLink, u"netns"_s, app, u"type"_s, u"veth"_s, u"peer"_s,
             u"name"_s, simLink, u"netns"_s, sim},
            {u"-n"_s, app, u"addr"_s, u"add"_s, u"10.77.0.1/24"_s, u"dev"_s, appLink},
            {u"-n"_s, app, u"link"_s, u"set"_s, u"lo"_s, u"up"_s},
            {u"-n"_s, app, u"link"_s, u"set"_s, appLink, u"up"_s},
            // 255.255.255.255 needs a route to leave by.
            {u"-n"_s, app, u"route"_s, u"add"_s, u"default"_s, u"dev"_s, appLink},
            {u"-n"_s, sim, u"addr"_s, u"add"_s, u"10.77.0.11/24"_s, u"dev"_s, simLink},
            {u"-n"_s, sim, u"addr"_s, u"add"_s, u"10.77.0.12/24"_s, u"dev"_s, simLink},
            {u"-n"_s, sim, u"addr"_s, u"add"_s, u"10.77.0.13/24"_s, u"dev"_s, simLink},
            {u"-n"_s, sim, u"link"_s, u"set"_s, u"lo"_s, u"up"_s},
            {u"-n"_s, sim, u"link"_s, u"set"_s, simLink, u"up"_s},
        };
        for (const QStringList &step : steps) {
            if (QString error = runIp(step); !error.isEmpty())
                return error;
            m_created = true;
        }
        return QString();
    }

    ~NamespacePair() {
        if (!m_created)
            return;
        runIp({u"netns"_s, u"del"_s, app});
        runIp({u"netns"_s, u"del"_s, sim});
    }

private:
    bool m_created = false;
};

// Moves this thread into a named network namespace and back out on destruction. Sockets
// created meanwhile belong to that namespace.
class NamespaceVisit {
public:
    explicit NamespaceVisit(const QString &name)
        : m_home(::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC)) {
        const int target = ::open(qPrintable(u"/run/netns/"_s + name), O_RDONLY | O_CLOEXEC);
        m_entered = target >= 0 && ::setns(target, CLONE_NEWNET) == 0;
        if (target >= 0)
            ::close(target);
    }
    ~NamespaceVisit() {
        if (m_entered)
            ::setns(m_home, CLONE_NEWNET);
        ::close(m_home);
    }
    bool entered() const { return m_entered; }

private:
    int m_home;
    bool m_entered = false;
};

} // namespace

void TestDiscoveryEndToEnd::findsExactlyTheAnsweringDevices() {
    if (::geteuid() != 0)
        QSKIP("needs root to create network namespaces (run as root, as CI does)");
    if (QStandardPaths::findExecutable(u"ip"_s).isEmpty())
        QSKIP("needs the ip command of iproute2 to create network namespaces");

    NamespacePair namespaces;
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

    NamespaceVisit visit(namespaces.app);
    QVERIFY(visit.entered());
    DeviceUdpDatasourceImpl datasource;
    DeviceRepositoryImpl repository(datasource);
    DiscoverDevices discoverDevices(repository);
    DeviceController controller(discoverDevices, repository, 1s);
    controller.init();
    QSignalSpy datagrams(&datasource, &DeviceUdpDatasource::datagramReceived);

    controller.startDiscovery();
    QTRY_VERIFY_WITH_TIMEOUT(!controller.isScanning.peek(), 10000);

    QStringList found;
    for (const Device &device : controller.devices.peek())
        found.append(device.host() + u'@' + device.ip());
    QCOMPARE(found, (QStringList{u"Sala-01@10.77.0.11"_s, u"Sala-02@10.77.0.12"_s,
                                 u"Rack-03@10.77.0.13"_s, u"Sala-04@10.77.0.11"_s}));
    QVERIFY(controller.hasIpConflict(u"10.77.0.11"_s));
    QCOMPARE(controller.devices.peek().at(2).zelkOs(), u"3.2.0"_s);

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
