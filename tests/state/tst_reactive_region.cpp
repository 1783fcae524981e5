/*
 * Checks that a ReactiveRegion builds its widget again when something its builder read with get()
 * changes. The rebuild waits for the event loop instead of running inside set(), so the tests let
 * events run before they count builds, both to see an expected rebuild and to give an unwanted one
 * its chance to show.
 */
#include "observable.h"
#include "observable_list.h"
#include "reactive_region.h"

#include <QLabel>
#include <QTest>

using namespace zelk::state;

class TestReactiveRegion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rebuildsOncePerTurnWhatItRead() {
        Observable<int> read(1);
        Observable<int> unread(1);
        ReactiveRegion region([&] { return new QLabel(QString::number(read.get())); });
        QCOMPARE(region.buildCount(), 1);

        unread.set(2);
        QCoreApplication::processEvents();
        QCOMPARE(region.buildCount(), 1);

        read.set(2);
        read.set(3);
        read.set(4);
        QCOMPARE(region.buildCount(), 1); // not inside set()
        QTRY_COMPARE(region.buildCount(), 2);
        // Another round of events would reveal a second rebuild; the three sets share one, which
        // sees only the final 4.
        QCoreApplication::processEvents();
        QCOMPARE(region.buildCount(), 2);
        QCOMPARE(qobject_cast<QLabel *>(region.content())->text(), QStringLiteral("4"));
    }

    void followsWhatTheLastBuildRead() {
        Observable<bool> useFirst(true);
        Observable<QString> first(QStringLiteral("a"));
        Observable<QString> second(QStringLiteral("b"));
        ReactiveRegion region([&] {
            return new QLabel(useFirst.get() ? first.get() : second.get());
        });
        // The next build takes the other branch and reads second, so the tie to first from the
        // earlier build has to be dropped.
        useFirst.set(false);
        QTRY_COMPARE(region.buildCount(), 2);
        first.set(QStringLiteral("no longer read"));
        QCoreApplication::processEvents();
        QCOMPARE(region.buildCount(), 2);
        second.set(QStringLiteral("c"));
        QTRY_COMPARE(qobject_cast<QLabel *>(region.content())->text(), QStringLiteral("c"));
    }

    void nestedRegionKeepsItsReadsToItself() {
        Observable<int> outerValue(0);
        Observable<int> innerValue(0);
        ReactiveRegion *inner = nullptr;
        ReactiveRegion outer([&] {
            outerValue.get();
            // The inner region is built while the outer builder is still running. If its reads
            // counted for the outer one too, setting innerValue would raise the outer build count
            // to 2.
            inner = new ReactiveRegion([&] { return new QLabel(QString::number(innerValue.get())); });
            return inner;
        });
        innerValue.set(5);
        QTRY_COMPARE(inner->buildCount(), 2);
        QCOMPARE(outer.buildCount(), 1);
    }

    void listChangesRebuildReaders() {
        ObservableList<int> list;
        ReactiveRegion region([&] { return new QLabel(QString::number(list.size())); });
        list.append(1);
        list.append(2);
        // Changes an element but not the size; with the two appends it still makes one rebuild,
        // showing 2.
        list.replace(0, 7);
        QTRY_COMPARE(region.buildCount(), 2);
        QCOMPARE(qobject_cast<QLabel *>(region.content())->text(), QStringLiteral("2"));
    }
};

QTEST_MAIN(TestReactiveRegion)
#include "tst_reactive_region.moc"
