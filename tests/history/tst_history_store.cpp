/*
 * Tests the history store and its reader from both ends: results go in through HistoryStore, and
 * what comes out is checked through HistoryReader, the strips in memory or plain SQL. A typical
 * test plays steps into a fixture's store, waits for the commit and then opens the reader, in that
 * order, since the reader needs a file that is already there. Other tests prepare the file by hand
 * (damaged, foreign, locked or not a file) and wait for the store's signals. Times are counted
 * from a fixed midnight, except where the store's clock matters.
 */
#include "history_fixture.h"

#include "core/history/connect_time_chunk.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <atomic>
#include <cmath>

using namespace zelk::history;
using namespace std::chrono_literals;

namespace {

const QString device = QStringLiteral("1700000000000");

// Local midnight: the rows' times are seconds from it, so a change "at 0" is a change at
// midnight.
qint64 baseMs() {
    return QDateTime(QDate(2024, 3, 10), QTime(0, 0)).toMSecsSinceEpoch();
}

// Midnight in UTC, where the connect-time buckets start.
qint64 utcBaseMs() {
    return QDateTime(QDate(2024, 3, 10), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
}

// Rounded to the nearest millisecond, so that a fraction such as 20.001 becomes 20 001 ms and is
// not cut to 20 000. Negative seconds fall on the day before.
qint64 at(double seconds) {
    return baseMs() + qint64(std::llround(seconds * 1000));
}

// "0:on 10:off 20:p 30:x": results online and offline, a pass started, checks stopped, at
// those seconds after the base, in the order written.
void play(HistoryStore &store, const QString &steps) {
    for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = step.split(u':');
        // A step's time need not grow: "-0" after "20" is how a clock that went back is played.
        // For "x" the time is there for the reader of the row; recordChecksStopped() takes none,
        // and the timeline closes at the last check.
        const qint64 time = at(parts.at(0).toDouble());
        const QString what = parts.at(1);
        // The connect time passed is 1 ms for "off" as well; tests that look at connect times make
        // their own calls.
        if (what == QLatin1String("on") || what == QLatin1String("off"))
            store.recordResult(device, what == QLatin1String("on"), 1.0,
                               QStringLiteral("10.0.0.5:80"), time);
        else if (what == QLatin1String("p"))
            store.recordPassStarted(time);
        else if (what == QLatin1String("x"))
            store.recordChecksStopped();
    }
}

// "10-30,50-60?,70-80!": outages from and to those seconds, "?" when checking stopped while
// it lasted, "!" when it is still going on.
QString describe(const QList<Outage> &outages) {
    // An outage from 10 000 to 30 000 ms after the base that is still going on gives "10-30!". An
    // empty list gives an empty string, which is what the rows without outages expect.
    QStringList parts;
    for (const Outage &outage : outages)
        parts << QString::number(double(outage.startMs - baseMs()) / 1000) + u'-' +
                     QString::number(double(outage.endMs - baseMs()) / 1000) +
                     (outage.endedUnchecked ? QStringLiteral("?") : QString()) +
                     (outage.ongoing ? QStringLiteral("!") : QString());
    return parts.join(u',');
}

// A QVERIFY that fails in a helper marks the test as failed but returns from the helper alone; the
// caller goes on. The same holds for makeDatabase(). The bytes are on disk once the QFile is
// destroyed.
void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void makeDatabase(const QString &path, const QStringList &statements) {
    {
        // The block ends the life of the handle before removeDatabase(), which Qt requires: a
        // connection must not be removed while a QSqlDatabase or query still refers to it. The
        // path serves as the connection's name, apart from the random names the fixture uses.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), path);
        // A file that exists is opened and added to, not replaced; unknownStatesAreNotRead()
        // relies on that to put a row into a real history.
        database.setDatabaseName(path);
        QVERIFY(database.open());
        for (const QString &statement : statements)
            QVERIFY(QSqlQuery(database).exec(statement));
        database.close();
    }
    QSqlDatabase::removeDatabase(path);
}

} // namespace

// No fields: the files, stores and connections of a test live in its own function, so a test can
// run alone or in any order.
class TestHistoryStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void availabilityAndOutages_data();
    void availabilityAndOutages();
    void firstResultOpensTheTimeline();
    void aCrashedRunIsClosedAtItsLastCheck();
    void connectTimesAtEachResolution();
    void oldDataIsPruned();
    void forgottenDeviceLeavesNothing();
    void unreadableFileIsSetAside_data();
    void unreadableFileIsSetAside();
    void stripsFromTheFileAndFromResults();
    void loadedStripsKeepWhatWasNotedMeanwhile();
    void stripsOfALongListLoadInSteps();
    void csvExport();
    void aSecondWriterIsLockedOut();
    void somethingElseInPlaceOfTheFile_data();
    void somethingElseInPlaceOfTheFile();
    void aWrongClockCostsOnlyTheTimeItWasWrong_data();
    void aWrongClockCostsOnlyTheTimeItWasWrong();
    void hostileFilesAreRefused_data();
    void hostileFilesAreRefused();
    void unknownStatesAreNotRead();
};

// The rows assume the fixture's default gap limit of 25 s. In each, the online, offline and not
// checked times add up to the length of the span asked for.
void TestHistoryStore::availabilityAndOutages_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<qint64>("onlineMs");
    QTest::addColumn<qint64>("offlineMs");
    QTest::addColumn<qint64>("notCheckedMs");
    QTest::addColumn<QString>("outages");

    QTest::newRow("online throughout")
        << "0:on 10:on 20:on" << 0.0 << 20.0 << 20'000LL << 0LL << 0LL << "";
    // The last check is at 20 and the span ends at 40: 20 s is within the limit of 25 s, so the
    // state is taken to hold to the end.
    QTest::newRow("next check not due yet counts")
        << "0:on 10:on 20:on" << 0.0 << 40.0 << 40'000LL << 0LL << 0LL << "";
    // Here 80 s pass after the last check. Past the limit none of that stretch counts as online,
    // not even its first 25 s.
    QTest::newRow("after the last check, not checked")
        << "0:on 10:on 20:on" << 0.0 << 100.0 << 20'000LL << 0LL << 80'000LL << "";
    QTest::newRow("before the first result, not checked")
        << "50:on 60:on" << 0.0 << 60.0 << 10'000LL << 0LL << 50'000LL << "";
    QTest::newRow("one outage") << "0:on 10:off 20:off 30:on 40:on" << 0.0 << 40.0 << 20'000LL
                                << 20'000LL << 0LL << "10-30";
    // Offline time is cut to the span (20 to 30, so 10 s), but the outage keeps its real start at
    // 10.
    QTest::newRow("span starting inside an outage")
        << "0:on 10:off 20:off 30:on 40:on" << 20.0 << 40.0 << 10'000LL << 10'000LL << 0LL
        << "10-30";
    // Online from 0 to 10 and from 100 to 110; the 90 s between are over the limit and count as
    // not checked.
    QTest::newRow("gap between results counted apart")
        << "0:on 10:on 100:on 110:on" << 0.0 << 110.0 << 20'000LL << 0LL << 90'000LL << "";
    // The outage ends at 10, the last check that saw it, and not at 200, when the device answered
    // again: nobody looked in between.
    QTest::newRow("gap during an outage ends it unchecked")
        << "0:off 10:off 200:on 210:on" << 0.0 << 210.0 << 10'000LL << 10'000LL << 190'000LL
        << "0-10?";
    // The results at 0 and 50 are further apart than the limit, but the passes at 10, 20, 30 and
    // 40 leave no gap over 10 s, so the outage runs unbroken until the answer at 60.
    QTest::newRow("pass keeps a pending check checked")
        << "0:off 10:p 20:p 30:p 40:p 50:off 60:on" << 0.0 << 60.0 << 0LL << 60'000LL << 0LL
        << "0-60";
    // Checking stops at 12 but the time counts up to the check at 10, so 90 s are not checked, not
    // 88.
    QTest::newRow("checks stopped")
        << "0:on 10:on 12:x 100:on 110:on" << 0.0 << 110.0 << 20'000LL << 0LL << 90'000LL << "";
    // The end shown is the end of the span, 30, and not the last check at 20, since the next check
    // is not overdue.
    QTest::newRow("still offline at the end")
        << "0:on 10:off 20:off" << 0.0 << 30.0 << 10'000LL << 20'000LL << 0LL << "10-30!";
    // This row and the next share their steps and meet at midnight: a change at the very start of
    // a span belongs to it, one at its very end does not, so neighbouring days count nothing
    // twice.
    QTest::newRow("change at midnight, day after")
        << "-20:on -10:on 0:off 10:off 20:off" << 0.0 << 20.0 << 0LL << 20'000LL << 0LL << "0-20!";
    QTest::newRow("change at midnight, day before")
        << "-20:on -10:on 0:off 10:off 20:off" << -20.0 << 0.0 << 20'000LL << 0LL << 0LL << "";
    // The clock went back 20 s: what came after counts from the last time seen, and nothing
    // is counted twice or negative.
    QTest::newRow("clock moved back") << "0:on 10:on 20:off -0:on 10:on 20:on" << 0.0 << 30.0
                                      << 29'999LL << 1LL << 0LL << "20-20.001";
}

void TestHistoryStore::availabilityAndOutages() {
    QFETCH(QString, steps);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(qint64, onlineMs);
    QFETCH(qint64, offlineMs);
    QFETCH(qint64, notCheckedMs);
    QFETCH(QString, outages);

    HistoryFixture history;
    play(history.store(), steps);
    // The reader is a separate connection and sees committed rows alone, so the commit has to come
    // before the first read.
    history.commit();
    const Availability availability = history.reader().availability(device, at(from), at(to));
    QCOMPARE(availability.online.count(), onlineMs);
    QCOMPARE(availability.offline.count(), offlineMs);
    QCOMPARE(availability.notChecked.count(), notCheckedMs);
    // When the clock goes back, the step after "20:off" is meant for second 0 but is written 1 ms
    // after the last time seen. That makes the outage 20-20.001 and leaves 29 999 ms online of the
    // 30 s.
    QCOMPARE(describe(history.reader().outages(device, at(from), at(to))), outages);
}

// Starting the program is no change: the first result is where the timeline starts, and a
// restart adds a stretch not checked, not an outage or a recovery.
void TestHistoryStore::firstResultOpensTheTimeline() {
    HistoryFixture history;
    play(history.store(), QStringLiteral("0:on 10:on"));
    // Ends the first run; the next store() call makes a new store on the same file, as a restart
    // does.
    history.closeStore();
    play(history.store(), QStringLiteral("100:on 110:on"));
    history.commit();
    const QList<TimelineSpan> spans = history.reader().timeline(device, at(-10), at(110));
    // Not checked from -10 to 0, online to 10, not checked to 100 and online to 110. The restart
    // shows up as the third span.
    QCOMPARE(spans.size(), 4);
    QCOMPARE(spans.at(0).state, CheckState::NotChecked);
    QCOMPARE(spans.at(1).state, CheckState::Online);
    QCOMPARE(spans.at(1).address, QStringLiteral("10.0.0.5:80"));
    QCOMPARE(spans.at(2).state, CheckState::NotChecked);
    QCOMPARE(spans.at(2).startMs, at(10));
    QCOMPARE(spans.at(3).state, CheckState::Online);
    QVERIFY(history.reader().outages(device, at(-10), at(110)).isEmpty());
}

// A run that ended without closing its timelines (killed) is closed at its last check when
// the file is next opened: a copy of the file taken while the store runs is what a killed
// program leaves.
void TestHistoryStore::aCrashedRunIsClosedAtItsLastCheck() {
    // Two results in the same state and a pass leave one row in changes: the pass moves the time
    // of the last check without being a change.
    HistoryFixture history;
    play(history.store(), QStringLiteral("0:off 10:off 20:p"));
    history.commit();
    QCOMPARE(history.scalar(QStringLiteral("SELECT count(*) FROM changes")).toInt(), 1);
    // Read up to 1000, the last check at 20 is long overdue, so the reader itself ends the outage
    // there, before any store has closed the run.
    QCOMPARE(describe(history.reader().outages(device, at(0), at(1000))), QStringLiteral("0-20?"));

    HistoryFixture crashed;
    QVERIFY(QFile::copy(history.path(), crashed.path()));
    // In write-ahead mode, committed rows can still be in the -wal file and not in the main one,
    // so both are copied. The result is not checked, as there may be no such file.
    QFile::copy(history.path() + QStringLiteral("-wal"), crashed.path() + QStringLiteral("-wal"));
    // Nothing was recorded in the copy: the call makes a store on it, and waiting for the commit
    // waits until the opening has closed the old run.
    crashed.commit();
    QCOMPARE(crashed.scalar(QStringLiteral("SELECT state FROM changes ORDER BY at DESC LIMIT 1"))
                 .toInt(),
             int(CheckState::NotChecked));
    // Closed at 20, the time of the pass, and not at the last result at 10.
    QCOMPARE(crashed.scalar(QStringLiteral("SELECT max(at) FROM changes")).toLongLong(), at(20));
    QCOMPARE(crashed.reader().availability(device, at(0), at(1000)).offline.count(), 20'000);
}

void TestHistoryStore::connectTimesAtEachResolution() {
    // Results 5 minutes apart would each be a gap under the default limit of 25 s.
    HistoryFixture history(std::chrono::minutes(10));
    // Ten days, a result every 5 minutes; the connect time is 1 ms in even hours, 3 ms in odd.
    const qint64 start = utcBaseMs();
    // Starting at midnight UTC makes the ten days fill whole buckets. From a local midnight
    // elsewhere they could touch eleven daily buckets.
    const qint64 step = 5 * 60 * 1000;
    const int results = 10 * 24 * 12;
    for (int i = 0; i < results; ++i) {
        const qint64 time = start + i * step;
        // Twelve results make an hour, so i / 12 is the hour: results 0 to 11 take 1 ms, 12 to 23
        // take 3 ms.
        const double milliseconds = (i / 12) % 2 == 0 ? 1.0 : 3.0;
        history.store().recordResult(device, true, milliseconds, QStringLiteral("a:80"), time);
    }
    history.commit();
    const qint64 end = start + results * step;

    // The length of the span decides the size of the buckets. A day is read at 5 minutes: 24 * 12
    // = 288 buckets with one result each.
    const QList<ResponseBucket> lastDay =
        history.reader().responseTimes(device, end - 24 * 3600 * 1000, end);
    QCOMPARE(lastDay.size(), 288);
    QCOMPARE(lastDay.first().length, std::chrono::minutes(5));
    QCOMPARE(lastDay.first().count, 1);

    const QList<ResponseBucket> month =
        history.reader().responseTimes(device, end - qint64(30) * 24 * 3600 * 1000, end);
    // Thirty days are asked for and ten hold data: 10 * 24 = 240 hourly buckets, so hours without
    // results give no bucket.
    QCOMPARE(month.size(), 240);
    QCOMPARE(month.first().length, std::chrono::hours(1));
    QCOMPARE(month.at(0).count, 12);
    QCOMPARE(month.at(0).mean, 1.0);
    QCOMPARE(month.at(1).mean, 3.0);

    const QList<ResponseBucket> year =
        history.reader().responseTimes(device, end - qint64(365) * 24 * 3600 * 1000, end);
    // A year is read by the day. Each of the ten days has 288 results, half of them at 1 ms and
    // half at 3 ms, hence the mean of 2.
    QCOMPARE(year.size(), 10);
    QCOMPARE(year.first().length, std::chrono::hours(24));
    QCOMPARE(year.first().count, 288);
    QCOMPARE(year.first().minimum, 1.0);
    QCOMPARE(year.first().mean, 2.0);
    QCOMPARE(year.first().maximum, 3.0);
}

// 5-minute summaries go after a week, hourly ones after 90 days, changes after a year (but the
// last one before, which tells the state the year starts in).
void TestHistoryStore::oldDataIsPruned() {
    // With a limit of 400 days, single results that lie months apart still join into one unbroken
    // timeline, and a year can be tested with a handful of them.
    HistoryFixture history(std::chrono::days(400));
    const qint64 day = qint64(24) * 3600 * 1000;
    const qint64 start = utcBaseMs();
    history.store().recordResult(device, true, 2.0, QStringLiteral("a:80"), start);
    history.store().recordResult(device, false, {}, QStringLiteral("a:80"), start + day);
    history.store().recordResult(device, true, 2.0, QStringLiteral("a:80"), start + 10 * day);
    history.commit();
    // Counts rows, and a row holds a chunk of buckets, not a single one. Resolution 0 is 5
    // minutes, 1 is an hour and 2 is a day.
    const auto rowsAt = [&history](int resolution) {
        return history
            .scalar(QStringLiteral("SELECT count(*) FROM connect_times WHERE resolution = %1")
                        .arg(resolution))
            .toInt();
    };
    // Day 0 at 5 minutes is more than a week older than day 10.
    QCOMPARE(rowsAt(0), 1);
    // The hourly rows of days 0 and 10. Day 1 was offline and recorded no connect time, so it has
    // none.
    QCOMPARE(rowsAt(1), 2);
    history.store().recordResult(device, true, 2.0, QStringLiteral("a:80"), start + 100 * day);
    history.commit();
    // Only day 100 at 5 minutes; day 0 hourly is gone, day 10 is within 90 days of day 100.
    QCOMPARE(rowsAt(0), 1);
    QCOMPARE(rowsAt(1), 2);
    // Days can share a chunk, so the test asks for at least one daily row and no exact number.
    QVERIFY(rowsAt(2) >= 1);
    // On at day 0, off at day 1, on at day 10. Day 100 repeats the state and adds no change.
    QCOMPARE(history.scalar(QStringLiteral("SELECT count(*) FROM changes")).toInt(), 3);
    // A year before day 380 is day 15, which is the limit for the changes below.
    history.store().recordResult(device, true, 2.0, QStringLiteral("a:80"), start + 380 * day);
    history.commit();
    // The changes of days 0 and 1 are older than a year and not the last one before it; the
    // one of day 10 tells the state the year starts in.
    QCOMPARE(history.scalar(QStringLiteral("SELECT count(*) FROM changes")).toInt(), 1);
    QCOMPARE(history.scalar(QStringLiteral("SELECT min(at) FROM changes")).toLongLong(),
             start + 10 * day);
    const Availability year =
        history.reader().availability(device, start + 15 * day, start + 380 * day);
    // No change lies within the span; the one kept from day 10 is what makes the 365 days online.
    // Had it been pruned with the others, they would have no known state.
    QCOMPARE(year.online.count(), 365 * day);
    QCOMPARE(year.offline.count(), qint64(0));
    // A year later the daily summaries of the first days are gone too.
    QCOMPARE(history.reader().responseTimes(device, start, start + 20 * day).size(), qsizetype(0));
}

void TestHistoryStore::forgottenDeviceLeavesNothing() {
    HistoryFixture history;
    const QString other = QStringLiteral("other");
    play(history.store(), QStringLiteral("0:on 10:off 20:on"));
    history.store().recordResult(other, true, 1.0, QStringLiteral("b:80"), at(0));
    history.commit();
    // Deleting is queued like a result, so the commit that follows is needed before the file is
    // looked at.
    history.store().forget(device);
    history.commit();
    QVERIFY(!history.reader().isKnown(device));
    QVERIFY(history.reader().isKnown(other));
    // One device is left in each table, which shows that the rows of the forgotten one went and
    // those of the other stayed.
    QCOMPARE(history.scalar(QStringLiteral("SELECT count(DISTINCT device) FROM changes")).toInt(),
             1);
    QCOMPARE(
        history.scalar(QStringLiteral("SELECT count(DISTINCT device) FROM connect_times")).toInt(),
        1);
    // The strips in memory are cleared as well: 96 slots of 15 minutes are the whole day.
    QCOMPARE(history.store().strips().strip(device, at(20)).count(SlotState::NotChecked),
             qsizetype(96));
}

void TestHistoryStore::unreadableFileIsSetAside_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("not a database") << "text";
    QTest::newRow("newer schema") << "newer";
    QTest::newRow("another program's tables") << "foreign";
    QTest::newRow("damaged pages") << "damaged";
}

void TestHistoryStore::unreadableFileIsSetAside() {
    QFETCH(QString, kind);
    HistoryFixture history;
    if (kind == QLatin1String("text")) {
        writeBytes(history.path(), QByteArrayLiteral("{\"not\": \"a database\"}\n"));
    } else if (kind == QLatin1String("newer")) {
        // The schema version is kept in user_version; 99 stands for a file made by a later
        // program.
        makeDatabase(history.path(), {QStringLiteral("PRAGMA user_version=99")});
    } else if (kind == QLatin1String("foreign")) {
        makeDatabase(history.path(), {QStringLiteral("CREATE TABLE notes(text)")});
    } else {
        // A history with a few pages of changes, then a page of it overwritten.
        for (int i = 0; i < 2000; ++i)
            history.store().recordResult(device, i % 2 == 0, 1.0, QStringLiteral("a:80"),
                                         at(i * 10));
        history.commit();
        // The store has to let go of the file before it is overwritten, so that the damage lands
        // in a finished file and nothing is written over it afterwards.
        history.closeStore();
        QFile file(history.path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.size() > 4 * 4096);
        // Skips the first two blocks of 4096 bytes. The header stays whole, so the file still
        // looks like a database and the damage has to be found further in.
        file.seek(2 * 4096);
        file.write(QByteArray(4096, '\x5a'));
    }
    QFile original(history.path());
    QVERIFY(original.open(QIODevice::ReadOnly));
    // Read before a store touches the file, to compare with the copy that is set aside.
    const QByteArray bytes = original.readAll();
    original.close();

    HistoryStore &store = history.store();
    // The spy is attached once the store exists, and wait() runs the event loop in which the
    // signal arrives.
    QSignalSpy setAside(&store, &HistoryStore::fileSetAside);
    QVERIFY(setAside.wait());
    const QString copy = setAside.first().first().toString();
    QVERIFY(QFileInfo(copy).fileName().startsWith(QStringLiteral("history.sqlite.unreadable-")));
    QFile kept(copy);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // Setting aside must not change a byte: the old file may still be of use to its owner.
    QCOMPARE(kept.readAll(), bytes);

    // A new history starts in its place.
    play(store, QStringLiteral("0:on 10:on"));
    history.commit();
    QCOMPARE(history.reader().availability(device, at(0), at(10)).online.count(), 10'000);
}

void TestHistoryStore::stripsFromTheFileAndFromResults() {
    HistoryFixture history;
    const qint64 quarter = 15 * 60 * 1000;
    // Online every 10 s through the first slot from the base, offline and online at the start
    // of the next, nothing after.
    for (int second = 0; second < 900; second += 10)
        history.store().recordResult(device, true, 1.0, QStringLiteral("a:80"),
                                     baseMs() + second * 1000);
    // The slot from 900 s gets an offline and an online result and so becomes Mixed. The slot
    // before has results 10 s apart, up to second 890, and is online throughout.
    history.store().recordResult(device, false, {}, QStringLiteral("a:80"), baseMs() + quarter);
    history.store().recordResult(device, true, 1.0, QStringLiteral("a:80"),
                                 baseMs() + quarter + 10'000);
    history.commit();
    // One millisecond into the fifth quarter, so that slot 95, the last, is the one starting at
    // four quarters. Counting back, the first quarter is slot 91 and the second slot 92.
    const qint64 now = baseMs() + 4 * quarter + 1;
    const QList<SlotState> fromFile =
        history.reader().strips({device}, now, 96, StripCache::slotLength)[device];
    const QList<SlotState> fromResults = history.store().strips().strip(device, now);
    // The two are built by different code, one from the rows of the file and one from results as
    // they come in, and must agree slot by slot.
    for (const QList<SlotState> &strip : {fromFile, fromResults}) {
        QCOMPARE(strip.size(), qsizetype(96));
        QCOMPARE(strip.at(90), SlotState::NotChecked);
        QCOMPARE(strip.at(91), SlotState::Online);
        QCOMPARE(strip.at(92), SlotState::Mixed);
        QCOMPARE(strip.at(93), SlotState::NotChecked);
        QCOMPARE(strip.at(95), SlotState::NotChecked);
    }

    StripCache loaded;
    // The time goes in with the slots, as a list of 96 states does not say which quarter of an
    // hour its last one is. It also lets strip() move the list on later.
    loaded.load({{device, fromFile}}, now);
    QCOMPARE(loaded.strip(device, now), fromFile);
    // A day later the strip has moved on.
    QCOMPARE(loaded.strip(device, now + 24 * 4 * quarter).count(SlotState::NotChecked),
             qsizetype(96));
}

// Covers the time between asking for the strips and getting them, when results go on arriving.
// Slots are merged by their time, not by their place in the list.
void TestHistoryStore::loadedStripsKeepWhatWasNotedMeanwhile() {
    const qint64 quarter = StripCache::slotLength.count();
    const qint64 readAt = baseMs() + 4 * quarter + 1;
    const QString other = QStringLiteral("1700000000001");
    const QString notedOnly = QStringLiteral("1700000000002");
    QList<SlotState> deviceRead(96, SlotState::NotChecked);
    deviceRead[93] = SlotState::Online;
    deviceRead[94] = SlotState::Offline;
    QList<SlotState> otherRead(96, SlotState::NotChecked);
    otherRead[95] = SlotState::Online;
    StripCache loaded;
    loaded.load({{device, deviceRead}, {other, otherRead}}, readAt);

    // While the file was read: results in the slots read and in the next one.
    StripCache cache;
    // Two quarters back is slot 93 of what was read, which was Online; an Offline noted there
    // makes it Mixed. One quarter back, Offline meets Offline and stays as it is.
    cache.note(device, readAt - 2 * quarter, CheckState::Offline);
    cache.note(device, readAt - quarter, CheckState::Offline);
    cache.note(device, readAt + quarter, CheckState::Online);
    cache.note(notedOnly, readAt + quarter, CheckState::Offline);
    cache.take(std::move(loaded));
    // One device known from both sides, one from the file alone and one from the notes alone.
    QCOMPARE(cache.size(), qsizetype(3));

    // The strip now ends a quarter later, so what was read in slot 93 shows up in slot 92, and the
    // slot newly opened holds the Online noted for it.
    const qint64 now = readAt + quarter;
    const QList<SlotState> strip = cache.strip(device, now);
    QCOMPARE(strip.mid(92), QList<SlotState>({SlotState::Mixed, SlotState::Offline,
                                              SlotState::NotChecked, SlotState::Online}));
    // Three of the 96 slots hold something: Mixed, Offline and Online.
    QCOMPARE(strip.count(SlotState::NotChecked), qsizetype(93));
    QCOMPARE(cache.strip(other, now).mid(94),
             QList<SlotState>({SlotState::Online, SlotState::NotChecked}));
    QCOMPARE(cache.strip(notedOnly, now).last(), SlotState::Offline);
}

// A read asked for while the strips load comes back between two steps, not after them all.
void TestHistoryStore::stripsOfALongListLoadInSteps() {
    HistoryFixture history;
    // The real time, because the store loads strips up to its own present and these stores have no
    // clock set.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QStringList ids;
    for (int i = 0; i < 1001; ++i) {
        ids << QString::number(1700000000000 + i);
        history.store().recordResult(ids.last(), i % 2 == 0, 1.0, QStringLiteral("a:80"), now);
    }
    history.commit();
    // The new store starts without the strips that the first one built from results, so what it
    // has later came from the file.
    history.closeStore();

    HistoryStore &store = history.store();
    store.loadStrips(ids);
    const DeviceReport report = QCoro::waitFor(store.deviceReport(ids.first(), 24h));
    QVERIFY(report.known);
    // The report is back while the last device of the list is still to be loaded. Loading in one
    // go would have put it there already.
    QVERIFY(!store.strips().contains(ids.last()));
    QTRY_VERIFY(store.strips().contains(ids.last()));
    const qint64 later = store.now();
    // The first, one from the middle and the last, so that the list is sampled over its whole
    // length.
    for (const QString &id : {ids.at(0), ids.at(501), ids.last()}) {
        const QList<SlotState> fromFile =
            history.reader().strips({id}, later, 96, StripCache::slotLength)[id];
        // Makes sure the comparison is not between two strips with nothing in them.
        QVERIFY(fromFile.count(SlotState::NotChecked) < 96);
        QCOMPARE(store.strips().strip(id, later), fromFile);
    }
}

void TestHistoryStore::csvExport() {
    HistoryFixture history;
    play(history.store(), QStringLiteral("0:on 10:off 20:on"));
    history.commit();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    history.reader().writeCsv(device, buffer);
    const QList<QByteArray> lines = buffer.data().split('\n');
    // Lines end in CR LF; splitting at the line feed leaves the carriage return at the end of
    // each.
    QCOMPARE(lines.first(),
             QByteArrayLiteral("registro,inicio,fim,estado,endereco,verificacoes,minimo_ms,"
                               "media_ms,maximo_ms\r"));
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(at(0));
    // Written as local time with its offset from UTC. Without toOffsetFromUtc() Qt writes a local
    // time with no offset, and the moment could not be told from the text.
    const QByteArray firstText =
        first.toOffsetFromUtc(first.offsetFromUtc()).toString(Qt::ISODateWithMs).toUtf8();
    QVERIFY(lines.at(1).startsWith(QByteArray("estado," + firstText)));
    QVERIFY(lines.at(1).contains(",online,10.0.0.5:80,"));
    QVERIFY(lines.at(2).contains(",offline,10.0.0.5:80,"));
    // Connect times follow the states in the same output, told apart by the first column.
    QVERIFY(buffer.data().contains("tempo_de_conexao,"));
}

// Another copy of the program (or another version) writing the same file: the second store
// writes nothing while the first holds the file, says so, and takes the file over when the
// first is gone.
void TestHistoryStore::aSecondWriterIsLockedOut() {
    HistoryFixture history;
    play(history.store(), QStringLiteral("0:on 10:on"));
    history.commit();

    HistoryStore::Options options = history.options();
    options.retryDelay = 20ms;
    HistoryStore secondCopy(options);
    QSignalSpy unavailable(&secondCopy, &HistoryStore::unavailable);
    QSignalSpy writable(&secondCopy, &HistoryStore::writable);
    QVERIFY(unavailable.wait());
    QVERIFY(unavailable.first().first().toString().contains(QStringLiteral("Outra cópia")));
    // Sent to the store that is locked out, with an address of its own. If it reached the file,
    // there would be an outage starting at 15.
    secondCopy.recordResult(device, false, {}, QStringLiteral("10.0.0.9:80"), at(15));
    // Returns even though the store cannot write, so waiting on a locked store does not hang.
    QCoro::waitFor(secondCopy.committed());
    play(history.store(), QStringLiteral("20:on"));
    history.commit();
    QVERIFY(history.reader().outages(device, at(0), at(20)).isEmpty());
    QCOMPARE(history.reader().availability(device, at(0), at(20)).online.count(), 20'000);
    // The next read then opens a new connection, after the other store has taken the file over.
    history.closeReader();

    // Checked just before the first store closes: the second must not have taken the file while it
    // was held.
    QVERIFY(writable.isEmpty());
    history.closeStore();
    QVERIFY(writable.wait());
    secondCopy.recordResult(device, false, {}, QStringLiteral("10.0.0.9:80"), at(40));
    QCoro::waitFor(secondCopy.committed());
    // Starts at 40 and not at 15, so the result sent while locked out was not written later
    // either. The end, 50, is 10 s after the last check, hence still going on.
    QCOMPARE(describe(history.reader().outages(device, at(0), at(50))), QStringLiteral("40-50!"));
    // Changes point at devices by key; one without its device would mean that the second store
    // used a key that is not in the file.
    QCOMPARE(history
                 .scalar(QStringLiteral("SELECT count(*) FROM changes WHERE device NOT IN "
                                        "(SELECT key FROM devices)"))
                 .toInt(),
             0);
    QCOMPARE(unavailable.size(), 1);
}

void TestHistoryStore::somethingElseInPlaceOfTheFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");
    QTest::newRow("a folder") << "folder"
                              << "é uma pasta";
    QTest::newRow("a FIFO") << "fifo"
                            << "é um FIFO";
    QTest::newRow("a link to /dev/zero") << "device"
                                         << "é um dispositivo";
}

// Nothing freezes, nothing is set aside or written, and the user and the dialog are told what
// is in the way.
void TestHistoryStore::somethingElseInPlaceOfTheFile() {
    QFETCH(QString, kind);
    QFETCH(QString, told);
    HistoryFixture history;
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(history.path()));
    } else if (kind == QLatin1String("fifo")) {
        // execute() also gives a value other than 0 when mkfifo cannot be started, so a system
        // without it skips the row.
        if (QProcess::execute(QStringLiteral("mkfifo"), {history.path()}) != 0)
            QSKIP("mkfifo is not available here");
    } else {
        if (!QFileInfo::exists(QStringLiteral("/dev/zero")))
            QSKIP("no /dev/zero here");
        // Reading from /dev/zero has no end, so a store that tried to read the whole file would
        // not come back.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), history.path()));
    }
    HistoryStore &store = history.store();
    QSignalSpy unavailable(&store, &HistoryStore::unavailable);
    QVERIFY(unavailable.wait());
    const QString notice = unavailable.first().first().toString();
    QVERIFY2(notice.contains(told) && notice.contains(history.path()), qPrintable(notice));
    play(store, QStringLiteral("0:on 10:on"));
    // A read is still answered. The device is unknown, and the report carries the reason, so that
    // a dialog can tell this from a device with no history.
    const DeviceReport report = QCoro::waitFor(store.deviceReport(device, 24h));
    QVERIFY(!report.known);
    QVERIFY(report.unreadable && report.unreadable->contains(told));
    // QDir::System is needed for the listing to include a FIFO or a link to a device. The folder
    // must hold that one entry: no copy set aside and no files of SQLite's beside it.
    QCOMPARE(QFileInfo(history.path())
                 .dir()
                 .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(history.path()).fileName()});
}

void TestHistoryStore::aWrongClockCostsOnlyTheTimeItWasWrong_data() {
    QTest::addColumn<int>("daysAhead");
    // 400 days is past the year after which changes are pruned, so pruning by the wrong time would
    // empty the history. 2 days is within the limits, where the wrong rows themselves are what
    // must go.
    QTest::newRow("400 days ahead (a dead clock battery)") << 400;
    QTest::newRow("2 days ahead") << 2;
}

// Sixty days of history, one run with the clock ahead, then runs with the right clock: the
// old history is all there (pruning went by the present, not by the wrong time), and the
// checks after the clock was put right are recorded at their own times, in the file and in
// the strips, in a new run and within the run in which the clock goes back.
void TestHistoryStore::aWrongClockCostsOnlyTheTimeItWasWrong() {
    QFETCH(int, daysAhead);
    // The results are an hour apart, so the limit of 3 hours keeps them joined.
    HistoryFixture history(3h);
    std::atomic<qint64> clock{
        QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch()};
    const qint64 present = clock;
    const qint64 hour = 3600 * 1000;
    const qint64 day = 24 * hour;
    HistoryStore::Options options = history.options();
    // Stores read the clock through this reference, so it is declared before them and outlives
    // them; it is atomic so that it can be read from another thread while the test moves it.
    options.clock = [&clock] { return clock.load(); };
    // The store lives as long as the call, so each call is one run of the program, from opening
    // the file to closing the timeline.
    const auto run = [&](const QList<qint64> &times, bool online) {
        HistoryStore store(options);
        for (const qint64 time : times)
            store.recordResult(device, online, 1.0, QStringLiteral("10.0.0.5:80"), time);
        QCoro::waitFor(store.committed());
    };
    QList<qint64> sixtyDays;
    for (qint64 time = present - 60 * day; time <= present; time += hour)
        sixtyDays << time;
    {
        HistoryStore store(options);
        // The state alternates, so each of the 60 * 24 + 1 = 1441 results is a change and a pruned
        // row would show in the count.
        for (qsizetype i = 0; i < sixtyDays.size(); ++i)
            store.recordResult(device, i % 2 == 0, 1.0, QStringLiteral("10.0.0.5:80"),
                               sixtyDays.at(i));
        QCoro::waitFor(store.committed());
    }
    const auto changesUntil = [&history](qint64 end) {
        const int count =
            history.scalar(QStringLiteral("SELECT count(*) FROM changes WHERE at <= %1").arg(end))
                .toInt();
        // Each count gets a fresh connection, and none stays open while the next store writes.
        history.closeReader();
        return count;
    };
    const int before = changesUntil(present);
    QVERIFY(before > 1400);

    clock = present + daysAhead * day;
    // These three are offline and the run with the right clock is online, so time carried over
    // from the wrong run would show as offline.
    run({clock, clock + 10'000, clock + 20'000}, false);
    clock = present + 10 * 60'000;
    run({clock, clock + 10'000, clock + 20'000}, true);
    QCOMPARE(changesUntil(present), before);
    // The first run's close, and the last run's result and close; nothing of the wrong times.
    QCOMPARE(changesUntil(present + day), before + 3);
    // Looks 1000 days on, far past the wrong times: the count is the same as for one day, so
    // nothing stayed ahead of the present.
    QCOMPARE(changesUntil(present + 1000 * day), before + 3);
    const Availability rightAgain = history.reader().availability(device, present + 10 * 60'000,
                                                                  present + 10 * 60'000 + 20'000);
    QCOMPARE(rightAgain.online.count(), 20'000);
    history.closeReader();

    // Within one run: ahead, then back.
    HistoryStore store(options);
    // The same store sees both times here, so it has to correct itself while running and cannot
    // count on reopening the file.
    clock = present + daysAhead * day;
    store.recordResult(device, false, {}, QStringLiteral("10.0.0.5:80"), clock);
    clock = present + 20 * 60'000;
    store.recordResult(device, true, 1.0, QStringLiteral("10.0.0.5:80"), clock);
    store.recordResult(device, true, 1.0, QStringLiteral("10.0.0.5:80"), clock + 10'000);
    QCoro::waitFor(store.committed());
    // Online and not Mixed: the offline result from the wrong time left no mark on the strip.
    QCOMPARE(store.strips().strip(device, clock + 10'000).last(), SlotState::Online);
    const Availability withinRun =
        QCoro::waitFor(store.read<Availability>([&clock](const HistoryReader &reader) {
            return reader.availability(device, clock, clock + 10'000);
        }));
    QCOMPARE(withinRun.online.count(), 10'000);
    QCOMPARE(changesUntil(present), before);
}

void TestHistoryStore::hostileFilesAreRefused_data() {
    QTest::addColumn<QStringList>("statements");
    // These two tables and the version are put into both files, so that the view or the trigger is
    // what sets them apart.
    const QString changes = QStringLiteral(
        "CREATE TABLE changes(device INTEGER NOT NULL, at INTEGER NOT NULL, state INTEGER NOT "
        "NULL, address TEXT, PRIMARY KEY(device, at)) WITHOUT ROWID");
    const QString times = QStringLiteral(
        "CREATE TABLE connect_times(device INTEGER NOT NULL, resolution INTEGER NOT NULL, chunk "
        "INTEGER NOT NULL, buckets BLOB NOT NULL, PRIMARY KEY(device, resolution, chunk)) "
        "WITHOUT ROWID");
    // The recursion has no end condition, so a query that goes through all of devices would run
    // forever. That is why the check has to come before the first query.
    QTest::newRow("devices as a view that never ends")
        << QStringList{changes, times,
                       QStringLiteral("CREATE VIEW devices AS WITH RECURSIVE n(i) AS (SELECT 1 "
                                      "UNION ALL SELECT i + 1 FROM n) SELECT i AS key, "
                                      "'x' || i AS equipment_id, 0 AS last_checked FROM n"),
                       QStringLiteral("PRAGMA user_version=1")};
    // Tables with the right names are not enough: this trigger would empty devices as soon as the
    // store wrote a change.
    QTest::newRow("a trigger beside the tables")
        << QStringList{QStringLiteral("CREATE TABLE devices(key INTEGER PRIMARY KEY, equipment_id "
                                      "TEXT NOT NULL UNIQUE, last_checked INTEGER NOT NULL)"),
                       changes, times,
                       QStringLiteral("CREATE TRIGGER t AFTER INSERT ON changes BEGIN DELETE "
                                      "FROM devices; END"),
                       QStringLiteral("PRAGMA user_version=1")};
}

// Only the program's own tables are read: the file is refused before anything in it is queried
// (by the tool), or set aside and a new one started (by the program).
void TestHistoryStore::hostileFilesAreRefused() {
    QFETCH(QStringList, statements);
    HistoryFixture history;
    makeDatabase(history.path(), statements);
    try {
        // Opening throws before the fixture has a reader, so the reader() call at the end tries
        // again with a new connection, by then on the new file.
        history.reader();
        QFAIL("the file was read");
    } catch (const std::runtime_error &error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("outras tabelas")),
                 error.what());
    }
    HistoryStore &store = history.store();
    QSignalSpy setAside(&store, &HistoryStore::fileSetAside);
    QVERIFY(setAside.wait());
    play(store, QStringLiteral("0:on 10:on"));
    history.commit();
    QCOMPARE(history.reader().availability(device, at(0), at(10)).online.count(), 10'000);
}

// A state this program does not write (7) is skipped wherever the file is read: no timeline,
// strip or outage carries it, and the writer opens the file as if it were not there.
void TestHistoryStore::unknownStatesAreNotRead() {
    HistoryFixture history;
    play(history.store(), QStringLiteral("0:on 10:on 20:x"));
    history.commit();
    history.closeStore();
    // Written with plain SQL, since the store has no way to record such a state. It lies at 30,
    // after the timeline was closed.
    makeDatabase(history.path(), {QStringLiteral("INSERT INTO changes SELECT key, %1, 7, 'x' FROM "
                                                 "devices")
                                      .arg(at(30))});
    const qint64 end = at(40);
    // Online is the highest of the states the timeline may carry, as Mixed is for the slots below.
    for (const TimelineSpan &span : history.reader().timeline(device, at(0), end))
        QVERIFY(int(span.state) <= int(CheckState::Online));
    for (const SlotState slot : history.reader().strips({device}, end, StripCache::slotCount,
                                                        StripCache::slotLength)[device])
        QVERIFY(int(slot) <= int(SlotState::Mixed));
    // The 10 s between the two results. The unknown row neither adds time nor stretches what came
    // before it.
    QCOMPARE(history.reader().availability(device, at(0), end).online.count(), 10'000);
    history.closeReader();
    // A new run on the file with the odd row in it: its outage starts at its own first result, 50,
    // and not at 30.
    play(history.store(), QStringLiteral("50:off 60:off"));
    history.commit();
    QCOMPARE(describe(history.reader().outages(device, at(0), at(60))), QStringLiteral("50-60!"));
}

// Supplies main() with an event loop but no display. The include after it brings in what moc
// generates for a Q_OBJECT class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_history_store.moc"
