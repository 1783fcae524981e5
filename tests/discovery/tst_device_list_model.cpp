/*
 * Checks what a table sees of a DeviceController: the filtered model, its insertions and row
 * changes, the conflict marks, the texts for screen readers and the headers. Replies go from a
 * fake repository through the controller into its device list, and from there through the filter
 * proxy to the model read here. receive() waits until a batch is merged, so a test can compare
 * rows straight after it. Products are picked by the position of their category in the catalogue,
 * so the tests need at least seven categories there.
 */
#include "core/controllers/device_controller.h"
#include "core/data/catalogue/product_catalogue.h"
#include "core/domain/usecases/discover_devices.h"
#include "core/models/device_filter_proxy_model.h"
#include "core/models/device_list_model.h"
#include "fake_device_repository.h"
#include "recording_notifier.h"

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
    // The catalogue maps model numbers to products, so this walks the map backwards: it takes the
    // first product of the named category and returns the first key that leads to it.
    const ProductCatalogue catalogue;
    for (const auto &each : catalogue.categories())
        if (each.name == category)
            for (auto it = catalogue.models().cbegin(); it != catalogue.models().cend(); ++it)
                if (it.value() == each.products.first())
                    return it.key();
    // A name that is no category gives an empty model number.
    return {};
}

// The index has to lie within the list, as at() does not allow for one outside it.
QString category(int index) {
    return ProductCatalogue().categoryNames().at(index);
}

Device device(const QString &host, const QString &mac, const QString &ip,
              const QString &model = u"1"_s) {
    return Device(host, mac, ip, model, u"80"_s, u"3.1"_s, u"B"_s);
}

} // namespace

// The device list and the category filter, as the table sees them: rows follow the
// controller change by change.
class TestDeviceListModel : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeDeviceRepository> repository;
    // Built from the repository above and used for the controller below, so the declaration order
    // is also the right order of destruction, from the bottom up.
    std::unique_ptr<DiscoverDevices> discoverDevices;
    const ProductCatalogue catalogue;
    RecordingNotifier notifier;
    std::unique_ptr<DeviceController> controller;
    // Taken again from each new controller in init(); it is not to be used once cleanup() has
    // destroyed that controller.
    QAbstractItemModel *model = nullptr; // the filtered rows the table shows
    std::unique_ptr<QAbstractItemModelTester> listTester;
    std::unique_ptr<QAbstractItemModelTester> filterTester;

    void receive(const QList<Device> &devices) {
        // The signals are counted before the merge is awaited, because the controller has nothing
        // pending either before the first reply reaches it.
        QSignalSpy delivered(repository.get(), &DeviceRepository::deviceDiscovered);
        for (const Device &each : devices)
            repository->publish(each);
        QTRY_COMPARE(delivered.size(), devices.size());
        QTRY_VERIFY(!controller->hasPendingReplies());
    }

    QStringList hosts() const {
        QStringList result;
        for (int row = 0; row < model->rowCount(); ++row)
            result.append(model->index(row, 0).data(DeviceListModel::HostRole).toString());
        return result;
    }

    // The conflict mark is read from column 0 by role, so it is a property of the whole row here.
    bool conflictShown(int row) const {
        return model->index(row, 0).data(DeviceListModel::IpConflictRole).toBool();
    }

private Q_SLOTS:
    void init() {
        repository = std::make_unique<FakeDeviceRepository>();
        discoverDevices = std::make_unique<DiscoverDevices>(*repository);
        controller = std::make_unique<DeviceController>(*discoverDevices, *repository, catalogue,
                                                        notifier, 50ms);
        model = controller->shownDevices();
        // One tester watches the source list and one the proxy, so a signal that does not fit its
        // rows fails the test on either side.
        listTester = std::make_unique<QAbstractItemModelTester>(
            controller->devices(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        filterTester = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    void cleanup() {
        // Reverse order of init(): first the testers, then the controller whose models they watch,
        // then what the controller was built on.
        filterTester.reset();
        listTester.reset();
        controller.reset();
        discoverDevices.reset();
        repository.reset();
    }

    void repliesOfOneTurnAreInsertedTogether() {
        // The spy is on the proxy: a batch inserted as one range in the list must also reach the
        // table as one range, here rows 0 to 2.
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        receive({device(u"a"_s, u"01"_s, u"10.0.0.1"_s), device(u"b"_s, u"02"_s, u"10.0.0.2"_s),
                 device(u"c"_s, u"03"_s, u"10.0.0.3"_s)});
        QTRY_COMPARE(model->rowCount(), 3);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 0);
        QCOMPARE(inserted.first().at(2).toInt(), 2);

        // A reply in a later turn is a second insertion, appended behind the rows already there.
        receive({device(u"d"_s, u"04"_s, u"10.0.0.4"_s)});
        QTRY_COMPARE(model->rowCount(), 4);
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(hosts(), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
    }

    void answeringAgainChangesOnlyItsOwnRow() {
        receive({device(u"a"_s, u"01"_s, u"10.0.0.1"_s), device(u"b"_s, u"02"_s, u"10.0.0.2"_s),
                 device(u"c"_s, u"03"_s, u"10.0.0.3"_s)});
        QTRY_COMPARE(model->rowCount(), 3);
        // The spies start after the first batch, so its insertion does not count.
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);

        receive({device(u"b-renamed"_s, u"02"_s, u"10.0.0.2"_s)});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 1);
        QCOMPARE(hosts(), (QStringList{u"a"_s, u"b-renamed"_s, u"c"_s}));
        // One more turn of the event loop gives an insertion that is still queued the chance to
        // show up before the count is compared.
        QCoreApplication::processEvents();
        QCOMPARE(inserted.size(), 0);
    }

    void sharedAddressesMarkEveryRowOnThem() {
        const QString sensors = category(5);
        receive({device(u"a"_s, u"01"_s, u"10.0.0.7"_s, modelOf(sensors)),
                 device(u"b"_s, u"02"_s, u"10.0.0.8"_s, modelOf(sensors))});
        QTRY_COMPARE(model->rowCount(), 2);
        // The filter leaves a and b visible; the third device is of category 0 and so stays
        // hidden.
        controller->toggleCategory(sensors);
        QVERIFY(!conflictShown(0));
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

        // A device that the filter hides still puts the visible row on its address in conflict.
        receive({device(u"hidden"_s, u"03"_s, u"10.0.0.7"_s, modelOf(category(0)))});
        QTRY_VERIFY(conflictShown(0));
        QCOMPARE(model->rowCount(), 2);
        QVERIFY(!conflictShown(1));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);

        // It moves to another address: the first row is clear again, the second now shares.
        receive({device(u"hidden"_s, u"03"_s, u"10.0.0.8"_s, modelOf(category(0)))});
        QVERIFY(!conflictShown(0));
        QVERIFY(conflictShown(1));
    }

    void rowsAreTheFilteredDevices_data() {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("shown");
        // In order of arrival. The device of unknown model belongs to no category, so it appears
        // just when nothing is selected.
        const QStringList everyDevice{u"charge"_s, u"unknown"_s, u"pdu"_s, u"charge-2"_s,
                                      u"pdu-2"_s};
        QTest::newRow("no category") << QStringList{} << everyDevice;
        QTest::newRow("one category")
            << QStringList{category(0)} << QStringList{u"charge"_s, u"charge-2"_s};
        QTest::newRow("two categories")
            << QStringList{category(0), category(3)}
            << QStringList{u"charge"_s, u"pdu"_s, u"charge-2"_s, u"pdu-2"_s};
        QTest::newRow("a category without devices") << QStringList{category(6)} << QStringList{};
        // A selected name that matches nothing hides all rows; it is not taken for an empty
        // filter.
        QTest::newRow("a name that is no category")
            << QStringList{u"Impressoras"_s} << QStringList{};
    }

    void rowsAreTheFilteredDevices() {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, shown);
        receive({device(u"charge"_s, u"01"_s, u"10.0.0.1"_s, modelOf(category(0))),
                 device(u"unknown"_s, u"02"_s, u"10.0.0.2"_s, u"---"_s),
                 device(u"pdu"_s, u"03"_s, u"10.0.0.3"_s, modelOf(category(3))),
                 device(u"charge-2"_s, u"04"_s, u"10.0.0.4"_s, modelOf(category(0)))});
        // Toggled between two batches, so the filter is applied both to rows already present and
        // to pdu-2, which arrives afterwards.
        for (const QString &name : selected)
            controller->toggleCategory(name);
        // Late replies go through the filter as well.
        receive({device(u"pdu-2"_s, u"05"_s, u"10.0.0.5"_s, modelOf(category(3)))});
        QCOMPARE(hosts(), shown);
    }

    void aDeviceChangingModelEntersOrLeavesTheFilter() {
        const QString chargers = category(0);
        receive({device(u"a"_s, u"01"_s, u"10.0.0.1"_s, modelOf(chargers)),
                 device(u"b"_s, u"02"_s, u"10.0.0.2"_s, u"---"_s),
                 device(u"c"_s, u"03"_s, u"10.0.0.3"_s, modelOf(chargers))});
        controller->toggleCategory(chargers);
        // The model of b is in no category, so b is in the list at row 1 but hidden.
        QCOMPARE(hosts(), (QStringList{u"a"_s, u"c"_s}));

        receive({device(u"b"_s, u"02"_s, u"10.0.0.2"_s, modelOf(chargers))});
        // With its new model b appears between a and c, its place in the list, and not at the end;
        // the reply updates the device in its row.
        QCOMPARE(hosts(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        // The opposite way: a loses its known model and its row goes, though the device stays in
        // the list.
        receive({device(u"a"_s, u"01"_s, u"10.0.0.1"_s, u"---"_s)});
        QCOMPARE(hosts(), (QStringList{u"b"_s, u"c"_s}));
    }

    void clearingEmptiesTheTable() {
        receive({device(u"a"_s, u"01"_s, u"10.0.0.1"_s)});
        QTRY_COMPARE(model->rowCount(), 1);
        controller->clearDevices();
        // Compared without waiting, since the list and the proxy must both be empty when
        // clearDevices() returns.
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(controller->devices()->rowCount(), 0);
    }

    void cellsTellScreenReadersTheirWarnings_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        // The host cell also speaks the model name, here the text for an unknown model, and
        // carries no warning although the same device has two.
        QTest::newRow("host with model name")
            << int(DeviceListModel::HostColumn) << u"zeroed, Modelo Desconhecido"_s << QString();
        QTest::newRow("zeroed MAC") << int(DeviceListModel::MacColumn) << u"00:00:00:00:00:00"_s
                                    << DeviceListModel::zeroMacWarning;
        QTest::newRow("shared address") << int(DeviceListModel::IpColumn) << u"10.0.0.4"_s
                                        << DeviceListModel::ipConflictWarning;
        QTest::newRow("port") << int(DeviceListModel::PortColumn) << u"80"_s << QString();
        QTest::newRow("row menu") << int(DeviceListModel::ActionsColumn) << u"Mais Ações"_s
                                  << QString();
    }

    void cellsTellScreenReadersTheirWarnings() {
        QFETCH(int, column);
        QFETCH(QString, name);
        QFETCH(QString, description);
        // The first device has both a zero MAC and a shared address, so one row serves all the
        // cases; the second is there just to share 10.0.0.4.
        receive({device(u"zeroed"_s, u"00:00:00:00:00:00"_s, u"10.0.0.4"_s, u"---"_s),
                 device(u"twin"_s, u"02"_s, u"10.0.0.4"_s)});
        const QModelIndex cell = model->index(0, column);
        QCOMPARE(cell.data(Qt::AccessibleTextRole).toString(), name);
        QCOMPARE(cell.data(Qt::AccessibleDescriptionRole).toString(), description);
    }

    void headerNamesTheColumns() {
        QStringList labels;
        // Looping over columnCount() also fixes the number of columns at seven, as an extra or
        // missing one would change the list.
        for (int column = 0; column < model->columnCount(); ++column)
            labels.append(model->headerData(column, Qt::Horizontal).toString());
        QCOMPARE(labels, (QStringList{u"HOST"_s, u"ENDEREÇO MAC"_s, u"ENDEREÇO IP"_s, u"PORTA"_s,
                                      u"ZELK OS"_s, u"HARDWARE"_s, u"MAIS"_s}));
    }
};

// Models and roles work without a window, so a QCoreApplication is enough for these tests.
QTEST_GUILESS_MAIN(TestDeviceListModel)
#include "tst_device_list_model.moc"
