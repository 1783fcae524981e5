#include "history_fixture.h"
#include "sqlite_fault_vfs.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace zelk::history;
using namespace std::chrono_literals;

namespace {

const QString first = QStringLiteral("1700000000001");
const QString second = QStringLiteral("1700000000002");

qint64 at(int seconds) {
    return QDateTime(QDate(2024, 3, 10), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() +
           qint64(seconds) * 1000;
}

HistoryStore::Options quickRetries(const HistoryFixture &history, qsizetype keptEvents = 200'000) {
    HistoryStore::Options options = history.options();
    options.retryDelay = 20ms;
    options.keptEventLimit = keptEvents;
    return options;
}

QStringList setAsideCopies(const QString &path) {
    return QFileInfo(path).dir().entryList({QStringLiteral("*.unreadable-*")}, QDir::Files);
}

// A history of the first device alone: online from 0 s to 10 s, written and closed.
void writeHealthyHistory(HistoryFixture &history) {
    history.store().recordResult(first, true, 1.0, QStringLiteral("10.0.0.1:80"), at(0));
    history.store().recordResult(first, true, 1.0, QStringLiteral("10.0.0.1:80"), at(10));
    history.commit();
    history.closeStore();
}

} // namespace

// The history when the file cannot be written for a while: a full disk, a file locked by
// another program, a file or folder without write permission. SQLite's file system is wrapped
// so that the test decides when writes fail.
class TestHistoryFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void aFullDiskNeverMixesTwoDevices();
    void resultsKeptWhileTheDiskIsFullAreBounded();
    void aHealthyFileIsNeverSetAside_data();
    void aHealthyFileIsNeverSetAside();
    void anUnwritableHistoryIsToldAndStillRead();
};

void TestHistoryFaults::initTestCase() {
    SqliteFaultVfs::install();
}

void TestHistoryFaults::cleanup() {
    SqliteFaultVfs::set(SqliteFaultVfs::Fault::None);
}

// The first device's first batch does not commit; the second device's first result, written
// once the disk has room, must not take the key that the rolled-back insert had given the
// first, and the first device's kept results are written in the end, under its own key.
void TestHistoryFaults::aFullDiskNeverMixesTwoDevices() {
    HistoryFixture history;
    HistoryStore store(quickRetries(history));
    QSignalSpy failed(&store, &HistoryStore::writeFailed);
    QCoro::waitFor(store.committed()); // opened, with room

    SqliteFaultVfs::set(SqliteFaultVfs::Fault::DiskFull);
    store.recordResult(first, true, 1.0, QStringLiteral("10.0.0.1:80"), at(0));
    store.recordResult(first, false, {}, QStringLiteral("10.0.0.1:80"), at(10));
    QVERIFY(failed.wait());
    QVERIFY2(failed.first().first().toString().contains(QStringLiteral("disco está cheio")),
             qPrintable(failed.first().first().toString()));
    QCoro::waitFor(store.committed()); // a second try fails too: told once

    SqliteFaultVfs::set(SqliteFaultVfs::Fault::None);
    store.recordResult(second, true, 1.0, QStringLiteral("10.0.0.2:80"), at(15));
    store.recordResult(second, true, 1.0, QStringLiteral("10.0.0.2:80"), at(25));
    store.recordResult(first, false, {}, QStringLiteral("10.0.0.1:80"), at(20));
    store.recordResult(first, true, 1.0, QStringLiteral("10.0.0.1:80"), at(30));
    QCoro::waitFor(store.committed());
    QCOMPARE(failed.size(), 1);

    const auto summary = [&store](const QString &id) {
        return QCoro::waitFor(store.read<SpanSummary>(
            [id](const HistoryReader &reader) { return reader.summary(id, at(0), at(30)); }));
    };
    const SpanSummary firstDevice = summary(first);
    QCOMPARE(firstDevice.availability.online.count(), 10'000);
    QCOMPARE(firstDevice.availability.offline.count(), 20'000);
    QCOMPARE(firstDevice.outages.size(), 1);
    QCOMPARE(firstDevice.outages.first().address, QStringLiteral("10.0.0.1:80"));
    const SpanSummary secondDevice = summary(second);
    QCOMPARE(secondDevice.availability.online.count(), 15'000);
    QCOMPARE(secondDevice.availability.offline.count(), 0);
    QVERIFY(secondDevice.outages.isEmpty());
}

// Past the bound, the oldest results go, and the user is told how many; the newest are
// written when the disk has room again.
void TestHistoryFaults::resultsKeptWhileTheDiskIsFullAreBounded() {
    HistoryFixture history;
    HistoryStore store(quickRetries(history, 3));
    QSignalSpy dropped(&store, &HistoryStore::resultsDropped);
    QCoro::waitFor(store.committed());
    SqliteFaultVfs::set(SqliteFaultVfs::Fault::DiskFull);
    for (int second = 0; second <= 40; second += 10)
        store.recordResult(first, second != 20, 1.0, QStringLiteral("10.0.0.1:80"), at(second));
    QVERIFY(dropped.wait());
    QCOMPARE(dropped.first().first().toLongLong(), 2);
    SqliteFaultVfs::set(SqliteFaultVfs::Fault::None);
    QCoro::waitFor(store.committed());
    const QList<TimelineSpan> timeline = QCoro::waitFor(store.read<QList<TimelineSpan>>(
        [](const HistoryReader &reader) { return reader.timeline(first, at(0), at(40)); }));
    QCOMPARE(timeline.size(), 3);
    QCOMPARE(timeline.at(0).state, CheckState::NotChecked);
    QCOMPARE(timeline.at(1).startMs, at(20));
    QCOMPARE(timeline.at(1).state, CheckState::Offline);
    QCOMPARE(timeline.at(2).state, CheckState::Online);
}

void TestHistoryFaults::aHealthyFileIsNeverSetAside_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("told");
    QTest::newRow("locked by another program") << "locked"
                                               << "bloqueado por outro programa";
    QTest::newRow("disk full at start") << "full"
                                        << "disco está cheio";
}

// The file stays where it is, the user is told, and the store takes it up once the fault is
// gone, with what was recorded meanwhile.
void TestHistoryFaults::aHealthyFileIsNeverSetAside() {
    QFETCH(QString, fault);
    QFETCH(QString, told);
    HistoryFixture history;
    writeHealthyHistory(history);

    const QString holder = QStringLiteral("holder");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
        other.setDatabaseName(history.path());
        QVERIFY(other.open());
        if (fault == QLatin1String("locked")) {
            QSqlQuery query(other);
            QVERIFY(query.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")));
            QVERIFY(query.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QVERIFY(query.exec(QStringLiteral("UPDATE devices SET last_checked = last_checked")));
        } else {
            SqliteFaultVfs::set(SqliteFaultVfs::Fault::DiskFull);
        }
    }
    auto store = std::make_unique<HistoryStore>(quickRetries(history));
    QSignalSpy unavailable(store.get(), &HistoryStore::unavailable);
    QSignalSpy committed(store.get(), &HistoryStore::resultsCommitted);
    QVERIFY(unavailable.wait(20'000));
    QVERIFY2(unavailable.first().first().toString().contains(told),
             qPrintable(unavailable.first().first().toString()));
    QVERIFY(setAsideCopies(history.path()).isEmpty());
    store->recordResult(first, true, 1.0, QStringLiteral("10.0.0.1:80"), at(100));
    store->recordResult(first, true, 1.0, QStringLiteral("10.0.0.1:80"), at(110));

    SqliteFaultVfs::set(SqliteFaultVfs::Fault::None);
    QSqlDatabase::database(holder, false).close();
    QSqlDatabase::removeDatabase(holder);
    QTRY_VERIFY_WITH_TIMEOUT(!committed.isEmpty(), 20'000);
    store.reset();
    QVERIFY(setAsideCopies(history.path()).isEmpty());
    const Availability availability = history.reader().availability(first, at(0), at(110));
    QCOMPARE(availability.online.count(), 20'000);
    QCOMPARE(unavailable.size(), 1);
}

// A read-only file (or folder): the user is told once that nothing is recorded and what to
// do; what the file holds is still read.
void TestHistoryFaults::anUnwritableHistoryIsToldAndStillRead() {
    HistoryFixture history;
    writeHealthyHistory(history);
    SqliteFaultVfs::set(SqliteFaultVfs::Fault::ReadOnly);
    HistoryStore store(quickRetries(history));
    QSignalSpy unavailable(&store, &HistoryStore::unavailable);
    QVERIFY(unavailable.wait());
    QVERIFY2(
        unavailable.first().first().toString().contains(QStringLiteral("não permite gravação")),
        qPrintable(unavailable.first().first().toString()));
    store.recordResult(first, false, {}, QStringLiteral("10.0.0.1:80"), at(20));
    const Availability availability = QCoro::waitFor(store.read<Availability>(
        [](const HistoryReader &reader) { return reader.availability(first, at(0), at(20)); }));
    QCOMPARE(availability.online.count(), 10'000);
    QCOMPARE(availability.offline.count(), 0);
    QVERIFY(setAsideCopies(history.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestHistoryFaults)
#include "tst_history_faults.moc"
