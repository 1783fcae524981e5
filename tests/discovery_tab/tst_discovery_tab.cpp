/*
 * Drives the discovery tab with mouse and keyboard and checks what a user would see: texts, table
 * rows, menus, dialogs, tooltips and colours. A fixture built anew for each test holds the screen
 * together with fake parts for the network, the preferences, the notifications and the browser.
 * Devices are fed in through the fixture, the widgets react through the real controllers, and the
 * result is read from the screen or from what the fakes recorded. Menus, dialogs and new rows
 * appear in later turns of the event loop, so most steps wait for the previous one to show before
 * they go on.
 */
#include "core/controllers/device_controller.h"
#include "core/controllers/my_equipments_controller.h"
#include "core/data/catalogue/product_catalogue.h"
#include "core/domain/entities/discovery_failure.h"
#include "core/models/device_list_model.h"
#include "discovery_tab_fixture.h"
#include "fake_device_repository.h"
#include "fake_preferences_store.h"
#include "fake_url_opener.h"
#include "recording_notifier.h"
#include "task_test_support.h"
#include "test_environment.h"
#include "theme_switch.h"
#include "ui/kit/counter_card.h"
#include "ui/kit/modal_layer.h"
#include "ui/pages/discovery_page.h"
#include "ui/pages/main_screen.h"
#include "ui/pages/web_page_opener.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/discovery/category_filter_button.h"
#include "ui/widgets/discovery/device_row_delegate.h"
#include "ui/widgets/discovery/device_table_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <memory>

using namespace zelk;
using namespace Qt::StringLiterals;

namespace {

// These must match the page's wording letter for letter, because the tests find widgets and
// messages by their text.
const QString emptyNetwork = u"Nenhum dispositivo encontrado na rede local"_s;
const QString emptyCategories = u"Nenhum dispositivo encontrado para as categorias selecionadas"_s;
const QString emptyHint = u"Clique em \"Procurar Dispositivos\" para iniciar a varredura."_s;
const QString search = u"Procurar Dispositivos"_s;

// No model number: the information dialog asks no web site for a picture.
Device device(const QString &host, const QString &mac, const QString &ip,
              const QString &model = u"---"_s, const QString &port = u"80"_s) {
    return Device(host, mac, ip, model, port, u"3.2.7"_s, u"HW 2"_s);
}

const ReceivingInterface eth0(u"eth0"_s, u"10.0.0.1"_s, 24);

QString category(int index) {
    return ProductCatalogue().categoryNames().at(index);
}

// A model of the category with a name but no digits is not in the model table; the table's
// own products are looked up by their number, which would fetch a picture. The filter tests
// never open the information dialog, so a real model number is fine there.
QString modelOf(const QString &categoryName) {
    // Held in a local so that the loops and iterators below work on one catalogue that lives until
    // the return. The map goes from number to product name and is searched backwards; an unknown
    // category gives an empty string.
    const ProductCatalogue catalogue;
    for (const auto &each : catalogue.categories())
        if (each.name == categoryName)
            for (auto it = catalogue.models().cbegin(); it != catalogue.models().cend(); ++it)
                if (it.value() == each.products.first())
                    return it.key();
    return {};
}

} // namespace

// The discovery tab as a user works with it.
class TestDiscoveryTab : public QObject {
    Q_OBJECT
    std::unique_ptr<DiscoveryTabFixture> tab;

    // Ends with the dialog open. The menu and the dialog both appear late, so each is waited for
    // before the next step touches it.
    void openAddDialogFor(int row) {
        tab->clickActionButton(row);
        QTRY_VERIFY(tab->menuEntry(u"Adicionar Dispositivo"_s));
        tab->choose(u"Adicionar Dispositivo"_s);
        QTRY_VERIFY(tab->button(u"Salvar"_s));
    }

    // Both fields are looked up in the open dialog on every call, so call these only while one is
    // showing.
    QLineEdit *nameField() const { return tab->dialog()->findChild<QLineEdit *>(); }
    QComboBox *groupField() const { return tab->dialog()->findChild<QComboBox *>(); }

private Q_SLOTS:
    void init() { tab = std::make_unique<DiscoveryTabFixture>(); }
    void cleanup() { tab.reset(); }

    void beforeTheFirstSearch() {
        QCOMPARE(tab->statValue(), u"0"_s);
        QVERIFY(!tab->showsText(u"Atenção"_s));
        QVERIFY(!tab->showsText(u"Conflito"_s));
        QVERIFY(tab->showsText(u"Filtrar"_s));
        QVERIFY(tab->button(search) && tab->button(search)->isEnabled());
        QVERIFY(tab->showsText(emptyNetwork));
        QVERIFY(tab->showsText(emptyHint));
        QVERIFY(tab->button(u"Limpar Tabela"_s));
    }

    void aSearchListsWhatAnswers() {
        // The search stays unfinished until release() near the end of this test, so the button
        // keeps its "Escaneando..." state while the replies come in.
        tab->repository->holdBroadcast = true;
        QTest::mouseClick(tab->button(search), Qt::LeftButton);
        QTRY_VERIFY(tab->button(u"Escaneando..."_s));
        QVERIFY(!tab->button(u"Escaneando..."_s)->isEnabled());
        // Nothing found yet: the header over an empty list, not the empty state.
        QTRY_VERIFY(tab->showsText(u"ENDEREÇO MAC"_s));
        QVERIFY(!tab->showsText(emptyNetwork));

        tab->receive(
            {device(u"a"_s, u"A4:01"_s, u"10.0.0.5"_s), device(u"b"_s, u"A4:02"_s, u"10.0.0.5"_s),
             device(u"c"_s, u"A4:03"_s, u"10.0.0.5"_s), device(u"d"_s, u"A4:04"_s, u"10.0.0.6"_s),
             device(u"e"_s, u"00:00:00:00:00:00"_s, u"10.0.0.6"_s)});
        QTRY_COMPARE(tab->tableHosts(), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}));
        QTRY_COMPARE(tab->statValue(), u"5"_s);
        QTRY_VERIFY(tab->showsText(u"2 Conflito(s) de IP"_s));
        QVERIFY(tab->showsText(u"1 MAC(s) zerado(s)"_s));

        // A QPointer turns null when its widget is deleted, so a rebuilt table would fail the
        // comparison below even if it landed at the same address.
        const QPointer<DeviceTableView> view = tab->table();
        tab->receive({device(u"b-renamed"_s, u"A4:02"_s, u"10.0.0.7"_s)});
        QTRY_COMPARE(tab->tableHosts(),
                     (QStringList{u"a"_s, u"b-renamed"_s, u"c"_s, u"d"_s, u"e"_s}));
        QCOMPARE(tab->table(), view.data()); // changed in place, the table was not rebuilt
        QTRY_VERIFY(tab->showsText(u"2 Conflito(s) de IP"_s));
        QCOMPARE(tab->statValue(), u"5"_s);

        tab->repository->release();
        QTRY_VERIFY(tab->button(search));
        QVERIFY(tab->button(search)->isEnabled());
    }

    void theFilterShowsOnlyTheChosenCategories() {
        const QString chargers = category(0);
        // One device in category 0, one in category 3 and one whose "---" fits no category, so
        // each filter below has a known result.
        tab->receive({device(u"charger"_s, u"01"_s, u"10.0.0.1"_s, modelOf(chargers)),
                      device(u"pdu"_s, u"02"_s, u"10.0.0.2"_s, modelOf(category(3))),
                      device(u"unknown"_s, u"03"_s, u"10.0.0.3"_s)});
        QTRY_COMPARE(tab->tableHosts().size(), 3);

        QTest::mouseClick(tab->filterButton(), Qt::LeftButton);
        QTRY_VERIFY(tab->menuEntry(chargers));
        // The entry for clearing filters is offered only while a filter is on, and none is yet.
        QVERIFY(!tab->menuEntry(u"Limpar Filtros"_s));
        QVERIFY(tab->menuEntry(category(6)));
        tab->choose(chargers);
        QTRY_COMPARE(tab->tableHosts(), QStringList{u"charger"_s});
        QTRY_VERIFY(!tab->showsText(u"Filtrar"_s)); // the count badge instead
        QVERIFY(tab->showsText(u"1"_s));
        // The counter shows all devices found, not the rows left by the filter: 3 found, 1 listed.
        QCOMPARE(tab->statValue(), u"3"_s);

        // Reopened: "Limpar Filtros" first; choosing the category again removes it.
        QTest::mouseClick(tab->filterButton(), Qt::LeftButton);
        QTRY_VERIFY(tab->menuEntry(u"Limpar Filtros"_s));
        // No device belongs to this category. It raises the badge to 2 here, and once the chargers
        // are taken out again it is the only one left, which empties the table.
        tab->choose(category(6));
        QTRY_VERIFY(tab->showsText(u"2"_s));
        QTest::mouseClick(tab->filterButton(), Qt::LeftButton);
        QTRY_VERIFY(tab->menuEntry(chargers));
        tab->choose(chargers);
        QTRY_VERIFY(tab->showsText(emptyCategories));
        QVERIFY(tab->showsText(emptyHint));

        // Clearing the table drops the filter too: the button says "Filtrar" again, and the
        // message is the one for an empty network, not for empty categories.
        QTest::mouseClick(tab->button(u"Limpar Tabela"_s), Qt::LeftButton);
        QTRY_VERIFY(tab->showsText(emptyNetwork));
        QTRY_VERIFY(tab->showsText(u"Filtrar"_s));
        QCOMPARE(tab->statValue(), u"0"_s);
    }

    void theFilterMenuWorksFromTheKeyboard() {
        QTest::mouseClick(tab->filterButton(), Qt::LeftButton);
        QTRY_VERIFY(QApplication::activePopupWidget());
        // The open menu takes the keyboard: keys go to its focused entry, else to the menu.
        const auto press = [](Qt::Key key) {
            QWidget *popup = QApplication::activePopupWidget();
            QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, key);
        };
        // The first Down reaches entry 0 and the second entry 1, since no clearing entry stands on
        // top without a filter. Return chooses the entry and closes the menu.
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QTRY_COMPARE(tab->controller().selectedCategories(), QStringList{category(1)});
        QVERIFY(!QApplication::activePopupWidget());
    }

    void aRowClickOpensTheDevicePage_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("handedToBrowser");
        // The port comes from the device as free text. Only plain digits from 1 to 65535 may reach
        // the browser; the rows cover both sides of the upper limit and zero.
        QTest::newRow("default port") << u"80"_s << true;
        QTest::newRow("other port") << u"8080"_s << true;
        QTest::newRow("highest port") << u"65535"_s << true;
        QTest::newRow("absent port mark") << u"---"_s << false;
        QTest::newRow("user info and another host") << u"80@evil.example"_s << false;
        QTest::newRow("path after the port") << u"80/../admin"_s << false;
        QTest::newRow("second address") << u"80 http://evil.example"_s << false;
        QTest::newRow("port zero") << u"0"_s << false;
        QTest::newRow("port too large") << u"65536"_s << false;
        // Number parsers often accept a leading sign, so this has to be refused separately.
        QTest::newRow("sign") << u"+80"_s << false;
    }

    void aRowClickOpensTheDevicePage() {
        QFETCH(QString, port);
        QFETCH(bool, handedToBrowser);
        tab->receive({device(u"first"_s, u"01"_s, u"10.0.0.4"_s),
                      device(u"second"_s, u"02"_s, u"10.0.0.9"_s, u"---"_s, port)});
        QTRY_COMPARE(tab->tableHosts().size(), 2);
        tab->clickRow(1);

        const QString address = u"http://10.0.0.9:"_s + port;
        if (handedToBrowser) {
            QTRY_COMPARE(tab->env->urlOpener->opened, QList<QUrl>{QUrl(address)});
            QVERIFY(tab->env->notifier->shown.isEmpty());
        } else {
            QTRY_COMPARE(tab->env->notifier->shown.size(), 1);
            // The opener was not even asked, so the port was refused before the address was handed
            // on. The message still quotes the text exactly as the device sent it.
            QVERIFY(tab->env->urlOpener->asked.isEmpty());
            QCOMPARE(tab->env->notifier->shown.first().title, u"Erro ao Abrir"_s);
            QCOMPARE(tab->env->notifier->shown.first().message,
                     u"Não foi possível navegar para "_s + address);
            QVERIFY(tab->env->notifier->shown.first().isError);
        }
    }

    void theRowMenuActsOnItsOwnRow() {
        tab->receive({device(u"first"_s, u"01"_s, u"10.0.0.4"_s),
                      device(u"second"_s, u"02"_s, u"10.0.0.9"_s)});
        QTRY_COMPARE(tab->tableHosts().size(), 2);
        // Row 1 again and not row 0, so a menu tied to the wrong row shows up in the host and
        // address below.
        tab->clickActionButton(1);
        QTRY_VERIFY(tab->menuEntry(u"Informações"_s));
        QVERIFY(tab->menuEntry(u"Adicionar Dispositivo"_s));
        tab->choose(u"Informações"_s);
        QTRY_VERIFY(tab->dialog());
        QCOMPARE(tab->infoValue(u"Host"_s), u"second"_s);
        QCOMPARE(tab->infoValue(u"Endereço IP"_s), u"10.0.0.9"_s);
        // The menu button is no click on the row.
        QVERIFY(tab->env->urlOpener->asked.isEmpty());
    }

    void informationOnAReplyWithoutModel() {
        tab->receive({Device(u"Host1"_s, u"AA:BB:CC:00:11:22"_s, u"10.0.0.5"_s, u"---"_s, u"80"_s,
                             u"---"_s, u"---"_s)
                          .withReceivingInterface(eth0)});
        QTRY_COMPARE(tab->tableHosts().size(), 1);
        tab->clickActionButton(0);
        QTRY_VERIFY(tab->menuEntry(u"Informações"_s));
        tab->choose(u"Informações"_s);
        QTRY_VERIFY(tab->dialog());
        // The comparison is exact, including the two spaces before the bracket and the one at the
        // end.
        QCOMPARE(tab->infoValue(u"Modelo"_s), u"Modelo Desconhecido  (nº: ---) "_s);
        QCOMPARE(tab->infoValue(u"Zelk OS"_s), u"---"_s);
        QCOMPARE(tab->infoValue(u"Porta"_s), u"80"_s);
        // The dialog spells out the mask that belongs to the prefix: 24 bits give 255.255.255.0.
        QCOMPARE(tab->infoValue(u"Interface"_s), u"eth0 — 10.0.0.1, máscara 255.255.255.0 (/24)"_s);
        QTRY_VERIFY(tab->showsText(u"Imagem indisponível"_s));

        // A click beside the dialog closes it, like "Fechar".
        const QPointer<ModalLayer> layer = tab->dialog();
        // The layer covers the area around the dialog, so a point 5 pixels from its corner lies
        // beside the dialog. The pointer turns null when the layer is deleted.
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!layer);
    }

    void addingWithoutAnyGroupCreatesGeral() {
        MyEquipmentsController &equipments = tab->equipments();
        // Loading has to finish first. Otherwise "Geral" could still be created after the deletion
        // below, and the test would not start without groups.
        QTRY_COMPARE(equipments.groups().size(), 1); // loading creates "Geral"
        task_test_support::finish(equipments.deleteGroup(equipments.groups().first().id()));
        QVERIFY(equipments.groups().isEmpty());

        tab->receive({device(u"pdu-rack"_s, u"01"_s, u"10.0.0.4"_s)});
        QTRY_COMPARE(tab->tableHosts().size(), 1);
        openAddDialogFor(0);
        QCOMPARE(groupField()->currentText(), u"Geral"_s);
        QCOMPARE(nameField()->text(), u"pdu-rack"_s);

        const QPointer<ModalLayer> layer = tab->dialog();
        QTest::mouseClick(tab->button(u"Cancelar"_s), Qt::LeftButton);
        QTRY_VERIFY(!layer);
        // The group was created when the dialog opened, so it remains after "Cancelar", while no
        // device was saved.
        QCOMPARE(equipments.groups().size(), 1);
        QCOMPARE(equipments.groups().first().name(), u"Geral"_s);
        QVERIFY(equipments.equipments().isEmpty());
    }

    void anEmptiedNameSavesTheHostName() {
        QTRY_COMPARE(tab->equipments().groups().size(), 1);
        tab->receive({device(u"pdu-rack"_s, u"01"_s, u"10.0.0.4"_s)});
        QTRY_COMPARE(tab->tableHosts().size(), 1);
        openAddDialogFor(0);
        nameField()->clear();
        // Spaces instead of an empty field: a name that is blank after trimming must fall back to
        // the host name as well.
        QTest::keyClicks(nameField(), u"   "_s);
        const QPointer<ModalLayer> layer = tab->dialog();
        QTest::mouseClick(tab->button(u"Salvar"_s), Qt::LeftButton);

        // Either outcome counts as closed, a deleted layer or one that is only hidden so far.
        QTRY_VERIFY(!layer || !layer->isVisible());
        const auto &saved = tab->equipments().equipments();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().customName(), u"pdu-rack"_s);
        QCOMPARE(tab->env->notifier->shown.size(), 1);
        QCOMPARE(tab->env->notifier->shown.first().title, u"Adicionado!"_s);
        QCOMPARE(tab->env->notifier->shown.first().message,
                 u"Dispositivo salvo em Meus Dispositivos."_s);
        QVERIFY(!tab->env->notifier->shown.first().isError);
    }

    void savingASavedDeviceKeepsTheDialogOpen() {
        QTRY_COMPARE(tab->equipments().groups().size(), 1);
        const Device known = device(u"pdu-rack"_s, u"01"_s, u"10.0.0.4"_s);
        // The device is saved directly through the controller, so the dialog later meets one that
        // is already there. The lambda takes its values as parameters because a coroutine copies
        // those into its own frame, but does not keep captures alive.
        task_test_support::finish(
            [](MyEquipmentsController &equipments, Device known) -> QCoro::Task<> {
                co_await equipments.addEquipmentFromDiscovered(known, u"Rack"_s, std::nullopt);
            }(tab->equipments(), known));
        tab->receive({known});
        QTRY_COMPARE(tab->tableHosts().size(), 1);
        openAddDialogFor(0);
        nameField()->setText(u"Outro nome"_s);
        QTest::mouseClick(tab->button(u"Salvar"_s), Qt::LeftButton);

        QTRY_COMPARE(tab->env->notifier->shown.size(), 1);
        QCOMPARE(tab->env->notifier->shown.first().title, u"Atenção"_s);
        // After the refusal the dialog stays with the typed name, so the input is not lost, and
        // the list still has one entry.
        QVERIFY(tab->dialog());
        QCOMPARE(nameField()->text(), u"Outro nome"_s);
        QCOMPARE(tab->equipments().equipments().size(), 1);
    }

    void aDoubleClickOnSalvarSavesOnce() {
        // Writes that wait for the store keep the first save running during the second click.
        const std::shared_ptr<FakePreferencesStore> store = tab->env->preferences;
        QTRY_COMPARE(tab->equipments().groups().size(), 1);
        tab->receive({device(u"pdu-rack"_s, u"01"_s, u"10.0.0.4"_s)});
        QTRY_COMPARE(tab->tableHosts().size(), 1);
        openAddDialogFor(0);
        const QPointer<ModalLayer> layer = tab->dialog();

        // Held only from here on, after loading and after the dialog has opened, so that the save
        // is what waits. Both clicks then fall within the same unfinished save.
        store->holdWrites();
        QTest::mouseClick(tab->button(u"Salvar"_s), Qt::LeftButton);
        QTest::mouseClick(tab->button(u"Salvar"_s), Qt::LeftButton);
        store->releaseWrites();

        QTRY_VERIFY(!layer || !layer->isVisible());
        QTRY_COMPARE(tab->env->notifier->shown.size(), 1);
        QCOMPARE(tab->env->notifier->shown.first().title, u"Adicionado!"_s);
        QCOMPARE(tab->equipments().equipments().size(), 1);
        // A second save would report itself later than the first, so pending events run before the
        // count is checked again.
        QCoreApplication::processEvents();
        QCOMPARE(tab->env->notifier->shown.size(), 1); // and no "Atenção" after it
    }

    // The texts and chips of a selected row are made readable on the selection tint (see the
    // contrast test); nothing else may paint the row first.
    void aSelectedRowShowsTheSelectionTint_data() {
        QTest::addColumn<ThemeMode>("mode");
        QTest::newRow("dark") << ThemeMode::Dark;
        QTest::newRow("light") << ThemeMode::Light;
    }

    void aSelectedRowShowsTheSelectionTint() {
        QFETCH(ThemeMode, mode);
        const AppTheme &theme = AppTheme::forMode(mode);
        // The theme is switched before the devices arrive and the picture is taken, so all colours
        // below belong to the tested mode.
        switchTheme(tab->theme, mode);
        tab->receive(
            {device(u"a"_s, u"01"_s, u"10.0.0.1"_s), device(u"b"_s, u"02"_s, u"10.0.0.2"_s)});
        DeviceTableView *view = tab->table();
        view->selectRow(0);
        QCoreApplication::processEvents();

        const QImage shot = tab->screen()->grab().toImage();
        // Above the texts, in the row's padding.
        const auto shadeOf = [&](int row) {
            const QRect cell = view->visualRect(view->model()->index(row, 0));
            // The cell is given in viewport coordinates but the picture shows the whole screen
            // widget, so the point is mapped over. Six pixels below the top edge keeps it clear of
            // the text.
            const QPoint point =
                view->viewport()->mapTo(tab->screen(), QPoint(cell.center().x(), cell.top() + 6));
            return shot.pixelColor(point).name();
        };
        // Row 0 must have the delegate's own shade for a selected row and row 1 the plain card
        // colour, so a tint spilling over the whole table fails too.
        QCOMPARE(shadeOf(0), DeviceRowDelegate::shades(theme, true, false).row.name());
        QCOMPARE(shadeOf(1), theme.card.name());
        // The palette belongs to the application and outlives the fixture, so dark is restored for
        // the tests that follow.
        switchTheme(tab->theme, ThemeMode::Dark);
    }

    void aThemeSwitchRestylesInPlace() {
        // The page on its own: the frame around it is not part of this test.
        QApplication::setPalette(AppTheme::dark().palette());
        WebPageOpener webPages(*tab->env->urlOpener, *tab->env->notifier);
        DiscoveryPage page(tab->theme, tab->env->context(), webPages);
        page.resize(960, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QList<Device> devices;
        // Thirty rows are far more than a page 500 pixels high can show. The scroll bar therefore
        // has room for the value 200, which it would otherwise cut down to its maximum.
        for (int i = 0; i < 30; ++i)
            devices.append(device(u"host-%1"_s.arg(i), u"M-%1"_s.arg(i), u"10.0.1.%1"_s.arg(i)));
        tab->receive(devices);
        page.findChild<DeviceTableView *>()->verticalScrollBar()->setValue(200);
        // Looks for a single pixel of exactly this colour, ignoring alpha. The edges of letters
        // are blended, but the inside of a large figure has the pure text colour.
        const auto drawnIn = [](QWidget *widget, const QColor &colour) {
            const QImage image = widget->grab().toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y).rgb() == colour.rgb())
                        return true;
            return false;
        };
        QVERIFY(drawnIn(page.findChild<CounterCard *>(), AppTheme::dark().text));

        // The application switches the theme by its palette.
        switchTheme(tab->theme, ThemeMode::Light);
        QCoreApplication::processEvents();
        // Restyled, not built anew: the table keeps its scroll position.
        QVERIFY(drawnIn(page.findChild<CounterCard *>(), AppTheme::light().text));
        // A new table would start at 0, so an unchanged 200 shows that the same widget was
        // restyled.
        QCOMPARE(page.findChild<DeviceTableView *>()->verticalScrollBar()->value(), 200);
        switchTheme(tab->theme, ThemeMode::Dark);
    }

    void anEmptySearchSaysWhy() {
        // The next search fails with this exception. Its kind selects the message and its text
        // names the program that holds the port.
        tab->repository->failure = std::make_exception_ptr(
            DiscoveryFailure(DiscoveryFailure::Kind::PortInUse, u"outro (PID 42)"_s));
        QTest::mouseClick(tab->button(search), Qt::LeftButton);
        QTRY_VERIFY(tab->showsText(u"A porta UDP 30303 está em uso por outro (PID 42)"_s));
        QVERIFY(tab->showsText(u"Feche o programa que usa a porta e clique em \"Procurar "
                               u"Dispositivos\" de novo."_s));
        QVERIFY(!tab->showsText(emptyHint));

        // The next search starts afresh; this one went out and nobody answered.
        tab->repository->failure = nullptr;
        // The button is disabled while a search runs, and a click on a disabled button does
        // nothing, so its return is waited for.
        QTRY_VERIFY(tab->button(search) && tab->button(search)->isEnabled());
        QTest::mouseClick(tab->button(search), Qt::LeftButton);
        // This differs from the text before any search: the request was sent, but no device
        // replied.
        QTRY_VERIFY(tab->showsText(u"Nenhum dispositivo respondeu à busca"_s));

        // The categories' own message wins while a filter is on; "Limpar Tabela" starts over.
        tab->controller().toggleCategory(category(0));
        QTRY_VERIFY(tab->showsText(emptyCategories));
        QTest::mouseClick(tab->button(u"Limpar Tabela"_s), Qt::LeftButton);
        // Clearing also forgets that a search was made, so the first message and its hint return.
        QTRY_VERIFY(tab->showsText(emptyNetwork));
        QVERIFY(tab->showsText(emptyHint));
    }

    void warningChipsExplainThemselves_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("MAC chip") << u"mac"_s << 0 << DeviceRowDelegate::zeroMacTooltip;
        QTest::newRow("IP chip") << u"ip"_s << 0 << DeviceRowDelegate::ipConflictTooltip;
        QTest::newRow("wrong-subnet chip")
            << u"ip"_s << 2
            << u"Fora da sub-rede de eth0 (10.0.0.0/24): ajuste o IP do computador ou do "
               u"dispositivo"_s;
        QTest::newRow("menu button") << u"menu"_s << 0 << u"Mais Ações"_s;
        QTest::newRow("rest of the row names the card")
            << u"host"_s << 0 << u"Recebido pela interface eth0 (10.0.0.1/24)"_s;
    }

    void warningChipsExplainThemselves() {
        QFETCH(QString, where);
        QFETCH(int, row);
        QFETCH(QString, tooltip);
        // Row 0 carries two warnings, a zero MAC, written with dashes here, and an address shared
        // with row 1. Row 2 shares its address with nobody, so its IP chip can only be about the
        // subnet.
        tab->receive(
            {device(u"zeroed"_s, u"00-00-00-00-00-00"_s, u"10.0.0.4"_s)
                 .withReceivingInterface(eth0),
             device(u"twin"_s, u"02"_s, u"10.0.0.4"_s),
             device(u"factory"_s, u"03"_s, u"192.168.0.50"_s).withReceivingInterface(eth0)});
        QTRY_COMPARE(tab->tableHosts().size(), 3);
        // Chips and the button stand in the middle of their cells.
        DeviceTableView *view = tab->table();
        // Maps the word from the data row to a column; "menu" falls through to the last one, which
        // holds the action button.
        const int column = where == u"mac"_s    ? DeviceListModel::MacColumn
                           : where == u"ip"_s   ? DeviceListModel::IpColumn
                           : where == u"host"_s ? DeviceListModel::HostColumn
                                                : DeviceListModel::ActionsColumn;
        const QPoint point = view->visualRect(view->model()->index(row, column)).center();
        // Sent straight to the viewport, so the test need not hover and wait for the tooltip
        // delay. The event carries the point twice, in viewport and in screen coordinates.
        QHelpEvent help(QEvent::ToolTip, point, view->viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(view->viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), tooltip);
        // The tooltip belongs to the application and not to the fixture, so it is dismissed before
        // the next data row.
        QToolTip::hideText();
    }
};

QTEST_MAIN(TestDiscoveryTab)
#include "tst_discovery_tab.moc"
