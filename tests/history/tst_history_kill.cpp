#include <QDateTime>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

constexpr int kills = 50;
constexpr int devices = 20; // as history-kill-writer writes them

// What a connection that is not the writer's finds in the file.
struct FileState {
    QString integrity;
    // "id at state" of every change.
    QSet<QString> changes;
};

FileState readFile(const QString &path) {
    FileState state;
    const QString name = QStringLiteral("kill-check");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        if (database.open()) {
            QSqlQuery query(database);
            if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next())
                state.integrity = query.value(0).toString();
            query.exec(QStringLiteral("SELECT d.equipment_id, c.at, c.state FROM changes c "
                                      "JOIN devices d ON d.key = c.device"));
            while (query.next())
                state.changes.insert(query.value(0).toString() + u' ' + query.value(1).toString() +
                                     u' ' + query.value(2).toString());
            database.close();
        } else {
            state.integrity = database.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return state;
}

// The last complete line the writer printed: how many of its results were committed.
qint64 lastReportedCommit(const QByteArray &output) {
    const QList<QByteArray> lines = output.split('\n');
    // The last element follows the last line break: empty, or a line cut short by the kill.
    for (qsizetype i = lines.size() - 2; i >= 0; --i)
        if (!lines.at(i).isEmpty())
            return lines.at(i).toLongLong();
    return 0;
}

// The change that the writer's result number `index` of run `run` made.
QString expectedChange(int run, qint64 index) {
    const qint64 start = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() +
                         qint64(run) * 3600 * 1000;
    const qint64 pass = index / devices;
    return QStringLiteral("%1-%2 %3 %4")
        .arg(run)
        .arg(index % devices)
        .arg(start + pass * 1000)
        .arg(pass % 2 == 0 ? 2 : 1);
}

} // namespace

// A writing process killed (SIGKILL) at random moments leaves a file that passes SQLite's
// integrity check and holds every result it reported committed. Every result the writer sends
// is a change of state, so each is one row to look for.
class TestHistoryKill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedWriterLosesNothingCommitted();
};

void TestHistoryKill::killedWriterLosesNothingCommitted() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    QRandomGenerator random(20'241'217);
    qint64 totalCommitted = 0;
    for (int run = 0; run < kills; ++run) {
        QProcess writer;
        writer.start(QStringLiteral(KILL_WRITER), {path, QString::number(run)});
        QVERIFY(writer.waitForStarted());
        // Half the runs are killed at any moment from the start (while opening the file, say),
        // the others at a moment of writing: after the first commit the writer reports, which
        // a loaded machine can hold back past every such moment.
        // (Soon after it: every later run reads back all that the earlier ones wrote.)
        if (run % 2 == 1) {
            QVERIFY(QTest::qWaitFor([&writer] { return writer.canReadLine(); }, 60'000));
            QTest::qWait(int(random.bounded(0, 25)));
        } else {
            QTest::qWait(int(random.bounded(10, 250)));
        }
        writer.kill();
        QVERIFY(writer.waitForFinished());
        const qint64 committed = lastReportedCommit(writer.readAllStandardOutput());
        totalCommitted += committed;

        const FileState state = readFile(path);
        QCOMPARE(state.integrity, QStringLiteral("ok"));
        for (qint64 index = 0; index < committed; ++index)
            QVERIFY2(state.changes.contains(expectedChange(run, index)),
                     qPrintable(QStringLiteral("run %1 lost result %2 of %3 committed")
                                    .arg(run)
                                    .arg(index)
                                    .arg(committed)));
    }
    // The kills did not all come before anything was written.
    QVERIFY(totalCommitted > 0);
    qInfo("%lld results committed over %d kills", static_cast<long long>(totalCommitted), kills);
}

QTEST_GUILESS_MAIN(TestHistoryKill)
#include "tst_history_kill.moc"
