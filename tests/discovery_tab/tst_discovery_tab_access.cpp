/*
 * Sends key presses to the discovery tab and reads the result back through focus, the current
 * cell, opened addresses, popup menus and Qt's accessibility interfaces. The tests share one
 * fixture pointer: init() builds a new fixture and waits for its window to be active, and
 * cleanup() closes any open menu before destroying it. Devices enter through receive(), after
 * which a test focuses a widget, sends keys and compares what follows. The functions ending in
 * _data supply the rows for the test of the same name. The last test measures widget geometry, so
 * it depends on the font set once in initTestCase().
 */
#include "core/controllers/device_controller.h"
#include "core/models/device_list_model.h"
#include "discovery_tab_fixture.h"
#include "fake_device_repository.h"
#include "fake_url_opener.h"
#include "test_environment.h"
#include "ui/kit/counter_card.h"
#include "ui/kit/modal_layer.h"
#include "ui/kit/popup_menu.h"
#include "ui/pages/main_screen.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/discovery/category_filter_button.h"
#include "ui/widgets/discovery/device_table_panel.h"
#include "ui/widgets/discovery/device_table_view.h"
#include "ui/widgets/discovery/discovery_control_bar.h"
#include "ui/widgets/discovery/search_button.h"
#include "ui/widgets/discovery/warning_indicator.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace zelk;
using namespace Qt::StringLiterals;

namespace {

Device device(const QString &host, const QString &mac, const QString &ip) {
    return Device(host, mac, ip, u"---"_s, u"80"_s, u"3.2.7"_s, u"HW 2"_s);
}

// Spreads the index over the last two parts so that it may pass 255: address(1, 999) gives 999 /
// 256 = 3 and 999 % 256 = 231, so 10.1.3.231. Different network numbers keep two groups of devices
// from sharing an address by accident.
QString address(int network, int index) {
    return u"10.%1.%2.%3"_s.arg(network).arg(index / 256).arg(index % 256);
}

// Gives null when no popup is open and also when the active popup is of another class, so callers
// wait for a result or test it before using it.
PopupMenu *openMenu() {
    return qobject_cast<PopupMenu *>(QApplication::activePopupWidget());
}

} // namespace

// The discovery tab from the keyboard and through a screen reader's eyes.
class TestDiscoveryTabAccess : public QObject {
    Q_OBJECT
    std::unique_ptr<DiscoveryTabFixture> tab;

    // The focus reason matters: entering by Tab makes the table choose its first row, so a single
    // Key_Down afterwards lands on row 1. Call it after receive(), when there are rows to choose
    // from.
    DeviceTableView *focusedTable() {
        DeviceTableView *view = tab->table();
        view->setFocus(Qt::TabFocusReason);
        return view;
    }

    void closeMenu() {
        if (PopupMenu *menu = openMenu())
            menu->close();
        // Waits for every kind of popup to go, not just a PopupMenu, since an open popup would
        // take the keys meant for the next widget.
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

private Q_SLOTS:
    // Runs once, before the first fixture creates a widget. The label widths measured in
    // warningsReadInFullAtTheSmallestWindow() depend on this font.
    void initTestCase() {
        // The fonts of a bare Debian machine.
        QApplication::setFont(QFont(u"DejaVu Sans"_s));
    }

    void init() {
        tab = std::make_unique<DiscoveryTabFixture>();
        tab->screen()->activateWindow();
        // Activation is asynchronous. Until the window is active, setFocus() gives no widget the
        // keyboard focus and QApplication::focusWidget() can't be compared.
        QVERIFY(QTest::qWaitForWindowActive(tab->screen()));
    }

    void cleanup() {
        // The menu is closed first, while the screen it belongs to still exists; only then is the
        // fixture destroyed.
        closeMenu();
        tab.reset();
    }

    void arrowsMoveAVisibleCurrentRow() {
        tab->receive({device(u"a"_s, u"01"_s, u"10.0.0.1"_s),
                      device(u"b"_s, u"02"_s, u"10.0.0.2"_s),
                      device(u"c"_s, u"03"_s, u"10.0.0.3"_s)});
        DeviceTableView *view = focusedTable();
        QCOMPARE(view->currentIndex().row(), 0); // entering by Tab picks the first row
        // From row 0 the keys go to 1, 2 and back to 1, so both directions are exercised and the
        // end row differs from the start row.
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(view->currentIndex().row(), 1);
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->currentIndex().column(), int(DeviceListModel::MacColumn));

        // The current row is outlined in the focus colour; the others are not.
        const QImage shot = view->viewport()->grab().toImage();
        // Samples one pixel of the picture, three from the left edge and halfway down the row, and
        // asks for the exact focus colour. The picture was taken once, so later key presses don't
        // change what this sees.
        const auto ringAt = [&](int row) {
            const QRect rect = view->visualRect(view->model()->index(row, 0));
            return shot.pixelColor(3, rect.center().y()) == tab->theme.colours().focusRing();
        };
        // The current cell is now in the MAC column while the sample is taken in the first one, so
        // the outline has to run round the whole row and not just the cell.
        QVERIFY(ringAt(1));
        QVERIFY(!ringAt(0));
        QVERIFY(!ringAt(2));

        // Tab leaves the table for the controls below it, in the order shown.
        QTest::keyClick(view, Qt::Key_Tab);
        QTRY_VERIFY(!view->hasFocus());
        // Each pass checks the focused control before sending Tab, so after the third pass the
        // focus is on a fourth control, the one that gets the Return key.
        for (const QString &next :
             {u"Pesquisar"_s, u"Procurar em outra rede"_s, u"Exportar lista"_s}) {
            QCOMPARE(QApplication::focusWidget()->accessibleName(), next);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget()->accessibleName(), u"Limpar Tabela"_s);
        // Enter presses it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // A count of zero shows that the key pressed the button and emptied the table, rather than
        // just reaching it.
        QCOMPARE(tab->controller().foundCount(), 0);
    }

    // The table is made when the first devices come, after the rest of the tab: it still
    // follows the search button.
    void tabGoesFromTheSearchButtonToTheTable() {
        tab->receive({device(u"a"_s, u"01"_s, u"10.0.0.1"_s)});
        SearchButton *search = tab->controlBar()->searchButton();
        search->setFocus(Qt::TabFocusReason);
        QTest::keyClick(search, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tab->table());
        // Going back as well shows that the table has a real place in the focus chain, in both
        // directions.
        QTest::keyClick(tab->table(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), search);
    }

    void enterAndSpaceOpenTheDevicePage_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    // Down moves from row 0 to row 1, so the address must be that of device "b". Using the second
    // row tells a table that opens the current row from one that opens the first.
    void enterAndSpaceOpenTheDevicePage() {
        QFETCH(int, key);
        tab->receive(
            {device(u"a"_s, u"01"_s, u"10.0.0.1"_s), device(u"b"_s, u"02"_s, u"10.0.0.2"_s)});
        DeviceTableView *view = focusedTable();
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key(key));
        QTRY_COMPARE(tab->env->urlOpener->opened, QList<QUrl>{QUrl(u"http://10.0.0.2:80"_s)});
        // On an ordinary cell these keys open the page and no menu. The cell where they open the
        // menu instead is covered by menuKeysOpenTheRowMenu().
        QVERIFY(!openMenu());
    }

    // onMenuCell tells the test to move to the last cell first. Enter and Space need that, because
    // elsewhere in the row they open the device's page; the Menu key and Shift+F10 are tried from
    // the first cell.
    void menuKeysOpenTheRowMenu_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("onMenuCell");
        QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier) << false;
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << false;
        QTest::newRow("Enter on Mais Ações") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("Space on Mais Ações") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
    }

    void menuKeysOpenTheRowMenu() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, onMenuCell);
        tab->receive({device(u"Fonte Rack 01"_s, u"01"_s, u"10.0.0.1"_s),
                      device(u"Fonte Rack 02"_s, u"02"_s, u"10.0.0.2"_s)});
        DeviceTableView *view = focusedTable();
        QTest::keyClick(view, Qt::Key_Down);
        if (onMenuCell)
            QTest::keyClick(view, Qt::Key_End); // the last cell of the row
        // Checks the starting point both ways: the current cell is in the actions column exactly
        // when the data row asks for it. Without this, a failed End key would show up later as a
        // puzzling menu failure.
        QCOMPARE(view->currentIndex().column() == DeviceListModel::ActionsColumn, onMenuCell);
        QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QTRY_VERIFY(openMenu());
        QCOMPARE(openMenu()->accessibleName(), u"Ações de Fonte Rack 02"_s);
        QVERIFY(tab->menuEntry(u"Informações"_s));
        QVERIFY(tab->menuEntry(u"Adicionar Dispositivo"_s));
        // Opening the menu must not also ask for the device's page, which matters most for Enter
        // and Space.
        QVERIFY(tab->env->urlOpener->asked.isEmpty());
        // Chosen from the keyboard, an entry acts on the row the menu belongs to.
        QTest::keyClick(openMenu(), Qt::Key_Down);
        // The dialog that this opens is read for its Host value; "Fonte Rack 02" there shows that
        // the entry acted on row 1 and not on the first row.
        QTest::keyClick(openMenu(), Qt::Key_Return);
        QTRY_VERIFY(tab->dialog());
        QCOMPARE(tab->infoValue(u"Host"_s), u"Fonte Rack 02"_s);
    }

    void theTableIsATableWithHeadersAndCells() {
        tab->receive({device(u"zeroed"_s, u"00:00:00:00:00:00"_s, u"10.0.0.4"_s),
                      device(u"twin"_s, u"02"_s, u"10.0.0.4"_s),
                      device(u"alone"_s, u"03"_s, u"10.0.0.5"_s)});
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(tab->table());
        QVERIFY(table);
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), u"Dispositivos encontrados"_s);
        QAccessibleTableInterface *cells = table->tableInterface();
        QVERIFY(cells);
        QCOMPARE(cells->rowCount(), 3);
        QCOMPARE(cells->columnCount(), 7);

        // A missing cell yields a readable text instead of a null dereference, so the comparison
        // fails with a message rather than ending the whole run.
        const auto cellText = [&](int row, int column, QAccessible::Text text) {
            QAccessibleInterface *cell = cells->cellAt(row, column);
            return cell ? cell->text(text) : u"(no cell)"_s;
        };
        QCOMPARE(cells->cellAt(0, 0)->role(), QAccessible::Cell);
        QCOMPARE(cellText(0, DeviceListModel::HostColumn, QAccessible::Name),
                 u"zeroed, Modelo Desconhecido"_s);
        // Warnings are read from the description, apart from the cell's name, so a reader can
        // announce the value first and the warning as extra information.
        QCOMPARE(cellText(0, DeviceListModel::MacColumn, QAccessible::Description),
                 DeviceListModel::zeroMacWarning);
        QCOMPARE(cellText(1, DeviceListModel::IpColumn, QAccessible::Description),
                 DeviceListModel::ipConflictWarning);
        QCOMPARE(cellText(2, DeviceListModel::IpColumn, QAccessible::Description), QString());
        QCOMPARE(cellText(2, DeviceListModel::ActionsColumn, QAccessible::Name), u"Mais Ações"_s);

        // The header is reached from a cell, the way a screen reader does when it announces which
        // column the user is in. Exactly one header is expected for each such cell.
        const QList<QAccessibleInterface *> headers =
            cells->cellAt(0, DeviceListModel::MacColumn)->tableCellInterface()->columnHeaderCells();
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.first()->text(QAccessible::Name), u"ENDEREÇO MAC"_s);
    }

    void theSearchFieldsClearButtonHasAName() {
        tab->receive(
            {device(u"sala"_s, u"01"_s, u"10.0.0.1"_s), device(u"rack"_s, u"02"_s, u"10.0.0.2"_s)});
        auto *field = tab->screen()->findChild<QLineEdit *>(u"deviceSearch"_s);
        // Typing does two things needed below: it narrows the table to one row, and it puts text
        // in the field so that there is something to clear.
        QTest::keyClicks(field, u"sala"_s);
        QCOMPARE(tab->tableHosts(), QStringList{u"sala"_s});

        // A screen reader finds the button among the field's parts by its name, and presses it.
        QAccessibleInterface *edit = QAccessible::queryAccessibleInterface(field);
        QAccessibleInterface *clear = nullptr;
        // Walks the field's accessible children, since the button is exposed as a part of the
        // field. If none has the name, clear stays null and the check after the loop fails.
        for (int i = 0; i < edit->childCount(); ++i)
            if (edit->child(i)->text(QAccessible::Name) == u"Limpar pesquisa"_s)
                clear = edit->child(i);
        QVERIFY(clear);
        QCOMPARE(clear->role(), QAccessible::Button);
        QVERIFY(!clear->state().invisible);
        QCOMPARE(qobject_cast<QWidget *>(clear->object())->toolTip(), u"Limpar pesquisa"_s);
        // Goes through the accessibility action and not a mouse click. Both effects are then
        // checked: the text is gone and the filter is lifted, so both rows are back.
        clear->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(field->text(), QString());
        QCOMPARE(tab->tableHosts().size(), 2);
    }

    // Two devices share one address, yet the expected text says 1: conflicts are counted by shared
    // address and not by device.
    void countersAndTheFilterSayTheirNumbers() {
        tab->receive({device(u"zeroed"_s, u"00:00:00:00:00:00"_s, u"10.0.0.4"_s),
                      device(u"twin"_s, u"02"_s, u"10.0.0.4"_s)});
        const auto nameOf = [](QWidget *widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        QCOMPARE(nameOf(tab->screen()->findChild<CounterCard *>()),
                 u"Dispositivos Encontrados: 2"_s);
        QStringList warnings;
        // Indicators that aren't visible are skipped. The comparison is ordered, so the zero MAC
        // warning must come before the address conflict.
        for (WarningIndicator *warning : tab->screen()->findChildren<WarningIndicator *>())
            if (warning->isVisible())
                warnings.append(nameOf(warning));
        QCOMPARE(warnings, (QStringList{u"Atenção: 1 MAC(s) zerado(s)"_s,
                                        u"Conflito: 1 Conflito(s) de IP"_s}));

        CategoryFilterButton *filter = tab->filterButton();
        QCOMPARE(nameOf(filter), u"Filtrar"_s);
        // One chosen category checks the singular wording and the second one the plural. The name
        // must be up to date as soon as toggleCategory() returns, as no events are processed in
        // between.
        tab->controller().toggleCategory(u"PDUs"_s);
        QCOMPARE(nameOf(filter), u"Filtrar, 1 categoria selecionada"_s);
        tab->controller().toggleCategory(u"Inversores"_s);
        QCOMPARE(nameOf(filter), u"Filtrar, 2 categorias selecionadas"_s);
    }

    // focusAfter names the widget that must hold the focus once the run has ended. Only choosing a
    // row during the run keeps it in the table; devices merely arriving do not.
    void startingASearchKeepsTheFocusSensible_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("devicesAnswer");
        QTest::addColumn<bool>("rowChosen");
        QTest::addColumn<QString>("focusAfter");
        QTest::newRow("nothing found") << int(Qt::Key_Space) << false << false << u"search"_s;
        QTest::newRow("found, not looked at")
            << int(Qt::Key_Return) << true << false << u"search"_s;
        QTest::newRow("found, a row chosen") << int(Qt::Key_Enter) << true << true << u"table"_s;
    }

    void startingASearchKeepsTheFocusSensible() {
        QFETCH(int, key);
        QFETCH(bool, devicesAnswer);
        QFETCH(bool, rowChosen);
        QFETCH(QString, focusAfter);
        SearchButton *search = tab->controlBar()->searchButton();
        search->setFocus(Qt::TabFocusReason);
        // Must be set before the key press. It keeps the run going until release(), so the
        // scanning state, the disabled button and the waiting focus can be checked without a race.
        tab->repository->holdBroadcast = true;
        QTest::keyClick(search, Qt::Key(key));
        QVERIFY(tab->controller().isScanning());
        QVERIFY(!search->isEnabled());
        // The button is disabled during the run; the focus waits where the results come.
        QCOMPARE(QApplication::focusWidget(), tab->table());

        if (devicesAnswer)
            tab->receive({device(u"a"_s, u"01"_s, u"10.0.0.1"_s)});
        // The key press stands for a user already working in the table, whose focus must not be
        // pulled away when the run ends.
        if (rowChosen)
            QTest::keyClick(tab->table(), Qt::Key_Down);
        tab->repository->release();
        QTRY_VERIFY(!tab->controller().isScanning());
        // The cast gives both branches a common type, as pointers to two unrelated widget classes
        // can't be mixed in a conditional expression.
        QWidget *expected =
            focusAfter == u"search"_s ? static_cast<QWidget *>(search) : tab->table();
        QCOMPARE(QApplication::focusWidget(), expected);
    }

    void namesFromTheNetworkArePlainText() {
        const QString host = u"<b>x</b><img src=\"y.png\">"_s;
        tab->receive({device(host, u"01"_s, u"10.0.0.1"_s)});
        DeviceTableView *view = focusedTable();
        QTest::keyClick(view, Qt::Key_Menu);
        QTRY_VERIFY(openMenu());
        QCOMPARE(openMenu()->accessibleName(), u"Ações de "_s + host);
        tab->choose(u"Informações"_s);
        QTRY_VERIFY(tab->dialog());
        QCOMPARE(tab->infoValue(u"Host"_s), host);
        // Looks up the current dialog at each call, so the same helper serves the information
        // dialog and, later, the one for adding a device.
        const auto labelsShowing = [&](const QString &text) {
            QList<QLabel *> found;
            for (QLabel *label : tab->dialog()->findChildren<QLabel *>())
                if (label->text().contains(text))
                    found.append(label);
            return found;
        };
        // Makes sure that the host is shown at all; otherwise the loop below could run over no
        // labels and pass without checking anything.
        QVERIFY(!labelsShowing(host).isEmpty());
        // A label left on Qt's automatic format would guess rich text from the tags and render
        // them, so the format has to be set to plain text explicitly.
        for (QLabel *label : labelsShowing(u"<b>"_s))
            QCOMPARE(label->textFormat(), Qt::PlainText);
        // The pointer turns null when the dialog is deleted. Waiting for that keeps tab->dialog()
        // from returning the old dialog in the second half of the test.
        QPointer<ModalLayer> layer = tab->dialog();
        layer->close();
        QTRY_VERIFY(!layer);

        tab->clickActionButton(0);
        QTRY_VERIFY(tab->menuEntry(u"Adicionar Dispositivo"_s));
        tab->choose(u"Adicionar Dispositivo"_s);
        QTRY_VERIFY(tab->button(u"Salvar"_s));
        QCOMPARE(tab->dialog()->findChild<QLineEdit *>()->text(), host);
        for (QLabel *label : labelsShowing(u"<"_s))
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void warningsReadInFullAtTheSmallestWindow_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("filterActive");
        QTest::newRow("one") << 1 << false;
        QTest::newRow("two digits") << 42 << false;
        QTest::newRow("three digits") << 999 << false;
        QTest::newRow("three digits, filter chosen") << 999 << true;
    }

    void warningsReadInFullAtTheSmallestWindow() {
        QFETCH(int, count);
        QFETCH(bool, filterActive);
        QCOMPARE(tab->screen()->width(), 1000);
        // `count` devices without a MAC address, and `count` addresses shared by two devices.
        QList<Device> devices;
        // Each pass adds one device with an empty MAC and two with different MACs on one address.
        // A count of 42 thus makes 126 devices, 42 MAC warnings and 42 conflicts. The first group
        // uses network 1 and the pairs network 2, so no extra conflicts arise.
        for (int i = 0; i < count; ++i) {
            devices.append(device(u"zero-%1"_s.arg(i), QString(), address(1, i)));
            devices.append(device(u"twin-a-%1"_s.arg(i), u"A-%1"_s.arg(i), address(2, i)));
            devices.append(device(u"twin-b-%1"_s.arg(i), u"B-%1"_s.arg(i), address(2, i)));
        }
        tab->receive(devices);
        if (filterActive)
            tab->controller().toggleCategory(u"PDUs"_s);
        // Lets pending layout work finish, since the geometry read below would otherwise be that
        // of the bar before the devices came.
        QCoreApplication::processEvents();

        DiscoveryControlBar *bar = tab->controlBar();
        const QList<QWidget *> others{tab->screen()->findChild<CounterCard *>(),
                                      tab->filterButton(), bar->searchButton()};
        QList<WarningIndicator *> warnings = bar->findChildren<WarningIndicator *>();
        warnings.removeIf([](const WarningIndicator *warning) { return warning->isHidden(); });
        QCOMPARE(warnings.size(), 2);
        for (WarningIndicator *warning : warnings) {
            QVERIFY(warning->isVisible());
            // geometry() is relative to the parent widget, so this and the overlap check count on
            // the warnings and the other items sharing the bar's coordinates.
            QVERIFY2(bar->rect().contains(warning->geometry()), qPrintable(warning->message()));
            for (QWidget *other : others)
                QVERIFY2(!warning->geometry().intersects(other->geometry()),
                         qPrintable(warning->message()));
            for (QLabel *label : warning->findChildren<QLabel *>()) {
                if (label->text().isEmpty())
                    continue; // the icon
                // The width the whole text takes in the label's own font. A narrower label would
                // cut it off; the ellipsis check below catches text that was shortened before it
                // was set.
                const int needed = label->fontMetrics().horizontalAdvance(label->text());
                QVERIFY2(label->width() >= needed, qPrintable(label->text()));
                QVERIFY(!label->text().contains(QChar(0x2026)));
            }
        }
        QCOMPARE(warnings.first()->message(), u"%1 MAC(s) zerado(s)"_s.arg(count));
        QCOMPARE(warnings.last()->message(), u"%1 Conflito(s) de IP"_s.arg(count));
        // Whatever the line breaking, the table starts below the bar.
        QWidget *panel = tab->screen()->findChild<DeviceTablePanel *>();
        // Both positions are mapped to the screen widget, because the panel and the bar need not
        // share a parent. The point at bar->height() is the bar's lower edge.
        QVERIFY(panel->mapTo(tab->screen(), QPoint(0, 0)).y() >=
                bar->mapTo(tab->screen(), QPoint(0, bar->height())).y());
        // Only reported, not checked: the warnings may sit beside the other items or below them,
        // as long as the checks above hold.
        const bool wrapped =
            warnings.first()->geometry().top() >= others.first()->geometry().bottom();
        qInfo("%d: warnings %s", count,
              wrapped ? "on a line of their own" : "beside the other items");
    }
};

// Supplies main() with a QApplication and runs the private slots. The .moc include after it is
// needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestDiscoveryTabAccess)
#include "tst_discovery_tab_access.moc"
