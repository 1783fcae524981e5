/*
 * Drives the whole application through its window, settings menu and tray icon, and checks when
 * devices are checked, whether closing quits or hides, and what the user is told. Each test row
 * gets a fresh environment; tests that need the application start it through
 * background_app::started, which fills the fake store and shows the window before the test acts.
 * Devices live on loopback ports, so a local listener decides which of them are online. Results
 * that arrive through the event loop are polled for, while plain comparisons demand that the state
 * is already right.
 */
#include "background_app.h"
#include "recording_notifier.h"
#include "saved_equipment_builder.h"
#include "tab_clicks.h"

#include "core/controllers/my_equipments_controller.h"
#include "core/reachability/reachability_news.h"
#include "ui/widgets/shell/app_bar.h"
#include "ui/widgets/shell/offline_tray_icon.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace zelk;
using background_app::Start;

namespace {

const QString savedTab = QStringLiteral("Meus Dispositivos");
const QString discoveryTab = QStringLiteral("Encontrar Dispositivos");

// Nothing listens on port 1 of loopback: a check of such a record ends offline at once.
SavedEquipment device(const QString &id, const QString &port = QStringLiteral("1")) {
    return SavedEquipmentBuilder(id).customName(id).port(port).build();
}

// Finds the button by its accessible name and passes over hidden ones. Gives null when none is
// shown, which the caller has to check.
QPushButton *settingsButton(QWidget *root) {
    for (auto *button : root->findChildren<QPushButton *>())
        if (button->accessibleName() == QStringLiteral("Configurações") && button->isVisible())
            return button;
    return nullptr;
}

// Null both when no popup is open and when the open one is not a menu.
QMenu *openMenu() {
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// The text must match in full, with any mnemonic ampersand in it; null when no action has it.
QAction *entry(QMenu *menu, const QString &text) {
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Opens the settings menu from the keyboard, as a user who tabbed to the button.
QMenu *openSettingsByKeyboard(QWidget *root) {
    QPushButton *button = settingsButton(root);
    if (!button)
        return nullptr;
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    // Waits, since the menu may appear only after the key click has returned; null here means that
    // it never opened.
    if (!QTest::qWaitFor([] { return openMenu() != nullptr; }))
        return nullptr;
    return openMenu();
}

// Whether the image has the red of the badge at the point.
bool redAt(const QImage &image, QPoint point) {
    const QColor colour = image.pixelColor(point);
    // Limits rather than one exact colour: (200, 40, 40) counts as red, (200, 120, 40) does not.
    return colour.red() > 150 && colour.green() < 100 && colour.blue() < 100;
}

} // namespace

class TestBackgroundMonitoring : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    // Declared after env, so it is destroyed before the environment whose services it was built
    // with.
    std::unique_ptr<MyApp> app;

    MyEquipmentsController &equipments() { return app->context().equipments(); }
    // Asks hasEquipments first, so the controller is not fetched when there is none; that case
    // counts as not monitoring.
    bool monitoring() { return app->context().hasEquipments() && equipments().isMonitoring(); }
    OfflineTrayIcon *trayIcon() { return app->backgroundMonitoring().trayIcon(); }
    // A key that was never written gives an invalid QVariant and so false, the same as a stored
    // off.
    bool storedChoice() {
        return env->preferences->values.value(BackgroundMonitoringController::preferenceKey)
            .toBool();
    }

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    // The window goes before the environment it uses. The quit flag belongs to the whole process,
    // so it is put back to Qt's default for the next test.
    void cleanup() {
        app.reset();
        env.reset();
        QApplication::setQuitOnLastWindowClosed(true);
    }

    // Off, the checks run while the saved devices tab is shown (from its first showing);
    // minimising changes nothing and closing quits. On, they run all the time, and
    // closing hides the window in the tray.
    void whenChecksRun_data() {
        QTest::addColumn<bool>("choice");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("monitoring");
        QTest::addColumn<bool>("quits");
        const QStringList seen{savedTab, discoveryTab, savedTab};
        // The five rows are made once for each choice, ten in all, with names such as "off,
        // closed".
        for (bool choice : {false, true}) {
            const char *prefix = choice ? "on, " : "off, ";
            const auto row = [prefix](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(QString::fromLatin1(prefix) + name));
            };
            row("just started") << choice << QStringList() << choice << false;
            row("saved tab shown") << choice << seen << true << false;
            // With the saved tab left again, checks go on only if the choice is on, so the
            // expected value is the choice itself.
            row("discovery tab shown")
                << choice << QStringList{savedTab, discoveryTab} << choice << false;
            row("minimised") << choice << seen + QStringList{"minimise"} << true << false;
            // Closing quits only with the choice off, hence !choice. The expected monitoring
            // counts just for the "on" row, as the test does not look at it after a quit.
            row("closed") << choice << seen + QStringList{"close"} << true << !choice;
        }
    }

    void whenChecksRun() {
        QFETCH(bool, choice);
        QFETCH(QStringList, steps);
        QFETCH(bool, monitoring);
        QFETCH(bool, quits);
        app = background_app::started(*env, Start{.choice = choice, .equipments = {device("e1")}});
        bool closed = false;
        // A step that is neither "minimise" nor "close" is taken as the title of a tab to click.
        for (const QString &step : steps) {
            if (step == QStringLiteral("minimise"))
                app->showMinimized();
            else if (step == QStringLiteral("close"))
                closed = app->close();
            else
                clickTab(app.get(), step);
        }
        // close() returns true only if the window accepts it, and hiding in the tray refuses it.
        // Rows without a close step leave both sides false.
        QCOMPARE(closed, quits);
        QCOMPARE(QApplication::quitOnLastWindowClosed(), !choice);
        if (!quits)
            QTRY_COMPARE(this->monitoring(), monitoring);
        if (steps.contains(QStringLiteral("close")))
            QVERIFY(!app->isVisible());
        QCOMPARE(trayIcon() != nullptr, choice);
    }

    void chosenFromTheKeyboardAndStored() {
        app = background_app::started(*env, Start{.equipments = {device("e1")}});
        QMenu *menu = openSettingsByKeyboard(app.get());
        QVERIFY(menu);
        QAction *choice = entry(menu, AppBar::backgroundMonitoringText);
        QVERIFY(choice && choice->isEnabled() && !choice->isChecked());
        // One Down in the newly opened menu must land on the choice, so it has to be the first
        // entry the keyboard reaches.
        QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction(), choice);
        QTest::keyClick(menu, Qt::Key_Return);
        // Only the stored value is waited for; once it is there, the tray icon, the checks and the
        // quit flag must match without further waiting.
        QTRY_VERIFY(storedChoice());
        QVERIFY(trayIcon());
        QVERIFY(monitoring());
        QVERIFY(!QApplication::quitOnLastWindowClosed());

        // Opening the settings again shows whether the check mark follows the new choice; picking
        // the entry a second time switches it off.
        menu = openSettingsByKeyboard(app.get());
        QVERIFY(menu);
        QVERIFY(entry(menu, AppBar::backgroundMonitoringText)->isChecked());
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY(!storedChoice());
        QVERIFY(!trayIcon());
        // The saved devices tab was never shown: nothing is checked any more.
        QVERIFY(!monitoring());
        QVERIFY(QApplication::quitOnLastWindowClosed());
    }

    void withoutSystemTrayClosingQuitsAndTheSettingSaysWhy() {
        app = background_app::started(
            *env, Start{.choice = true, .systemTray = false, .equipments = {device("e1")}});
        QMenu *menu = openSettingsByKeyboard(app.get());
        QVERIFY(menu);
        QAction *choice = entry(menu, AppBar::backgroundMonitoringText);
        QVERIFY(choice);
        QVERIFY(!choice->isEnabled());
        // The stored choice is shown as it is, for a desktop that has a tray.
        QVERIFY(choice->isChecked());
        QAction *reason = entry(menu, AppBar::noSystemTrayText);
        QVERIFY(reason && !reason->isEnabled());
        menu->close();

        QVERIFY(!trayIcon());
        // Without a tray the stored choice sets nothing going, so the context has no equipments
        // controller yet.
        QVERIFY(!app->context().hasEquipments());
        QVERIFY(QApplication::quitOnLastWindowClosed());
        QVERIFY(app->close());
    }

    void trayMenuOpensTheHiddenWindow() {
        app = background_app::started(*env, Start{.choice = true, .equipments = {device("e1")}});
        // False means that the window refused the close and hid instead.
        QVERIFY(!app->close());
        QVERIFY(!app->isVisible());
        QMenu *menu = trayIcon()->contextMenu();
        QVERIFY(menu);
        QVERIFY(entry(menu, QStringLiteral("Sair")));
        // The action is triggered directly, so the test does not depend on a desktop tray that can
        // be clicked.
        entry(menu, QStringLiteral("Abrir"))->trigger();
        QVERIFY(app->isVisible());
        QVERIFY(!app->isMinimized());
    }

    // The tray's program ends: a window hidden in the tray shows again at once, one in front
    // stays; closing it then quits, as without a tray.
    void trayGoingAwayGivesTheWindowBack_data() {
        QTest::addColumn<bool>("hiddenInTheTray");
        QTest::newRow("hidden in the tray") << true;
        QTest::newRow("in front") << false;
    }

    void trayGoingAwayGivesTheWindowBack() {
        QFETCH(bool, hiddenInTheTray);
        // Shared with the question, which the application holds longer than this function's locals
        // live: cleanup() destroys the window only after the test has returned.
        auto tray = std::make_shared<bool>(true);
        app = background_app::started(*env, Start{.choice = true,
                                                  .equipments = {device("e1")},
                                                  .trayQuestion = [tray] { return *tray; }});
        if (hiddenInTheTray) {
            QVERIFY(!app->close());
            QVERIFY(!app->isVisible());
        }
        *tray = false;
        // Nothing signals that the tray has gone. The application must ask its question again, so
        // the return of the window is polled for.
        if (hiddenInTheTray) {
            QTRY_VERIFY(app->isVisible());
            QVERIFY(!app->isMinimized());
            QVERIFY(!trayIcon());
        }
        // For the window in front no event loop has run since the tray went, so the close itself
        // must find out that hiding is no longer possible.
        QVERIFY(app->close());
        QVERIFY(QApplication::quitOnLastWindowClosed());
        QVERIFY(!trayIcon());
    }

    void trayIconCountsOfflineDevices() {
        QTcpServer listening;
        // With no port given the system picks a free one, which is read back for the one device
        // that is to be online.
        QVERIFY(listening.listen(QHostAddress::LocalHost));
        const QString port = QString::number(listening.serverPort());
        app = background_app::started(
            *env, Start{.choice = true,
                        .equipments = {device("Fonte", port), device("Filtro"), device("Rack")}});
        OfflineTrayIcon *icon = trayIcon();
        QVERIFY(icon);
        // Of the three devices only "Fonte" reaches the listener: one online, two offline.
        QTRY_COMPARE(equipments().onlineCount(), 1);
        QCOMPARE(icon->shownOfflineCount(), 2);
        QCOMPARE(icon->toolTip(), QStringLiteral("Zelk Device Discovery\n2 dispositivos offline"));
        QVERIFY(!icon->icon().isNull());

        listening.close();
        // The check period in Start is an hour, so the test asks for a check itself. With the
        // listener closed, "Fonte" fails too and the count goes from 2 to 3.
        equipments().checkAllConnections();
        QTRY_COMPARE(icon->shownOfflineCount(), 3);
        QCOMPARE(icon->toolTip(), QStringLiteral("Zelk Device Discovery\n3 dispositivos offline"));
    }

    void offlineCountInWordsAndOnTheIcon_data() {
        QTest::addColumn<int>("offline");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("words");
        QTest::newRow("nothing saved") << 0 << 0 << "Nenhum dispositivo salvo";
        QTest::newRow("all online") << 0 << 4 << "Nenhum dispositivo offline";
        QTest::newRow("one") << 1 << 4 << "1 dispositivo offline";
        QTest::newRow("several") << 3 << 4 << "3 dispositivos offline";
        // The words give the full number even where the badge shortens it.
        QTest::newRow("beyond two digits") << 150 << 200 << "150 dispositivos offline";
    }

    void offlineCountInWordsAndOnTheIcon() {
        QFETCH(int, offline);
        QFETCH(int, total);
        QFETCH(QString, words);
        QCOMPARE(OfflineTrayIcon::countText(offline, total), words);
        // The counts 1 and 3 must look different from 2 and 4, while 150 and 151 both read "99+"
        // and give equal pictures. Zero has no badge, so it is tested only for the absence of red.
        const QImage picture = OfflineTrayIcon::picture(offline);
        // The centre lies 20 pixels in from the picture's size; the point probed below is 12
        // further up and left, away from the digits.
        const int badgeCentre = OfflineTrayIcon::pictureSize - 20;
        // The badge's red shows round the number, in its upper left part.
        QCOMPARE(redAt(picture, QPoint(badgeCentre - 12, badgeCentre - 12)), offline > 0);
        // Above 99 the badge says "99+".
        if (offline > 0)
            QCOMPARE(picture != OfflineTrayIcon::picture(offline + 1), offline < 99);
    }

    // The news goes to the desktop only while the user is not looking at the window.
    void desktopNotificationsWhileTheWindowIsNotLookedAt_data() {
        QTest::addColumn<bool>("choice");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("notified");
        // "front" matches neither branch of the test, so the window stays as started() left it,
        // active on the screen.
        QTest::newRow("in front") << true << "front" << false;
        QTest::newRow("minimised") << true << "minimise" << true;
        QTest::newRow("hidden in the tray") << true << "close" << true;
        QTest::newRow("choice off, minimised") << false << "minimise" << false;
    }

    void desktopNotificationsWhileTheWindowIsNotLookedAt() {
        QFETCH(bool, choice);
        QFETCH(QString, window);
        QFETCH(bool, notified);
        // The test keeps its own reference, so it can read what was shown while the application
        // holds the same notifier.
        auto desktop = std::make_shared<RecordingNotifier>();
        app = background_app::started(
            *env,
            Start{.choice = choice, .desktopNotifier = desktop, .equipments = {device("e1")}});
        if (window == QStringLiteral("minimise"))
            app->showMinimized();
        else if (window == QStringLiteral("close"))
            app->close();
        const ReachabilityNews news{.wentOfflineCount = 3,
                                    .cameBackCount = 0,
                                    .wentOffline = {"A", "B", "C"},
                                    .cameBack = {}};
        // Emitted by hand, so no device has to go offline for it; the controller's own checks are
        // not involved in this news.
        Q_EMIT equipments().reachabilityNews(news);
        // Compared without waiting, so the notice must go out during the emit. Three devices in
        // one piece of news give one notification, not three.
        QCOMPARE(desktop->shown.size(), notified ? 1 : 0);
        if (notified) {
            QCOMPARE(desktop->shown.first().title, QStringLiteral("Dispositivos offline"));
            QCOMPARE(desktop->shown.first().message,
                     QStringLiteral("3 dispositivos ficaram offline"));
        }
    }
};

// Windows, menus and the tray icon need a full QApplication, which this macro makes when the
// widgets module is in use.
QTEST_MAIN(TestBackgroundMonitoring)
#include "tst_background_monitoring.moc"
