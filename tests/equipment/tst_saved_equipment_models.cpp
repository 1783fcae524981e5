/*
 * Checks the flat lists of saved equipments and groups, the tree laid over both, and the texts
 * that describe a row's checks. Short layout strings become records, the records go into the
 * lists, and the tree is written back as one line, so a whole state is compared at once. The tests
 * change the two lists and never the tree, which has to follow through the signals the lists send.
 * Signal spies therefore count how a change was announced, not just what it led to, while model
 * testers watch that the announcements and the rows agree.
 */
#include "core/models/check_status_text.h"
#include "core/models/equipment_group_list_model.h"
#include "core/models/grouped_equipment_model.h"
#include "core/models/saved_equipment_list_model.h"
#include "equipment_fixtures.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <ctime>

using namespace zelk;
using namespace equipment_fixtures;
using Role = SavedEquipmentListModel::Role;

namespace {

// "e1:g1,e2:,e3: g1 " gives e1 in g1, e2 without a group and e3 in " g1 ".
QList<SavedEquipment> recordsIn(const QString &layout) {
    // The text after the first colon is kept with its blanks, because trimming is the models' work
    // and under test. "e2:" and a bare "e2" both give no group id at all, not an empty one; an
    // empty layout gives no records.
    QList<SavedEquipment> records;
    for (const QString &entry : layout.split(u',', Qt::SkipEmptyParts)) {
        const QString id = entry.section(u':', 0, 0);
        const bool hasGroup = entry.contains(u':') && !entry.section(u':', 1).isEmpty();
        records.append(
            equipment(id, QStringLiteral("AA:") + id, QStringLiteral("80"),
                      hasGroup ? std::optional<QString>(entry.section(u':', 1)) : std::nullopt));
    }
    return records;
}

// Without a parent this walks the top rows, which is the whole of a flat list; for the tree the
// index of a group is passed and its equipments are read.
QStringList idsIn(const QAbstractItemModel &model, const QModelIndex &parent = {}) {
    QStringList ids;
    for (int row = 0; row < model.rowCount(parent); ++row)
        ids.append(model.index(row, 0, parent).data(Role::IdRole).toString());
    return ids;
}

// The equipment ids under each group of the tree: "g1=e1,e3 g2=e2".
QString treeOf(const GroupedEquipmentModel &tree) {
    QStringList groups;
    for (int row = 0; row < tree.rowCount(); ++row) {
        const QModelIndex group = tree.index(row, 0);
        // The group's id is trimmed for the text, so groups "g1" and " g1" both read "g1=". A
        // group without equipments still appears, with nothing after the equals sign.
        groups.append(group.data(EquipmentGroupListModel::IdRole).toString().trimmed() + u'=' +
                      idsIn(tree, group).join(u','));
    }
    return groups.join(u' ');
}

// The two lists and the tree over them, checked by the model tester at every change.
struct Tree {
    // The order of these members matters: the lists are built before the tree that takes their
    // addresses, and the tester and the tree are destroyed before the lists they point to.
    EquipmentGroupListModel groups;
    SavedEquipmentListModel equipments;
    GroupedEquipmentModel grouped{&groups, &equipments};
    QAbstractItemModelTester tester{&grouped,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest};
};

} // namespace

class TestSavedEquipmentModels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A zone away from UTC, so that a time kept in UTC and shown in local time is told apart.
    void initTestCase() {
        // Runs once, before the first test. tzset makes the C library take up the new TZ. The zone
        // is three hours behind UTC, so 14:32 here is 17:32 in UTC and a text made from the wrong
        // one shows it.
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
    }

    // What a row says about its checks.
    void checkTexts_data() {
        // Three states in one column: no value for a row not yet checked, true for an answer,
        // false for none. The time of the last answer is separate and may be missing.
        QTest::addColumn<std::optional<bool>>("lastCheckAnswered");
        QTest::addColumn<std::optional<QDateTime>>("lastAnswer");
        QTest::addColumn<QString>("text");
        const QDateTime now(QDate(2026, 3, 5), QTime(16, 0));
        // The 59 seconds show that the time is cut and not rounded: the text says 14:32, not
        // 14:33.
        const QDateTime earlier(QDate(2026, 3, 5), QTime(14, 32, 59));
        const QDateTime yesterday(QDate(2026, 3, 4), QTime(9, 5));
        QTest::newRow("never checked")
            << std::optional<bool>() << std::optional<QDateTime>() << QString();
        QTest::newRow("answered") << std::optional<bool>(true) << std::optional(now) << "online";
        QTest::newRow("never answered")
            << std::optional<bool>(false) << std::optional<QDateTime>() << "offline";
        QTest::newRow("answered earlier today")
            << std::optional<bool>(false) << std::optional(earlier) << "offline desde 14:32";
        // The same moment as in the row before, held as 17:32:59 UTC; the text must still give the
        // local time.
        QTest::newRow("answered earlier today, kept in UTC")
            << std::optional<bool>(false) << std::optional(earlier.toUTC())
            << "offline desde 14:32";
        // An answer from the day before gets its date in front, day before month, so 4 March is
        // 04/03.
        QTest::newRow("answered yesterday")
            << std::optional<bool>(false) << std::optional(yesterday)
            << "offline desde 04/03 09:05";
    }

    void checkTexts() {
        QFETCH(std::optional<bool>, lastCheckAnswered);
        QFETCH(std::optional<QDateTime>, lastAnswer);
        QFETCH(QString, text);
        // Must stay equal to the "now" of the data function, as "earlier today" and "yesterday"
        // are meant from there. Passing it in keeps the texts independent of the clock.
        const QDateTime now(QDate(2026, 3, 5), QTime(16, 0));
        QCOMPARE(check_status_text::reachability(lastCheckAnswered, lastAnswer, now), text);
    }

    void connectTimeTexts() {
        // Below one millisecond the text gives a bound instead of "0 ms"; above it the value is
        // rounded, 2.6 to 3.
        QCOMPARE(check_status_text::connectTime(0.2), QStringLiteral("<1 ms"));
        QCOMPARE(check_status_text::connectTime(2.6), QStringLiteral("3 ms"));
        QCOMPARE(check_status_text::connectTimesTooltip({}), QString());
        QCOMPARE(check_status_text::connectTimesTooltip({4.0}),
                 QStringLiteral("Tempo de conexão: 4 ms"));
        // The times come out in reverse, the last one of the list first. The count appears for
        // several times but not for a single one, and an empty list gives no text.
        QCOMPARE(check_status_text::connectTimesTooltip({4.0, 12.0, 0.1}),
                 QStringLiteral("Tempo de conexão (últimas 3): <1 ms, 12 ms, 4 ms"));
    }

    // A group lists the records whose group id, trimmed, equals its own id, trimmed.
    void groupsHoldRecordsByTrimmedIds_data() {
        QTest::addColumn<QStringList>("groupIds");
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("tree");
        QTest::newRow("exact ids, in stored order")
            << QStringList{"g1", "g2"} << "e1:g1,e2:g2,e3:g1"
            << "g1=e1,e3 g2=e2";
        QTest::newRow("blanks around the record's id") << QStringList{"g2"} << "e1: g2 ,e2:g2"
                                                       << "g2=e1,e2";
        QTest::newRow("blanks around the group's id") << QStringList{" g2\t"} << "e1:g2"
                                                      << "g2=e1";
        // e1 has no group id and e3 names a group that does not exist; neither gets a place in the
        // tree, and there is no group for leftovers.
        QTest::newRow("no group id, or an unknown one, is in no group")
            << QStringList{"g1"} << "e1:,e2:g1,e3:g9"
            << "g1=e2";
        QTest::newRow("letter case counts") << QStringList{"g1"} << "e1:G1"
                                            << "g1=";
        // The two ids differ as stored and agree once trimmed. The record is not given to the
        // first match alone, so it appears twice.
        QTest::newRow("two groups of one trimmed id both hold it")
            << QStringList{"g1", " g1"} << "e1:g1"
            << "g1=e1 g1=e1";
    }

    void groupsHoldRecordsByTrimmedIds() {
        QFETCH(QStringList, groupIds);
        QFETCH(QString, records);
        QFETCH(QString, tree);
        Tree model;
        QList<EquipmentGroup> groups;
        for (const QString &id : groupIds)
            groups.append(EquipmentGroup(id, QStringLiteral("Grupo ") + id));
        model.groups.assign(groups);
        model.equipments.assign(recordsIn(records));
        QCOMPARE(treeOf(model.grouped), tree);
    }

    // A replaced record is one dataChanged of its row with the roles that differ; a move takes
    // the row out of one group and into the other, in stored order.
    void changesReachTheirGroupAsTheyHappen() {
        Tree model;
        // The tester inside Tree watches the tree alone; this one watches the equipment list while
        // its rows are replaced.
        QAbstractItemModelTester listTester(&model.equipments,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.groups.assign({{"g1", "Geral"}, {"g2", "Rack"}});
        model.equipments.assign(recordsIn("e1:g1,e2:g1,e3:g2,e4:g1"));
        SavedEquipmentListModel &equipments = model.equipments;
        // The spies are attached after the lists are filled, so their counts start with the first
        // replacement.
        QSignalSpy changed(&equipments, &QAbstractItemModel::dataChanged);
        QSignalSpy counts(&equipments, &SavedEquipmentListModel::countsChanged);
        QSignalSpy treeChanged(&model.grouped, &QAbstractItemModel::dataChanged);
        QSignalSpy treeRemoved(&model.grouped, &QAbstractItemModel::rowsRemoved);

        equipments.replace(1, equipments.peek().at(1).copyWith({.isOnline = true}));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        // The role list must be exactly this one: the copy of e2 differs from the old record in
        // isOnline and nothing else.
        QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int>{Role::OnlineRole});
        QCOMPARE(counts.size(), 1);
        QCOMPARE(equipments.onlineCount(), 1);
        QCOMPARE(treeChanged.size(), 1);
        const QModelIndex row = treeChanged.first().at(0).toModelIndex();
        // Group g1 is row 0 and holds e1, e2 and e4, so e2 is row 1 in it. The tree has to
        // translate the list's row into this place.
        QCOMPARE(row.parent().row(), 0);
        QCOMPARE(row.row(), 1);
        QCOMPARE(row.data(Role::OnlineRole).toBool(), true);
        // Taking the row out and putting it back would show the same in the end, but a view would
        // lose its selection of that row.
        QVERIFY(treeRemoved.isEmpty());

        // The same result again changes nothing that anyone shows.
        equipments.replace(1, equipments.peek().at(1).copyWith({.isOnline = true}));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(counts.size(), 1);

        equipments.replace(3, equipments.peek().at(3).copyWith({.groupId = QStringLiteral("g2")}));
        QCOMPARE(treeOf(model.grouped), QStringLiteral("g1=e1,e2 g2=e3,e4"));
        // e1 joins g2 last and yet stands first there, because the order in the list decides and
        // not the order of arrival. The blank in " g2" is ignored for the match.
        equipments.replace(0, equipments.peek().at(0).copyWith({.groupId = QStringLiteral(" g2")}));
        QCOMPARE(treeOf(model.grouped), QStringLiteral("g1=e2 g2=e1,e3,e4"));
        // Row 2 is e3. With an unknown group id it leaves the tree, while its row in the list
        // stays.
        equipments.replace(2, equipments.peek().at(2).copyWith({.groupId = QStringLiteral("g9")}));
        QCOMPARE(treeOf(model.grouped), QStringLiteral("g1=e2 g2=e1,e4"));
    }

    // Appends arrive in their groups, removals leave them, groups come and go with their rows.
    void treeFollowsRowsOfBothLists() {
        Tree model;
        model.groups.assign({{"g1", "Geral"}, {"g2", "Rack"}});
        model.equipments.assign(recordsIn("e1:g1,e2:g2"));
        QSignalSpy inserted(&model.grouped, &QAbstractItemModel::rowsInserted);

        model.equipments.append(recordsIn("e3:g1,e4:g2,e5:g1,e6:"));
        QCOMPARE(treeOf(model.grouped), QStringLiteral("g1=e1,e3,e5 g2=e2,e4"));
        // e3 and e5 are apart in the appended records but neighbours in g1, so they arrive as one
        // batch; e4 is the other, and e6 has no group and causes none.
        QCOMPARE(inserted.size(), 2); // one batch per group

        model.groups.append(EquipmentGroup("g3", "Sala"));
        model.equipments.append(equipment("e7", "AA:07", "80", "g3"));
        QCOMPARE(treeOf(model.grouped), QStringLiteral("g1=e1,e3,e5 g2=e2,e4 g3=e7"));

        model.equipments.removeIf([](const SavedEquipment &record) {
            return record.id() == "e1" || record.id() == "e4";
        });
        QCOMPARE(treeOf(model.grouped), QStringLiteral("g1=e3,e5 g2=e2 g3=e7"));
        QCOMPARE(model.grouped.index(0, 0, model.grouped.index(0, 0)).data(Role::IdRole).toString(),
                 QStringLiteral("e3"));

        // Only the group is removed here. e3 and e5 lose their place in the tree with it, and g3
        // moves up to row 1.
        model.groups.removeIf([](const EquipmentGroup &group) { return group.id() == "g1"; });
        QCOMPARE(treeOf(model.grouped), QStringLiteral("g2=e2 g3=e7"));
        QCOMPARE(model.grouped.index(1, 0).data().toString(), QStringLiteral("Sala"));

        // Row 0 was g2 and now has the id g3 as well, so the rows under it are worked out anew: e7
        // shows under both groups, and e2 under none.
        model.groups.replace(0, EquipmentGroup("g3", "Outra"));
        QCOMPARE(treeOf(model.grouped), QStringLiteral("g3=e7 g3=e7"));
        QCOMPARE(model.grouped.index(0, 0).data().toString(), QStringLiteral("Outra"));
    }

    // Removal in contiguous runs, from the end, so every run's rows are still right.
    void removalComesInRuns() {
        SavedEquipmentListModel equipments;
        QAbstractItemModelTester tester(&equipments,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Group b holds rows 1 to 2 and rows 4 to 5, which makes two runs.
        equipments.assign(recordsIn("e1:a,e2:b,e3:b,e4:a,e5:b,e6:b"));
        QSignalSpy removed(&equipments, &QAbstractItemModel::rowsRemoved);
        QCOMPARE(equipments.removeIf([](const SavedEquipment &record) {
            return record.groupId() == QStringLiteral("b");
        }),
                 4);
        QCOMPARE(removed.size(), 2);
        // rowsRemoved carries the parent, the first row and the last row, both included. Rows 4 to
        // 5 go first; had 1 to 2 gone before them, they would have moved to 2 to 3.
        QCOMPARE(removed.at(0).at(1).toInt(), 4);
        QCOMPARE(removed.at(0).at(2).toInt(), 5);
        QCOMPARE(removed.at(1).at(1).toInt(), 1);
        QCOMPARE(removed.at(1).at(2).toInt(), 2);
        QCOMPARE(idsIn(equipments), (QStringList{"e1", "e4"}));
        // Look-ups by id follow the rows that moved up.
        QCOMPARE(equipments.rowOf(QStringLiteral("e4")), 1);
        QCOMPARE(equipments.rowOf(QStringLiteral("e5")), -1);
    }

    // Rows scattered over many runs go as one reset: cheaper for every follower.
    void scatteredRemovalIsOneReset() {
        Tree model;
        model.groups.assign({{"a", "A"}, {"b", "B"}});
        QStringList layout;
        // Even numbers go to a and odd ones to b, so the 50 records of b are 50 runs of a single
        // row.
        for (int i = 0; i < 100; ++i)
            layout << QStringLiteral("e%1:%2").arg(i).arg(i % 2 ? "b" : "a");
        model.equipments.assign(recordsIn(layout.join(u',')));
        QSignalSpy resets(&model.equipments, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model.equipments, &QAbstractItemModel::rowsRemoved);
        QSignalSpy counts(&model.equipments, &SavedEquipmentListModel::countsChanged);

        QCOMPARE(model.equipments.removeIf([](const SavedEquipment &record) {
            return record.groupId() == QStringLiteral("b");
        }),
                 50);
        // One reset and no rowsRemoved, against one signal for each run when there were two runs.
        // The counts are announced once as well.
        QCOMPARE(resets.size(), 1);
        QVERIFY(removed.isEmpty());
        QCOMPARE(counts.size(), 1);
        QCOMPARE(model.grouped.rowCount(model.grouped.index(0, 0)), 50);
        QCOMPARE(model.grouped.rowCount(model.grouped.index(1, 0)), 0);
        // The 49 odd records before e98 are gone, so it moves from row 98 to row 49; the look-up
        // by id has to be rebuilt with the reset.
        QCOMPARE(model.equipments.rowOf(QStringLiteral("e98")), 49);
    }

    // A result is written to the first record of its id, as the list held it when it came.
    void lookUpByIdFindsTheFirstRecord() {
        SavedEquipmentListModel equipments;
        equipments.assign(recordsIn("e1:a,e2:a,e1:b"));
        QCOMPARE(equipments.rowOf(QStringLiteral("e1")), 0);
        equipments.replace(0, equipment("e9", "AA:09", "80", "a"));
        // Row 0 no longer has the id e1, but row 2 still does. The look-up must move on to it
        // instead of losing the id.
        QCOMPARE(equipments.rowOf(QStringLiteral("e1")), 2);
        equipments.append(equipment("e3", "AA:03", "80", "a"));
        QCOMPARE(equipments.rowOf(QStringLiteral("e3")), 3);
    }

    // A group without a flag is open; folding announces the group's row only.
    void openFlagsOfGroups() {
        EquipmentGroupListModel groups;
        QAbstractItemModelTester tester(&groups,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        groups.assign({{"g1", "Geral"}, {"g2", "Rack"}});
        QSignalSpy changed(&groups, &QAbstractItemModel::dataChanged);
        QVERIFY(groups.index(1, 0).data(EquipmentGroupListModel::ExpandedRole).toBool());

        groups.setExpanded(QStringLiteral("g2"), false);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QVERIFY(!groups.index(1, 0).data(EquipmentGroupListModel::ExpandedRole).toBool());
        // g1 is open already for want of a flag, so opening it changes nothing a view shows and no
        // signal follows.
        groups.setExpanded(QStringLiteral("g1"), true);
        QCOMPARE(changed.size(), 1);

        // Dropping the flag that kept g2 folded opens it again, and that is a change to announce.
        // expandedEntry then has no value, which tells a group that was never folded or was
        // forgotten from one with a stored flag.
        groups.forgetExpanded(QStringLiteral("g2"));
        QCOMPARE(changed.size(), 2);
        QVERIFY(groups.isExpanded(QStringLiteral("g2")));
        QCOMPARE(groups.expandedEntry(QStringLiteral("g2")), std::nullopt);

        groups.replace(1, EquipmentGroup("g2", "Sala"));
        QCOMPARE(changed.size(), 3);
        QCOMPARE(groups.index(1, 0).data().toString(), QStringLiteral("Sala"));
    }
};

QTEST_GUILESS_MAIN(TestSavedEquipmentModels)
#include "tst_saved_equipment_models.moc"
