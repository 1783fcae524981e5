/*
 * Drives the equipment controller through whole operations and checks four results together: its
 * lists, the text stored in the preferences, the messages shown to the user and the rows of its
 * item models. A test plants the stored lists first, because startWordedController() loads them,
 * and then awaits each operation before looking at its effects. The fake preferences also record
 * which keys were written, which lets tests prove that a refused or pointless operation saves
 * nothing. Saved equipment mostly points at a closed loopback port, so that the checks started by
 * loading finish quickly.
 */
#include "core/controllers/my_equipments_controller.h"
#include "core/domain/entities/device.h"
#include "equipment_fixtures.h"
#include "fake_preferences_store.h"
#include "recording_notifier.h"
#include "test_environment.h"
#include "worded_controller.h"

#include <QAbstractItemModelTester>
#include <QCoroTask>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace zelk;
using namespace equipment_fixtures;

namespace {

// Nothing listens on port 1 of loopback: the checks that loading starts end at once.
const QString closedPort = QStringLiteral("1");

// Takes the fields that vary between tests first and fills in the rest; note that the host comes
// last here but first in the Device constructor.
Device device(const QString &mac, const QString &ip, const QString &port,
              const QString &host = QStringLiteral("ZELK-PSU")) {
    return Device(host, mac, ip, QStringLiteral("0042"), port, QStringLiteral("3.1"),
                  QStringLiteral("B"));
}

// Parses the stored text directly, without the datasource or the controller, so a test sees what
// was really saved. A missing or malformed value makes the parser throw.
QList<EquipmentGroup> readGroups(FakePreferencesStore &preferences) {
    const auto array = nlohmann::ordered_json::parse(
        preferences.values.value(EquipmentStorageDatasource::groupsKey).toString().toStdString());
    QList<EquipmentGroup> groups;
    for (const auto &element : array)
        groups.append(EquipmentGroup::fromJson(element));
    return groups;
}

template <typename Record> QStringList idsOf(const QList<Record> &records) {
    QStringList ids;
    for (const Record &record : records)
        ids << record.id();
    return ids;
}

// Reads the ids of the top-level rows in row order, for comparison with idsOf() on the matching
// list.
QStringList idsInModel(QAbstractItemModel *model, int idRole) {
    QStringList ids;
    for (int row = 0; row < model->rowCount(); ++row)
        ids << model->index(row, 0).data(idRole).toString();
    return ids;
}

// Same for the children of one row, as needed for the grouped model, where equipment sits below
// its group.
QStringList idsInModel(QAbstractItemModel *model, const QModelIndex &parent, int idRole) {
    QStringList ids;
    for (int row = 0; row < model->rowCount(parent); ++row)
        ids << model->index(row, 0, parent).data(idRole).toString();
    return ids;
}

// Reads just the ids, in stored order. A record without an id throws instead of being skipped, so
// it cannot go unnoticed.
QStringList storedEquipmentIds(FakePreferencesStore &preferences) {
    const auto array = nlohmann::ordered_json::parse(
        preferences.values.value(EquipmentStorageDatasource::equipmentsKey)
            .toString()
            .toStdString());
    QStringList ids;
    for (const auto &element : array)
        ids << QString::fromStdString(element.at("id").get<std::string>());
    return ids;
}

} // namespace

class TestMyEquipmentsController : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    FakePreferencesStore &preferences() { return *env->preferences; }
    QList<RecordingNotifier::Shown> &shown() { return env->notifier->shown; }
    // Counts writes, not values: saving the same list twice gives 2, which is how tests detect
    // redundant saves.
    qsizetype writesOf(const QString &key) { return preferences().writtenKeys.count(key); }

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void firstStartCreatesAndSavesGeral() {
        auto &controller = startWordedController(*env);
        QCOMPARE(controller.groups().size(), 1);
        const EquipmentGroup geral = controller.groups().first();
        QCOMPARE(geral.name(), QStringLiteral("Geral"));
        // toLongLong() returns 0 for text that is not a number, so the comparison also rejects a
        // non-numeric id.
        QVERIFY(!geral.id().isEmpty() && geral.id().toLongLong() > 0);
        QCOMPARE(readGroups(preferences()), QList<EquipmentGroup>{geral});
        QCOMPARE(groupExpanded(controller, geral.id()), true);
        QVERIFY(controller.equipments().isEmpty());
        // Creating the group saves the group list alone; the equipment list was not changed and
        // must not be written.
        QCOMPARE(writesOf(EquipmentStorageDatasource::equipmentsKey), 0);
        QVERIFY(shown().isEmpty());
    }

    void orphanedEquipmentMovesToFirstGroupAndIsSavedOnce() {
        // Taken before loading, so that a repaired record's updatedAt can be shown to have been
        // renewed during the load.
        const PreciseDateTime before = PreciseDateTime::now();
        // Just e1 has a valid group. e2 has none and e3 names one that does not exist, so both
        // must move to g1, the first group in the list.
        store(preferences(), {{"g1", "Geral"}, {"g2", "Rack"}},
              {equipment("e1", "AA", closedPort, "g2"),
               equipment("e2", "BB", closedPort, std::nullopt),
               equipment("e3", "CC", closedPort, "gone")});
        auto &controller = startWordedController(*env);

        const auto &loaded = controller.equipments();
        QCOMPARE(loaded.at(0).groupId(), std::optional<QString>("g2"));
        QCOMPARE(loaded.at(1).groupId(), std::optional<QString>("g1"));
        QCOMPARE(loaded.at(2).groupId(), std::optional<QString>("g1"));
        QVERIFY(loaded.at(1).updatedAt() >= before);
        // Two records were repaired but the list is written once, and the group list, which needed
        // no repair, is not written at all.
        QCOMPARE(writesOf(EquipmentStorageDatasource::equipmentsKey), 1);
        QCOMPARE(writesOf(EquipmentStorageDatasource::groupsKey), 0);
        QCOMPARE(groupExpanded(controller, "g1"), true);
        QCOMPARE(groupExpanded(controller, "g2"), true);
    }

    void groupNamesAreTrimmedAndUniqueWithoutRegardToCase() {
        auto &controller = startWordedController(*env);
        QVERIFY(QCoro::waitFor(controller.addGroup(QStringLiteral("  Rack A  "))));
        const EquipmentGroup rack = controller.groups().last();
        QCOMPARE(rack.name(), QStringLiteral("Rack A"));
        QCOMPARE(readGroups(preferences()).last(), rack);
        QCOMPARE(groupExpanded(controller, rack.id()), true);
        QVERIFY(shown().isEmpty());

        // Differs from "Rack A" in letter case only, so it counts as a duplicate and is refused
        // with a message.
        QVERIFY(!QCoro::waitFor(controller.addGroup(QStringLiteral("rack a"))));
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown().last().title, QStringLiteral("Erro"));
        QCOMPARE(shown().last().message, QStringLiteral("Já existe um grupo com este nome"));
        QVERIFY(shown().last().isError);

        const QString geralId = controller.groups().first().id();
        // Renaming follows the same rule as adding: trimmed, " RACK a" becomes "RACK a", which
        // equals the other group's name apart from case.
        QVERIFY(!QCoro::waitFor(controller.editGroupName(geralId, QStringLiteral(" RACK a"))));
        QCOMPARE(shown().size(), 2);

        // The group being renamed is left out of the duplicate check, so it may take a new
        // spelling of its own name. The trailing space is trimmed before saving.
        QVERIFY(QCoro::waitFor(controller.editGroupName(rack.id(), QStringLiteral("RACK A "))));
        QCOMPARE(readGroups(preferences()).last(), EquipmentGroup(rack.id(), "RACK A"));

        // An empty name, a name of spaces alone and an unknown id are refused silently: the number
        // of messages stays at 2 and the number of writes does not change.
        const qsizetype writes = preferences().writtenKeys.size();
        QVERIFY(!QCoro::waitFor(controller.addGroup(QStringLiteral("   "))));
        QVERIFY(!QCoro::waitFor(controller.editGroupName(rack.id(), QString())));
        QVERIFY(!QCoro::waitFor(controller.editGroupName(QStringLiteral("nope"), "Outro")));
        QCOMPARE(shown().size(), 2);
        QCOMPARE(preferences().writtenKeys.size(), writes);
    }

    void deletingAGroupDeletesItsEquipmentFromTheStore() {
        store(preferences(), {{"g1", "Geral"}, {"g2", "Rack"}},
              {equipment("e1", "AA", closedPort, "g1"), equipment("e2", "BB", closedPort, "g2"),
               equipment("e3", "CC", closedPort, "g2")});
        auto &controller = startWordedController(*env);
        // Folds the group before deleting it, so that there is a folded state which the deletion
        // has to clear.
        controller.setGroupExpanded(QStringLiteral("g2"), false);

        QCoro::waitFor(controller.deleteGroup(QStringLiteral("g2")));
        QCOMPARE(readGroups(preferences()), QList<EquipmentGroup>({{"g1", "Geral"}}));
        QCOMPARE(storedEquipmentIds(preferences()), QStringList{"e1"});
        // The folded state went with the group: the group model keeps none for its id.
        auto *groups = qobject_cast<EquipmentGroupListModel *>(controller.groupModel());
        QVERIFY(groups);
        // An empty optional means no entry at all, which differs from an entry saying folded or
        // expanded.
        QCOMPARE(groups->expandedEntry(QStringLiteral("g2")), std::nullopt);

        // Deleting the last group is allowed and leaves the list empty; no replacement appears at
        // this point.
        QCoro::waitFor(controller.deleteGroup(QStringLiteral("g1")));
        QVERIFY(controller.groups().isEmpty());
        // The default group is created on demand, when new equipment needs a place, and it is
        // saved and expanded like the one made at first start.
        const QString id = QCoro::waitFor(controller.ensureGroupForNewEquipment());
        QCOMPARE(readGroups(preferences()), QList<EquipmentGroup>({{id, "Geral"}}));
        QCOMPARE(groupExpanded(controller, id), true);
    }

    void sameDeviceRule_data() {
        QTest::addColumn<QString>("savedMac");
        QTest::addColumn<QString>("savedPort");
        QTest::addColumn<QString>("deviceMac");
        QTest::addColumn<QString>("deviceIp");
        QTest::addColumn<QString>("devicePort");
        QTest::addColumn<bool>("alreadySaved");
        // The saved equipment is always at 127.0.0.1.
        QTest::newRow("same MAC, other address") << "AA:01"
                                                 << "80"
                                                 << "AA:01"
                                                 << "127.0.0.9"
                                                 << "81" << true;
        QTest::newRow("same address and port, other MAC") << "AA:01"
                                                          << "80"
                                                          << "BB:02"
                                                          << "127.0.0.1"
                                                          << "80" << true;
        // "---" marks an entry without a MAC, so the match has to come from address and port.
        QTest::newRow("hand-made entry, same address and port") << "---"
                                                                << "80"
                                                                << "BB:02"
                                                                << "127.0.0.1"
                                                                << "80" << true;
        QTest::newRow("hand-made entry, same address, other port") << "---"
                                                                   << "80"
                                                                   << "BB:02"
                                                                   << "127.0.0.1"
                                                                   << "8080" << false;
        // The placeholder must not be compared as if it were a MAC. Otherwise all entries without
        // one would count as the same device.
        QTest::newRow("no MAC on either side is no match") << "---"
                                                           << "80"
                                                           << "---"
                                                           << "127.0.0.9"
                                                           << "80" << false;
        QTest::newRow("MAC differs only in letter case") << "aa:01"
                                                         << "80"
                                                         << "AA:01"
                                                         << "127.0.0.9"
                                                         << "80" << false;
    }

    void sameDeviceRule() {
        QFETCH(QString, savedMac);
        QFETCH(QString, savedPort);
        QFETCH(QString, deviceMac);
        QFETCH(QString, deviceIp);
        QFETCH(QString, devicePort);
        QFETCH(bool, alreadySaved);
        store(preferences(), {{"g1", "Geral"}}, {equipment("e1", savedMac, savedPort)});
        auto &controller = startWordedController(*env);
        const Device found = device(deviceMac, deviceIp, devicePort);

        QCOMPARE(controller.isDeviceAlreadySaved(found), alreadySaved);
        // The add must agree with the query above: it succeeds exactly when the device was not yet
        // saved.
        QCOMPARE(QCoro::waitFor(controller.addEquipmentFromDiscovered(found, "Nome", "g1")),
                 !alreadySaved);
        QCOMPARE(controller.equipments().size(), alreadySaved ? 1 : 2);
        if (alreadySaved) {
            // The refusal is shown once. isDeviceAlreadySaved() was also called before, so this
            // count proves that the query itself shows nothing.
            QCOMPARE(shown().size(), 1);
            QCOMPARE(shown().last().title, QStringLiteral("Atenção"));
            QCOMPARE(shown().last().message,
                     QStringLiteral("Este dispositivo já está cadastrado em Meus Equipamentos"));
            QVERIFY(shown().last().isError);
        } else {
            QVERIFY(controller.isDeviceAlreadySaved(found));
        }
    }

    void discoveredDeviceIsSavedWithDefaults_data() {
        QTest::addColumn<QString>("customName");
        QTest::addColumn<std::optional<QString>>("groupId");
        QTest::addColumn<QString>("savedName");
        QTest::addColumn<QString>("savedGroup");
        // The first two rows vary the name and the last two the group. An empty name falls back to
        // the host name, while an unknown or absent group falls back to g1, the first of the two
        // stored groups.
        QTest::newRow("name and group given") << "Fonte" << std::optional<QString>("g2") << "Fonte"
                                              << "g2";
        QTest::newRow("empty name takes the host name")
            << "" << std::optional<QString>("g2") << "ZELK-PSU"
            << "g2";
        QTest::newRow("missing group goes to the first group")
            << "Fonte" << std::optional<QString>("gone") << "Fonte"
            << "g1";
        QTest::newRow("no group goes to the first group")
            << "Fonte" << std::optional<QString>() << "Fonte"
            << "g1";
    }

    void discoveredDeviceIsSavedWithDefaults() {
        QFETCH(QString, customName);
        QFETCH(std::optional<QString>, groupId);
        QFETCH(QString, savedName);
        QFETCH(QString, savedGroup);
        store(preferences(), {{"g1", "Geral"}, {"g2", "Rack"}}, {});
        auto &controller = startWordedController(*env);
        const Device found(QStringLiteral("ZELK-PSU"), QStringLiteral("AA:01"),
                           QStringLiteral("127.0.0.1"), QStringLiteral("0042"), closedPort,
                           QStringLiteral("3.1"), QStringLiteral("B"));

        QVERIFY(QCoro::waitFor(controller.addEquipmentFromDiscovered(found, customName, groupId)));
        const SavedEquipment saved = controller.equipments().last();
        QCOMPARE(saved.customName(), savedName);
        QCOMPARE(saved.groupId(), std::optional<QString>(savedGroup));
        // Comparing the fields as one list catches swapped strings, such as model and hardware,
        // which the compiler cannot notice because they share one type.
        QCOMPARE((QStringList{saved.host(), saved.mac(), saved.ip(), saved.port(), saved.firmware(),
                              saved.hardware(), saved.model(), saved.protocol()}),
                 (QStringList{"ZELK-PSU", "AA:01", "127.0.0.1", closedPort, "3.1", "B", "0042",
                              "http"}));
        // A new record gets one timestamp for both fields; two separate clock readings could
        // differ.
        QCOMPARE(saved.createdAt(), saved.updatedAt());
        // The stored list holds the same id as the record in memory, so the record was saved with
        // its final id.
        QCOMPARE(storedEquipmentIds(preferences()), QStringList{saved.id()});
        QVERIFY(shown().isEmpty());
    }

    void manualEquipmentIsSavedAsTyped() {
        auto &controller = startWordedController(*env);
        const QString geral = controller.groups().first().id();
        QVERIFY(QCoro::waitFor(
            controller.addManualEquipment("Sensor", geral, "127.0.0.1", closedPort)));
        const SavedEquipment saved = controller.equipments().last();
        // Typed equipment has no discovered details, so the host becomes "Manual" and the other
        // unknown fields get the same "---" placeholder that the duplicate check treats as no MAC.
        QCOMPARE((QStringList{saved.host(), saved.mac(), saved.firmware(), saved.model()}),
                 (QStringList{"Manual", "---", "---", "---"}));
        QCOMPARE(saved.groupId(), std::optional<QString>(geral));
        QCOMPARE(storedEquipmentIds(preferences()), QStringList{saved.id()});
    }

    void movingAndRemovingEquipment() {
        store(preferences(), {{"g1", "Geral"}, {"g2", "Rack"}},
              {equipment("e1", "AA", closedPort, "g1"), equipment("e2", "BB", closedPort, "g1")});
        auto &controller = startWordedController(*env);
        // Discards what was written up to this point, so that the counts below belong to the
        // operations alone.
        preferences().writtenKeys.clear();

        // Moving unknown equipment does nothing and, above all, does not rewrite an unchanged
        // list.
        QCoro::waitFor(controller.updateEquipmentGroup(QStringLiteral("nope"), "g2"));
        QVERIFY(preferences().writtenKeys.isEmpty());

        QCoro::waitFor(controller.updateEquipmentGroup(QStringLiteral("e2"), "g2"));
        QCOMPARE(controller.equipments().at(1).groupId(), std::optional<QString>("g2"));
        QCoro::waitFor(controller.removeEquipment(QStringLiteral("e1")));
        QCOMPARE(storedEquipmentIds(preferences()), QStringList{"e2"});
        // One write for the move and one for the removal, both to the equipment key; neither
        // operation touches the group list.
        QCOMPARE(preferences().writtenKeys,
                 QList<QString>(2, EquipmentStorageDatasource::equipmentsKey));
    }

    void editingKeepsThePlaceAndStores() {
        store(preferences(), {{"g1", "Geral"}},
              {equipment("e1", "AA", closedPort, "g1"), equipment("e2", "BB", closedPort, "g1")});
        auto &controller = startWordedController(*env);
        preferences().writtenKeys.clear();

        // An unknown id makes the edit fail without a write.
        QVERIFY(!QCoro::waitFor(controller.editEquipment("nope", "x", "127.0.0.2", "81")));
        QVERIFY(preferences().writtenKeys.isEmpty());

        QVERIFY(QCoro::waitFor(controller.editEquipment("e1", "Fonte", "127.0.0.2", "81")));
        const SavedEquipment edited = controller.equipments().first();
        QCOMPARE((QStringList{edited.id(), edited.customName(), edited.ip(), edited.port()}),
                 (QStringList{"e1", "Fonte", "127.0.0.2", "81"}));
        // Editing takes no group argument, so the record must keep the one it had.
        QCOMPARE(edited.groupId(), std::optional<QString>("g1"));
        // The edited record stays first; replacing it by removing and appending would give e2, e1.
        QCOMPARE(storedEquipmentIds(preferences()), (QStringList{"e1", "e2"}));
        QVERIFY(preferences()
                    .values.value(EquipmentStorageDatasource::equipmentsKey)
                    .toString()
                    .contains(QStringLiteral("127.0.0.2")));
    }

    // Views follow the two models; every operation leaves them equal to the lists, and the model
    // tester finds nothing wrong on the way.
    void modelsFollowEveryOperation() {
        store(preferences(), {{"g1", "Geral"}, {"g2", "Rack"}},
              {equipment("e1", "AA", closedPort, "g1"), equipment("e2", "BB", closedPort, "g2")});
        auto &controller = startWordedController(*env);
        QAbstractItemModel *equipments = controller.equipmentModel();
        QAbstractItemModel *groups = controller.groupModel();
        // The testers stay attached until the test ends and check the models' signals and indexes
        // on each change, reporting problems as test failures. They must be created before the
        // operations they are to observe.
        QAbstractItemModelTester equipmentTester(
            equipments, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester groupTester(
            groups, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModel *grouped = controller.groupedEquipmentModel();
        QAbstractItemModelTester groupedTester(
            grouped, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Lists the equipment below one group row of the grouped model. The index is looked up on
        // each call, so it stays correct after rows are added or removed.
        const auto devicesIn = [grouped](int groupRow) {
            return idsInModel(grouped, grouped->index(groupRow, 0),
                              SavedEquipmentListModel::IdRole);
        };
        // Counts full model resets, which would make views lose their selection and scroll
        // position; the test expects none.
        QSignalSpy resets(equipments, &QAbstractItemModel::modelReset);
        // Compares ids and order of both flat models with the controller's lists. Changed fields
        // are not covered, so these are checked separately below.
        const auto same = [&] {
            return idsInModel(equipments, SavedEquipmentListModel::IdRole) ==
                       idsOf(controller.equipments()) &&
                   idsInModel(groups, EquipmentGroupListModel::IdRole) ==
                       idsOf(controller.groups());
        };
        QVERIFY(same());

        QVERIFY(QCoro::waitFor(controller.addGroup("Bancada")));
        const QString bancada = controller.groups().last().id();
        QVERIFY(QCoro::waitFor(controller.editGroupName(bancada, "Bancada 2")));
        // The new group is the third one, after g1 and g2, hence row 2. The default display role
        // is expected to give the new name.
        QCOMPARE(groups->index(2, 0).data().toString(), QStringLiteral("Bancada 2"));
        QVERIFY(
            QCoro::waitFor(controller.addManualEquipment("x", bancada, "127.0.0.1", closedPort)));
        QCoro::waitFor(controller.updateEquipmentGroup("e1", "g2"));
        QCOMPARE(equipments->index(0, 0).data(SavedEquipmentListModel::GroupIdRole).toString(),
                 QStringLiteral("g2"));
        QVERIFY(QCoro::waitFor(controller.editEquipment("e2", "y", "127.0.0.1", closedPort)));
        QCOMPARE(equipments->index(1, 0).data().toString(), QStringLiteral("y"));
        QVERIFY(same());
        // Moving e1 to g2 empties g1. The second group then holds e1 and e2, in the order of the
        // equipment list and not in order of arrival, and the typed record is alone in the third.
        QCOMPARE(devicesIn(0), QStringList{});
        QCOMPARE(devicesIn(1), (QStringList{"e1", "e2"}));
        QCOMPARE(devicesIn(2), QStringList{controller.equipments().last().id()});

        controller.setGroupExpanded("g2", false);
        QCOMPARE(groups->index(1, 0).data(EquipmentGroupListModel::ExpandedRole).toBool(), false);
        QCoro::waitFor(controller.removeEquipment("e2"));
        // e1 was moved into g2 and is still there, so it is deleted along with the group. Of the
        // three records just the typed one is left, now in the second group row.
        QCoro::waitFor(controller.deleteGroup("g2"));
        QVERIFY(same());
        QCOMPARE(idsOf(controller.groups()), (QStringList{"g1", bancada}));
        QCOMPARE(grouped->rowCount(), 2);
        QCOMPARE(devicesIn(1), QStringList{controller.equipments().first().id()});
        QCOMPARE(controller.equipments().size(), 1);
        QVERIFY(resets.isEmpty()); // changes arrive as rows, not as a new list
    }

    void monitoringIsAnnouncedOnChangesOnly() {
        auto &controller = startWordedController(*env);
        QSignalSpy changes(&controller, &MyEquipmentsController::monitoringChanged);
        controller.setMonitoring(true);
        controller.setMonitoring(true);
        QVERIFY(controller.property("monitoring").toBool());
        controller.setMonitoring(false);
        // Three calls give two signals: the first changes false to true, the second repeats true
        // and is silent, the third changes back to false.
        QCOMPARE(changes.size(), 2);
        QVERIFY(!controller.property("monitoring").toBool());
    }

    // Many records made within one millisecond still get distinct identifiers.
    void identifiersStayUniqueWithinOneMillisecond() {
        auto &controller = startWordedController(*env);
        // The loop creates groups and equipment in turn, so that fast consecutive requests for ids
        // of both kinds are mixed.
        for (int i = 0; i < 200; ++i) {
            QCoro::waitFor(controller.addGroup(QStringLiteral("Grupo %1").arg(i)));
            QCoro::waitFor(controller.addManualEquipment("x", "g", "127.0.0.1", closedPort));
        }
        QSet<QString> groupIds;
        for (const EquipmentGroup &group : controller.groups()) {
            // Ids must be decimal numbers without sign or leading zero, so 0 is not allowed
            // either.
            QVERIFY(
                QRegularExpression(QStringLiteral("^[1-9][0-9]*$")).match(group.id()).hasMatch());
            groupIds.insert(group.id());
        }
        QSet<QString> equipmentIds;
        for (const SavedEquipment &equipment : controller.equipments())
            equipmentIds.insert(equipment.id());
        // The sets drop duplicates, so a repeated id would lower the count. The expected 201
        // groups are the 200 added here and the one created at first start.
        QCOMPARE(groupIds.size(), 201);
        QCOMPARE(equipmentIds.size(), 200);
    }

    // The unreadable text is set aside before anything is saved, the user is told once, and
    // the readable list is still loaded and kept.
    void unreadableStoredListIsKeptAside_data() {
        QTest::addColumn<QString>("brokenKey");
        QTest::addColumn<QVariant>("brokenValue");
        QTest::newRow("equipment list not JSON")
            << EquipmentStorageDatasource::equipmentsKey << QVariant(QStringLiteral("[{\"id\""));
        // This text is valid JSON but the record lacks required fields, so it fails when the
        // record is read and not when the text is parsed.
        QTest::newRow("equipment list with a bad record")
            << EquipmentStorageDatasource::equipmentsKey
            << QVariant(QStringLiteral(R"([{"id":"e9","customName":"x"}])"));
        QTest::newRow("group list is null")
            << EquipmentStorageDatasource::groupsKey << QVariant(QStringLiteral("null"));
        // The stored value is not text at all, so there is no JSON to parse and the check of the
        // copy is skipped for this row.
        QTest::newRow("group list is a boolean")
            << EquipmentStorageDatasource::groupsKey << QVariant(true);
    }

    void unreadableStoredListIsKeptAside() {
        QFETCH(QString, brokenKey);
        QFETCH(QVariant, brokenValue);
        // Stores two valid lists first and then overwrites one, so each row has exactly one
        // unreadable list next to a readable one.
        store(preferences(), {{"g1", "Rack"}}, {equipment("e1", "AA", closedPort, "g1")});
        preferences().values.insert(brokenKey, brokenValue);
        auto &controller = startWordedController(*env);

        // Waits in the event loop until the message arrives, since it may be shown after the
        // controller has been returned.
        QTRY_COMPARE(shown().size(), 1);
        QCOMPARE(shown().first().title, QStringLiteral("Erro"));
        QVERIFY(shown().first().message.startsWith(
            QStringLiteral("Não foi possível ler a lista salva de Meus Dispositivos.")));
        QVERIFY(shown().first().isError);
        const QString copyKey = EquipmentStorageDatasource::unreadableCopyKey(brokenKey);
        if (brokenValue.typeId() == QMetaType::QString)
            QCOMPARE(preferences().values.value(copyKey), brokenValue);

        // Whatever could be read is there, and the next saves keep the copy.
        QVERIFY(!controller.groups().isEmpty());
        // If the groups were unreadable, g1 is lost and e1 must be attached to the first group now
        // in the list. If the equipment was unreadable, the stored group "Rack" must have been
        // loaded unchanged.
        if (brokenKey == EquipmentStorageDatasource::groupsKey)
            QCOMPARE(controller.equipments().first().groupId(),
                     std::optional<QString>(controller.groups().first().id()));
        else
            QCOMPARE(controller.groups().first().name(), QStringLiteral("Rack"));
        // These two saves write both keys, including the one that was unreadable, so the original
        // text survives only in the copy.
        QVERIFY(QCoro::waitFor(controller.addGroup(QStringLiteral("Novo"))));
        QVERIFY(QCoro::waitFor(controller.addManualEquipment("x", "g1", "127.0.0.1", closedPort)));
        if (brokenValue.typeId() == QMetaType::QString)
            QCOMPARE(preferences().values.value(copyKey), brokenValue);
        // The later saves succeed without a second message about the unreadable list.
        QCOMPARE(shown().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMyEquipmentsController)
#include "tst_my_equipments_controller.moc"
