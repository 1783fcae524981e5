// Desktop notifications against a stand-in org.freedesktop.Notifications service on a private
// bus that the test starts (dbus-daemon); nothing reaches the desktop's own session bus. The
// device that goes offline is on this host, or (as root) in a network namespace of the test's
// own behind a link that goes down.
#include "background_app.h"
#include "network_namespace_pair.h"
#include "network_namespace_visit.h"
#include "saved_equipment_builder.h"

#include "core/controllers/my_equipments_controller.h"
#include "ui/application/freedesktop_notifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <unistd.h>

using namespace zelk;
using background_app::Start;

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.Notifications");

// Sets up two network namespaces joined by a link; why it could not, or empty text.
QString makeNamespaces(NetworkNamespacePair &namespaces) {
    if (::geteuid() != 0)
        return QStringLiteral("needs root to create network namespaces (run as root, as CI does)");
    if (QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty())
        return QStringLiteral("needs the ip command of iproute2 to create network namespaces");
    if (const QString error = namespaces.create(); !error.isEmpty())
        return QStringLiteral("cannot create network namespaces here: ") + error;
    return QString();
}

} // namespace

// What a notification server does, as far as the program uses it: it tells its capabilities
// and keeps every notification.
class NotificationsStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Received {
        QString appName;
        QString summary;
        QString body;
        QVariantMap hints;
    };
    QList<Received> received;
    QStringList capabilities{QStringLiteral("body"), QStringLiteral("body-markup")};

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString &appName, uint, const QString &, const QString &summary,
                const QString &body, const QStringList &, const QVariantMap &hints, int) {
        received.append({appName, summary, body, hints});
        return uint(received.size());
    }
};

class TestDesktopNotifications : public QObject {
    Q_OBJECT
    QTemporaryDir folder;
    QProcess daemon;
    QString address;
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<MyApp> app;
    std::unique_ptr<NotificationsStandIn> standIn;
    int connections = 0;

    QDBusConnection connectToTheBus() {
        return QDBusConnection::connectToBus(address, QStringLiteral("test%1").arg(++connections));
    }

    bool registerStandIn() {
        QDBusConnection bus = connectToTheBus();
        return bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), standIn.get(),
                                  QDBusConnection::ExportAllSlots) &&
               bus.registerService(serviceName);
    }

private Q_SLOTS:
    void initTestCase() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty())
            QSKIP("dbus-daemon is missing (Debian package dbus-daemon)");
        // The system's session bus configuration, listening in a folder of the test's own.
        daemon.start(program, {QStringLiteral("--session"),
                               QStringLiteral("--address=unix:dir=") + folder.path(),
                               QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        QVERIFY(daemon.waitForStarted());
        QTRY_VERIFY(daemon.canReadLine());
        address = QString::fromUtf8(daemon.readLine().trimmed());
        QVERIFY(!address.isEmpty());
    }

    void cleanupTestCase() {
        if (daemon.state() == QProcess::Running) {
            daemon.terminate();
            daemon.waitForFinished();
        }
    }

    void init() {
        env = std::make_unique<TestEnvironment>();
        standIn = std::make_unique<NotificationsStandIn>();
    }

    void cleanup() {
        app.reset();
        env.reset();
        for (int i = 1; i <= connections; ++i)
            QDBusConnection::disconnectFromBus(QStringLiteral("test%1").arg(i));
        standIn.reset();
        QApplication::setQuitOnLastWindowClosed(true);
    }

    void deviceGoingOfflineGivesOneNotification_data() {
        QTest::addColumn<bool>("behindALink");
        QTest::newRow("on this host, stops listening") << false;
        QTest::newRow("in another network namespace, its link goes down") << true;
    }

    // The window hidden in the tray, a device stops answering: one notification, with the
    // words of the in-window news; the first check after the start, which finds the device
    // online, gives none.
    void deviceGoingOfflineGivesOneNotification() {
        QFETCH(bool, behindALink);
        std::unique_ptr<NetworkNamespacePair> namespaces;
        QHostAddress address(QHostAddress::LocalHost);
        if (behindALink) {
            namespaces = std::make_unique<NetworkNamespacePair>();
            if (const QString problem = makeNamespaces(*namespaces); !problem.isEmpty())
                QSKIP(qPrintable(problem));
            address = QHostAddress(QStringLiteral("10.77.0.12"));
        }
        QVERIFY(registerStandIn());
        QTcpServer device;
        {
            std::optional<NetworkNamespaceVisit> inSim;
            if (namespaces)
                QVERIFY(inSim.emplace(namespaces->sim).entered());
            QVERIFY(device.listen(address));
        }
        // The checks' thread starts here, so it is in the program's namespace too.
        std::optional<NetworkNamespaceVisit> inApp;
        if (namespaces)
            QVERIFY(inApp.emplace(namespaces->app).entered());
        const SavedEquipment fonte = SavedEquipmentBuilder(QStringLiteral("e1"))
                                         .customName(QStringLiteral("Fonte & Rack"))
                                         .ip(address.toString())
                                         .port(QString::number(device.serverPort()))
                                         .build();
        app = background_app::started(
            *env, Start{.choice = true,
                        .desktopNotifier = std::make_shared<FreedesktopNotifier>(connectToTheBus()),
                        .equipments = {fonte},
                        .checkPeriod = std::chrono::milliseconds(100)});
        QVERIFY(!app->close());
        MyEquipmentsController &equipments = app->context().equipments();
        QTRY_COMPARE(equipments.onlineCount(), 1);

        if (namespaces)
            QCOMPARE(QProcess::execute(QStringLiteral("ip"),
                                       {QStringLiteral("-n"), namespaces->app,
                                        QStringLiteral("link"), QStringLiteral("set"),
                                        namespaces->appLink, QStringLiteral("down")}),
                     0);
        else
            device.close();
        QTRY_COMPARE_WITH_TIMEOUT(standIn->received.size(), 1, 10000);
        const NotificationsStandIn::Received &notification = standIn->received.first();
        QCOMPARE(notification.appName, QStringLiteral("Zelk Device Discovery"));
        QCOMPARE(notification.summary, QStringLiteral("Dispositivos offline"));
        // The server reads markup: the name shows as the text it is.
        QCOMPARE(notification.body, QStringLiteral("\"Fonte &amp; Rack\" ficou offline"));
        QCOMPARE(notification.hints.value(QStringLiteral("desktop-entry")).toString(),
                 FreedesktopNotifier::desktopEntry);

        // Further passes find the device offline still: nothing more to tell.
        QSignalSpy checks(equipments.equipmentModel(), &QAbstractItemModel::dataChanged);
        QTRY_VERIFY(checks.size() >= 3);
        QCOMPARE(standIn->received.size(), 1);
        app.reset();
    }

    // Without a bus, or while the bus has no notification service, notifications go nowhere
    // and nothing waits; a service that comes later gets the later ones.
    void missingServiceHoldsNothingUp() {
        FreedesktopNotifier noBus(QDBusConnection(QStringLiteral("no such connection")));
        noBus.show(QStringLiteral("Dispositivos offline"), QStringLiteral("a"), true);

        QDBusConnection bus = connectToTheBus();
        FreedesktopNotifier notifier(bus);
        standIn->capabilities = {QStringLiteral("body")};
        notifier.show(QStringLiteral("Dispositivos offline"), QStringLiteral("early"), true);
        // The bus answers a connection in order: once this answer is in, so is the one the
        // notifier waits for, and the next turn of the event loop hands it over.
        QVERIFY(!bus.interface()->isServiceRegistered(serviceName).value());
        QCoreApplication::processEvents();
        QVERIFY(registerStandIn());
        QTRY_VERIFY(bus.interface()->isServiceRegistered(serviceName).value());
        notifier.show(QStringLiteral("Dispositivos de volta"), QStringLiteral("<late>"), false);
        QTRY_COMPARE(standIn->received.size(), 1);
        QCOMPARE(standIn->received.first().summary, QStringLiteral("Dispositivos de volta"));
        // This server shows the message as plain text.
        QCOMPARE(standIn->received.first().body, QStringLiteral("<late>"));
    }
};

QTEST_MAIN(TestDesktopNotifications)
#include "tst_desktop_notifications.moc"
