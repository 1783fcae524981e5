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
        uint replacesId;
    };
    QList<Received> received;
    QStringList capabilities{QStringLiteral("body"), QStringLiteral("body-markup")};

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }
    // A notification that replaces another keeps its id.
    uint Notify(const QString &appName, uint replacesId, const QString &, const QString &summary,
                const QString &body, const QStringList &, const QVariantMap &hints, int) {
        received.append({appName, summary, body, hints, replacesId});
        return replacesId != 0 ? replacesId : uint(received.size());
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
        QSignalSpy answered(&notifier, &FreedesktopNotifier::serviceAnswered);
        standIn->capabilities = {QStringLiteral("body")};
        notifier.show(QStringLiteral("Dispositivos offline"), QStringLiteral("early"), true);
        QVERIFY(answered.wait());
        QCOMPARE(answered.first().first().toBool(), false);
        QVERIFY(registerStandIn());
        QTRY_VERIFY(bus.interface()->isServiceRegistered(serviceName).value());
        notifier.show(QStringLiteral("Dispositivos de volta"), QStringLiteral("<late>"), false);
        QVERIFY(answered.wait());
        QCOMPARE(answered.last().first().toBool(), true);
        QTRY_COMPARE(standIn->received.size(), 1);
        QCOMPARE(standIn->received.first().summary, QStringLiteral("Dispositivos de volta"));
        // This server shows the message as plain text.
        QCOMPARE(standIn->received.first().body, QStringLiteral("<late>"));
    }

    // The news of one story is one notification on the desktop: each piece takes the place of
    // the one before, even one that comes before the service gave the first one's id (the
    // newest of those only); another story, or a notification of no story, is a new one.
    void storyStaysOneNotification() {
        QVERIFY(registerStandIn());
        FreedesktopNotifier notifier(connectToTheBus());
        const QString title = QStringLiteral("Dispositivos offline");
        const QString story = QStringLiteral("reachability-1");
        for (const int count : {682, 1404, 10000})
            notifier.showInPlace(
                story, title, QStringLiteral("%1 dispositivos ficaram offline").arg(count), true);
        QTRY_COMPARE(standIn->received.size(), 2);
        QCOMPARE(standIn->received.at(0).replacesId, 0u);
        QCOMPARE(standIn->received.at(1).replacesId, 1u);
        QCOMPARE(standIn->received.at(1).body,
                 QStringLiteral("10000 dispositivos ficaram offline"));

        notifier.showInPlace(story, title, QStringLiteral("10001 dispositivos ficaram offline"),
                             true);
        QTRY_COMPARE(standIn->received.size(), 3);
        QCOMPARE(standIn->received.at(2).replacesId, 1u);

        notifier.show(title, QStringLiteral("\"Fonte\" ficou offline"), true);
        notifier.showInPlace(QStringLiteral("reachability-2"), title,
                             QStringLiteral("2 dispositivos ficaram offline"), true);
        QTRY_COMPARE(standIn->received.size(), 5);
        QCOMPARE(standIn->received.at(3).replacesId, 0u);
        QCOMPARE(standIn->received.at(4).replacesId, 0u);
    }

    // Whatever the program is asked to show, what leaves it is cut to what a notification
    // shows, never between the halves of a character.
    void longTextsAreCutBeforeTheyLeave() {
        QVERIFY(registerStandIn());
        FreedesktopNotifier notifier(connectToTheBus());
        const QString clef = QStringLiteral("\U0001D11E");
        QString title(FreedesktopNotifier::longestTitle - 2, u't');
        title += clef + clef;
        notifier.show(title, QString(1'000'000, u'm'), true);
        QTRY_COMPARE(standIn->received.size(), 1);
        const NotificationsStandIn::Received &received = standIn->received.first();
        QCOMPARE(received.summary,
                 QString(FreedesktopNotifier::longestTitle - 2, u't') + QChar(0x2026));
        QCOMPARE(received.body.size(), FreedesktopNotifier::longestMessage);
        QVERIFY(received.body.endsWith(QChar(0x2026)));
    }
};

QTEST_MAIN(TestDesktopNotifications)
#include "tst_desktop_notifications.moc"
