/*
 * Pins down when the observable value, list, set and map announce a change, and when the reaction
 * made by ever hears of it. Signal spies on ObservableBase count the emissions and keep their
 * arguments while a test changes the container, and the contents are then read back. The list
 * sends a signal describing the change as well as the general changed signal.
 */
#include "observable.h"
#include "observable_list.h"
#include "observable_map.h"
#include "observable_set.h"
#include "reaction.h"

#include <QSignalSpy>
#include <QTest>

using namespace zelk::state;

class TestObservables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valueNotifiesOnFirstAssignmentAndOnChangeOnly() {
        Observable<int> value(5);
        QSignalSpy changed(&value, &ObservableBase::changed);
        value.set(5); // first assignment notifies even when equal
        value.set(5);
        value.set(6);
        value.set(6);
        // One for the first assignment of 5 and one for the step to 6; both repeats stay silent.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(value.peek(), 6);
    }

    void listAnnouncesEachChangePrecisely() {
        ObservableList<QString> list;
        QSignalSpy inserted(&list, &ObservableBase::inserted);
        QSignalSpy replaced(&list, &ObservableBase::replaced);
        QSignalSpy removed(&list, &ObservableBase::removed);
        QSignalSpy reset(&list, &ObservableBase::reset);
        QSignalSpy changed(&list, &ObservableBase::changed);

        list.append(QStringLiteral("a"));
        list.append(QStringLiteral("b"));
        list.insert(1, QStringLiteral("x"));
        // The last entry, because the two appends are in the spy as well. The list is now a, x, b.
        QCOMPARE(inserted.takeLast(), (QList<QVariant>{qsizetype(1), qsizetype(1)}));
        list.replace(2, QStringLiteral("B"));
        QCOMPARE(replaced.takeFirst(), QList<QVariant>{qsizetype(2)});
        list.removeAt(0);
        // The arguments are a position and a count: one element removed at 0 gives (0, 1), not a
        // first and last index.
        QCOMPARE(removed.takeFirst(), (QList<QVariant>{qsizetype(0), qsizetype(1)}));
        QCOMPARE(list.peek(), (QList<QString>{QStringLiteral("x"), QStringLiteral("B")}));

        QCOMPARE(list.removeIf([](const QString &s) { return s == QStringLiteral("nothing"); }), 0);
        // takeFirst emptied this spy above, so 0 means that a removeIf without a match emits
        // nothing.
        QCOMPARE(removed.count(), 0);
        list.assign({QStringLiteral("q")});
        QCOMPARE(reset.count(), 1);
        list.refresh();
        // Two appends, insert, replace, removeAt, assign and refresh make 7.
        QCOMPARE(changed.count(), 7); // every change above, the empty removeIf aside, and refresh
        list.clear();
        list.clear(); // already empty: nothing to say
        // From assign and the first clear; refresh emits no reset.
        QCOMPARE(reset.count(), 2);
    }

    void setKeepsInsertionOrderAndToggles() {
        ObservableSet<QString> set;
        QSignalSpy changed(&set, &ObservableBase::changed);
        set.insert(QStringLiteral("b"));
        set.insert(QStringLiteral("a"));
        QVERIFY(!set.insert(QStringLiteral("b")));
        QCOMPARE(set.values(), (QList<QString>{QStringLiteral("b"), QStringLiteral("a")}));
        // The set holds b, a: toggling b takes it out, and toggling the absent c adds it at the
        // end, leaving a, c.
        set.toggle(QStringLiteral("b"));
        set.toggle(QStringLiteral("c"));
        QCOMPARE(set.values(), (QList<QString>{QStringLiteral("a"), QStringLiteral("c")}));
        // Two inserts and two toggles; the refused insert of b is not announced.
        QCOMPARE(changed.count(), 4);
    }

    void mapNotifiesOnlyWhenAValueChanges() {
        ObservableMap<QString, bool> map;
        QSignalSpy changed(&map, &ObservableBase::changed);
        map.set(QStringLiteral("g1"), true);
        map.set(QStringLiteral("g1"), true);
        map.set(QStringLiteral("g1"), false);
        map.set(QStringLiteral("g2"), true);
        // The new key g1, its change to false and the new key g2; setting true again is silent.
        QCOMPARE(changed.count(), 3);
        QCOMPARE(map.value(QStringLiteral("g1")), std::optional<bool>(false));
        // With a second argument, a missing key gives that default rather than an empty optional.
        QCOMPARE(map.value(QStringLiteral("none"), true), true);
        QVERIFY(map.remove(QStringLiteral("g1")));
        QCOMPARE(map.keys(), QList<QString>{QStringLiteral("g2")});
    }

    void reactionSeesEachNewValueWhileItsContextLives() {
        Observable<int> tab(0);
        QList<int> seen;
        auto context = std::make_unique<QObject>();
        // Registering does not call the function: the initial 0 never reaches seen, whose first
        // entry is the 1 set afterwards. The context's end, not the observable's, stops the calls.
        ever(tab, context.get(), [&seen](int value) { seen.append(value); });
        tab.set(1);
        tab.set(1);
        tab.set(0);
        context.reset();
        tab.set(1);
        QCOMPARE(seen, (QList<int>{1, 0}));
    }
};

QTEST_GUILESS_MAIN(TestObservables)
#include "tst_observables.moc"
