/*
 * Checks how window_preparation::run brings a window to its starting state, using a window manager
 * that records its calls and two made-up screens instead of real ones. A test first sets the
 * window's state or the cursor, then lets QCoro::waitFor drive the coroutine to its end, and only
 * then compares the recorded calls or the state the window was left in.
 */
#include "recording_window_manager.h"
#include "ui/application/window_preparation.h"

#include <QCoroTask>
#include <QTest>

using namespace zelk;
using zelk::platform::DisplayInfo;

class TestWindowPreparation : public QObject {
    Q_OBJECT
    FakeScreenInfo twoScreens() {
        FakeScreenInfo screens;
        // The second rectangle is the smaller area used for centring: the first screen loses 40
        // pixels at the bottom, the other 24 at the top. The other screen starts at x = 1920,
        // right beside the first, so the cursor's x tells them apart.
        screens.screens = {
            DisplayInfo{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), true},
            DisplayInfo{QRect(1920, 0, 1280, 1024), QRect(1920, 24, 1280, 1000), false}};
        return screens;
    }

private Q_SLOTS:
    void stepsRunInOrder() {
        RecordingWindowManager window;
        FakeScreenInfo screens = twoScreens();
        screens.cursor = QPoint(100, 100);
        QCoro::waitFor(window_preparation::run(window, screens));
        // The position is ((1920 - 1000) / 2, (1040 - 600) / 2) = (460, 220); the full height of
        // 1080 would give 240 instead.
        const QStringList expected{QStringLiteral("waitUntilReadyToShow"),
                                   QStringLiteral("setTitleBarStyle(normal,1)"),
                                   QStringLiteral("setSize(1000x600)"),
                                   QStringLiteral("setPosition(460,220)"),
                                   QStringLiteral("setMinimumSize(1000x600)"),
                                   QStringLiteral("setBackgroundColor(#00000000)"),
                                   QStringLiteral("setSkipTaskbar(0)"),
                                   QStringLiteral("setTitle(Zelk Device Discovery)"),
                                   QStringLiteral("show"),
                                   QStringLiteral("focus")};
        // Compares the whole list, so an extra, missing or swapped call fails. It also shows that
        // a window already in the normal state gets no call to leave full screen, maximised or
        // minimised.
        QCOMPARE(window.calls, expected);
    }

    void restoredStatesEndAsANormalCentredWindow_data() {
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("minimized");
        QTest::newRow("full screen") << true << false << false;
        QTest::newRow("maximised") << false << true << false;
        QTest::newRow("minimised") << false << false << true;
        QTest::newRow("all at once") << true << true << true;
    }

    // The last check compares the size call with the latest of the three leaving calls. indexOf
    // gives -1 for a call never made, so a row that needs only one of them is judged by that one,
    // and a missing size call fails too.
    void restoredStatesEndAsANormalCentredWindow() {
        QFETCH(bool, fullScreen);
        QFETCH(bool, maximized);
        QFETCH(bool, minimized);
        RecordingWindowManager window;
        window.fullScreen = fullScreen;
        window.maximized = maximized;
        window.minimized = minimized;
        FakeScreenInfo screens = twoScreens();
        QCoro::waitFor(window_preparation::run(window, screens));
        QVERIFY(!window.fullScreen && !window.maximized && !window.minimized);
        QCOMPARE(window.size, QSize(1000, 600));
        QCOMPARE(window.minimumSize, QSize(1000, 600));
        QVERIFY(window.visible);
        // Leaving the special states comes before the window gets its size.
        QVERIFY(window.calls.indexOf(QStringLiteral("setSize(1000x600)")) >
                std::max({window.calls.indexOf(QStringLiteral("setFullScreen(0)")),
                          window.calls.indexOf(QStringLiteral("unmaximize")),
                          window.calls.indexOf(QStringLiteral("restore"))}));
    }

    void centresOnTheScreenUnderTheMouseOrThePrimary_data() {
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QPoint>("topLeft");
        // 1920 + (1280 - 1000) / 2 = 2060 and 24 + (1000 - 600) / 2 = 224: the screen's own offset
        // has to be added.
        QTest::newRow("second screen") << QPoint(2500, 500) << QPoint(2060, 224);
        QTest::newRow("primary screen") << QPoint(10, 10) << QPoint(460, 220);
        // The point lies outside both rectangles, so the primary screen is the fallback.
        QTest::newRow("pointer on no screen") << QPoint(-500, -500) << QPoint(460, 220);
    }

    void centresOnTheScreenUnderTheMouseOrThePrimary() {
        QFETCH(QPoint, cursor);
        QFETCH(QPoint, topLeft);
        RecordingWindowManager window;
        FakeScreenInfo screens = twoScreens();
        screens.cursor = cursor;
        QCoro::waitFor(window_preparation::run(window, screens));
        QCOMPARE(window.position, topLeft);
    }
};

// No real window is opened; a core application provides the event loop that waitFor needs.
QTEST_GUILESS_MAIN(TestWindowPreparation)
#include "tst_window_preparation.moc"
