/*
 * Checks how the two saved lists, equipment and groups, travel between records and the JSON text
 * held under their preference keys. Each test gets a new environment from init() and awaits the
 * datasource's coroutines to completion. Tests either save through the datasource and inspect the
 * raw value, or plant a raw value and read it back. Refused input and failed writes are expected
 * to surface as a failure when the returned task is awaited, not as an empty list.
 */
#include "core/data/datasources/equipment_storage_datasource.h"
#include "core/domain/entities/record_limits.h"
#include "equipment_fixtures.h"
#include "fake_preferences_store.h"
#include "test_environment.h"

#include <QCoroTask>
#include <QTest>

using namespace zelk;
using namespace equipment_fixtures;

class TestEquipmentStorage : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    // Builds a new datasource on each call, so what a test reads back has passed through the
    // preferences and not through an object kept from the save.
    EquipmentStorageDatasource storage() { return EquipmentStorageDatasource(*env->preferences); }

    // Returns a reference into the fake's map, so a test can plant raw values as well as read
    // them. Looking up an absent key this way inserts an empty QVariant.
    QVariant &stored(const QString &key) { return env->preferences->values[key]; }

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void emptyListIsStoredAsEmptyArray() {
        QCoro::waitFor(storage().saveEquipments({}));
        QCOMPARE(stored(EquipmentStorageDatasource::equipmentsKey), QVariant(QStringLiteral("[]")));
        QVERIFY(QCoro::waitFor(storage().getEquipments()).isEmpty());
    }

    void neverWrittenKeysReadEmpty() {
        QVERIFY(QCoro::waitFor(storage().getEquipments()).isEmpty());
        QVERIFY(QCoro::waitFor(storage().getGroups()).isEmpty());
        // Reading an absent list must not create it: no key is written.
        QVERIFY(env->preferences->writtenKeys.isEmpty());
    }

    void savedListsReadBackInOrderAsCompactText() {
        SavedEquipment::Fields online = equipment("e2", "---", "8080", std::nullopt).fields();
        // Set to true only for the save; the comparison after reading expects false.
        online.isOnline = true;
        const QList<SavedEquipment> equipments{equipment("e1", "AA:BB", "80"),
                                               SavedEquipment(online)};
        const QList<EquipmentGroup> groups{{"g1", "Geral"}, {"g2", "Rack 2"}};
        QCoro::waitFor(storage().saveEquipments(equipments));
        QCoro::waitFor(storage().saveGroups(groups));

        const QString text = stored(EquipmentStorageDatasource::equipmentsKey).toString();
        QVERIFY(text.startsWith(QStringLiteral("[{\"id\":\"e1\",\"customName\":")));
        // A line break, or a space after a key's colon, would mean indented output.
        QVERIFY(!text.contains(QLatin1Char('\n')) && !text.contains(QStringLiteral("\": ")));
        QCOMPARE(stored(EquipmentStorageDatasource::groupsKey).toString(),
                 QStringLiteral(R"([{"id":"g1","name":"Geral"},{"id":"g2","name":"Rack 2"}])"));

        // The online flag does not survive storage: e2 was saved with true and must come back with
        // false, while its other fields stay equal.
        online.isOnline = false;
        QCOMPARE(QCoro::waitFor(storage().getEquipments()),
                 (QList<SavedEquipment>{equipments.first(), SavedEquipment(online)}));
        QCOMPARE(QCoro::waitFor(storage().getGroups()), groups);
    }

    void unreadableValueFailsThatKeyOnly_data() {
        QTest::addColumn<QVariant>("value");
        const QString good = storedText(QList<SavedEquipment>{equipment("e1", "AA", "80")});
        QTest::newRow("null") << QVariant(QStringLiteral("null"));
        QTest::newRow("not JSON") << QVariant(QStringLiteral("[{\"id\":"));
        QTest::newRow("an object") << QVariant(QStringLiteral("{\"id\":\"e1\"}"));
        QTest::newRow("an element that is not an object") << QVariant(QStringLiteral("[1]"));
        // Dropping the closing bracket turns the good list into an open one, to which a second
        // record holding just an id is added. One bad record fails the whole list, even though e1
        // is sound.
        QTest::newRow("one bad element")
            << QVariant(good.chopped(1) + QStringLiteral(",{\"id\":\"e2\"}]"));
        QTest::newRow("nested far too deep")
            << QVariant(QString(100000, QLatin1Char('[')) + QString(100000, QLatin1Char(']')));
        QTest::newRow("a boolean instead of text") << QVariant(true);
        // Dropping the last two characters reopens the record, so the extra field lands inside it.
        // 1e400 is valid JSON syntax but exceeds the largest double, about 1.8e308.
        QTest::newRow("a number beyond a double")
            << QVariant(good.chopped(2) + QStringLiteral(",\"extra\":1e400}]"));
    }

    void unreadableValueFailsThatKeyOnly() {
        QFETCH(QVariant, value);
        stored(EquipmentStorageDatasource::equipmentsKey) = value;
        stored(EquipmentStorageDatasource::groupsKey) =
            QStringLiteral(R"([{"id":"g1","name":"A"}])");

        QVERIFY(failsWhenAwaited(storage().getEquipments()));
        QCOMPARE(QCoro::waitFor(storage().getGroups()), QList<EquipmentGroup>({{"g1", "A"}}));
    }

    // What is written reads back: the same limits hold both ways.
    void listsAreHeldToTheRecordLimits() {
        QList<EquipmentGroup> groups;
        // Fills the list to exactly maxGroups, which must still save and load; one more is refused
        // below.
        for (int i = 0; i < record_limits::maxGroups; ++i)
            groups.append(EquipmentGroup(QString::number(i), QStringLiteral("Grupo %1").arg(i)));
        QCoro::waitFor(storage().saveGroups(groups));
        QCOMPARE(QCoro::waitFor(storage().getGroups()), groups);

        groups.append(EquipmentGroup(QStringLiteral("x"), QStringLiteral("Um a mais")));
        // Forgets the successful save, so the emptiness check covers the refused one alone.
        env->preferences->writtenKeys.clear();
        QVERIFY(failsWhenAwaited(storage().saveGroups(groups)));
        QVERIFY(env->preferences->writtenKeys.isEmpty());
        // Plants the oversized list directly, since saving refuses it, to show that reading
        // applies the limit too.
        stored(EquipmentStorageDatasource::groupsKey) = storedText(groups);
        QVERIFY(failsWhenAwaited(storage().getGroups()));

        const QList<SavedEquipment> equipments(record_limits::maxEquipments + 1,
                                               equipment("e1", "AA", "80"));
        QVERIFY(failsWhenAwaited(storage().saveEquipments(equipments)));
        QVERIFY(env->preferences->writtenKeys.isEmpty());
    }

    void failedWriteReachesTheCaller() {
        env->preferences->failWrites = true;
        QVERIFY(failsWhenAwaited(storage().saveGroups({})));
    }
};

QTEST_GUILESS_MAIN(TestEquipmentStorage)
#include "tst_equipment_storage.moc"
