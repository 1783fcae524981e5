// Saved equipment meets discovery: MAC matching, the new-address hint and its move, what the
// last search saw, and the notification of state changes.
#include "core/controllers/my_equipments_controller.h"
#include "core/domain/entities/device.h"
#include "core/domain/entities/mac_address_key.h"
#include "equipment_fixtures.h"
#include "recording_notifier.h"
#include "test_environment.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace zelk;
using namespace equipment_fixtures;

namespace {

// Reads through index() and data(), as a view does, so the tests see what a row shows. A role
// without a value comes back as an invalid QVariant, which is how a missing hint is told from an
// empty text.
QVariant roleOf(MyEquipmentsController &controller, int row, int role) {
    return controller.equipmentModel()->index(row, 0).data(role);
}

// The keys of every stored equipment object, in order.
QList<QStringList> storedKeys(FakePreferencesStore &preferences) {
    QList<QStringList> keys;
    // ordered_json keeps the members in the order of the stored text; plain nlohmann::json would
    // sort them by name and hide a changed order.
    const auto stored = nlohmann::ordered_json::parse(
        preferences.values.value(EquipmentStorageDatasource::equipmentsKey)
            .toString()
            .toStdString());
    for (const auto &object : stored) {
        QStringList names;
        for (const auto &[key, value] : object.items())
            names << QString::fromStdString(key);
        keys << names;
    }
    return keys;
}

// The comparison with this list counts order as well, so a member that is added, lost or moved
// when the records are saved fails the test.
const QStringList recordKeys{"id",       "customName", "host",     "mac",    "ip",
                             "porta",    "zelkOs",     "hardware", "modelo", "groupId",
                             "protocol", "createdAt",  "updatedAt"};

} // namespace

class TestSavedDevicesKnownByMac : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so no stored list or
    // notification carries over from one to the next.
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void macForms_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("identical") << "A4:C1:38:12:34:56"
                                   << "A4:C1:38:12:34:56" << true;
        QTest::newRow("case") << "a4:c1:38:ab:cd:ef"
                              << "A4:C1:38:AB:CD:EF" << true;
        QTest::newRow("dashes and colons") << "a4-c1-38-ab-cd-ef"
                                           << "A4:C1:38:AB:CD:EF" << true;
        QTest::newRow("no separators") << "A4C138ABCDEF"
                                       << "a4:c1:38:ab:cd:ef" << true;
        QTest::newRow("dotted groups") << "a4c1.38ab.cdef"
                                       << "A4-C1-38-AB-CD-EF" << true;
        QTest::newRow("spaces around") << " A4:C1:38:AB:CD:EF "
                                       << "a4c138abcdef" << true;
        QTest::newRow("one digit differs") << "A4:C1:38:AB:CD:EF"
                                           << "A4:C1:38:AB:CD:EE" << false;
        // From here on the two texts of a row agree apart from case and separators, and the answer
        // is still false: the value itself is what cannot name a device.
        QTest::newRow("all zeros never match") << "00:00:00:00:00:00"
                                               << "00-00-00-00-00-00" << false;
        // Twelve good hexadecimal digits, equal on both sides once case is ignored, so no check of
        // the form can refuse this pair; the value has to be known as one that many units may
        // share.
        QTest::newRow("unconfigured never matches") << "02:D7:E5:A0:00:00"
                                                    << "02:d7:e5:a0:00:00" << false;
        QTest::newRow("absent never matches") << "---"
                                              << "---" << false;
        QTest::newRow("empty never matches") << ""
                                             << "" << false;
        // Equal texts are not enough: five pairs give ten digits where twelve are needed, and in
        // the next row G is no hexadecimal digit.
        QTest::newRow("too short") << "A4:C1:38:AB:CD"
                                   << "A4:C1:38:AB:CD" << false;
        QTest::newRow("not hexadecimal") << "G4:C1:38:AB:CD:EF"
                                         << "G4:C1:38:AB:CD:EF" << false;
    }

    void macForms() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(mac_address_key::sameDevice(a, b), same);
        // The same pair the other way round, since the answer must not depend on which side is the
        // saved one.
        QCOMPARE(mac_address_key::sameDevice(b, a), same);
    }

    // The saved record is found by its MAC whatever the form discovery reports it in; the
    // discovered row gets the group's name.
    void savedDeviceFoundByMac() {
        // e1 and e3 are saved under "---" and all zeros on purpose: the look-ups for those values
        // further down have a record they could wrongly find.
        store(*env->preferences, {{"g1", "Geral"}, {"g2", "Subestação"}},
              {equipment("e1", "---", "81"), equipment("e2", "a4-c1-38-ab-cd-ef", "82", "g2"),
               equipment("e3", "00:00:00:00:00:00", "83")});
        auto &controller = startController(*env);
        // The list may arrive after startController returns, so this runs the event loop until the
        // three records are there or the wait times out.
        QTRY_COMPARE(controller.equipments().size(), 3);
        QCOMPARE(controller.savedWithMac("A4:C1:38:AB:CD:EF")->id(), QStringLiteral("e2"));
        QCOMPARE(controller.savedGroupNameForMac("a4c138abcdef"), QStringLiteral("Subestação"));
        QVERIFY(!controller.savedWithMac("00-00-00-00-00-00"));
        QVERIFY(!controller.savedWithMac("---"));
        QVERIFY(!controller.savedGroupNameForMac("A4:C1:38:AB:CD:EE"));
    }

    // A search that sees a saved device elsewhere gives its row the new address; moving it
    // stores the address at once, in the stored format as it was, and drops the hint.
    void newAddressSeenByASearchIsMovedTo() {
        // Something must accept connections at the new address, or e1 could not be online at the
        // end. Called without a port, listen() takes a free one, so the number is read back from
        // serverPort().
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        const QString newPort = QString::number(listener.serverPort());
        store(*env->preferences, {{"g1", "Geral"}},
              {equipment("e1", "A4:C1:38:AB:CD:EF", "1", "g1", "127.0.0.7"),
               equipment("e2", "A4:C1:38:00:00:02", "1")});
        auto &controller = startController(*env);
        // While row 0 does not exist its index is invalid, its data is empty and toBool() gives
        // false, so this one wait covers the loading of the list too.
        QTRY_VERIFY(roleOf(controller, 0, SavedEquipmentListModel::CheckedRole).toBool());

        controller.noteSearchStarted();
        // The MAC is written with dashes and small letters here and with colons and capitals in
        // the record; both the address and the port differ from the saved ones.
        controller.noteDiscoveredDevice(discovered("a4-c1-38-ab-cd-ef", "127.0.0.1", newPort));
        controller.noteSearchFinished();
        QCOMPARE(roleOf(controller, 0, SavedEquipmentListModel::NewIpRole),
                 QVariant(QStringLiteral("127.0.0.1")));
        QCOMPARE(roleOf(controller, 0, SavedEquipmentListModel::NewPortRole), QVariant(newPort));
        QCOMPARE(roleOf(controller, 0, SavedEquipmentListModel::SeenBySearchRole), QVariant(true));
        // An invalid QVariant does not equal QVariant(false), so a row the search missed has to
        // answer a real false, while its new address has to stay without a value.
        QCOMPARE(roleOf(controller, 1, SavedEquipmentListModel::SeenBySearchRole), QVariant(false));
        QVERIFY(!roleOf(controller, 1, SavedEquipmentListModel::NewIpRole).isValid());

        QVERIFY(QCoro::waitFor(controller.moveToDiscoveredAddress("e1")));
        // Read back through a second datasource over the same preferences, so the comparison is
        // with what was stored and not with the controller's own list.
        const QList<SavedEquipment> stored =
            QCoro::waitFor(EquipmentStorageDatasource(*env->preferences).getEquipments());
        QCOMPARE(stored.first().ip(), QStringLiteral("127.0.0.1"));
        QCOMPARE(stored.first().port(), newPort);
        QCOMPARE(stored.first().customName(), QStringLiteral("Equipamento e1"));
        // Covers e2 as well, which did not move but is stored in the same list.
        for (const QStringList &keys : storedKeys(*env->preferences))
            QCOMPARE(keys, recordKeys);
        QVERIFY(!roleOf(controller, 0, SavedEquipmentListModel::NewIpRole).isValid());
        // The move may finish before a connection to the new address has been tried, hence the
        // wait.
        QTRY_VERIFY(controller.equipments().first().isOnline());
        QVERIFY(!QCoro::waitFor(controller.moveToDiscoveredAddress("e1"))); // no hint left
    }

    // The same address, in the saved text with blanks around it, is no new address.
    void sameAddressGivesNoHint() {
        store(*env->preferences, {{"g1", "Geral"}},
              {equipment("e1", "A4:C1:38:AB:CD:EF", "80 ", "g1", " 127.0.0.1")});
        auto &controller = startController(*env);
        QTRY_COMPARE(controller.equipments().size(), 1);
        controller.noteDiscoveredDevice(discovered("A4:C1:38:AB:CD:EF", "127.0.0.1", "80"));
        QVERIFY(!roleOf(controller, 0, SavedEquipmentListModel::NewIpRole).isValid());
        // Being seen and having moved are separate facts: the row counts as seen though there is
        // no new address to offer.
        QCOMPARE(roleOf(controller, 0, SavedEquipmentListModel::SeenBySearchRole), QVariant(true));
    }

    // Adding a discovered device that is saved under its MAC updates the saved record instead.
    void updateFromDiscoveredKeepsNameGroupAndCreation() {
        store(*env->preferences, {{"g1", "Geral"}, {"g2", "Outro"}},
              {equipment("e1", "A4:C1:38:AB:CD:EF", "1", "g2")});
        auto &controller = startController(*env);
        QTRY_COMPARE(controller.equipments().size(), 1);
        // The record is chosen by its id. Address, port, host and firmware come from the
        // discovered device, while name, group and creation time stay with the record.
        QVERIFY(QCoro::waitFor(controller.updateFromDiscovered(
            "e1", discovered("a4:c1:38:ab:cd:ef", "127.0.0.9", "8080"))));
        const SavedEquipment updated = controller.equipments().first();
        QCOMPARE(updated.ip(), QStringLiteral("127.0.0.9"));
        QCOMPARE(updated.port(), QStringLiteral("8080"));
        QCOMPARE(updated.host(), QStringLiteral("ZELK-NEW"));
        QCOMPARE(updated.firmware(), QStringLiteral("3.2.0"));
        QCOMPARE(updated.customName(), QStringLiteral("Equipamento e1"));
        QCOMPARE(updated.groupId(), std::optional<QString>(QStringLiteral("g2")));
        QCOMPARE(updated.createdAt(), createdAt);
        QCOMPARE(QCoro::waitFor(EquipmentStorageDatasource(*env->preferences).getEquipments())
                     .first()
                     .ip(),
                 QStringLiteral("127.0.0.9"));
    }

    // While monitoring, the devices that change state in a pass make one piece of news.
    void stateChangesOfAPassMakeOneNews() {
        // Held by pointer so that the test can close the port halfway. The three records share
        // that port and therefore lose their connection together.
        auto listener = std::make_unique<QTcpServer>();
        QVERIFY(listener->listen(QHostAddress::LocalHost));
        const QString port = QString::number(listener->serverPort());
        store(*env->preferences, {{"g1", "Geral"}},
              {equipment("e1", "AA", port), equipment("e2", "BB", port),
               equipment("e3", "CC", port)});
        // With an hour between timed checks, the passes after start-up are the ones the test asks
        // for; a timed pass in between could take some of the changes into news of its own.
        auto &controller = startController(*env, std::chrono::hours(1));
        QTRY_COMPARE(controller.onlineCount(), 3);
        QSignalSpy news(&controller, &MyEquipmentsController::reachabilityNews);
        controller.setMonitoring(true);
        QCoro::waitFor(controller.checkAllConnections());
        QVERIFY(news.isEmpty()); // nothing changed

        // Destroying the server closes its port, so the next pass finds nothing listening for e1,
        // e2 and e3.
        listener.reset();
        QCoro::waitFor(controller.checkAllConnections());
        QCOMPARE(controller.onlineCount(), 0);
        // The pass can be over before its news is sent, so the signal is waited for. Three changes
        // have to give one signal, not three.
        QTRY_COMPARE(news.size(), 1);
        const auto gathered = news.first().first().value<ReachabilityNews>();
        QStringList wentOffline = gathered.wentOffline;
        // Sorted because the test does not fix the order in which the names are gathered.
        wentOffline.sort();
        QCOMPARE(wentOffline, (QStringList{"Equipamento e1", "Equipamento e2", "Equipamento e3"}));
        QVERIFY(gathered.cameBack.isEmpty());
        QVERIFY(env->notifier->shown.isEmpty()); // the wording is the page's

        // Not monitoring: no news.
        controller.setMonitoring(false);
        QCoro::waitFor(controller.removeEquipment("e3"));
        QCoro::waitFor(controller.checkAllConnections());
        QCOMPARE(news.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSavedDevicesKnownByMac)
#include "tst_saved_devices_known_by_mac.moc"
