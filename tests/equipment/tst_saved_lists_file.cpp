// A preferences file as the program writes it, committed: saved lists whose texts need escaping
// (quotes, backslashes, control characters, characters outside the BMP), an equipment without a
// group, and members that other versions put there (a number beyond a double, a nested object).
// Reading the lists and storing them again must write the very same bytes.
#include "core/data/datasources/equipment_storage_datasource.h"
#include "platform/qt_preferences_store.h"
#include "test_environment.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk;

namespace {

const QString fixturePath = QStringLiteral(":/saved_lists_preferences.json");

QByteArray contents(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

class TestSavedListsFile : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    std::shared_ptr<platform::QtPreferencesStore> store;

    void openStore() { store = std::make_shared<platform::QtPreferencesStore>(path); }

private Q_SLOTS:
    void init() {
        env = std::make_unique<TestEnvironment>();
        dir = std::make_unique<QTemporaryDir>();
        path = dir->filePath(QStringLiteral("ZelkDeviceDiscovery.json"));
        QVERIFY(QFile::copy(fixturePath, path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        openStore();
    }
    void cleanup() {
        store.reset();
        env.reset();
        dir.reset();
    }

    void listsReadAsWritten() {
        EquipmentStorageDatasource storage(*store);
        const QList<SavedEquipment> equipments = QCoro::waitFor(storage.getEquipments());
        QCOMPARE(equipments.size(), 3);
        QCOMPARE(equipments[0].customName(), QStringLiteral("Sala \"principal\" \\ 1º andar"));
        QCOMPARE(equipments[1].customName(),
                 QStringLiteral("Câmera \U0001F4F7\tdo pátio\u0001/portão\u007f"));
        QCOMPARE(equipments[1].groupId(), std::nullopt);
        QCOMPARE(equipments[1].updatedAt().microsecondsSinceEpoch() % 1000, 1);
        QCOMPARE(equipments[2].customName(), QStringLiteral("Rack <2> & 'cofre'\r\n"));
        QCOMPARE(equipments[2].protocol(), QStringLiteral("https"));
        const QList<EquipmentGroup> groups = QCoro::waitFor(storage.getGroups());
        QCOMPARE(groups,
                 (QList<EquipmentGroup>{{QStringLiteral("g1"), QStringLiteral("Térreo \"A\"")},
                                        {QStringLiteral("g2"), QStringLiteral("Depósito ☃")}}));
    }

    void storingWhatWasReadWritesTheSameBytes() {
        EquipmentStorageDatasource storage(*store);
        QCoro::waitFor(storage.saveEquipments(QCoro::waitFor(storage.getEquipments())));
        QCoro::waitFor(storage.saveGroups(QCoro::waitFor(storage.getGroups())));
        QCOMPARE(contents(path), contents(fixturePath));

        // And once more from the file just written, as after a restart.
        openStore();
        EquipmentStorageDatasource reopened(*store);
        QCoro::waitFor(reopened.saveEquipments(QCoro::waitFor(reopened.getEquipments())));
        QCOMPARE(contents(path), contents(fixturePath));
    }
};

QTEST_GUILESS_MAIN(TestSavedListsFile)
#include "tst_saved_lists_file.moc"
