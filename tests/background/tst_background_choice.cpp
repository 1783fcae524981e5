/*
 * Tests how the choice to monitor in the background is read, stored and put in effect. The first
 * tests use a fake store whose contents and failures they set directly; the last one writes a real
 * file in a temporary directory and reads it back through both decoders and a second store.
 * Coroutine results are waited for before the next step, so the order of writes is fixed.
 */
#include "core/controllers/background_monitoring_controller.h"
#include "core/controllers/theme_controller.h"
#include "core/data/datasources/equipment_storage_datasource.h"
#include "fake_preferences_store.h"
#include "platform/preferences_file_fast_reader.h"
#include "platform/preferences_file_library_reader.h"
#include "platform/qt_preferences_store.h"

#include <QCoroTask>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk;

namespace {

const QString key = BackgroundMonitoringController::preferenceKey;

} // namespace

class TestBackgroundChoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storedChoiceIsReadAtStart_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("nothing stored") << QVariant() << false;
        QTest::newRow("on") << QVariant(true) << true;
        QTest::newRow("off") << QVariant(false) << false;
        // Converting this text with QVariant::toBool() would give true, so the row fails if the
        // stored type is not looked at.
        QTest::newRow("a text is no choice") << QVariant(QStringLiteral("true")) << false;
    }

    void storedChoiceIsReadAtStart() {
        QFETCH(QVariant, stored);
        QFETCH(bool, enabled);
        FakePreferencesStore store;
        // An invalid QVariant means no entry at all, so the key is left out instead of being
        // stored with an empty value.
        if (stored.isValid())
            store.values.insert(key, stored);
        BackgroundMonitoringController choice(store);
        // Polled, as a constructor cannot be awaited and the read it starts may end later.
        QTRY_COMPARE(choice.isEnabled(), enabled);
        // Reading the choice must not write anything back, not even a default.
        QVERIFY(store.writtenKeys.isEmpty());
    }

    // The choice is in effect only where there is a tray; the desktop is asked about its tray
    // only when the choice is on or the settings are shown.
    void inEffectWithTheChoiceAndATray() {
        FakePreferencesStore store;
        BackgroundMonitoringController choice(store);
        QSignalSpy inEffect(&choice, &BackgroundMonitoringController::inEffectChanged);
        bool tray = false;
        int asked = 0;
        choice.setAvailabilityQuestion([&] {
            ++asked;
            return tray;
        });
        // Handing over the question while the choice is off must not ask it.
        QCOMPARE(asked, 0);
        QCoro::waitFor(choice.setEnabled(true));
        QCOMPARE(store.values.value(key), QVariant(true));
        QCOMPARE(asked, 1);
        QVERIFY(!choice.isInEffect());
        tray = true;
        choice.checkAvailability();
        QVERIFY(choice.isInEffect());
        QCoro::waitFor(choice.setEnabled(false));
        QCOMPARE(store.values.value(key), QVariant(false));
        // Two signals in all: true when the tray was found, false when the choice went off.
        // Switching the choice on without a tray sent none.
        QCOMPARE(inEffect.size(), 2);
        QCOMPARE(inEffect.at(0).at(0).toBool(), true);
        QCOMPARE(inEffect.at(1).at(0).toBool(), false);
    }

    void failedWriteKeepsTheChoiceUntilTheNextStart() {
        FakePreferencesStore store;
        store.failWrites = true;
        BackgroundMonitoringController choice(store);
        QCoro::waitFor(choice.setEnabled(true));
        QVERIFY(choice.isEnabled());
        // A second controller on the same store plays the next start: the failed write left
        // nothing there for it to read.
        QVERIFY(!BackgroundMonitoringController(store).isEnabled());
    }

    // The file with the choice in it, as this version writes it, read the ways the file has
    // always been read: the choice is one more boolean member, which readers that do not know
    // it pass over and writers that do not know it keep.
    void olderReadersReadTheFileWithTheChoice() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ZelkDeviceDiscovery.json"));
        {
            // The block ends the writing store and controller first, so the bytes read below are
            // those that reached the disk.
            platform::QtPreferencesStore store(path);
            QCoro::waitFor(store.setBool(ThemeController::preferenceKey, false));
            QCoro::waitFor(EquipmentStorageDatasource(store).saveGroups({{"g1", "Geral"}}));
            BackgroundMonitoringController choice(store);
            QCoro::waitFor(choice.setEnabled(true));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto values = platform::preferences_file_library_reader::decode(bytes);
        QVERIFY(values);
        // The library reader's result was checked just above, so two decoders that both fail
        // cannot pass as equal.
        QVERIFY(platform::preferences_file_fast_reader::decode(bytes) == values);
        // The theme, the groups and the choice make three members.
        QCOMPARE(values->size(), 3);
        QVERIFY(std::get<bool>(values->value(key)));

        platform::QtPreferencesStore older(path);
        ThemeController theme(older);
        QTRY_VERIFY(!theme.isDarkMode());
        QCOMPARE(QCoro::waitFor(EquipmentStorageDatasource(older).getGroups()).size(), 1);
        QCoro::waitFor(theme.toggleTheme());
        // A fresh store on the same path reads the file again, so the value cannot come from the
        // memory of the store that wrote the theme.
        QCOMPARE(QCoro::waitFor(platform::QtPreferencesStore(path).getBool(key)),
                 std::optional<bool>(true));
    }
};

// No widgets are made here, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestBackgroundChoice)
#include "tst_background_choice.moc"
