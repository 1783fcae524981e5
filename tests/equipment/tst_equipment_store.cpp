/*
 * Loads the equipment store from prepared preferences and checks the resulting lists, the outcome
 * it reports and the helpers that depend on the loaded state. Each test first plants lists or
 * leaves the preferences empty, then builds a store and awaits load() before asking it anything.
 * An empty outcome means there is nothing to tell the caller, even if loading repaired the lists.
 */
#include "equipment_fixtures.h"
#include "test_environment.h"

#include "core/equipment/equipment_store.h"

#include <QTest>

using namespace zelk;
using namespace equipment_fixtures;

// The store over the preferences alone, without a controller: what loading makes of the stored
// lists, and what it says about them.
class TestEquipmentStore : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    // Writes a placeholder for equipment without a group, so each record keeps its position in the
    // result.
    QStringList groupIdsOf(const QList<SavedEquipment> &equipments) {
        QStringList ids;
        for (const SavedEquipment &equipment : equipments)
            ids << equipment.groupId().value_or(QStringLiteral("(none)"));
        return ids;
    }

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void loadingRepairsWhatTheListsLack() {
        // Both records need repair: e1 names a group that does not exist and e2 names none. With
        // no groups stored, a default one has to be created first to receive them.
        store(*env->preferences, {},
              {equipment("e1", "AA", "80", "gone"), equipment("e2", "BB", "80", std::nullopt)});
        EquipmentStore store(*env->preferences);
        QCOMPARE(QCoro::waitFor(store.load()), std::nullopt);
        QCOMPARE(store.groups().peek().size(), 1);
        const EquipmentGroup &geral = store.groups().peek().first();
        QCOMPARE(geral.name(), QStringLiteral("Geral"));
        QVERIFY(store.groups().isExpanded(geral.id()));
        QCOMPARE(groupIdsOf(store.equipments().peek()), (QStringList{geral.id(), geral.id()}));
        // Both repairs are stored.
        QCOMPARE(env->preferences->values.value(EquipmentStorageDatasource::equipmentsKey),
                 QVariant(storedText(store.equipments().peek())));
        QCOMPARE(env->preferences->values.value(EquipmentStorageDatasource::groupsKey),
                 QVariant(storedText(store.groups().peek())));
    }

    void anUnreadableListIsKeptAsideAndReported() {
        store(*env->preferences, {{"g1", "Rack"}}, {});
        // Replaces the equipment text with truncated JSON after the fixture has written valid
        // lists, leaving the group list readable.
        env->preferences->values.insert(EquipmentStorageDatasource::equipmentsKey,
                                        QStringLiteral("[{"));
        EquipmentStore store(*env->preferences);
        const std::optional<EquipmentOutcome> outcome = QCoro::waitFor(store.load());
        QVERIFY(outcome);
        QCOMPARE(outcome->kind, EquipmentOutcome::Kind::ListsUnreadable);
        QVERIFY(outcome->copyKept);
        QCOMPARE(store.groups().peek().first().name(), QStringLiteral("Rack"));
        QVERIFY(store.equipments().peek().isEmpty());
    }

    void groupNamesCompareWithoutLetterCase() {
        store(*env->preferences, {{"g1", "Subestação"}, {"g2", "Rack"}}, {});
        EquipmentStore store(*env->preferences);
        QCoro::waitFor(store.load());
        QVERIFY(store.hasGroupNamed(QStringLiteral("SUBESTAÇÃO")));
        QVERIFY(store.hasGroupNamed(QStringLiteral("rack")));
        // The second argument leaves that group out of the comparison, so g2 does not clash with
        // its own name. This lets a rename change just the letter case.
        QVERIFY(!store.hasGroupNamed(QStringLiteral("rack"), QStringLiteral("g2")));
        QVERIFY(!store.hasGroupNamed(QStringLiteral("Geral")));
    }

    void newIdsAreFreshAcrossBothLists() {
        EquipmentStore store(*env->preferences);
        QCoro::waitFor(store.load());
        const QString group = store.newGroupId();
        const QString equipment = store.newEquipmentId();
        QVERIFY(group != equipment);
        // Nothing was stored, so this first group is the one load() created; its id must not be
        // handed out again.
        QVERIFY(group != store.groups().peek().first().id());
    }
};

QTEST_GUILESS_MAIN(TestEquipmentStore)
#include "tst_equipment_store.moc"
