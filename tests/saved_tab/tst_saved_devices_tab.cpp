/*
 * Drives the main window's saved devices tab with clicks, keys and accessibility calls, and checks
 * the rows, counters, dialogs, notifications and stored lists that result. Each test puts groups
 * and devices in a fake preferences store, has openTab build the window on a fresh environment,
 * then acts through the widgets or the controller. Storage, file dialogs, opened URLs and
 * notifications go to fakes that the tests read back, while online devices are real local TCP
 * listeners. Work behind the window is asynchronous, so checks wait with QTRY macros wherever a
 * result may arrive after the click returns.
 */
#include "core/context/app_context.h"
#include "core/controllers/my_equipments_controller.h"
#include "core/data/datasources/equipment_storage_datasource.h"
#include "fake_file_dialog_service.h"
#include "fake_preferences_store.h"
#include "fake_url_opener.h"
#include "recording_notifier.h"
#include "saved_tab_fixture.h"
#include "tab_clicks.h"
#include "test_environment.h"
#include "ui/pages/equipment_outcome_text.h"
#include "ui/pages/main_screen.h"
#include "ui/pages/reachability_news_text.h"
#include "ui/theme/current_theme.h"

#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk;
using namespace saved_tab_fixture;

namespace {

// The captions under which counter() looks up the two totals. They differ from the notification
// title "Dispositivos offline" by one capital letter, so the two texts are not interchangeable.
const QString online = QStringLiteral("Dispositivos Online");
const QString offline = QStringLiteral("Dispositivos Offline");

// Tests call listen() without a port, so the system picks a free one and it is known only
// afterwards. It is returned as text because records hold their port as text.
QString portOf(const QTcpServer &server) {
    return QString::number(server.serverPort());
}

} // namespace

// QTest runs each private slot as a test, or once per row when a matching _data slot exists, with
// init and cleanup around each run. The theme lasts for the whole class, while everything else
// below is rebuilt for each run. The screen holds on to the theme and to the environment's
// context, so it is declared after both and would also be destroyed before them.
class TestSavedDevicesTab : public QObject {
    Q_OBJECT
    CurrentTheme theme;
    // Holds the application context and the fakes. It is new for each run, so notifications,
    // opened URLs and stored values never carry over from one test to the next.
    std::unique_ptr<TestEnvironment> env;
    // The same store object the environment uses, kept here so that tests can fill it before the
    // tab opens and inspect or hold its writes later.
    std::shared_ptr<FakePreferencesStore> store;
    // Null until openTab makes it. The lookup helpers below start from this window.
    std::unique_ptr<MainScreen> screen;
    // Not owned: it points at the controller reached through env's context, so it can be used only
    // between the end of openTab and cleanup.
    MyEquipmentsController *controller = nullptr;
    // An hour is longer than any test lasts, so no periodic check disturbs the counts a test
    // compares. A test that wants periodic checks must change this before openTab, which copies it
    // into the environment's options.
    std::chrono::milliseconds checkPeriod = std::chrono::hours(1);

    // Stores the lists, starts the application's wiring with the check period (long unless a
    // test shortens it) and shows the saved devices tab, as a user who opens it.
    // With controllerFirst the controller is made before the tab is opened, as by the
    // add-discovered dialog.
    void openTab(const QList<EquipmentGroup> &groups, const QList<SavedEquipment> &equipments,
                 bool controllerFirst = false) {
        // The lists and the period are set before the context is first asked for in this method,
        // so that what is built from them starts with the test's values.
        store->values.insert(EquipmentStorageDatasource::groupsKey, storedText(groups));
        store->values.insert(EquipmentStorageDatasource::equipmentsKey, storedText(equipments));
        env->options.checkPeriod = checkPeriod;
        // As the program does: what the controller's operations come to is worded.
        QObject::connect(&env->context(), &AppContext::equipmentsMade,
                         [notifier = env->notifier](MyEquipmentsController &equipments) {
                             // The connection is made before either path that can first ask for
                             // the controller, the explicit call below or the opening of the tab.
                             // Made later, it could miss the signal, and tests that expect a
                             // message such as "Atualizado" would see none.
                             equipment_outcome_text::showEveryOutcomeOf(equipments, *notifier);
                         });
        screen = std::make_unique<MainScreen>(theme, env->context());
        if (controllerFirst)
            env->context().equipments();
        screen->resize(1200, 800);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        // The tab appears after the click has been processed, so the "Novo Grupo" button serves as
        // the sign that the page is up.
        clickTab(screen.get(), QStringLiteral("Meus Dispositivos"));
        QTRY_VERIFY(visibleNamed<QPushButton>(screen.get(), QStringLiteral("Novo Grupo")));
        // Asked for last on purpose: asking creates the controller if there is none yet, which
        // would make controllerFirst = false behave like true.
        controller = &env->context().equipments();
    }

    // These helpers look things up afresh on each call, because an index kept from before a change
    // to the model may no longer be valid. A name that is not listed gives an invalid index, and
    // so does a device whose group card is folded, which the fold tests rely on.
    SavedDevicesView *view() { return savedView(screen.get()); }
    QModelIndex row(const QString &name) { return rowNamed(screen.get(), name); }
    QModelIndex card(const QString &name) { return groupNamed(screen.get(), name); }
    QString spoken(const QString &name) { return spokenName(view(), row(name)); }
    // Whether a group's card is open, as the model tells the view.
    bool expanded(const QString &groupName) {
        // An invalid index yields an empty QVariant, so a group that is not shown reads as not
        // expanded. A test that expects false should know by other means that the card exists.
        return card(groupName).data(EquipmentGroupListModel::ExpandedRole).toBool();
    }
    // Whether the controller checks the devices every period, as its property tells.
    bool monitoring() const { return controller->property("monitoring").toBool(); }
    // The namespace is spelled out because this member hides the free function of the same name.
    // Without it the call would look for a member that takes two arguments.
    QStringList rowNames(const QString &group) {
        return saved_tab_fixture::rowNames(screen.get(), group);
    }
    QString deviceCountText(const QString &group) {
        return saved_tab_fixture::deviceCountText(screen.get(), group);
    }
    QPushButton *button(const QString &name) {
        return visibleNamed<QPushButton>(screen.get(), name);
    }
    // Searches only inside the open dialog, so a button or field of the page behind it cannot be
    // picked by mistake. The result is null when no dialog is open or nothing visible has that
    // name, and some tests use that to ask whether a dialog has a given field.
    template <typename T> T *inDialog(const QString &name) {
        ModalLayer *dialog = openDialog(screen.get());
        return dialog ? visibleNamed<T>(dialog, name) : nullptr;
    }
    void chooseFromRowMenu(const QString &name, const QString &entry) {
        chooseFromMenu(view(), row(name), entry);
    }
    void chooseFromGroupMenu(const QString &name, const QString &entry) {
        chooseFromMenu(view(), card(name), entry);
    }
    // A reference to the live list, which grows during a test. Later checks therefore compare
    // running totals: a second message is seen as size 2, not 1.
    QList<RecordingNotifier::Shown> &shown() { return env->notifier->shown; }
    // Null when no popup is open or when the popup is not a menu, so it answers both whether a
    // menu is open and which one.
    QMenu *openMenu() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }
    // Waits until the dialog is gone, so that the next wait for an open dialog cannot be satisfied
    // by the old one.
    void closeDialog() {
        click(inDialog<QPushButton>(QStringLiteral("Cancelar")));
        QTRY_VERIFY(!openDialog(screen.get()));
    }
    // Qt gives keyboard focus only within the active window, so tests that check the focused state
    // or the focus widget call this first.
    void activate() {
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    }

private Q_SLOTS:
    // The environment exists before openTab runs, which lets a test set its fakes up first, as the
    // export test does with the save path.
    void init() {
        env = std::make_unique<TestEnvironment>();
        store = env->preferences;
    }

    // The screen goes first because it refers to the environment's context, and the bare
    // controller pointer is cleared before what it points into is destroyed. QTest calls this
    // after a failed test too, so a shortened check period does not leak into the next run.
    void cleanup() {
        screen.reset();
        controller = nullptr;
        checkPeriod = std::chrono::hours(1);
        env.reset();
        store.reset();
    }

    void countersAndDotsFollowConnectionResults() {
        // A real listener makes the connection check succeed. Records made without a port use port
        // 1 of the local host, where the check is expected to fail.
        QTcpServer device;
        QVERIFY(device.listen(QHostAddress::LocalHost));
        // The controller exists first, so the page monitors from its first showing.
        openTab({{"g1", "Geral"}, {"g2", "Rack"}},
                {record("e1", "Fonte", "g1", portOf(device)), record("e2", "Inversor", "g1"),
                 record("e3", "Sensor", "g2")},
                true);
        // Of the three records only "Fonte" points at the listening port, hence 1 online and 2
        // offline. The first comparison waits for the check to finish, after which the second can
        // be made at once.
        QTRY_COMPARE(counter(screen.get(), online), QStringLiteral("1"));
        QCOMPARE(counter(screen.get(), offline), QStringLiteral("2"));
        QVERIFY(spoken("Fonte").startsWith(QStringLiteral("Fonte, 127.0.0.1 · Porta ") +
                                           portOf(device) + QStringLiteral(", Online")));
        QVERIFY(
            spoken("Sensor").startsWith(QStringLiteral("Sensor, 127.0.0.1 · Porta 1, Offline")));

        // The results change the rows in place: none leaves or arrives.
        QAbstractItemModel *model = view()->model();
        // The spies are attached after the first results have arrived, so rows inserted or reset
        // while loading are not counted.
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        // With the listener closed, the same record fails the next check. That check is started by
        // hand because the period is an hour.
        device.close();
        controller->checkAllConnections();
        QTRY_COMPARE(counter(screen.get(), online), QStringLiteral("0"));
        QCOMPARE(counter(screen.get(), offline), QStringLiteral("3"));
        QTRY_VERIFY(spoken("Fonte").contains(QStringLiteral(", Offline")));
        // The two counts are summed because either kind of signal would mean that the list was
        // rebuilt instead of updated.
        QCOMPARE(removed.size() + resets.size(), 0);
        // The page tells what the pass changed.
        QTRY_COMPARE(shown().size(), 1);
        // Three devices are offline now, yet the message names just "Fonte", the one whose state
        // changed. The total of one also shows that the first check reported nothing about
        // "Inversor" and "Sensor", which were offline from the start.
        QCOMPARE(shown().first().title, QStringLiteral("Dispositivos offline"));
        QCOMPARE(shown().first().message, QStringLiteral("\"Fonte\" ficou offline"));
        QVERIFY(shown().first().isError);
    }

    // Each row gives the names that went offline, the names that came back, and the expected
    // texts. A single device is named, while several are counted.
    void reachabilityNewsWording_data() {
        QTest::addColumn<QStringList>("wentOffline");
        QTest::addColumn<QStringList>("cameBack");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("one back") << QStringList() << QStringList{"Fonte"}
                                  << "Dispositivos de volta"
                                  << "\"Fonte\" voltou a ficar online";
        // Mixed news takes the offline title and puts the offline part first: A and B become "2
        // dispositivos", and C, being alone, is named after the semicolon.
        QTest::newRow("several offline, one back")
            << QStringList{"A", "B"} << QStringList{"C"} << "Dispositivos offline"
            << "2 dispositivos ficaram offline; \"C\" voltou a ficar online";
        QTest::newRow("several back")
            << QStringList() << QStringList{"A", "B", "C"} << "Dispositivos de volta"
            << "3 dispositivos voltaram a ficar online";
        // A name longer than a line is cut, never between the halves of a character.
        const QString longest(reachability_news_text::longestName, u'n');
        // A name of exactly longestName units is still shown whole. This is the upper edge of the
        // uncut case.
        QTest::newRow("name of the longest length")
            << QStringList{longest} << QStringList() << "Dispositivos offline"
            << QStringLiteral("\"%1\" ficou offline").arg(longest);
        // The cut name keeps longestName - 1 units and adds the ellipsis, so together they are
        // again longestName long.
        QTest::newRow("name of a million characters")
            << QStringList{QString(1'000'000, u'n')} << QStringList() << "Dispositivos offline"
            << QStringLiteral("\"%1…\" ficou offline").arg(longest.left(longest.size() - 1));
        // This character lies outside the basic plane and takes two UTF-16 units in a QString, so
        // size() counts it as 2.
        const QString clef = QStringLiteral("\U0001D11E");
        // With L for the longest length, the name is L - 2 letters and two clefs, L + 2 units in
        // all. Keeping L - 1 units would end on the first half of a clef, so the cut steps back to
        // the L - 2 letters before the ellipsis.
        QTest::newRow("cut falls inside a character")
            << QStringList() << QStringList{QString(longest.size() - 2, u'n') + clef + clef}
            << "Dispositivos de volta"
            << QStringLiteral("\"%1…\" voltou a ficar online")
                   .arg(QString(longest.size() - 2, u'n'));
    }

    void reachabilityNewsWording() {
        QFETCH(QStringList, wentOffline);
        QFETCH(QStringList, cameBack);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // The counts are separate from the name lists in this type, so the test fills both from
        // the same lists to keep them in agreement.
        const ReachabilityNews news{.wentOfflineCount = wentOffline.size(),
                                    .cameBackCount = cameBack.size(),
                                    .wentOffline = wentOffline,
                                    .cameBack = cameBack};
        QCOMPARE(reachability_news_text::title(news), title);
        QCOMPARE(reachability_news_text::message(news), message);
        // One device going offline is enough to make the news an error, even when others came back
        // in the same pass.
        QCOMPARE(reachability_news_text::isError(news), !wentOffline.isEmpty());
    }

    void cardsListRecordsByTrimmedGroupIdAndClickOpensTheWebPage() {
        openTab({{"g1", "Geral"}, {"g2", "Rack"}},
                {record("e1", "Fonte", "g1"), record("e2", "Filtro", "g1")});
        // Loading moves a record whose group id names no group exactly; a move does not check.
        QCoro::waitFor(controller->updateEquipmentGroup("e2", " g2 "));
        // The stored id " g2 " equals no group id, but once trimmed it matches "g2", so the row
        // belongs under "Rack".
        QTRY_COMPARE(rowNames("Rack"), QStringList{"Filtro"});
        QCOMPARE(deviceCountText("Rack"), QStringLiteral("1 dispositivo(s)"));

        clickAt(view()->viewport(), activePoint(view(), row("Filtro")));
        QTRY_COMPARE(env->urlOpener->opened, QList<QUrl>{QUrl("http://127.0.0.1:1")});
    }

    // An empty storedName marks the input that must be refused, and the test branches on it. The
    // other rows say what must be stored after trimming and filling in defaults.
    void manualAdd_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedPort");
        QTest::newRow("address of blanks only is refused") << "Fonte"
                                                           << "   "
                                                           << "8080"
                                                           << ""
                                                           << "";
        QTest::newRow("empty name and port give address and 80") << ""
                                                                 << " 127.0.0.1 "
                                                                 << ""
                                                                 << "127.0.0.1"
                                                                 << "80";
        QTest::newRow("texts are trimmed") << " Fonte "
                                           << "127.0.0.1"
                                           << " 1 "
                                           << "Fonte"
                                           << "1";
    }

    void manualAdd() {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, storedName);
        QFETCH(QString, storedPort);
        openTab({{"g1", "Geral"}, {"g2", "Rack"}}, {});
        click(button(QStringLiteral("Adicionar Dispositivo")));
        QTRY_VERIFY(openDialog(screen.get()));
        // The first group is already selected, and the test leaves it so. That is why the saved
        // record is expected in "g1" further down.
        QCOMPARE(inDialog<QComboBox>(QStringLiteral("Grupo"))->currentText(),
                 QStringLiteral("Geral"));
        retype(inDialog<QLineEdit>(QStringLiteral("Nome do Dispositivo")), name);
        retype(inDialog<QLineEdit>(QStringLiteral("Endereço IP ou URL")), address);
        retype(inDialog<QLineEdit>(QStringLiteral("Porta")), port);
        click(inDialog<QPushButton>(QStringLiteral("Salvar")));

        // A refused form reports the error by the time the click returns, keeps the dialog open
        // for correction and adds no device. The early return skips the checks for a saved device.
        if (storedName.isEmpty()) {
            QCOMPARE(shown().size(), 1);
            QCOMPARE(shown().first().title, QStringLiteral("Erro"));
            QCOMPARE(shown().first().message, QStringLiteral("Informe o Endereço IP ou URL"));
            QVERIFY(shown().first().isError);
            QVERIFY(openDialog(screen.get()));
            QVERIFY(controller->equipments().isEmpty());
            return;
        }
        QTRY_VERIFY(!openDialog(screen.get()));
        QCOMPARE(controller->equipments().size(), 1);
        const SavedEquipment saved = controller->equipments().first();
        QCOMPARE(saved.customName(), storedName);
        QCOMPARE(saved.ip(), QStringLiteral("127.0.0.1"));
        QCOMPARE(saved.port(), storedPort);
        QCOMPARE(saved.groupId(), std::optional<QString>("g1"));
        QTRY_COMPARE(rowNames("Geral"), QStringList{storedName});
        // A successful add is silent: the new row is the only feedback. Editing differs, as it
        // does show a message.
        QVERIFY(shown().isEmpty());
    }

    // A screen reader reads each field with the label shown above it.
    void formFieldsAreLabelledByTheirCaptions() {
        openTab({{"g1", "Geral"}}, {});
        click(button(QStringLiteral("Adicionar Dispositivo")));
        QTRY_VERIFY(openDialog(screen.get()));
        QWidget *dialog = openDialog(screen.get());
        QList<QWidget *> fields;
        // An editable combo box contains a line edit of its own. It is left out here because the
        // combo box itself is added by the next loop and carries the label.
        for (auto *field : dialog->findChildren<QLineEdit *>())
            if (!qobject_cast<QComboBox *>(field->parentWidget()))
                fields.append(field);
        for (auto *field : dialog->findChildren<QComboBox *>())
            fields.append(field);
        // Name, address, port and group. The count keeps the loop below from passing on an empty
        // or incomplete list, and has to change when the form gains a field.
        QCOMPARE(fields.size(), 4);
        for (QWidget *field : fields) {
            const auto labels = dialog->findChildren<QLabel *>();
            // Both conditions matter: the buddy link ties the label to this field, and the equal
            // texts make what is read aloud the same as what is seen.
            const bool labelled = std::any_of(labels.begin(), labels.end(), [field](QLabel *label) {
                return label->buddy() == field && label->text() == field->accessibleName();
            });
            QVERIFY2(labelled, qPrintable(field->accessibleName()));
        }
    }

    void manualAddWithoutGroupsCreatesGeral() {
        openTab({{"g1", "Rack"}}, {});
        QCoro::waitFor(controller->deleteGroup(QStringLiteral("g1")));
        QTRY_VERIFY(!card("Rack").isValid());
        QVERIFY(showsText(screen.get(), QStringLiteral("Nenhum dispositivo adicionado.")));

        click(button(QStringLiteral("Adicionar Dispositivo")));
        QTRY_VERIFY(openDialog(screen.get()));
        QCOMPARE(inDialog<QComboBox>(QStringLiteral("Grupo"))->currentText(),
                 QStringLiteral("Geral"));
        // The group appears without "Salvar" being pressed: opening the dialog with no groups is
        // enough to create it, so that the form has a group to offer.
        QTRY_VERIFY(card("Geral").isValid());
        QVERIFY(!showsText(screen.get(), QStringLiteral("Nenhum dispositivo adicionado.")));
    }

    // The edited record is the middle one of three, so a change of place in either direction would
    // show in the list of names.
    void editKeepsThePlaceAndStoresTheAddressForAnEmptyName() {
        openTab({{"g1", "Geral"}}, {record("e1", "Fonte", "g1"), record("e2", "Inversor", "g1"),
                                    record("e3", "Sensor", "g1")});
        chooseFromRowMenu("Inversor", QStringLiteral("Editar"));
        QTRY_VERIFY(openDialog(screen.get()));
        // Blanks only count as an empty name, so the trimmed new address is stored as the name.
        retype(inDialog<QLineEdit>(QStringLiteral("Nome do Dispositivo")), QStringLiteral("  "));
        retype(inDialog<QLineEdit>(QStringLiteral("Endereço IP ou URL")),
               QStringLiteral(" 127.0.0.2 "));
        click(inDialog<QPushButton>(QStringLiteral("Salvar")));

        QTRY_VERIFY(!openDialog(screen.get()));
        const SavedEquipment edited = controller->equipments().at(1);
        QCOMPARE(edited.id(), QStringLiteral("e2"));
        QCOMPARE(edited.customName(), QStringLiteral("127.0.0.2"));
        QCOMPARE(edited.ip(), QStringLiteral("127.0.0.2"));
        // The port field is not touched, so the port the record was made with must come back
        // unchanged.
        QCOMPARE(edited.port(), closedPort);
        QCOMPARE(rowNames("Geral"), (QStringList{"Fonte", "127.0.0.2", "Sensor"}));
        // The controller's list could be right while nothing was saved, so the stored text is
        // checked as well.
        QVERIFY(store->values.value(EquipmentStorageDatasource::equipmentsKey)
                    .toString()
                    .contains("127.0.0.2"));
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown().first().title, QStringLiteral("Atualizado"));
        QCOMPARE(shown().first().message, QStringLiteral("Informações do dispositivo salvas!"));
        QVERIFY(!shown().first().isError);
    }

    void moveTakesTheRowToTheOtherCard() {
        openTab({{"g1", "Geral"}, {"g2", "Rack"}},
                {record("e1", "Fonte", "g1"), record("e2", "Inversor", "g1")});
        QCOMPARE(deviceCountText("Geral"), QStringLiteral("2 dispositivo(s)"));
        QCOMPARE(deviceCountText("Rack"), QStringLiteral("0 dispositivo(s)"));

        chooseFromRowMenu("Fonte", QStringLiteral("Mover para"));
        QTRY_VERIFY(openDialog(screen.get()));
        auto *target = inDialog<QComboBox>(QStringLiteral("Selecione o Grupo Destino"));
        // The dialog starts on the device's present group, so a target has to be picked for the
        // move to change anything.
        QCOMPARE(target->currentText(), QStringLiteral("Geral"));
        target->setFocus();
        // Down on the closed combo box selects the next entry directly, without opening its list.
        QTest::keyClick(target, Qt::Key_Down);
        QCOMPARE(target->currentText(), QStringLiteral("Rack"));
        click(inDialog<QPushButton>(QStringLiteral("Mover")));

        QTRY_COMPARE(rowNames("Rack"), QStringList{"Fonte"});
        QCOMPARE(rowNames("Geral"), QStringList{"Inversor"});
        QCOMPARE(deviceCountText("Geral"), QStringLiteral("1 dispositivo(s)"));
        QCOMPARE(deviceCountText("Rack"), QStringLiteral("1 dispositivo(s)"));
        QVERIFY(!openDialog(screen.get()));
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown().first().message, QStringLiteral("Dispositivo movido com sucesso!"));
    }

    void moveWithoutPickUsesTheGroupShown() {
        openTab({{"g1", "Geral"}, {"g2", "Rack"}},
                {record("e1", "Fonte", "g1"), record("e2", "Filtro", "g1")});
        // Listed in "Rack" by its trimmed id, yet no group has exactly this id.
        QCoro::waitFor(controller->updateEquipmentGroup("e2", " g2 "));
        QTRY_COMPARE(rowNames("Rack"), QStringList{"Filtro"});

        chooseFromRowMenu("Filtro", QStringLiteral("Mover para"));
        QTRY_VERIFY(openDialog(screen.get()));
        // The combo box shows the first group here, although the device is listed in "Rack",
        // because the stored " g2 " equals none of the ids on offer. Pressing "Mover" must follow
        // what the user sees, so the device goes to "Geral".
        QCOMPARE(inDialog<QComboBox>(QStringLiteral("Selecione o Grupo Destino"))->currentText(),
                 QStringLiteral("Geral"));
        click(inDialog<QPushButton>(QStringLiteral("Mover")));

        QTRY_COMPARE(rowNames("Geral"), (QStringList{"Fonte", "Filtro"}));
        // The move stores the exact id "g1", which replaces the one with blanks.
        QCOMPARE(controller->equipments().at(1).groupId(), std::optional<QString>("g1"));
    }

    void groupNamesAreComparedWithoutLetterCase() {
        openTab({{"g1", "Geral"}, {"g2", "Rack"}}, {});
        click(button(QStringLiteral("Novo Grupo")));
        QTRY_VERIFY(openDialog(screen.get()));
        // Differs from "Rack" in letter case alone, so it must be refused, and the dialog stays
        // open with the typed text still in it.
        retype(inDialog<QLineEdit>(QStringLiteral("Nome do Grupo")), QStringLiteral("rACK"));
        click(inDialog<QPushButton>(QStringLiteral("Criar")));
        QTRY_COMPARE(shown().size(), 1);
        QCOMPARE(shown().first().message, QStringLiteral("Já existe um grupo com este nome"));
        QVERIFY(shown().first().isError);
        QVERIFY(openDialog(screen.get()));
        QCOMPARE(inDialog<QLineEdit>(QStringLiteral("Nome do Grupo"))->text(),
                 QStringLiteral("rACK"));

        retype(inDialog<QLineEdit>(QStringLiteral("Nome do Grupo")), QStringLiteral(" Bancada "));
        click(inDialog<QPushButton>(QStringLiteral("Criar")));
        QTRY_VERIFY(!openDialog(screen.get()));
        QTRY_VERIFY(card("Bancada").isValid());
        // The card is found under the trimmed name, and its larger y puts it below "Rack": new
        // groups are added at the end.
        QVERIFY(view()->visualRect(card("Bancada")).y() > view()->visualRect(card("Rack")).y());

        chooseFromGroupMenu("Rack", QStringLiteral("Editar Nome"));
        QTRY_VERIFY(openDialog(screen.get()));
        QCOMPARE(inDialog<QLineEdit>(QStringLiteral("Nome do Grupo"))->text(),
                 QStringLiteral("Rack"));
        // Renaming a group to its own name in other letters is allowed, since the group is not a
        // duplicate of itself.
        retype(inDialog<QLineEdit>(QStringLiteral("Nome do Grupo")), QStringLiteral("RACK"));
        click(inDialog<QPushButton>(QStringLiteral("Salvar")));
        QTRY_VERIFY(!openDialog(screen.get()));
        QTRY_VERIFY(card("RACK").isValid());
        // Still the one message from the refused name: neither the creation nor the rename adds a
        // notification.
        QCOMPARE(shown().size(), 1);
    }

    void deletingAGroupTakesItsDevicesAndTheirCounts() {
        QTcpServer device;
        QVERIFY(device.listen(QHostAddress::LocalHost));
        // "Fonte" and "Inversor" share one listener, so 2 are online and "Sensor" is offline.
        // Deleting "Rack" takes one of each away, which leaves 1 and 0 and shows that both
        // counters are updated.
        openTab({{"g1", "Geral"}, {"g2", "Rack"}},
                {record("e1", "Fonte", "g1", portOf(device)),
                 record("e2", "Inversor", "g2", portOf(device)), record("e3", "Sensor", "g2")});
        QTRY_COMPARE(counter(screen.get(), online), QStringLiteral("2"));
        QCOMPARE(counter(screen.get(), offline), QStringLiteral("1"));

        chooseFromGroupMenu("Rack", QStringLiteral("Excluir Grupo"));
        QTRY_VERIFY(openDialog(screen.get()));
        QCOMPARE(spokenDialogTitle(screen.get()), QStringLiteral("Excluir \"Rack\"?"));
        click(inDialog<QPushButton>(QStringLiteral("Excluir Grupo e Dispositivos")));

        QTRY_VERIFY(!card("Rack").isValid());
        QVERIFY(!openDialog(screen.get()));
        QVERIFY(!row("Inversor").isValid() && !row("Sensor").isValid());
        QTRY_COMPARE(counter(screen.get(), online), QStringLiteral("1"));
        QCOMPARE(counter(screen.get(), offline), QStringLiteral("0"));
        QVERIFY(shown().isEmpty());
    }

    void exportSelection() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("grupo.json"));
        // The fake file dialog answers with this path, so the export runs through without a native
        // dialog that the test could not operate.
        env->fileDialogs->savePath = path;
        openTab({{"g1", "Geral"}, {"g2", "Vazio"}},
                {record("e1", "Fonte", "g1"), record("e2", "Inversor", "g1")});

        // An empty group is turned away before the export dialog opens, so there is just the
        // notification to check.
        chooseFromGroupMenu("Vazio", QStringLiteral("Exportar Grupo"));
        QTRY_COMPARE(shown().size(), 1);
        QCOMPARE(shown().first().title, QStringLiteral("Atenção"));
        QCOMPARE(shown().first().message,
                 QStringLiteral("Este grupo não possui dispositivos para exportar."));
        QVERIFY(!openDialog(screen.get()));

        chooseFromGroupMenu("Geral", QStringLiteral("Exportar Grupo"));
        QTRY_VERIFY(openDialog(screen.get()));
        auto *picks =
            openDialog(screen.get())->findChild<QListView *>(QStringLiteral("exportPicks"));
        QVERIFY(picks);
        auto ticked = [picks](const QString &name) { return isTicked(picks, name); };
        QVERIFY(ticked("Fonte") && ticked("Inversor"));
        click(inDialog<QPushButton>(QStringLiteral("Desmarcar Todos")));
        QTRY_VERIFY(!ticked("Fonte") && !ticked("Inversor"));
        // With nothing ticked the export is refused and the dialog stays open. The count is 2
        // because the message about the empty group is still in the list.
        click(inDialog<QPushButton>(QStringLiteral("Exportar Selecionados")));
        QCOMPARE(shown().size(), 2);
        QCOMPARE(shown().last().message, QStringLiteral("Selecione pelo menos um dispositivo."));
        QVERIFY(openDialog(screen.get()));

        click(inDialog<QPushButton>(QStringLiteral("Selecionar Todos")));
        QTRY_VERIFY(ticked("Fonte") && ticked("Inversor"));
        // Starting from all ticked, unticking "Fonte" leaves just "Inversor", whose id is the "e2"
        // expected in the file.
        clickPick(picks, QStringLiteral("Fonte"));
        QTRY_VERIFY(!ticked("Fonte") && ticked("Inversor"));
        click(inDialog<QPushButton>(QStringLiteral("Exportar Selecionados")));
        QTRY_VERIFY(QFile::exists(path));
        QVERIFY(!openDialog(screen.get()));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The parser throws on malformed text, so a broken file fails the test here, before the
        // sizes are compared.
        const auto backup = nlohmann::ordered_json::parse(file.readAll().toStdString());
        QCOMPARE(backup.at("equipments").size(), 1u);
        QCOMPARE(backup.at("equipments").at(0).at("id").get<std::string>(), "e2");
    }

    void foldStateSurvivesATabSwitch() {
        openTab({{"g1", "Geral"}, {"g2", "Rack"}},
                {record("e1", "Fonte", "g1"), record("e2", "Inversor", "g2")});
        // A click on the card's own area folds it, and its devices then have no row in the view.
        // The open "Rack" card acts as the control.
        clickAt(view()->viewport(), activePoint(view(), card("Geral")));
        QTRY_VERIFY(!row("Fonte").isValid());
        QVERIFY(row("Inversor").isValid());

        clickTab(screen.get(), QStringLiteral("Encontrar Dispositivos"));
        // Waiting for the card to vanish makes sure the page was really left. Otherwise the wait
        // after switching back could pass on the page as it was before.
        QTRY_VERIFY(!card("Geral").isValid());
        clickTab(screen.get(), QStringLiteral("Meus Dispositivos"));
        QTRY_VERIFY(card("Geral").isValid());
        QVERIFY(!row("Fonte").isValid());
        QVERIFY(row("Inversor").isValid());
        // The count on the card covers the group's devices, not its visible rows, so it stays 1
        // while the card is folded.
        QCOMPARE(deviceCountText("Geral"), QStringLiteral("1 dispositivo(s)"));

        clickAt(view()->viewport(), activePoint(view(), card("Geral")));
        QTRY_VERIFY(row("Fonte").isValid());
    }

    void removeTakesTheRowAwayAtOnce() {
        openTab({{"g1", "Geral"}}, {record("e1", "Fonte", "g1"), record("e2", "Inversor", "g1")});
        // Waits for the first results, so that the later drop from 2 to 1 can be put down to the
        // removal.
        QTRY_COMPARE(counter(screen.get(), offline), QStringLiteral("2"));
        chooseFromRowMenu("Fonte", QStringLiteral("Remover"));
        // Checked without waiting and with no confirmation dialog: the row must be gone as soon as
        // the menu choice returns. The counter below is allowed to follow later.
        QVERIFY(!row("Fonte").isValid());
        QCOMPARE(deviceCountText("Geral"), QStringLiteral("1 dispositivo(s)"));
        QVERIFY(!openDialog(screen.get()));
        QTRY_COMPARE(counter(screen.get(), offline), QStringLiteral("1"));
        QVERIFY(shown().isEmpty());
    }

    // Each run starts with two groups and one device. A second, unwanted action would show up as
    // an extra write, an extra item or an error message.
    void primaryButtonActsOnceOnADoubleClick_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<int>("expectedWrites");
        QTest::addColumn<int>("groupsAfter");
        QTest::addColumn<int>("equipmentsAfter");
        QTest::newRow("manual add") << "Adicionar Dispositivo"
                                    << "Salvar" << 1 << 2 << 2;
        QTest::newRow("new group") << "Novo Grupo"
                                   << "Criar" << 1 << 3 << 1;
        QTest::newRow("move") << "Mover para"
                              << "Mover" << 1 << 2 << 1;
        // Deleting a group is expected to write two keys, although "Rack" holds no device in this
        // test, and to leave one group with "Fonte" untouched.
        QTest::newRow("delete group") << "Excluir Grupo"
                                      << "Excluir Grupo e Dispositivos" << 2 << 1 << 1;
    }

    void primaryButtonActsOnceOnADoubleClick() {
        QFETCH(QString, dialog);
        QFETCH(QString, primary);
        QFETCH(int, expectedWrites);
        QFETCH(int, groupsAfter);
        QFETCH(int, equipmentsAfter);
        openTab({{"g1", "Geral"}, {"g2", "Rack"}}, {record("e1", "Fonte", "g1")});
        if (dialog == QStringLiteral("Mover para"))
            chooseFromRowMenu("Fonte", dialog);
        else if (dialog == QStringLiteral("Excluir Grupo"))
            chooseFromGroupMenu("Rack", dialog);
        else
            click(button(dialog));
        QTRY_VERIFY(openDialog(screen.get()));
        // inDialog gives null for a field that the open dialog lacks, so these two steps fill in
        // just the forms that need input. The move and delete dialogs pass through unchanged.
        if (auto *field = inDialog<QLineEdit>(QStringLiteral("Nome do Grupo")))
            retype(field, QStringLiteral("Bancada"));
        if (auto *field = inDialog<QLineEdit>(QStringLiteral("Endereço IP ou URL")))
            retype(field, QStringLiteral("127.0.0.1"));

        // Forgets what was written while the tab was opening, so that the count covers the button
        // presses alone.
        store->writtenKeys.clear();
        // Writes are held so that the first press is still unfinished when the second arrives. The
        // button is looked up once, before the first press, and both clicks go to that same
        // widget.
        store->holdWrites();
        QPushButton *confirm = inDialog<QPushButton>(primary);
        click(confirm);
        click(confirm);
        store->releaseWrites();

        QTRY_VERIFY(!openDialog(screen.get()));
        QCOMPARE(store->writtenKeys.size(), expectedWrites);
        QCOMPARE(controller->groups().size(), groupsAfter);
        QCOMPARE(controller->equipments().size(), equipmentsAfter);
        // A repeated "Criar" would find the name "Bancada" taken and report an error, which the
        // group count alone would not reveal.
        for (const auto &notification : std::as_const(shown()))
            QVERIFY2(!notification.isError, qPrintable(notification.message));
    }

    // Every showing of the page monitors, the first one too (whether it makes the controller or
    // the controller was there before): a pass at once, then one every period. Leaving the page
    // stops it.
    void monitoringFollowsThePage_data() {
        QTest::addColumn<bool>("controllerFirst");
        QTest::newRow("the page creates the controller") << false;
        QTest::newRow("the controller was there before") << true;
    }

    void monitoringFollowsThePage() {
        QFETCH(bool, controllerFirst);
        // Must come before openTab, which copies the period. With the usual hour, the waits for
        // further passes below would time out.
        checkPeriod = std::chrono::milliseconds(50);
        openTab({{"g1", "Geral"}}, {record("e1", "Fonte", "g1")}, controllerFirst);
        QVERIFY(monitoring());
        // The spy is attached once the page is open. Two passes in a row are awaited because a
        // single one could be the pass made at opening rather than a periodic one.
        QSignalSpy passes(&controller->reachabilityMonitor(), &ReachabilityMonitor::passStarted);
        QVERIFY(passes.wait());
        QVERIFY(passes.wait());

        clickTab(screen.get(), QStringLiteral("Encontrar Dispositivos"));
        QTRY_VERIFY(!card("Geral").isValid());
        QVERIFY(!monitoring());
        clickTab(screen.get(), QStringLiteral("Meus Dispositivos"));
        QTRY_VERIFY(card("Geral").isValid());
        QVERIFY(monitoring());
        // Leaving a second time checks that the stop also works for a showing that began by coming
        // back to the page.
        clickTab(screen.get(), QStringLiteral("Encontrar Dispositivos"));
        QTRY_VERIFY(!monitoring());
    }

    void groupFoldsFromTheKeyboard() {
        openTab({{"g1", "Geral"}, {"g2", "Rack"}},
                {record("e1", "Fonte", "g1"), record("e2", "Inversor", "g1")});
        activate();
        // One accessible object is kept for the whole test, so its state is seen to follow the
        // folding instead of being a snapshot.
        QAccessibleInterface *geral = accessibleRow(view(), card("Geral"));
        QVERIFY(geral);
        QCOMPARE(geral->role(), QAccessible::TreeItem);
        QCOMPARE(geral->text(QAccessible::Name), QStringLiteral("Geral"));
        QVERIFY(geral->state().expandable && geral->state().expanded);

        view()->setFocus(Qt::TabFocusReason);
        // Focus arriving by Tab makes the first card current without any arrow key, so Space has a
        // row to act on.
        QCOMPARE(view()->currentIndex(), card("Geral"));
        QVERIFY(geral->state().focused);
        QTest::keyClick(view(), Qt::Key_Space);
        QTRY_VERIFY(!row("Fonte").isValid());
        QVERIFY(geral->state().collapsed && !geral->state().expanded);
        QVERIFY(!expanded("Geral"));
        QVERIFY(expanded("Rack"));

        // Right opens and Left folds, while Space and Return switch between the two. Each key is
        // tried from the state it is able to change.
        QTest::keyClick(view(), Qt::Key_Right);
        QTRY_VERIFY(row("Fonte").isValid());
        QTest::keyClick(view(), Qt::Key_Left);
        QTRY_VERIFY(!row("Fonte").isValid());
        QTest::keyClick(view(), Qt::Key_Return);
        QTRY_VERIFY(row("Fonte").isValid());
        QTest::keyClick(view(), Qt::Key_Down);
        QCOMPARE(view()->currentIndex(), row("Fonte"));
        QTest::keyClick(view(), Qt::Key_Down);
        QCOMPARE(view()->currentIndex(), row("Inversor"));
        // Left on a device goes up to its group's card and does not fold it. Folding would take
        // another Left on the card itself.
        QTest::keyClick(view(), Qt::Key_Left);
        QCOMPARE(view()->currentIndex(), card("Geral"));
        QVERIFY(expanded("Geral"));
        // The first card has nothing above it, so Up leaves the current row as it is.
        QTest::keyClick(view(), Qt::Key_Up);
        QCOMPARE(view()->currentIndex(), card("Geral"));
    }

    void rowsAreNamedAndWorkFromTheKeyboard() {
        openTab({{"g1", "Geral"}}, {record("e1", "Fonte", "g1"), record("e2", "Inversor", "g1")});
        activate();
        QTRY_VERIFY(row("Fonte").isValid());
        QTRY_COMPARE(spoken("Fonte"), QStringLiteral("Fonte, 127.0.0.1 · Porta 1, Offline"));
        QAccessibleInterface *fonte = accessibleRow(view(), row("Fonte"));
        QCOMPARE(fonte->role(), QAccessible::TreeItem);
        QVERIFY(fonte->state().focusable);
        QVERIFY(view()->focusPolicy() & Qt::TabFocus);

        view()->setFocus(Qt::TabFocusReason);
        view()->setCurrentIndex(row("Fonte"));
        // Return on a device does the same as a click on its row. On a group card, by contrast, it
        // folds or unfolds.
        QTest::keyClick(view(), Qt::Key_Return);
        QTRY_COMPARE(env->urlOpener->opened, QList<QUrl>{QUrl("http://127.0.0.1:1")});

        // The menu key and Shift+F10 are both customary ways to open a context menu. Each must
        // open the menu of the current row, which its accessible name confirms.
        for (const auto &[key, modifiers] :
             {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
            QTest::keyClick(view(), key, modifiers);
            QTRY_VERIFY(openMenu());
            QCOMPARE(openMenu()->accessibleName(), QStringLiteral("Ações de Fonte"));
            QTest::keyClick(openMenu(), Qt::Key_Escape);
            QTRY_VERIFY(!openMenu());
        }
        // A screen reader reaches the menu as the row's action.
        QVERIFY(fonte->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::showMenuAction()));
        fonte->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(openMenu());
        QCOMPARE(openMenu()->accessibleName(), QStringLiteral("Ações de Fonte"));
        QTest::keyClick(openMenu(), Qt::Key_Escape);
        QTRY_VERIFY(!openMenu());
        // Or as the press of the row's one button, "Mais Ações".
        QCOMPARE(fonte->childCount(), 1);
        QAccessibleInterface *menuButton = fonte->child(0);
        QCOMPARE(menuButton->role(), QAccessible::Button);
        QCOMPARE(menuButton->text(QAccessible::Name), QStringLiteral("Mais Ações"));
        menuButton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(openMenu());
        QCOMPARE(openMenu()->accessibleName(), QStringLiteral("Ações de Fonte"));

        // "Remover" from the keyboard; the row that takes its place becomes the current one.
        QMenu *menu = openMenu();
        // Makes the entry the menu's active one so that Return triggers it, whatever its position
        // in the menu.
        for (QAction *action : menu->actions())
            if (action->text() == QStringLiteral("Remover"))
                menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY(!row("Fonte").isValid());
        QTRY_COMPARE(view()->currentIndex(), row("Inversor"));
        // The menu took the keyboard while it was open. Focus has to return to the list, or a
        // keyboard user would lose their place after a removal.
        QCOMPARE(QApplication::focusWidget(), view());
        QCOMPARE(controller->equipments().size(), 1);
    }

    // Names typed by the user or read from a backup are never markup: not on the card, the row,
    // the menus, nor in the dialogs that name them.
    void namesShowAsPlainText_data() {
        // If text were taken as rich text, the first name would show as a bold x and the second as
        // an image, and in both the tags would vanish from view.
        QTest::addColumn<QString>("name");
        QTest::newRow("bold tag") << "<b>x</b>";
        QTest::newRow("image tag") << "<img src=x>";
    }

    void namesShowAsPlainText() {
        QFETCH(QString, name);
        // The group and the device share the name, so one run covers the places that show either
        // of them.
        openTab({{"g1", name}, {"g2", "Rack"}}, {record("e1", name, "g1")});
        QTRY_VERIFY(card(name).isValid() && row(name).isValid());
        // The list paints names as text and says them as they are.
        QCOMPARE(accessibleRow(view(), card(name))->text(QAccessible::Name), name);
        QVERIFY(spoken(name).startsWith(name + QStringLiteral(", ")));

        clickAt(view()->viewport(),
                buttonCentre(view(), card(name), QStringLiteral("Opções do Grupo")));
        QTRY_VERIFY(openMenu());
        QCOMPARE(openMenu()->accessibleName(), QStringLiteral("Opções do grupo ") + name);
        QTest::keyClick(openMenu(), Qt::Key_Escape);
        QTRY_VERIFY(!openMenu());

        for (const QString &entry : {QStringLiteral("Editar"), QStringLiteral("Mover para")}) {
            chooseFromRowMenu(name, entry);
            QTRY_VERIFY(openDialog(screen.get()));
            QVERIFY2(showsAsPlainText(openDialog(screen.get()), name), qPrintable(entry));
            closeDialog();
        }
        for (const QString &entry :
             {QStringLiteral("Exportar Grupo"), QStringLiteral("Excluir Grupo")}) {
            chooseFromGroupMenu(name, entry);
            QTRY_VERIFY(openDialog(screen.get()));
            QVERIFY2(showsAsPlainText(openDialog(screen.get()), name), qPrintable(entry));
            // Among these two dialogs the list belongs to the export, and the name must be found
            // there unchanged. The delete dialog has no list and skips the check.
            if (auto *picks = openDialog(screen.get())->findChild<QListView *>())
                QVERIFY(pickNamed(picks, name).isValid());
            closeDialog();
        }
        chooseFromRowMenu(name, QStringLiteral("Mover para"));
        QTRY_VERIFY(openDialog(screen.get()));
        QCOMPARE(inDialog<QComboBox>(QStringLiteral("Selecione o Grupo Destino"))->currentText(),
                 name);
        closeDialog();
    }

    // Ticking, unticking and the bulk buttons change the picks' check states in place.
    void exportPicksToggleInPlace() {
        openTab({{"g1", "Geral"}}, {record("e1", "Fonte", "g1"), record("e2", "Inversor", "g1")});
        chooseFromGroupMenu("Geral", QStringLiteral("Exportar Grupo"));
        QTRY_VERIFY(openDialog(screen.get()));
        auto *picks =
            openDialog(screen.get())->findChild<QListView *>(QStringLiteral("exportPicks"));
        QVERIFY(picks);
        QAbstractItemModel *model = picks->model();
        // Attached after the dialog has built its list, so the spies see just the changes made by
        // the steps below.
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        // A persistent index follows its row but becomes invalid when the row is removed or the
        // model is reset, which the check near the end uses as a further proof.
        const QPersistentModelIndex fonte = pickNamed(picks, QStringLiteral("Fonte"));

        clickPick(picks, QStringLiteral("Fonte"));
        QVERIFY(!isTicked(picks, QStringLiteral("Fonte")));
        picks->setFocus();
        // Space acts on the current pick, so "Fonte" is made current first. This ticks again what
        // the click before it had unticked.
        picks->setCurrentIndex(fonte);
        QTest::keyClick(picks, Qt::Key_Space);
        QVERIFY(isTicked(picks, QStringLiteral("Fonte")));
        click(inDialog<QPushButton>(QStringLiteral("Desmarcar Todos")));
        QVERIFY(!isTicked(picks, QStringLiteral("Fonte")) &&
                !isTicked(picks, QStringLiteral("Inversor")));
        click(inDialog<QPushButton>(QStringLiteral("Selecionar Todos")));
        QVERIFY(isTicked(picks, QStringLiteral("Fonte")) &&
                isTicked(picks, QStringLiteral("Inversor")));

        QCOMPARE(resets.size() + inserted.size() + removed.size(), 0);
        QCOMPARE(changed.size(), 6);
        QVERIFY(fonte.isValid());
        // The same widget is still there, so the dialog did not swap in a new list, which would
        // have lost the scroll position and the focus.
        QCOMPARE(openDialog(screen.get())->findChild<QListView *>(QStringLiteral("exportPicks")),
                 picks);
    }
};

// Supplies main() with a QApplication and runs the slots above. The moc output is included below
// because a Q_OBJECT class defined in a source file needs its generated code in the same
// translation unit.
QTEST_MAIN(TestSavedDevicesTab)
#include "tst_saved_devices_tab.moc"
