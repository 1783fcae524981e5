/*
 * Checks that notifications in one window show one at a time and in turn, that news of a topic
 * replaces what still waits for it, and how a notification looks and is swiped away. The queue's
 * shown signal gives the order in which they appeared, while the helpers search the accessibility
 * tree for what is on screen at that moment. Each test gets a fresh window from init() and keeps
 * its queue as a local, so the queue is gone before cleanup() destroys the window.
 */
#include "accessible_elements.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/shell/snackbar_queue.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace zelk;

namespace {

// The two times add up to 310 ms, far below the five seconds that the QTRY macros wait by default.
constexpr SnackbarWidget::Timing quick{60, 250};

// The notifications on screen, as a screen reader finds them: the window's alert messages.
QList<QAccessibleInterface *> alertsIn(QWidget *window) {
    return accessibleElements(window, QAccessible::AlertMessage);
}

QStringList alertNames(QWidget *window) {
    QStringList names;
    for (QAccessibleInterface *alert : alertsIn(window))
        names.append(alert->text(QAccessible::Name));
    return names;
}

// The one notification on screen.
SnackbarWidget *shownBox(QWidget *window) {
    const QList<QAccessibleInterface *> alerts = alertsIn(window);
    // Null when there is no alert, when there are several, or when the single one is not a
    // SnackbarWidget.
    return alerts.size() == 1 ? qobject_cast<SnackbarWidget *>(alerts.first()->object()) : nullptr;
}

// The texts a notification shows, as a screen reader reads them.
QStringList shownTexts(SnackbarWidget *box) {
    QStringList texts;
    QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(box);
    // Children are taken in accessibility order, so the title comes first in the list, which the
    // check of the looks relies on.
    for (int i = 0; i < alert->childCount(); ++i)
        if (alert->child(i)->role() == QAccessible::StaticText)
            texts.append(alert->child(i)->text(QAccessible::Name));
    return texts;
}

} // namespace

class TestNotifications : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;

private Q_SLOTS:
    void init() {
        window = std::make_unique<QWidget>();
        window->resize(1000, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    void requestsInTheSameMomentShowOneAfterAnotherForTheirFullTime() {
        SnackbarQueue queue(window.get(), quick);
        QSignalSpy shown(&queue, &SnackbarQueue::shown);
        QElapsedTimer clock;
        // Started before the first request, so the elapsed time covers the whole stay of the first
        // notification.
        clock.start();
        queue.show(QStringLiteral("Primeira"), QStringLiteral("a"), false);
        queue.show(QStringLiteral("Segunda"), QStringLiteral("b"), true);
        // The event loop has not run since the requests: the first one shows inside show() itself,
        // and the second can only be waiting.
        QCOMPARE(shown.count(), 1);
        QCOMPARE(alertNames(window.get()), QStringList{QStringLiteral("Primeira")});
        QTRY_COMPARE(shown.count(), 2);
        // The second waits for the first to be shown, slide out and go.
        QVERIFY(clock.elapsed() >= quick.shownMs + quick.slideMs);
        QCOMPARE(shown.at(1).at(0).toString(), QStringLiteral("Segunda"));
        QCOMPARE(alertNames(window.get()), QStringList{QStringLiteral("Segunda")});
        QTRY_VERIFY(alertNames(window.get()).isEmpty());
    }

    // A notification of a topic takes the place of the one of that topic still waiting: the
    // newest count shows once, in the turn of the first; other topics keep their turns.
    void laterNewsOfATopicTakesThePlaceOfTheWaitingOne() {
        SnackbarQueue queue(window.get(), quick);
        QSignalSpy shown(&queue, &SnackbarQueue::shown);
        const QString offline = QStringLiteral("Dispositivos offline");
        // This one occupies the screen, so the three topic requests after it have to wait;
        // otherwise the first of them would show at once and leave nothing to replace.
        queue.show(QStringLiteral("Primeira"), QStringLiteral("a"), false);
        queue.showInPlace(QStringLiteral("story-1"), offline,
                          QStringLiteral("682 dispositivos ficaram offline"), true);
        queue.showInPlace(QStringLiteral("story-2"), QStringLiteral("Dispositivos de volta"),
                          QStringLiteral("3 dispositivos voltaram a ficar online"), false);
        queue.showInPlace(QStringLiteral("story-1"), offline,
                          QStringLiteral("10000 dispositivos ficaram offline"), true);
        // Four requests make three notifications: the 10000 text takes over the place of the 682
        // text, ahead of story-2.
        QTRY_COMPARE(shown.count(), 2);
        QCOMPARE(shown.at(1).at(0).toString(), offline);
        // Both requests of story-1 have the same title, so only the text shows which of them was
        // kept.
        QVERIFY(shownTexts(shownBox(window.get()))
                    .contains(QStringLiteral("10000 dispositivos ficaram offline")));
        QTRY_COMPARE(shown.count(), 3);
        QCOMPARE(shown.at(2).at(0).toString(), QStringLiteral("Dispositivos de volta"));
        QTRY_VERIFY(alertNames(window.get()).isEmpty());
        QCOMPARE(shown.count(), 3);
    }

    void looksFollowTheKindAndTheTexts() {
        SnackbarQueue queue(window.get(), quick);
        // The 200 letters without a space leave no word break to wrap at, which puts the width
        // limit to the test.
        queue.show(QStringLiteral("Erro ao Abrir"),
                   QStringLiteral("Não foi possível navegar para http://10.0.0.1:80 ") +
                       QString(200, QLatin1Char('x')),
                   true);
        SnackbarWidget *box = shownBox(window.get());
        QVERIFY(box);
        QCOMPARE(box->background(), AppTheme::errorFill());
        QVERIFY(box->width() <= 380);
        QCOMPARE(shownTexts(box).value(0), QStringLiteral("Erro ao Abrir"));
        // The box slides in vertically, so its height on screen is awaited. At rest it sits 24
        // pixels above the bottom edge, centred: a box 380 wide would have x = (1000 - 380) / 2 =
        // 310.
        QTRY_COMPARE(box->y(), window->height() - 24 - box->height());
        QCOMPARE(box->x(), (window->width() - box->width()) / 2);

        SnackbarWidget success(QStringLiteral("Sucesso"), QString(), false, quick, window.get());
        QCOMPARE(success.background(), AppTheme::accentFill());
    }

    void swipeDownDismissesOnlyOnceFullyIn() {
        // The slide is long enough for a swipe to fall inside it, and the five seconds keep the
        // box from leaving by itself meanwhile.
        SnackbarQueue queue(window.get(), {200, 5000});
        queue.show(QStringLiteral("Sucesso"), QStringLiteral("ok"), false);
        QPointer<SnackbarWidget> box = shownBox(window.get());
        QVERIFY(box);
        QSignalSpy finished(box.data(), &SnackbarWidget::finished);

        // Points are relative to the box, so the same 30-pixel downward drag works wherever the
        // box is in its slide.
        auto swipe = [&box] {
            QTest::mousePress(box, Qt::LeftButton, {}, QPoint(10, 10));
            QTest::mouseMove(box, QPoint(10, 40));
            QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(10, 40));
        };
        swipe(); // still sliding in
        QCOMPARE(finished.count(), 0);
        // Swiped again and again until one takes: that one came once the box was in its place.
        const QPoint resting((window->width() - box->width()) / 2,
                             window->height() - 24 - box->height());
        QPoint swipedAt;
        const auto swipeUntilGone = [&] {
            // QTRY_VERIFY calls this repeatedly, and once more after it has succeeded. The guard
            // keeps those later calls from swiping again or reaching through a box that is already
            // gone.
            if (finished.count() == 0) {
                swipedAt = box->pos();
                swipe();
            }
            return finished.count() > 0;
        };
        QTRY_VERIFY(swipeUntilGone());
        // The position noted just before the swipe that worked must be the final one; a swipe
        // accepted earlier would leave another y here.
        QCOMPARE(swipedAt, resting);
        QCOMPARE(finished.count(), 1);
        QTRY_VERIFY(!box);
    }
};

QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
