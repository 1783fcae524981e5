/*
 * Checks how discovered devices are matched to saved records, using two in-memory list models
 * filled afresh before each run. Each test builds its own matcher over those models, then either
 * asks it directly or edits the models and asks again. Two kinds of matching are covered: the
 * already-saved check compares MAC text exactly or address with port, while the look-ups by MAC
 * accept different separators and letter case. The search test goes the other way, feeding
 * discoveries to the matcher and reading what it wrote into the equipment model's roles.
 */
#include "equipment_fixtures.h"

#include "core/domain/entities/device.h"
#include "core/equipment/saved_device_matcher.h"
#include "core/models/equipment_group_list_model.h"
#include "core/models/saved_equipment_list_model.h"

#include <QSignalSpy>
#include <QTest>

using namespace zelk;
using namespace equipment_fixtures;

namespace {

// Reads through the model index, as a view would. A role without a value comes back as an invalid
// QVariant, which the search test tells apart from false.
QVariant roleOf(const SavedEquipmentListModel &equipments, int row, int role) {
    return equipments.index(row, 0).data(role);
}

} // namespace

// The matcher over the two list models alone, without a controller or a store.
class TestSavedDeviceMatcher : public QObject {
    Q_OBJECT
    SavedEquipmentListModel equipments;
    EquipmentGroupListModel groups;

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so edits made by one test
    // never reach the next. The rows matter: e1 at 0 has no MAC, while e2 at 1 and e3 at 2 hold
    // the same MAC written differently. The spaces around e2's group id are deliberate, as the
    // group look-up has to trim them.
    void init() {
        groups.assign({{QStringLiteral("g1"), QStringLiteral("Subestação")}});
        equipments.assign(
            {equipment(QStringLiteral("e1"), QStringLiteral("---"), QStringLiteral("8080")),
             equipment(QStringLiteral("e2"), QStringLiteral("a4-c1-38-ab-cd-ef"),
                       QStringLiteral("80"), QStringLiteral(" g1 "), QStringLiteral("10.0.0.2")),
             equipment(QStringLiteral("e3"), QStringLiteral("A4:C1:38:AB:CD:EF"),
                       QStringLiteral("80"))});
    }

    void sameDeviceRule_data() {
        QTest::addColumn<QString>("mac");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("saved");
        QTest::newRow("same MAC text, other address") << "A4:C1:38:AB:CD:EF"
                                                      << "10.9.9.9"
                                                      << "1" << true;
        // Differs from e3 only in letter case and from e2 only in separators, so it equals neither
        // text. The address is one no record has, leaving the MAC alone to decide.
        QTest::newRow("MAC in other case is another text") << "a4:c1:38:ab:cd:ef"
                                                           << "10.9.9.9"
                                                           << "1" << false;
        QTest::newRow("address and port of a record without MAC") << "02:00:00:00:00:09"
                                                                  << "127.0.0.1"
                                                                  << "8080" << true;
        // Port 81 is free on purpose: e1 already uses 8080 on this address.
        QTest::newRow("address with another port") << "02:00:00:00:00:09"
                                                   << "127.0.0.1"
                                                   << "81" << false;
        // e1 also holds "---", so comparing the texts without excluding the absent MAC would give
        // a false match here.
        QTest::newRow("absent MAC matches no record without MAC") << "---"
                                                                  << "10.9.9.9"
                                                                  << "1" << false;
    }

    void sameDeviceRule() {
        QFETCH(QString, mac);
        QFETCH(QString, ip);
        QFETCH(QString, port);
        QFETCH(bool, saved);
        SavedDeviceMatcher matcher(equipments, groups);
        QCOMPARE(matcher.isAlreadySaved(discovered(mac, ip, port)), saved);
    }

    void knownByMacWhateverItsForm_data() {
        QTest::addColumn<QString>("mac");
        QTest::addColumn<int>("row");
        // Row 2 holds exactly this text, yet row 1 is expected: forms are normalised before
        // comparing, and the earliest record wins.
        QTest::newRow("capitals with colons: the first record") << "A4:C1:38:AB:CD:EF" << 1;
        QTest::newRow("no separators") << "a4c138abcdef" << 1;
        QTest::newRow("zeroed") << "00-00-00-00-00-00" << -1;
        QTest::newRow("absent") << "---" << -1;
        QTest::newRow("another device") << "A4:C1:38:AB:CD:EE" << -1;
    }

    void knownByMacWhateverItsForm() {
        QFETCH(QString, mac);
        QFETCH(int, row);
        SavedDeviceMatcher matcher(equipments, groups);
        // The cast gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(matcher.rowWithMac(mac), qsizetype(row));
        // The group is found by its trimmed id.
        QCOMPARE(matcher.groupNameForMac(mac),
                 row < 0 ? std::nullopt : std::optional<QString>(QStringLiteral("Subestação")));
    }

    // The look-ups follow the lists: a record added, changed or removed is found or not at once.
    void lookUpsFollowTheLists() {
        SavedDeviceMatcher matcher(equipments, groups);
        // Created after init() has filled the lists, so only the edits below are counted.
        QSignalSpy changed(&matcher, &SavedDeviceMatcher::savedDevicesChanged);
        const Device newcomer = discovered(QStringLiteral("02:AA:00:00:00:01"),
                                           QStringLiteral("10.0.0.7"), QStringLiteral("80"));
        QVERIFY(!matcher.isAlreadySaved(newcomer));
        equipments.append(equipment(QStringLiteral("e4"), QStringLiteral("02:AA:00:00:00:01"),
                                    QStringLiteral("80")));
        QVERIFY(matcher.isAlreadySaved(newcomer));
        QCOMPARE(matcher.rowWithMac(QStringLiteral("02aa00000001")), 3);

        // e2 keeps its MAC but is now found by address alone, as the discovered device has none.
        equipments.replace(1, equipments.peek().at(1).copyWith({.ip = QStringLiteral("10.0.0.3")}));
        QVERIFY(matcher.isAlreadySaved(
            discovered(QStringLiteral("---"), QStringLiteral("10.0.0.3"), QStringLiteral("80"))));
        equipments.removeIf([](const SavedEquipment &e) { return e.id() == QStringLiteral("e2"); });
        // With e2 gone, e3 moves up from row 2 to row 1 and becomes the first record with this
        // MAC.
        QCOMPARE(matcher.rowWithMac(QStringLiteral("A4:C1:38:AB:CD:EF")), 1); // e3 now
        groups.replace(0, EquipmentGroup(QStringLiteral("g1"), QStringLiteral("Rack")));
        QCOMPARE(matcher.groupNameForMac(QStringLiteral("A4:C1:38:AB:CD:EF")),
                 std::optional<QString>(QStringLiteral("Rack")));
        // One signal for each edit: append, replace and removeIf on the equipments, then replace
        // on the groups.
        QCOMPARE(changed.size(), 4);
    }

    // A search notes which saved devices it saw, and the address one answered from when it is
    // not the saved one; those it did not see are marked unseen when it ends, their address hint
    // kept.
    void searchNotesWhatItSaw() {
        SavedDeviceMatcher matcher(equipments, groups);
        matcher.noteSearchStarted();
        matcher.noteDiscoveredDevice(discovered(QStringLiteral("a4c138abcdef"),
                                                QStringLiteral("10.0.0.5"), QStringLiteral("80")));
        matcher.noteSearchFinished();
        QCOMPARE(roleOf(equipments, 1, SavedEquipmentListModel::SeenBySearchRole), QVariant(true));
        QCOMPARE(roleOf(equipments, 1, SavedEquipmentListModel::NewIpRole).toString(),
                 QStringLiteral("10.0.0.5"));
        QCOMPARE(roleOf(equipments, 0, SavedEquipmentListModel::SeenBySearchRole), QVariant(false));
        QVERIFY(!roleOf(equipments, 0, SavedEquipmentListModel::NewIpRole).isValid());

        // A search that finds nothing clears the seen mark but leaves the hint from the previous
        // search.
        matcher.noteSearchStarted();
        matcher.noteSearchFinished();
        QCOMPARE(roleOf(equipments, 1, SavedEquipmentListModel::SeenBySearchRole), QVariant(false));
        QCOMPARE(roleOf(equipments, 1, SavedEquipmentListModel::NewIpRole).toString(),
                 QStringLiteral("10.0.0.5"));
        // Seen at its saved address: the hint goes.
        matcher.noteDiscoveredDevice(discovered(QStringLiteral("A4:C1:38:AB:CD:EF"),
                                                QStringLiteral("10.0.0.2"), QStringLiteral("80")));
        QVERIFY(!roleOf(equipments, 1, SavedEquipmentListModel::NewIpRole).isValid());
    }
};

QTEST_GUILESS_MAIN(TestSavedDeviceMatcher)
#include "tst_saved_device_matcher.moc"
