/*
 * Runs the main screen against fake devices, a fake URL opener and a recording notifier. The tests
 * cover three things: switching tabs keeps a page's state, switching the theme restyles the live
 * pages in place, and opening a device's web address ends in the browser, in an error notice or,
 * if the asking widget is gone, in nothing. The helpers find widgets by accessible name and
 * visibility, so their result depends on the tab shown. Each test, and each data row, gets a new
 * environment and screen, while the theme object is shared by all of them and is put back to dark
 * afterwards.
 */
#include "core/controllers/device_controller.h"
#include "core/controllers/my_equipments_controller.h"
#include "core/controllers/theme_controller.h"
#include "core/domain/usecases/discover_devices.h"
#include "fake_device_repository.h"
#include "fake_url_opener.h"
#include "recording_notifier.h"
#include "tab_clicks.h"
#include "test_environment.h"
#include "theme_switch.h"
#include "ui/pages/main_screen.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/shell/tab_switcher.h"

#include <QApplication>
#include <QCoroTask>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace zelk;

namespace {

// Both tabs of screen as the user sees them.
QList<QImage> pictureOfBothTabs(MainScreen &screen) {
    // Index 0 is the discovery tab and index 1 the saved devices, which is also the tab left
    // showing.
    QList<QImage> pictures;
    for (int tab : {MainScreen::DiscoveryTab, MainScreen::SavedDevicesTab}) {
        screen.showTab(tab);
        // Lets pending layout and style work finish, so that the picture doesn't catch a
        // half-updated page.
        QCoreApplication::processEvents();
        pictures.append(screen.grab().toImage());
    }
    return pictures;
}

// A widget on a hidden tab is not visible, so null can mean that the other tab is shown. The tests
// use this to tell which page is in front.
template <typename T> T *visibleNamed(QWidget *root, const QString &name) {
    for (T *widget : root->findChildren<T *>())
        if (widget->accessibleName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

QPushButton *buttonNamed(QWidget *root, const QString &name) {
    return visibleNamed<QPushButton>(root, name);
}

// The field that filters the discovered devices, while the discovery tab is shown.
QLineEdit *deviceSearch(QWidget *root) {
    return visibleNamed<QLineEdit>(root, QStringLiteral("Pesquisar"));
}

// The list of the tab shown: the discovered devices or the saved ones.
QAbstractItemView *shownList(QWidget *root) {
    // A QHeaderView is itself a QAbstractItemView, so without this check a table's header could be
    // returned in place of the list.
    for (auto *list : root->findChildren<QAbstractItemView *>())
        if (list->isVisible() && !qobject_cast<QHeaderView *>(list))
            return list;
    return nullptr;
}

// Scrolls the list of each tab to its end, as a user might; a page built anew would show the
// start of its list. Ends on the saved devices tab.
void scrollBothListsToTheEnd(MainScreen &screen) {
    for (int tab : {MainScreen::DiscoveryTab, MainScreen::SavedDevicesTab}) {
        screen.showTab(tab);
        QTRY_VERIFY(shownList(&screen));
        QScrollBar *scrollBar = shownList(&screen)->verticalScrollBar();
        // The range stays at zero until the rows are laid out and overflow the view. Setting the
        // value earlier would leave the list at its start.
        QTRY_VERIFY(scrollBar->maximum() > 0);
        scrollBar->setValue(scrollBar->maximum());
    }
}

// Whether the list of the tab is still scrolled to its end.
bool listStillAtItsEnd(MainScreen &screen, int tab) {
    // Switches to the tab as a side effect and leaves it shown.
    screen.showTab(tab);
    QCoreApplication::processEvents();
    QAbstractItemView *list = shownList(&screen);
    // A list too short to scroll has value 0 and maximum 0, which would pass as being at its end;
    // the range check rules that out.
    return list && list->verticalScrollBar()->maximum() > 0 &&
           list->verticalScrollBar()->value() == list->verticalScrollBar()->maximum();
}

} // namespace

class TestMainScreenFrame : public QObject {
    Q_OBJECT
    CurrentTheme theme;
    // Declared before the screen, which is built on its context and so must be destroyed first.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<MainScreen> screen;
    // The same object the environment gets in init(), kept here so that a test can publish devices
    // through it.
    std::shared_ptr<FakeDeviceRepository> repository;

private Q_SLOTS:
    void init() {
        env = std::make_unique<TestEnvironment>();
        repository = std::make_shared<FakeDeviceRepository>();
        env->options.deviceRepository = repository;
        // An hour is far longer than a test runs, so no periodic check should fall due in the
        // middle of one.
        env->options.checkPeriod = std::chrono::hours(1);
        screen = std::make_unique<MainScreen>(theme, env->context());
        screen->resize(1000, 600);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    }
    void cleanup() {
        // The screen goes before the environment whose context it was given.
        screen.reset();
        env.reset();
        // The theme outlives the single test. Left in light mode, it would make the next test
        // start with the wrong theme button, as themeSwitchKeepsTheTabAndSwapsItsTooltip first
        // looks for "Modo Claro".
        switchTheme(theme, ThemeMode::Dark);
    }

    void clickingTheActiveTabChangesNothing() {
        QVERIFY(deviceSearch(screen.get()));
        // The typed text serves as a marker: a page built anew would come up with an empty field.
        QTest::keyClicks(deviceSearch(screen.get()), QStringLiteral("zelk"));
        clickTab(screen.get(), QStringLiteral("Encontrar Dispositivos"));
        QCoreApplication::processEvents();
        QCOMPARE(selectedTab(screen.get()), QStringLiteral("Encontrar Dispositivos"));
        QVERIFY(deviceSearch(screen.get()));
        QCOMPARE(deviceSearch(screen.get())->text(), QStringLiteral("zelk"));

        clickTab(screen.get(), QStringLiteral("Meus Dispositivos"));
        QCOMPARE(selectedTab(screen.get()), QStringLiteral("Meus Dispositivos"));
        QTRY_VERIFY(buttonNamed(screen.get(), QStringLiteral("Novo Grupo")));
        // The field still exists at this point but is hidden, and deviceSearch() only finds
        // visible ones.
        QVERIFY(!deviceSearch(screen.get()));

        // The discovery page is kept, not rebuilt, while the other tab is shown: what was typed
        // in it is still there.
        clickTab(screen.get(), QStringLiteral("Encontrar Dispositivos"));
        QTRY_VERIFY(deviceSearch(screen.get()));
        QCOMPARE(deviceSearch(screen.get())->text(), QStringLiteral("zelk"));
    }

    void themeSwitchKeepsTheTabAndSwapsItsTooltip() {
        screen->showTab(MainScreen::SavedDevicesTab);
        // The button is named after the mode it switches to: "Modo Claro" while dark, "Modo
        // Escuro" once light.
        QTRY_VERIFY(buttonNamed(screen.get(), QStringLiteral("Modo Claro")));
        QTest::mouseClick(buttonNamed(screen.get(), QStringLiteral("Modo Claro")), Qt::LeftButton);
        QTRY_VERIFY(buttonNamed(screen.get(), QStringLiteral("Modo Escuro")));
        QCOMPARE(env->context().theme().isDarkMode(), false);
        QCOMPARE(selectedTab(screen.get()), QStringLiteral("Meus Dispositivos"));
        QCOMPARE(buttonNamed(screen.get(), QStringLiteral("Modo Escuro"))->toolTip(),
                 QStringLiteral("Modo Escuro"));
    }

    // A switch restyles the live widgets: each tab then looks exactly like one built in the new
    // theme, and what the user was doing (the page, its scroll position) stays.
    void themeSwitchRestylesBothTabsInPlace_data() {
        QTest::addColumn<ThemeMode>("from");
        QTest::addColumn<ThemeMode>("to");
        QTest::newRow("dark to light") << ThemeMode::Dark << ThemeMode::Light;
        QTest::newRow("light to dark") << ThemeMode::Light << ThemeMode::Dark;
    }

    void themeSwitchRestylesBothTabsInPlace() {
        QFETCH(ThemeMode, from);
        QFETCH(ThemeMode, to);
        // Closes the screen from init() first, so that the switches below act only on the screens
        // this test builds itself.
        screen.reset();
        switchTheme(theme, from);
        auto &equipment = env->context().equipments();
        QVERIFY(QCoro::waitFor(equipment.addGroup(QStringLiteral("Rack <b>A</b>"))));
        // More than the list shows at once, so that it scrolls.
        for (int i = 1; i <= 12; ++i)
            QVERIFY(QCoro::waitFor(equipment.addManualEquipment(
                QStringLiteral("Nobreak %1").arg(i), equipment.groups().first().id(),
                QStringLiteral("127.0.0.1"), QStringLiteral("9"))));
        auto &devices = env->context().devices();
        QCoro::waitFor(devices.startDiscovery());
        for (int i = 0; i < 20; ++i)
            repository->publish(Device(
                QStringLiteral("zelk-%1").arg(i),
                QStringLiteral("AA:BB:CC:00:00:%1").arg(i, 2, 16, QLatin1Char('0')),
                QStringLiteral("10.0.0.%1").arg(i % 2 + 1), QStringLiteral("0%1").arg(i + 101),
                QStringLiteral("80"), QStringLiteral("1.2"), QStringLiteral("B")));
        QTRY_COMPARE(devices.foundCount(), 20);

        MainScreen switched(theme, env->context());
        switched.resize(1000, 600);
        switched.show();
        QVERIFY(QTest::qWaitForWindowExposed(&switched));
        scrollBothListsToTheEnd(switched);
        // The pictures are dropped; taking them makes both tabs paint in the old theme, so the
        // switch has to refresh widgets that were already drawn. It also leaves the saved devices
        // tab in front, which the check after the switch expects.
        pictureOfBothTabs(switched);
        switchTheme(theme, to);
        QCOMPARE(selectedTab(&switched), QStringLiteral("Meus Dispositivos"));
        const QList<QImage> restyled = pictureOfBothTabs(switched);
        // Restyled, not built anew: both lists are where the user left them.
        QVERIFY(listStillAtItsEnd(switched, MainScreen::DiscoveryTab));
        QVERIFY(listStillAtItsEnd(switched, MainScreen::SavedDevicesTab));
        switched.hide();

        // Same data, window size and scroll positions as the switched screen, because the pictures
        // are compared pixel by pixel and any other difference would look like a theme fault.
        MainScreen built(theme, env->context());
        built.resize(1000, 600);
        built.show();
        QVERIFY(QTest::qWaitForWindowExposed(&built));
        scrollBothListsToTheEnd(built);
        const QList<QImage> fresh = pictureOfBothTabs(built);
        for (int tab = 0; tab < 2; ++tab) {
            if (restyled[tab] != fresh[tab]) {
                // On a mismatch both pictures are written to the working directory, for example
                // restyled-0.png and fresh-0.png for the discovery tab.
                restyled[tab].save(QStringLiteral("restyled-%1.png").arg(tab));
                fresh[tab].save(QStringLiteral("fresh-%1.png").arg(tab));
                QFAIL(qPrintable(QStringLiteral("tab %1 differs from one built in the new theme; "
                                                "see restyled-%1.png and fresh-%1.png")
                                     .arg(tab)));
            }
        }
    }

    void addressWithoutHandlerIsReportedAsAnError() {
        env->urlOpener->canOpenAnswer = false;
        const QString address = QStringLiteral("http://10.0.0.9:8080");
        // waitFor() runs the event loop until the coroutine has ended, so the checks below see its
        // final outcome.
        QCoro::waitFor(screen->webPages().open(screen.get(), address, QStringLiteral("10.0.0.9")));
        QCOMPARE(env->notifier->shown.size(), 1);
        QCOMPARE(env->notifier->shown.first().title, QStringLiteral("Erro ao Abrir"));
        QCOMPARE(env->notifier->shown.first().message,
                 QStringLiteral("Não foi possível navegar para ") + address);
        QVERIFY(env->notifier->shown.first().isError);
        QVERIFY(env->urlOpener->opened.isEmpty());
    }

    void openableAddressGoesToTheBrowser() {
        // The opener keeps its default answer here, which shows that this default lets a plain
        // address through.
        QCoro::waitFor(screen->webPages().open(screen.get(), QStringLiteral("http://10.0.0.9:80"),
                                               QStringLiteral("10.0.0.9")));
        QCOMPARE(env->urlOpener->opened, QList<QUrl>{QUrl(QStringLiteral("http://10.0.0.9:80"))});
        QVERIFY(env->notifier->shown.isEmpty());
    }

    // A saved device's address is built from texts that came from a reply or a backup file.
    void savedAddressThatIsNotAPlainWebAddressIsRefused_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("port");
        QTest::newRow("user information before another host") << "10.0.0.6"
                                                              << "80@evil.example";
        QTest::newRow("a path after the port") << "10.0.0.6"
                                               << "80/admin";
        QTest::newRow("a fragment after the port") << "10.0.0.6"
                                                   << "80#x";
        QTest::newRow("an address that holds a scheme") << "http://rack/painel"
                                                        << "80";
        // One above 65535, the highest port that fits in 16 bits.
        QTest::newRow("port out of range") << "10.0.0.6"
                                           << "65536";
    }

    void savedAddressThatIsNotAPlainWebAddressIsRefused() {
        QFETCH(QString, ip);
        QFETCH(QString, port);
        SavedEquipment::Fields fields;
        fields.id = QStringLiteral("e1");
        fields.ip = ip;
        fields.port = port;
        fields.protocol = QStringLiteral("http");
        const SavedEquipment saved(fields);
        QCoro::waitFor(screen->webPages().open(screen.get(), saved.webUrl(), saved.ip()));
        // Unlike in addressWithoutHandlerIsReportedAsAnError, the opener was not told to decline,
        // so the refusal has to come from the address itself. The user still gets the same error
        // notice, with the full address in it.
        QVERIFY(env->urlOpener->opened.isEmpty());
        QCOMPARE(env->notifier->shown.size(), 1);
        QCOMPARE(env->notifier->shown.first().title, QStringLiteral("Erro ao Abrir"));
        QCOMPARE(env->notifier->shown.first().message,
                 QStringLiteral("Não foi possível navegar para ") + saved.webUrl());
    }

    void askerGoneBeforeTheAnswerShowsNothing() {
        env->urlOpener->canOpenAnswer = false;
        // Holds the answer back for 50 ms, long enough for the row to be deleted while the request
        // is still waiting.
        env->urlOpener->answerDelayMs = 50;
        auto *row = new QWidget(screen.get());
        row->show();
        // A QCoro task starts running when called, so the request is already under way when the
        // row is deleted below.
        auto pending = screen->webPages().open(row, QStringLiteral("http://10.0.0.9:80"),
                                               QStringLiteral("10.0.0.9"));
        delete row;
        // Waits for the request to end. The opener's refusal would normally raise an error notice,
        // so an empty list shows that it was dropped because the asking widget had gone.
        QCoro::waitFor(std::move(pending));
        QVERIFY(env->notifier->shown.isEmpty());
    }
};

QTEST_MAIN(TestMainScreenFrame)
#include "tst_main_screen_frame.moc"
