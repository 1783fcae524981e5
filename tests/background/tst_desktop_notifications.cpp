// Desktop notifications against a stand-in org.freedesktop.Notifications service on a private
// bus that the test starts (dbus-daemon); nothing reaches the desktop's own session bus.
#include "background_app.h"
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

using namespace zelk;
using background_app::Start;

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.Notifications");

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

    // The window hidden in the tray, a device stops answering: one notification, with the
    // words of the in-window news; the first check after the start, which finds the device
    // online, gives none.
    void deviceGoingOfflineGivesOneNotification() {
        QVERIFY(registerStandIn());
        QTcpServer device;
        QVERIFY(device.listen(QHostAddress::LocalHost));
        const SavedEquipment fonte = SavedEquipmentBuilder(QStringLiteral("e1"))
                                         .customName(QStringLiteral("Fonte & Rack"))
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
