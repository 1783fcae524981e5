/*
 * Checks that the table model mirrors the controller's filtered device list with the smallest
 * fitting change: one insert for replies that arrive together, one changed row for a repeated
 * reply. Devices enter through the fake repository, pass the controller and reach the model, whose
 * signals are recorded by spies. An item model tester watches the model during each test and
 * reports broken model rules as test failures. The tests wait with QTRY where a new entry arrives
 * later and compare directly where a change must already be visible.
 */
#include "device_controller.h"
#include "device_table_model.h"
#include "discover_devices.h"
#include "fake_device_repository.h"
#include "product_catalogue.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace zelk;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The model number of the first product of the category.
QString modelOf(const QString &category) {
    // The catalogue maps model numbers to product names, so the name is looked up backwards by
    // walking the map. An unknown category gives an empty string.
    const ProductCatalogue &catalogue = ProductCatalogue::instance();
    for (const auto &each : catalogue.categories())
        if (each.name == category)
            for (auto it = catalogue.models().cbegin(); it != catalogue.models().cend(); ++it)
                if (it.value() == each.products.first())
                    return it.key();
    return {};
}

QString category(int index) {
    return ProductCatalogue::instance().categoryNames().at(index);
}

Device device(const QString &host, const QString &mac, const QString &ip,
              const QString &modelo = u"1"_s) {
    return Device(host, mac, ip, modelo, u"80"_s, u"3.1"_s, u"B"_s);
}

} // namespace

// The table's rows follow the controller's device list change by change.
class TestDeviceTableModel : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeDeviceRepository> repository;
    // Each object here is built on references to the ones above it, so the order in init() and its
    // reverse in cleanup() both matter.
    std::unique_ptr<DiscoverDevices> discoverDevices;
    std::unique_ptr<DeviceController> controller;
    std::unique_ptr<DeviceTableModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;

    void receive(const QList<Device> &devices) {
        for (const Device &each : devices)
            repository->publish(each);
        // Every reply either adds an entry or replaces one; wait until all were taken.
        int changes = 0;
        // Connected after publishing: this counts on the controller taking the replies in a later
        // turn of the event loop. A change made during publish() would be missed and the
        // comparison below would time out.
        const auto counter = connect(&controller->devices, &state::ObservableBase::changed, this,
                                     [&] { ++changes; });
        QTRY_COMPARE(changes, devices.size());
        // The lambda refers to the local counter, so the connection must end before this method
        // returns.
        disconnect(counter);
    }

    QStringList hosts() const {
        // Reads through the model's role, as a view would, so the order of the result is the order
        // of the rows.
        QStringList result;
        for (int row = 0; row < model->rowCount(); ++row)
            result.append(model->index(row).data(DeviceTableModel::HostRole).toString());
        return result;
    }

    bool conflictShown(int row) const {
        return model->index(row).data(DeviceTableModel::IpConflictRole).toBool();
    }

private Q_SLOTS:
    void init() {
        repository = std::make_unique<FakeDeviceRepository>();
        discoverDevices = std::make_unique<DiscoverDevices>(*repository);
        controller = std::make_unique<DeviceController>(*discoverDevices, *repository, 50ms);
        controller->init();
        model = std::make_unique<DeviceTableModel>(*controller);
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    void cleanup() {
        // The tester goes first because it still listens to the model, then the model before the
        // controller it reads from.
        tester.reset();
        model.reset();
        controller.reset();
        discoverDevices.reset();
        repository.reset();
    }

    void repliesOfOneTurnAreInsertedTogether() {
        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
        receive({device(u"a"_s, u"01"_s, u"10.0.0.1"_s), device(u"b"_s, u"02"_s, u"10.0.0.2"_s),
                 device(u"c"_s, u"03"_s, u"10.0.0.3"_s)});
        // The controller has taken the replies by now, but the rows may follow in a later turn, so
        // this waits.
        QTRY_COMPARE(model->rowCount(), 3);
        // Three devices but one signal, whose arguments 1 and 2 are the first and last new row: 0
        // to 2.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 0);
        QCOMPARE(inserted.first().at(2).toInt(), 2);
        QVERIFY(model->hasRows.peek());

        receive({device(u"d"_s, u"04"_s, u"10.0.0.4"_s)});
        QTRY_COMPARE(model->rowCount(), 4);
        // The fourth device comes in a turn of its own and so makes a second insert, behind the
        // existing rows.
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(hosts(), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
    }

    void answeringAgainChangesOnlyItsOwnRow() {
        receive({device(u"a"_s, u"01"_s, u"10.0.0.1"_s), device(u"b"_s, u"02"_s, u"10.0.0.2"_s),
                 device(u"c"_s, u"03"_s, u"10.0.0.3"_s)});
        QTRY_COMPARE(model->rowCount(), 3);
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);

        // The same MAC "02" with a new host name counts as the same device, so row 1 is replaced
        // and nothing is added.
        receive({device(u"b-renamed"_s, u"02"_s, u"10.0.0.2"_s)});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 1);
        QCOMPARE(hosts(), (QStringList{u"a"_s, u"b-renamed"_s, u"c"_s}));
        // Gives a postponed insert the chance to run, otherwise the zero below would prove little.
        QCoreApplication::processEvents();
        QCOMPARE(inserted.size(), 0);
    }

    void sharedAddressesMarkEveryRowOnThem() {
        const QString sensors = category(5);
        receive({device(u"a"_s, u"01"_s, u"10.0.0.7"_s, modelOf(sensors)),
                 device(u"b"_s, u"02"_s, u"10.0.0.8"_s, modelOf(sensors))});
        QTRY_COMPARE(model->rowCount(), 2);
        // With the filter on sensors both rows stay, while a device of category 0 will be hidden.
        controller->toggleCategory(sensors);
        QVERIFY(!conflictShown(0));
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);

        // A device that the filter hides still puts the visible row on its address in conflict.
        receive({device(u"hidden"_s, u"03"_s, u"10.0.0.7"_s, modelOf(category(0)))});
        QTRY_VERIFY(conflictShown(0));
        QCOMPARE(model->rowCount(), 2);
        QVERIFY(!conflictShown(1));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);

        // It moves to another address: the first row is clear again, the second now shares.
        receive({device(u"hidden"_s, u"03"_s, u"10.0.0.8"_s, modelOf(category(0)))});
        // No waiting here: replacing a known device must update both rows by the time the
        // controller reports the change.
        QVERIFY(!conflictShown(0));
        QVERIFY(conflictShown(1));
    }

    void rowsAreTheFilteredDevices_data() {
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("no category") << QStringList{};
        QTest::newRow("one category") << QStringList{category(0)};
        QTest::newRow("two categories") << QStringList{category(0), category(3)};
        QTest::newRow("a category without devices") << QStringList{category(6)};
        QTest::newRow("a name that is no category") << QStringList{u"Impressoras"_s};
    }

    void rowsAreTheFilteredDevices() {
        QFETCH(QStringList, selected);
        // Category 0 has two devices and category 3 one; "---" belongs to no category and so
        // disappears under any filter.
        receive({device(u"charge"_s, u"01"_s, u"10.0.0.1"_s, modelOf(category(0))),
                 device(u"unknown"_s, u"02"_s, u"10.0.0.2"_s, u"---"_s),
                 device(u"pdu"_s, u"03"_s, u"10.0.0.3"_s, modelOf(category(3))),
                 device(u"charge-2"_s, u"04"_s, u"10.0.0.4"_s, modelOf(category(0)))});
        for (const QString &name : selected)
            controller->toggleCategory(name);
        // Late replies go through the filter as well.
        receive({device(u"pdu-2"_s, u"05"_s, u"10.0.0.5"_s, modelOf(category(3)))});
        // The expected rows come from the controller's own filter, so this test checks that the
        // model agrees with it, not which devices the filter picks.
        QTRY_COMPARE(model->rowCount(), controller->filteredDevices().size());

        QStringList expected;
        for (const Device &each : controller->filteredDevices())
            expected.append(each.host());
        QCOMPARE(hosts(), expected);
        QCOMPARE(model->hasRows.peek(), !expected.isEmpty());
    }

    void aDeviceChangingModelEntersOrLeavesTheFilter() {
        const QString chargers = category(0);
        receive({device(u"a"_s, u"01"_s, u"10.0.0.1"_s, modelOf(chargers)),
                 device(u"b"_s, u"02"_s, u"10.0.0.2"_s, u"---"_s),
                 device(u"c"_s, u"03"_s, u"10.0.0.3"_s, modelOf(chargers))});
        controller->toggleCategory(chargers);
        QCOMPARE(hosts(), (QStringList{u"a"_s, u"c"_s}));

        // Device b was hidden and now matches. It must appear between a and c, its place in the
        // device list, and not at the end.
        receive({device(u"b"_s, u"02"_s, u"10.0.0.2"_s, modelOf(chargers))});
        QCOMPARE(hosts(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        // The opposite case: a loses its model number and its row goes while the filter stays on.
        receive({device(u"a"_s, u"01"_s, u"10.0.0.1"_s, u"---"_s)});
        QCOMPARE(hosts(), (QStringList{u"b"_s, u"c"_s}));
    }

    void clearingEmptiesTheTable() {
        receive({device(u"a"_s, u"01"_s, u"10.0.0.1"_s)});
        QTRY_VERIFY(model->hasRows.peek());
        controller->clearDevices();
        // Clearing takes effect within the call, unlike the arrival of new devices, so nothing is
        // waited for.
        QCOMPARE(model->rowCount(), 0);
        QVERIFY(!model->hasRows.peek());
    }
};

QTEST_MAIN(TestDeviceTableModel)
#include "tst_device_table_model.moc"
