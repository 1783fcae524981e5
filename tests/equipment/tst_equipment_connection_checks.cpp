#include "connection_attempt.h"
#include "equipment_fixtures.h"
#include "hanging_listener.h"
#include "main_screen.h"
#include "my_equipments_controller.h"
#include "test_environment.h"

#include <QCoroTask>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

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

} // namespace

class TestEquipmentConnectionChecks : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    std::optional<bool> onlineFlagOf(MyEquipmentsController &controller, const QString &id) {
        const qsizetype index = controller.equipments.indexWhere(
            [&id](const SavedEquipment &equipment) { return equipment.id() == id; });
        if (index < 0)
            return std::nullopt;
        return controller.equipments.peek().at(index).isOnline();
    }

    int pendingAttempts(MyEquipmentsController &controller) {
        int pending = 0;
        for (const ConnectionAttempt *attempt : controller.findChildren<ConnectionAttempt *>())
            pending += attempt->isFinished() ? 0 : 1;
        return pending;
    }

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void portText_data() {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<qint64>("port");
        QTest::newRow("number") << "8080" << qint64(8080);
        QTest::newRow("not a number is tried on 80") << "http" << qint64(80);
        QTest::newRow("empty is tried on 80") << "" << qint64(80);
        QTest::newRow("spaces around") << " 81 " << qint64(81);
        QTest::newRow("outside the port range stays out") << "70000" << qint64(70000);
        QTest::newRow("negative stays out") << "-1" << qint64(-1);
    }

    void portText() {
        QFETCH(QString, porta);
        QFETCH(qint64, port);
        QCOMPARE(ConnectionAttempt::portFromText(porta), port);
    }

    void checkSetsTheOnlineFlag_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<QString>("porta"); // empty: the listener's or the closed port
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
        QFETCH(QString, porta);
        QFETCH(bool, online);
        CountingListener listener;
        if (porta.isEmpty())
            porta = listening ? listener.port() : QString::number(closedPort());
        auto &controller = startController();
        SavedEquipment::Fields fields = equipment("e1", "AA", porta).fields();
        fields.ip = ip;
        fields.isOnline = !online;
        controller.equipments.assign({SavedEquipment(fields)});
        const PreciseDateTime before = PreciseDateTime::now();

        QCoro::waitFor(controller.checkConnection(controller.equipments.peek().first()));
        const SavedEquipment checked = controller.equipments.peek().first();
        QCOMPARE(checked.isOnline(), online);
        QCOMPARE(checked.ip(), ip);
        QVERIFY(checked.updatedAt() >= before);
        QCOMPARE(pendingAttempts(controller), 0);
    }

    void textThatIsNoPortIsTriedOn80() {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 80))
            QSKIP("port 80 of loopback cannot be opened here");
        auto &controller = startController();
        controller.equipments.assign({equipment("e1", "AA", QStringLiteral("web"))});
        QCoro::waitFor(controller.checkAllConnections());
        QCOMPARE(onlineFlagOf(controller, "e1"), std::optional<bool>(true));
    }

    void removedWhileItsAttemptIsPendingStaysRemoved() {
        CountingListener listener;
        auto &controller = startController();
        controller.equipments.assign(
            {equipment("e1", "AA", listener.port()), equipment("e2", "BB", listener.port())});
        QCoro::Task<> pass = controller.checkAllConnections();
        QCoro::waitFor(controller.removeEquipment(QStringLiteral("e1")));
        QCoro::waitFor(pass);
        QCOMPARE(controller.equipments.peek().size(), 1);
        QCOMPARE(onlineFlagOf(controller, "e2"), std::optional<bool>(true));
    }

    void passesShareThePendingAttemptOfAnEquipment() {
        HangingListener hanging;
        QVERIFY(hanging.isReady());
        const QString port = QString::number(hanging.port());
        auto &controller = startController();
        controller.equipments.assign({equipment("e1", "AA", port), equipment("e2", "BB", port)});
        for (int pass = 0; pass < 5; ++pass)
            controller.checkAllConnections();
        QCoreApplication::processEvents();
        QCOMPARE(pendingAttempts(controller), 2);

        // A changed address is a new attempt; the old one still runs to its end.
        controller.equipments.replace(
            0, controller.equipments.peek().first().copyWith({.ip = QStringLiteral("127.0.0.1 ")}));
        controller.checkConnection(controller.equipments.peek().first());
        QCOMPARE(pendingAttempts(controller), 2);
        controller.equipments.replace(0, controller.equipments.peek().first().copyWith(
                                             {.porta = QString::number(closedPort())}));
        QCoro::waitFor(controller.checkConnection(controller.equipments.peek().first()));
        QCOMPARE(onlineFlagOf(controller, "e1"), std::optional<bool>(false));
        QCOMPARE(pendingAttempts(controller), 2);
    }

    // The first selection of the tab comes before the controller exists: loading runs the only
    // pass and no timer. Later selections run a pass at once and start the timer.
    void savedDevicesTabRunsPassesAndTheTimer() {
        CountingListener listener;
        store(*env->preferences, {{"g1", "Geral"}}, {equipment("e1", "AA", listener.port())});
        MainScreen::activeTab().set(1);
        auto &controller = startController(std::chrono::milliseconds(20));
        QTRY_COMPARE(listener.connections, 1);
        QTRY_COMPARE(onlineFlagOf(controller, "e1"), std::optional<bool>(true));
        QVERIFY(!controller.isAutoPingActive());

        MainScreen::activeTab().set(0);
        QVERIFY(!controller.isAutoPingActive());
        MainScreen::activeTab().set(1);
        QVERIFY(controller.isAutoPingActive());
        QTRY_VERIFY(listener.connections >= 4);

        MainScreen::activeTab().set(0);
        QVERIFY(!controller.isAutoPingActive());
    }
};

QTEST_GUILESS_MAIN(TestEquipmentConnectionChecks)
#include "tst_equipment_connection_checks.moc"
