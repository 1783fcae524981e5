#include "equipment_fixtures.h"
#include "hanging_listener.h"

#include "core/models/saved_equipment_list_model.h"
#include "core/reachability/reachability_monitor.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace zelk;
using namespace equipment_fixtures;
using namespace std::chrono_literals;

namespace {

std::optional<bool> lastCheckOf(const SavedEquipmentListModel &equipments, const QString &id) {
    return equipments.reachabilityOf(id).lastCheckAnswered;
}

} // namespace

// The monitor over the equipment model alone, without a controller or a store. Every address
// is on loopback.
class TestReachabilityMonitor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Monitoring checks at once and then every period; stopping it cancels the periodic checks.
    void monitoringChecksAtOnceAndEveryPeriod() {
        QTcpServer device;
        QVERIFY(device.listen(QHostAddress::LocalHost));
        SavedEquipmentListModel equipments;
        equipments.assign({equipment("e1", "AA", QString::number(device.serverPort()))});
        ReachabilityMonitor monitor(equipments, 50ms);
        QSignalSpy changed(&equipments, &QAbstractItemModel::dataChanged);

        monitor.setMonitoring(true);
        QVERIFY(monitor.isMonitoring());
        QTRY_COMPARE(equipments.onlineCount(), 1);
        QTRY_VERIFY(changed.size() >= 3); // the pass at once and two periods
        monitor.setMonitoring(false);
        QVERIFY(!monitor.isMonitoring());
        // A check already under way still lands; no new one starts.
        QTRY_COMPARE(monitor.pendingChecks(), 0);
        const qsizetype afterStop = changed.size();
        QTest::qWait(200);
        QCOMPARE(changed.size(), afterStop);
    }

    // A result lands on the record with its id wherever it is by then; a result for an address
    // the record no longer has is dropped.
    void resultsFollowTheIdAndItsAddress() {
        QTcpServer device;
        QVERIFY(device.listen(QHostAddress::LocalHost));
        HangingListener hanging;
        QVERIFY(hanging.isReady());
        SavedEquipmentListModel equipments;
        equipments.assign({equipment("e1", "AA", QString::number(hanging.port())),
                           equipment("e2", "BB", QString::number(device.serverPort()))});
        ReachabilityMonitor monitor(equipments, 1h);
        QCoro::Task<> pass = monitor.checkAllConnections();
        equipments.removeIf([](const SavedEquipment &e) { return e.id() == "e1"; });
        QTRY_COMPARE(lastCheckOf(equipments, "e2"), std::optional<bool>(true));

        // Edited while its attempt is pending: the old address's answer is dropped, the new
        // address's refusal shown.
        equipments.replace(0, equipments.peek().at(0).copyWith({.isOnline = false}));
        QCoro::Task<> oldAddress = monitor.checkConnection(equipments.peek().at(0));
        equipments.replace(0, equipments.peek().at(0).copyWith({.port = QStringLiteral("1")}));
        QCoro::waitFor(oldAddress);
        QCOMPARE(equipments.onlineCount(), 0);
        QCoro::waitFor(monitor.checkConnection(equipments.peek().at(0)));
        QCOMPARE(lastCheckOf(equipments, "e2"), std::optional<bool>(false));
    }

    // A pass that starts while another runs shares its pending attempts, and each pass ends once
    // every attempt it waits for has ended.
    void overlappingPassesEndWithTheirAttempts() {
        QTcpServer device; // holds up to 30 connections nobody takes
        QVERIFY(device.listen(QHostAddress::LocalHost));
        SavedEquipmentListModel equipments;
        QList<SavedEquipment> records;
        for (int i = 0; i < 40; ++i)
            records.append(equipment(QString::number(i), "---",
                                     i % 2 ? QString::number(device.serverPort()) : "1"));
        equipments.assign(records);
        ReachabilityMonitor monitor(equipments, 1h);
        QSignalSpy results(&equipments, &QAbstractItemModel::dataChanged);
        QCoro::Task<> first = monitor.checkAllConnections();
        QCoro::Task<> second = monitor.checkAllConnections();
        QCoro::waitFor(second);
        QCOMPARE(results.size(), 40); // one attempt per equipment, shared by both passes
        QVERIFY(first.isReady());
        QCOMPARE(equipments.onlineCount(), 20);
        QCoro::waitFor(first);
    }

    // State changes of a pass are news only while monitoring, one piece per pass.
    void stateChangesAreNewsWhileMonitoring() {
        auto device = std::make_unique<QTcpServer>();
        QVERIFY(device->listen(QHostAddress::LocalHost));
        const QString port = QString::number(device->serverPort());
        SavedEquipmentListModel equipments;
        equipments.assign({equipment("e1", "AA", port), equipment("e2", "BB", port)});
        ReachabilityMonitor monitor(equipments, 1h);
        QSignalSpy news(&monitor, &ReachabilityMonitor::newsGathered);
        QCoro::waitFor(monitor.checkAllConnections());
        device.reset();
        QCoro::waitFor(monitor.checkAllConnections());
        QCOMPARE(equipments.onlineCount(), 0);
        QVERIFY(news.isEmpty());

        device = std::make_unique<QTcpServer>();
        QVERIFY(device->listen(QHostAddress::LocalHost, quint16(port.toUInt())));
        monitor.setMonitoring(true);
        QTRY_COMPARE(equipments.onlineCount(), 2);
        QTRY_COMPARE(news.size(), 1);
        QStringList cameBack = news.first().first().value<ReachabilityNews>().cameBack;
        cameBack.sort();
        QCOMPARE(cameBack, (QStringList{"Equipamento e1", "Equipamento e2"}));
        QVERIFY(news.first().first().value<ReachabilityNews>().wentOffline.isEmpty());
    }

    // The changes of one pass are one story, however long the pass: each piece of news told
    // while it runs counts every change so far, a change noted by another pass that runs
    // meanwhile included, and the pass's end tells the whole count. The next change begins a
    // new story.
    void changesOfOnePassAreOneGrowingStory() {
        auto first = std::make_unique<QTcpServer>();
        auto second = std::make_unique<QTcpServer>();
        QVERIFY(first->listen(QHostAddress::LocalHost));
        QVERIFY(second->listen(QHostAddress::LocalHost));
        const QString firstPort = QString::number(first->serverPort());
        HangingListener hanging;
        QVERIFY(hanging.isReady());
        SavedEquipmentListModel equipments;
        equipments.assign({equipment("e1", "AA", firstPort),
                           equipment("e2", "BB", QString::number(second->serverPort())),
                           equipment("e3", "CC", firstPort)});
        ReachabilityMonitor monitor(equipments, 1h);
        QSignalSpy news(&monitor, &ReachabilityMonitor::newsGathered);
        const auto told = [&news](qsizetype piece) {
            return news.at(piece).first().value<ReachabilityNews>();
        };
        monitor.setMonitoring(true);
        QTRY_COMPARE(equipments.onlineCount(), 3);
        QTRY_COMPARE(monitor.pendingChecks(), 0);

        // e3 now never answers and holds the pass open; e1 went offline.
        equipments.replace(
            2, equipments.peek().at(2).copyWith({.port = QString::number(hanging.port())}));
        first.reset();
        QCoro::Task<> longPass = monitor.checkAllConnections();
        QVERIFY(news.wait(10000));
        QCOMPARE(told(0).wentOfflineCount, 1);
        QVERIFY(!longPass.isReady());

        // A pass that starts meanwhile finds e2 offline: the story grows.
        second.reset();
        QCoro::Task<> laterPass = monitor.checkAllConnections();
        QVERIFY(news.wait(10000));
        QCOMPARE(told(1).wentOfflineCount, 2);
        QCOMPARE(told(1).story, told(0).story);

        // e3 is moved to an address that refuses: the long pass ends, with the whole count.
        equipments.replace(2, equipments.peek().at(2).copyWith({.port = QStringLiteral("1")}));
        QCoro::Task<> moved = monitor.checkConnection(equipments.peek().at(2));
        QCoro::waitFor(longPass);
        QCOMPARE(news.size(), 3);
        QCOMPARE(told(2).wentOfflineCount, 3);
        QCOMPARE(told(2).story, told(0).story);
        QStringList names = told(2).wentOffline;
        names.sort();
        QCOMPARE(names, (QStringList{"Equipamento e1", "Equipamento e2", "Equipamento e3"}));
        QCoro::waitFor(laterPass);
        QCoro::waitFor(moved);

        // e1 comes back: a new story, with only that.
        QTcpServer back;
        QVERIFY(back.listen(QHostAddress::LocalHost, quint16(firstPort.toUInt())));
        QCoro::waitFor(monitor.checkAllConnections());
        QCOMPARE(news.size(), 4);
        QCOMPARE(told(3).cameBackCount, 1);
        QCOMPARE(told(3).wentOfflineCount, 0);
        QVERIFY(told(3).story != told(0).story);
    }
};

QTEST_GUILESS_MAIN(TestReachabilityMonitor)
#include "tst_reachability_monitor.moc"
