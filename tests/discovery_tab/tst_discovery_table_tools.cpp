/*
 * Works the table of found devices with the mouse and keyboard and checks the rows shown, the
 * clipboard text and the exported files. init() loads the same four devices into a new fixture
 * before each test, so expected orders and counts start from that list in its order of arrival.
 * Sorting and searching change which rows are shown and how; copying and exporting are then
 * checked against that view and not against the full list.
 */
#include "core/models/device_list_model.h"
#include "discovery_tab_fixture.h"
#include "fake_device_repository.h"
#include "fake_file_dialog_service.h"
#include "fake_url_opener.h"
#include "recording_notifier.h"
#include "test_environment.h"
#include "ui/pages/main_screen.h"
#include "ui/widgets/discovery/device_table_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace zelk;
using namespace Qt::StringLiterals;

namespace {

// No model number: nothing asks a web site for a picture.
Device device(const QString &host, const QString &mac, const QString &ip, const QString &firmware,
              const QString &model = u"---"_s) {
    return Device(host, mac, ip, model, u"80"_s, firmware, u"B"_s);
}

const QList<Device> network{
    device(u"sala-10"_s, u"02:00:00:00:00:0A"_s, u"10.0.0.10"_s, u"3.10.0"_s),
    device(u"sala-9"_s, u"02:00:00:00:00:09"_s, u"10.0.0.9"_s, u"3.9.2"_s),
    device(u"rack-100"_s, u"02:00:00:00:00:64"_s, u"10.0.0.100"_s, u"---"_s, u"ABC"_s),
    device(u"patio"_s, u"AA:BB:CC:00:00:01"_s, u"9.1.1.1"_s, u"10.0"_s),
};

} // namespace

// Sorting, searching, copying and exporting the discovered device table, as a user does.
class TestDiscoveryTableTools : public QObject {
    Q_OBJECT
    std::unique_ptr<DiscoveryTabFixture> tab;

    // Aims at the middle of the section, away from its edges, where a press would start a resize.
    // The click goes to the header's viewport, which is the widget that receives mouse events and
    // whose coordinates sectionViewportPosition() uses.
    void clickHeader(int column) {
        QHeaderView *header = tab->table()->horizontalHeader();
        const QPoint centre(header->sectionViewportPosition(column) +
                                header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }
    QLineEdit *searchField() const {
        return tab->screen()->findChild<QLineEdit *>(u"deviceSearch"_s);
    }

private Q_SLOTS:
    void init() {
        tab = std::make_unique<DiscoveryTabFixture>();
        tab->receive(network);
        QTRY_COMPARE(tab->tableHosts().size(), network.size());
    }
    void cleanup() { tab.reset(); }

    void sortsByTheClickedColumn_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("ascending");
        QTest::newRow("addresses in numeric order")
            << int(DeviceListModel::IpColumn)
            << QStringList{u"patio"_s, u"sala-9"_s, u"sala-10"_s, u"rack-100"_s};
        // 3.9.2 < 3.10.0 < 10.0, and the "---" of rack-100 goes after all real versions.
        QTest::newRow("versions in version order, absent last")
            << int(DeviceListModel::FirmwareColumn)
            << QStringList{u"sala-9"_s, u"sala-10"_s, u"patio"_s, u"rack-100"_s};
        // Names are compared as text, so "sala-10" stands before "sala-9", unlike the numeric
        // columns.
        QTest::newRow("host names without regard to case")
            << int(DeviceListModel::HostColumn)
            << QStringList{u"patio"_s, u"rack-100"_s, u"sala-10"_s, u"sala-9"_s};
    }

    void sortsByTheClickedColumn() {
        QFETCH(int, column);
        QFETCH(QStringList, ascending);
        clickHeader(column);
        QCOMPARE(tab->tableHosts(), ascending);
        // The second click on the same column turns the order round. It is an exact reversal, so a
        // device without a version, last before, now comes first.
        clickHeader(column);
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(tab->tableHosts(), descending);

        // The "MAIS" column does not sort; a new reply takes its place in the order.
        clickHeader(DeviceListModel::ActionsColumn);
        QCOMPARE(tab->tableHosts(), descending);
        // "sala-9" repeats a device already in the table with the same values, so only "novo" adds
        // a row: 4 + 1 = 5. The sort column must survive the update.
        tab->receive({device(u"sala-9"_s, u"02:00:00:00:00:09"_s, u"10.0.0.9"_s, u"3.9.2"_s),
                      device(u"novo"_s, u"02:00:00:00:00:FF"_s, u"10.0.0.50"_s, u"3.9.5"_s)});
        QTRY_COMPARE(tab->tableHosts().size(), network.size() + 1);
        QCOMPARE(tab->table()->horizontalHeader()->sortIndicatorSection(), column);
    }

    void searchFiltersAsYouType_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("host, any case") << u"SALA"_s << QStringList{u"sala-10"_s, u"sala-9"_s};
        QTest::newRow("part of a MAC") << u"aa:bb"_s << QStringList{u"patio"_s};
        QTest::newRow("part of an address")
            << u"0.0.10"_s << QStringList{u"sala-10"_s, u"rack-100"_s};
        // Matches the model as the table words it; the device itself holds only "ABC".
        QTest::newRow("model name") << u"Modelo ABC"_s << QStringList{u"rack-100"_s};
        QTest::newRow("nothing matches") << u"cozinha"_s << QStringList{};
    }

    void searchFiltersAsYouType() {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QTest::keyClicks(searchField(), typed);
        QCOMPARE(tab->tableHosts(), shown);
        // The message must appear exactly when no row is left, so both its presence and its
        // absence are checked.
        QCOMPARE(tab->showsText(u"Nenhum dispositivo corresponde à pesquisa"_s), shown.isEmpty());
        // The counter still counts every device found.
        QCOMPARE(tab->statValue(), QString::number(network.size()));
        // Emptying the field brings back every row, so the search hides devices without removing
        // them.
        searchField()->clear();
        QCOMPARE(tab->tableHosts().size(), network.size());
    }

    void ctrlCCopiesTheSelectedRows() {
        DeviceTableView *view = tab->table();
        view->setFocus();
        // Ctrl+click selects without opening the page.
        for (const int row : {2, 0})
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              view->visualRect(view->model()->index(row, 0)).center());
        QVERIFY(tab->env->urlOpener->asked.isEmpty());
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        // Row 2 was clicked before row 0, yet the lines follow the table's order: a title line,
        // then "sala-10", then "rack-100". Fields are parted by tabs, and fields 3 and 4 are the
        // MAC and the address.
        const QStringList lines =
            QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).startsWith(u"Host\tModelo\t"_s));
        QCOMPARE(lines.at(1).section(u'\t', 0, 0), u"sala-10"_s);
        QCOMPARE(lines.at(2).section(u'\t', 3, 4), u"02:00:00:00:00:64\t10.0.0.100"_s);
    }

    void exportWritesTheShownRowsAtomically_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("CSV") << u"Exportar como CSV"_s << u"lista.csv"_s;
        QTest::newRow("JSON") << u"Exportar como JSON"_s << u"lista.json"_s;
    }

    void exportWritesTheShownRowsAtomically() {
        QFETCH(QString, entry);
        QFETCH(QString, fileName);
        QTemporaryDir directory;
        const QString path = directory.filePath(fileName);
        tab->env->fileDialogs->savePath = path;
        // Leaves two of the four devices in view, so an export of the whole list would fail the
        // counts below.
        QTest::keyClicks(searchField(), u"sala"_s);

        QTest::mouseClick(tab->button(u"Exportar lista"_s), Qt::LeftButton);
        QTRY_VERIFY(tab->menuEntry(entry));
        tab->choose(entry);
        QTRY_VERIFY(QFile::exists(path));
        // The file may exist before the export has reported its end, so the notification is
        // awaited too before the contents are read.
        QTRY_COMPARE(tab->env->notifier->shown.size(), 1);
        QVERIFY(!tab->env->notifier->shown.first().isError);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray contents = file.readAll();
        if (fileName.endsWith(u".csv"_s)) {
            // Splitting at each line feed leaves an empty last piece: title, two devices and that
            // piece make 4. The carriage return stays on the line, which shows that lines end with
            // both characters.
            const QList<QByteArray> lines = contents.split('\n');
            QCOMPARE(lines.size(), 4); // title, two devices, nothing after the last line end
            QVERIFY(lines.at(1).startsWith("sala-10,Modelo Desconhecido,---,02:00:00:00:00:0A,"));
            QVERIFY(lines.at(1).endsWith("\r"));
        } else {
            // The ordered variant keeps keys as they stand in the file, so begin() is really the
            // first key written; the default nlohmann type would sort them by name.
            const auto list = nlohmann::ordered_json::parse(contents.toStdString());
            QCOMPARE(list.size(), std::size_t(2));
            QCOMPARE(QString::fromStdString(list.at(1).at("ip").get<std::string>()), u"10.0.0.9"_s);
            QCOMPARE(QString::fromStdString(list.at(0).begin().key()), u"host"_s);
        }
        // Nothing but the file itself is left in the folder.
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files), QStringList{fileName});
    }
};

QTEST_MAIN(TestDiscoveryTableTools)
#include "tst_discovery_table_tools.moc"
