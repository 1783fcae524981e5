#include "equipment_fixtures.h"
#include "equipment_group_list_model.h"
#include "group_equipment_filter_model.h"
#include "saved_equipment_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace zelk;
using namespace equipment_fixtures;
using Role = SavedEquipmentListModel::Role;

namespace {

// "e1:g1,e2:,e3: g1 " gives e1 in g1, e2 without a group and e3 in " g1 ".
QList<SavedEquipment> recordsIn(const QString &spec) {
    QList<SavedEquipment> records;
    for (const QString &entry : spec.split(u',', Qt::SkipEmptyParts)) {
        const QString id = entry.section(u':', 0, 0);
        const bool hasGroup = entry.contains(u':') && !entry.section(u':', 1).isEmpty();
        records.append(
            equipment(id, QStringLiteral("AA:") + id, QStringLiteral("80"),
                      hasGroup ? std::optional<QString>(entry.section(u':', 1)) : std::nullopt));
    }
    return records;
}

QStringList idsIn(const QAbstractItemModel &model) {
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.index(row, 0).data(Role::IdRole).toString());
    return ids;
}

} // namespace

class TestSavedEquipmentModels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A card lists the records whose group id, trimmed, equals its group's id, trimmed.
    void groupFilterMatchesTrimmedIds_data() {
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("groupId");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("exact ids, in stored order") << "e1:g1,e2:g2,e3:g1"
                                                    << "g1" << QStringList{"e1", "e3"};
        QTest::newRow("blanks around the record's id") << "e1: g2 ,e2:g2"
                                                       << "g2" << QStringList{"e1", "e2"};
        QTest::newRow("blanks around the group's id") << "e1:g2"
                                                      << " g2\t" << QStringList{"e1"};
        QTest::newRow("no group id is in no card") << "e1:,e2:g1"
                                                   << "g1" << QStringList{"e2"};
        QTest::newRow("letter case counts") << "e1:G1"
                                            << "g1" << QStringList{};
    }

    void groupFilterMatchesTrimmedIds() {
        QFETCH(QString, records);
        QFETCH(QString, groupId);
        QFETCH(QStringList, shown);
        SavedEquipmentListModel equipments;
        equipments.assign(recordsIn(records));
        GroupEquipmentFilterModel filter(groupId, &equipments);
        QAbstractItemModelTester tester(&filter,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(idsIn(filter), shown);
    }

    // A replaced record is one dataChanged with the roles that differ; a move between groups
    // takes the row out of one filter and into the other, in stored order.
    void changesReachTheFiltersAsTheyHappen() {
        SavedEquipmentListModel equipments;
        QAbstractItemModelTester tester(&equipments,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        equipments.assign(recordsIn("e1:g1,e2:g1,e3:g2,e4:g1"));
        GroupEquipmentFilterModel first(QStringLiteral("g1"), &equipments);
        GroupEquipmentFilterModel second(QStringLiteral("g2"), &equipments);
        QAbstractItemModelTester firstTester(
            &first, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester secondTester(
            &second, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(&equipments, &QAbstractItemModel::dataChanged);
        QSignalSpy counts(&equipments, &SavedEquipmentListModel::countsChanged);
        QSignalSpy firstRemoved(&first, &QAbstractItemModel::rowsRemoved);

        equipments.replace(1, equipments.peek().at(1).copyWith({.isOnline = true}));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int>{Role::OnlineRole});
        QCOMPARE(counts.size(), 1);
        QCOMPARE(equipments.onlineCount(), 1);
        QCOMPARE(first.index(1, 0).data(Role::OnlineRole).toBool(), true);
        QVERIFY(firstRemoved.isEmpty());

        // The same result again changes nothing that anyone shows.
        equipments.replace(1, equipments.peek().at(1).copyWith({.isOnline = true}));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(counts.size(), 1);

        equipments.replace(3, equipments.peek().at(3).copyWith({.groupId = QStringLiteral("g2")}));
        QCOMPARE(idsIn(first), (QStringList{"e1", "e2"}));
        QCOMPARE(idsIn(second), (QStringList{"e3", "e4"}));
        equipments.replace(0, equipments.peek().at(0).copyWith({.groupId = QStringLiteral("g2")}));
        QCOMPARE(idsIn(second), (QStringList{"e1", "e3", "e4"}));
    }

    // Removal in contiguous runs, from the end, so every run's rows are still right.
    void removalComesInRuns() {
        SavedEquipmentListModel equipments;
        QAbstractItemModelTester tester(&equipments,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        equipments.assign(recordsIn("e1:a,e2:b,e3:b,e4:a,e5:b,e6:b"));
        QSignalSpy removed(&equipments, &QAbstractItemModel::rowsRemoved);
        QCOMPARE(equipments.removeIf([](const SavedEquipment &record) {
            return record.groupId() == QStringLiteral("b");
        }),
                 4);
        QCOMPARE(removed.size(), 2);
        QCOMPARE(removed.at(0).at(1).toInt(), 4);
        QCOMPARE(removed.at(0).at(2).toInt(), 5);
        QCOMPARE(removed.at(1).at(1).toInt(), 1);
        QCOMPARE(removed.at(1).at(2).toInt(), 2);
        QCOMPARE(idsIn(equipments), (QStringList{"e1", "e4"}));
        // Look-ups by id follow the rows that moved up.
        QCOMPARE(equipments.rowOf(QStringLiteral("e4")), 1);
        QCOMPARE(equipments.rowOf(QStringLiteral("e5")), -1);
    }

    // A result is written to the first record of its id, as the list held it when it came.
    void lookUpByIdFindsTheFirstRecord() {
        SavedEquipmentListModel equipments;
        equipments.assign(recordsIn("e1:a,e2:a,e1:b"));
        QCOMPARE(equipments.rowOf(QStringLiteral("e1")), 0);
        equipments.replace(0, equipment("e9", "AA:09", "80", "a"));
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
        groups.setExpanded(QStringLiteral("g1"), true);
        QCOMPARE(changed.size(), 1);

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
