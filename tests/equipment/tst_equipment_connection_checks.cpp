#include "connect_proxy_stand_in.h"
#include "core/controllers/my_equipments_controller.h"
#include "core/reachability/connection_attempt.h"
#include "core/reachability/connection_checker.h"
#include "core/system/open_file_limit.h"
#include "equipment_fixtures.h"
#include "hanging_listener.h"
#include "process_sockets.h"
#include "test_environment.h"

#include <QCoroTask>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <sys/resource.h>

using namespace zelk;
using namespace equipment_fixtures;

namespace {

// A port on loopback where nothing listens: connecting is refused.
quint16 closedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// Counts the connections that reach it, and keeps them open as a web server would.
class CountingListener : public QObject {
public:
    CountingListener() {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            while (m_server.nextPendingConnection())
                ++connections;
        });
    }
    QString port() const { return QString::number(m_server.serverPort()); }
    int connections = 0;

private:
    QTcpServer m_server;
};

// Attempts handed straight to a checker, with the time each result arrived.
struct Deliveries {
    explicit Deliveries(QString host = QStringLiteral("127.0.0.1")) : host(std::move(host)) {}

    QString host;
    QList<qint64> arrivals; // nanoseconds since `clock` started
    int reachable = 0;
    QElapsedTimer clock;

    void submit(ConnectionChecker &checker, QObject *owner, int count, quint16 port) {
        if (!clock.isValid())
            clock.start();
        for (int i = 0; i < count; ++i) {
            auto *attempt = new ConnectionAttempt(host, port, owner);
            QObject::connect(attempt, &ConnectionAttempt::finished, owner, [this](bool answered) {
                arrivals.append(clock.nsecsElapsed());
                reachable += answered ? 1 : 0;
            });
            attempt->start(checker);
        }
    }
};

} // namespace

class TestEquipmentConnectionChecks : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    std::optional<bool> onlineFlagOf(MyEquipmentsController &controller, const QString &id) {
        const std::optional<SavedEquipment> equipment = controller.equipmentWithId(id);
        if (!equipment)
            return std::nullopt;
        return equipment->isOnline();
    }

    // Whether the listener stays without new connections for ten check periods.
    bool noConnectionReaches(const CountingListener &listener, std::chrono::milliseconds period) {
        const int before = listener.connections;
        QTest::qWait(int(10 * period.count()));
        return listener.connections == before;
    }

    // The attempts waiting for an answer from the port, once they have all started.
    int settledAttemptsTo(quint16 port) {
        QTest::qWait(100);
        return process_sockets::tcpAttemptsTo(port);
    }

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void portText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("port");
        QTest::newRow("number") << "8080" << qint64(8080);
        QTest::newRow("not a number is tried on 80") << "http" << qint64(80);
        QTest::newRow("empty is tried on 80") << "" << qint64(80);
        QTest::newRow("spaces around") << " 81 " << qint64(81);
        QTest::newRow("outside the port range stays out") << "70000" << qint64(70000);
        QTest::newRow("negative stays out") << "-1" << qint64(-1);
    }

    void portText() {
        QFETCH(QString, text);
        QFETCH(qint64, port);
        QCOMPARE(ConnectionAttempt::portFromText(text), port);
    }

    void checkSetsTheOnlineFlag_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<QString>("port"); // empty: the listener's or the closed port
        QTest::addColumn<bool>("online");
        QTest::newRow("listening port is online") << "127.0.0.1" << true << "" << true;
        QTest::newRow("refused port is offline") << "127.0.0.1" << false << "" << false;
        QTest::newRow("spaces around the address are trimmed")
            << "  127.0.0.1\t" << true << "" << true;
        QTest::newRow("host name") << "localhost" << true << "" << true;
        QTest::newRow("port outside the range is offline")
            << "127.0.0.1" << true << "70000" << false;
        QTest::newRow("port zero is offline") << "127.0.0.1" << true << "0" << false;
    }

    void checkSetsTheOnlineFlag() {
        QFETCH(QString, ip);
        QFETCH(bool, listening);
        QFETCH(QString, port);
        QFETCH(bool, online);
        CountingListener listener;
        if (port.isEmpty())
            port = listening ? listener.port() : QString::number(closedPort());
        SavedEquipment::Fields fields = equipment("e1", "AA", port).fields();
        fields.ip = ip;
        store(*env->preferences, {{"g1", "Geral"}}, {SavedEquipment(fields)});
        const PreciseDateTime before = PreciseDateTime::now();
        auto &controller = startController(*env);

        QCoro::waitFor(controller.checkConnection(controller.equipments().first()));
        const SavedEquipment checked = controller.equipments().first();
        QCOMPARE(checked.isOnline(), online);
        QCOMPARE(checked.ip(), ip);
        QVERIFY(checked.updatedAt() >= before);
        QCOMPARE(controller.pendingChecks(), 0);
    }

    void textThatIsNoPortIsTriedOn80() {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 80))
            QSKIP("port 80 of loopback cannot be opened here");
        store(*env->preferences, {{"g1", "Geral"}}, {equipment("e1", "AA", QStringLiteral("web"))});
        auto &controller = startController(*env);
        QCoro::waitFor(controller.checkAllConnections());
        QCOMPARE(onlineFlagOf(controller, "e1"), std::optional<bool>(true));
    }

    void removedWhileItsAttemptIsPendingStaysRemoved() {
        CountingListener listener;
        store(*env->preferences, {{"g1", "Geral"}},
              {equipment("e1", "AA", listener.port()), equipment("e2", "BB", listener.port())});
        auto &controller = startController(*env);
        QCoro::Task<> pass = controller.checkAllConnections();
        QCoro::waitFor(controller.removeEquipment(QStringLiteral("e1")));
        QCoro::waitFor(pass);
        QCOMPARE(controller.equipments().size(), 1);
        QCOMPARE(onlineFlagOf(controller, "e2"), std::optional<bool>(true));
    }

    void passesShareThePendingAttemptOfAnEquipment() {
        HangingListener hanging;
        QVERIFY(hanging.isReady());
        const QString port = QString::number(hanging.port());
        store(*env->preferences, {{"g1", "Geral"}},
              {equipment("e1", "AA", port), equipment("e2", "BB", port)});
        auto &controller = startController(*env);
        for (int pass = 0; pass < 5; ++pass)
            controller.checkAllConnections();
        QCOMPARE(settledAttemptsTo(hanging.port()), 2);

        // A changed address is a new attempt; the old one still runs to its end.
        const QString name = controller.equipments().first().customName();
        QCoro::waitFor(controller.editEquipment("e1", name, QStringLiteral("127.0.0.1 "), port));
        QCOMPARE(settledAttemptsTo(hanging.port()), 2);
        QCoro::waitFor(controller.editEquipment("e1", name, QStringLiteral("127.0.0.1 "),
                                                QString::number(closedPort())));
        QCoro::waitFor(controller.checkConnection(*controller.equipmentWithId("e1")));
        QCOMPARE(onlineFlagOf(controller, "e1"), std::optional<bool>(false));
        QCOMPARE(settledAttemptsTo(hanging.port()), 2);
    }

    // A result changes the row of its equipment alone, and the counts with it.
    void resultChangesOneRowAndTheCounts() {
        CountingListener listener;
        store(*env->preferences, {{"g1", "Geral"}},
              {equipment("e1", "AA", listener.port()), equipment("e2", "BB", listener.port()),
               equipment("e3", "CC", QString::number(closedPort()))});
        auto &controller = startController(*env);
        QTRY_COMPARE(controller.property("onlineCount").toInt(), 2);
        QCOMPARE(controller.property("offlineCount").toInt(), 1);
        QCOMPARE(controller.property("totalCount").toInt(), 3);

        QSignalSpy changed(controller.equipmentModel(), &QAbstractItemModel::dataChanged);
        QSignalSpy counts(&controller, &MyEquipmentsController::countsChanged);
        const QString name = controller.equipments().at(1).customName();
        QCoro::waitFor(controller.editEquipment("e2", name, QStringLiteral("127.0.0.1"),
                                                QString::number(closedPort())));
        QTRY_COMPARE(controller.onlineCount(), 1);
        QCOMPARE(controller.offlineCount(), 2);
        QCOMPARE(counts.size(), 1);
        QCOMPARE(changed.size(), 2); // the edit, then the result
        for (const QList<QVariant> &change : std::as_const(changed)) {
            QCOMPARE(change.at(0).toModelIndex().row(), 1);
            QCOMPARE(change.at(1).toModelIndex().row(), 1);
        }
        QVERIFY(
            changed.last().at(2).value<QList<int>>().contains(SavedEquipmentListModel::OnlineRole));
    }

    // The connect time of each answered check is shown; the tooltip keeps the last ten.
    void connectTimesOfTheLastTenChecks() {
        CountingListener listener;
        store(*env->preferences, {{"g1", "Geral"}},
              {equipment("e1", "AA", listener.port()),
               equipment("e2", "BB", QString::number(closedPort()))});
        auto &controller = startController(*env);
        QAbstractItemModel *model = controller.equipmentModel();
        QTRY_VERIFY(model->index(1, 0).data(SavedEquipmentListModel::CheckedRole).toBool());
        for (int pass = 0; pass < 12; ++pass)
            QCoro::waitFor(controller.checkAllConnections());

        const QModelIndex answering = model->index(0, 0);
        const QVariantList times =
            answering.data(SavedEquipmentListModel::ConnectTimesRole).toList();
        QCOMPARE(times.size(), 10);
        QCOMPARE(answering.data(SavedEquipmentListModel::ConnectTimeRole), times.last());
        QVERIFY(times.last().toDouble() >= 0);
        QVERIFY(answering.data(SavedEquipmentListModel::LastAnswerRole).toDateTime().isValid());

        const QModelIndex refused = model->index(1, 0);
        QVERIFY(!refused.data(SavedEquipmentListModel::ConnectTimeRole).isValid());
        QVERIFY(refused.data(SavedEquipmentListModel::ConnectTimesRole).toList().isEmpty());
        QVERIFY(!refused.data(SavedEquipmentListModel::LastAnswerRole).isValid());
    }

    // Attempts beyond the sockets the checker may hold wait for a free one instead of failing;
    // a device that never answers holds one socket, the others go on.
    void attemptsBeyondTheCapacityWait() {
        HangingListener hanging;
        QVERIFY(hanging.isReady());
        CountingListener listener;
        QObject owner;
        ConnectionChecker checker(2);
        Deliveries deliveries;
        deliveries.submit(checker, &owner, 1, hanging.port());
        deliveries.submit(checker, &owner, 20, quint16(listener.port().toUInt()));
        QTRY_COMPARE(deliveries.arrivals.size(), 20);
        QCOMPARE(deliveries.reachable, 20);
        QCOMPARE(listener.connections, 20);
        QCOMPARE(checker.mostSocketsOpen(), 2);
        // The one that never answers holds the only socket left.
        QCOMPARE(process_sockets::tcpAttemptsTo(hanging.port()), 1);
        QCOMPARE(process_sockets::tcpConnectionsTo(quint16(listener.port().toUInt())), 0);
    }

    // A proxy accepts every connection for the device behind it, up or down: the checks go
    // straight to the device. (Qt never proxies a loopback address; 0.0.0.0 also reaches this
    // machine, but is not one.)
    void checksNeverGoThroughAProxy() {
        ConnectProxyStandIn proxy;
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port()));
        const auto restore = qScopeGuard([] { QNetworkProxy::setApplicationProxy({}); });
        CountingListener listener;
        QObject owner;
        ConnectionChecker checker;
        Deliveries deliveries(QStringLiteral("0.0.0.0"));
        deliveries.submit(checker, &owner, 1, closedPort());
        deliveries.submit(checker, &owner, 1, quint16(listener.port().toUInt()));
        QTRY_COMPARE(deliveries.arrivals.size(), 2);
        QCOMPARE(deliveries.reachable, 1);
        QCOMPARE(listener.connections, 1);
        QCOMPARE(proxy.connections(), 0);
    }

    // Attempts that get no answer leave the window of attempts run at once after a moment,
    // even when none of them ends: what waits behind a full window of them still starts.
    void attemptsThatNeverEndDoNotHoldTheOthersUp() {
        HangingListener hanging;
        QVERIFY(hanging.isReady());
        CountingListener listener;
        QObject owner;
        ConnectionChecker checker;
        Deliveries deliveries;
        deliveries.submit(checker, &owner, ConnectionProber::window + 44, hanging.port());
        deliveries.submit(checker, &owner, 5, quint16(listener.port().toUInt()));
        QTRY_COMPARE_WITH_TIMEOUT(deliveries.reachable, 5, 5000);
    }

    // With a time limit, attempts that get no answer fail when it runs out, those still
    // waiting for a socket included; the others end as usual.
    void timeLimitEndsAttemptsThatGetNoAnswer() {
        HangingListener hanging;
        QVERIFY(hanging.isReady());
        CountingListener listener;
        QObject owner;
        ConnectionChecker checker(3, std::chrono::milliseconds(300));
        Deliveries deliveries;
        deliveries.submit(checker, &owner, 2, quint16(listener.port().toUInt()));
        deliveries.submit(checker, &owner, 6, hanging.port());
        QTRY_COMPARE_WITH_TIMEOUT(deliveries.arrivals.size(), 8, 3000);
        QCOMPARE(deliveries.reachable, 2);
        QVERIFY2(deliveries.arrivals.last() >= 300'000'000,
                 qPrintable(QString::number(deliveries.arrivals.last() / 1e6)));
        QTRY_COMPARE(process_sockets::tcpAttemptsTo(hanging.port()), 0);
    }

    void ipv6AddressesAnswerOrRefuse() {
        QTcpServer listening;
        QTcpServer closing;
        if (!listening.listen(QHostAddress::LocalHostIPv6) ||
            !closing.listen(QHostAddress::LocalHostIPv6))
            QSKIP("IPv6 loopback is not available here");
        const quint16 closedPort = closing.serverPort();
        closing.close();
        QObject owner;
        ConnectionChecker checker;
        Deliveries deliveries(QStringLiteral("::1"));
        deliveries.submit(checker, &owner, 1, listening.serverPort());
        deliveries.submit(checker, &owner, 1, closedPort);
        QTRY_COMPARE(deliveries.arrivals.size(), 2);
        QCOMPARE(deliveries.reachable, 1);
    }

    // Results reach the user-interface thread in batches at least a hand-over interval apart.
    void resultsArriveInSpacedBatches() {
        CountingListener listener;
        QObject owner;
        ConnectionChecker checker;
        Deliveries deliveries;
        for (int round = 0; round < 10; ++round) {
            deliveries.submit(checker, &owner, 30, quint16(listener.port().toUInt()));
            QTest::qWait(5);
        }
        QTRY_COMPARE(deliveries.arrivals.size(), 300);
        // One hand-over stops once its budget has elapsed, so its arrivals lie within the
        // budget of its first, give or take the processor being taken away in between.
        const qint64 handOverSpan =
            (ConnectionChecker::handOverBudget + std::chrono::milliseconds(4)).count() * 1'000'000;
        const qint64 interval =
            (ConnectionChecker::handOverInterval - std::chrono::milliseconds(1)).count() * 1000000;
        qint64 lastHandOver = -1;
        int handOvers = 0;
        for (qint64 arrival : std::as_const(deliveries.arrivals)) {
            if (lastHandOver < 0 || arrival - lastHandOver > handOverSpan) {
                if (lastHandOver >= 0)
                    QVERIFY2(arrival - lastHandOver >= interval,
                             qPrintable(QString::number((arrival - lastHandOver) / 1e6)));
                lastHandOver = arrival;
                ++handOvers;
            }
        }
        QVERIFY(handOvers < 300);
    }

    void softDescriptorLimitRaisedToTheHardOne() {
        const long soft = open_file_limit::raiseSoftToHard();
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        QCOMPARE(limit.rlim_cur, limit.rlim_max);
        QVERIFY(soft > 0);
        QVERIFY(open_file_limit::descriptorsLeft() > 0);
        QVERIFY(open_file_limit::descriptorsLeft() < soft);
    }

    // Loading runs one pass and no more. Monitoring (the saved devices page shown) runs a pass
    // at once and then one every period; stopping it ends the periodic passes.
    void monitoringRunsAPassEveryPeriod() {
        constexpr std::chrono::milliseconds period(20);
        CountingListener listener;
        store(*env->preferences, {{"g1", "Geral"}}, {equipment("e1", "AA", listener.port())});
        auto &controller = startController(*env, period);
        QTRY_COMPARE(listener.connections, 1);
        QTRY_COMPARE(onlineFlagOf(controller, "e1"), std::optional<bool>(true));
        QVERIFY(noConnectionReaches(listener, period));

        controller.setMonitoring(false);
        QVERIFY(noConnectionReaches(listener, period));
        controller.setMonitoring(true);
        QTRY_VERIFY(listener.connections >= 4);

        controller.setMonitoring(false);
        QTRY_COMPARE(controller.pendingChecks(), 0);
        QTest::qWait(int(2 * period.count())); // the last attempts reach the listener
        QVERIFY(noConnectionReaches(listener, period));
    }
};

QTEST_GUILESS_MAIN(TestEquipmentConnectionChecks)
#include "tst_equipment_connection_checks.moc"
