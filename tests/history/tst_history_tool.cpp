/*
 * Runs the history command of the zelk-discovery binary as a separate process and checks its exit
 * code, standard output, standard error and effect on disk. One history file is recorded at the
 * start through HistoryStore, and the format checks read their expected figures off that
 * recording, so a change to the recorded times changes those figures too. Tests that need another
 * kind of file build a temporary data folder of their own and hand it to the same process helper,
 * which leaves the shared recording as it was. A successful report ends with exit code 0 and a
 * refused request or path with 2.
 */
#include "history_fixture.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace zelk::history;

namespace {

constexpr qint64 second = 1000;

// 2024-03-10 12:00 UTC: online, offline 20 s, online again.
qint64 startMs() {
    return QDateTime(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
}

// The exit code starts at -1 so that a value that was never filled in cannot pass for a successful
// run.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// A file that cannot be opened gives the same empty array as an empty file, so callers must rule
// out an empty result before they compare contents.
QByteArray bytesOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// zelk-discovery history against a small history file in a data folder of the test's own.
class TestHistoryTool : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void json();
    void csv();
    void table();
    void unknownDeviceIsRefused();
    void theFileIsOnlyRead();
    void readsWithoutWriteAccessToTheFolder();
    void saysWhatThePathIs_data();
    void saysWhatThePathIs();
    void aViewThatNeverEndsIsRefused();
    void longTextsAreCut();

private:
    ToolRun tool(QStringList arguments, const QString &dataFolder = {},
                 const QString &wrapper = {});

    // Owns the shared data folder and deletes it when the test object is destroyed; m_path points
    // inside it.
    QTemporaryDir m_folder;
    QString m_path;
};

// QtTest calls this before the test functions, which depend on the recording. Device 100 is online
// from 0 to 20 s, offline from 20 to 40 s and online from 40 to 60 s: 40 s online, 20 s offline,
// one outage. The second offline result at 30 s must not start another outage. Device 200 has a
// single online result, hence no outage.
void TestHistoryTool::initTestCase() {
    QVERIFY(QDir().mkpath(m_folder.filePath(QStringLiteral("data/Zelk"))));
    m_path = m_folder.filePath(QStringLiteral("data/Zelk/history.sqlite"));
    HistoryStore::Options options;
    options.path = m_path;
    options.commitDelay = std::chrono::milliseconds(10);
    HistoryStore store(options);
    const QString address = QStringLiteral("10.0.0.5:80");
    store.recordResult(QStringLiteral("100"), true, 1.5, address, startMs());
    store.recordResult(QStringLiteral("100"), false, {}, address, startMs() + 20 * second);
    store.recordResult(QStringLiteral("100"), false, {}, address, startMs() + 30 * second);
    store.recordResult(QStringLiteral("100"), true, 2.5, address, startMs() + 40 * second);
    store.recordResult(QStringLiteral("100"), true, 2.5, address, startMs() + 60 * second);
    store.recordResult(QStringLiteral("200"), true, 1.0, QStringLiteral("10.0.0.6:80"), startMs());
    // Results are committed after a delay, so wait for them here. The store then goes out of
    // scope, and no test runs while this process still has the file open.
    QCoro::waitFor(store.committed());
}

// The tool with its data folder (the test's own unless given); with a wrapper, the tool runs
// inside "sh -c WRAPPER", which ends by running the tool as "$@".
ToolRun TestHistoryTool::tool(QStringList arguments, const QString &dataFolder,
                              const QString &wrapper) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The tool looks for Zelk/history.sqlite below this folder, so the variable names the parent
    // of Zelk and not the file.
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       dataFolder.isEmpty() ? m_folder.filePath(QStringLiteral("data"))
                                            : dataFolder);
    // Keeps the user's own configuration out of the run. The tests put nothing in this folder,
    // which is why reports show device 100 under its id.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       m_folder.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(environment);
    arguments.prepend(QStringLiteral("history"));
    // The same instant as startMs(), so the reported period begins with the first recorded result.
    // The two must change together.
    arguments << QStringLiteral("--since") << QStringLiteral("2024-03-10T12:00:00Z");
    if (wrapper.isEmpty()) {
        process.start(QStringLiteral(ZELK_DISCOVERY), arguments);
    } else {
        // The program goes in front of "history", so that "$@" in the wrapper is the whole
        // command. The extra "sh" after the wrapper text fills $0; without it the shell would take
        // the program's path as $0 and drop it from "$@".
        arguments.prepend(QStringLiteral(ZELK_DISCOVERY));
        process.start(QStringLiteral("sh"),
                      QStringList{QStringLiteral("-c"), wrapper, QStringLiteral("sh")} + arguments);
    }
    if (!process.waitForFinished(60'000))
        process.kill();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void TestHistoryTool::json() {
    const ToolRun run = tool({QStringLiteral("--format"), QStringLiteral("json")});
    QCOMPARE(run.exitCode, 0);
    const nlohmann::json report = nlohmann::json::parse(run.out.toStdString());
    QCOMPARE(report["devices"].size(), std::size_t(2));
    const nlohmann::json &device = report["devices"][0];
    QCOMPARE(device["id"].get<std::string>(), std::string("100"));
    QCOMPARE(device["onlineSeconds"].get<double>(), 40.0);
    QCOMPARE(device["offlineSeconds"].get<double>(), 20.0);
    // 40 s online out of 60 s checked, about 0.6667. The CSV shows the same share as 0.666667 and
    // the table as 66.67 %.
    QCOMPARE(device["availability"].get<double>(), 40.0 / 60.0);
    QCOMPARE(device["outages"].size(), std::size_t(1));
    QCOMPARE(device["outages"][0]["seconds"].get<double>(), 20.0);
    QCOMPARE(device["outages"][0]["address"].get<std::string>(), std::string("10.0.0.5:80"));
    // The online result at 40 s closed the outage.
    QVERIFY(!device["outages"][0]["ongoing"].get<bool>());
    QVERIFY(report["devices"][1]["outages"].empty());
}

void TestHistoryTool::csv() {
    const ToolRun run = tool({QStringLiteral("--format"), QStringLiteral("csv"),
                              QStringLiteral("--device"), QStringLiteral("100")});
    QCOMPARE(run.exitCode, 0);
    // Rows end in CRLF, and skipping empty parts drops the piece after the last one. What remains
    // is the header, one availability row and one outage row for the device asked for.
    const QStringList lines = run.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("registro,id,nome,grupo,inicio,fim,segundos_online,"
                                         "segundos_offline,segundos_nao_verificado,"
                                         "disponibilidade,endereco"));
    // With no configured name or group, the name column repeats the id and the group column holds
    // a dash.
    QVERIFY(lines.at(1).startsWith(QStringLiteral("disponibilidade,100,100,-,")));
    QVERIFY(lines.at(1).contains(QStringLiteral(",40,20,")));
    QVERIFY(lines.at(1).contains(QStringLiteral(",0.666667,")));
    QVERIFY(lines.at(2).startsWith(QStringLiteral("queda,100,100,-,")));
    // Counted from the end of the header: the address, then empty availability and unchecked
    // columns, 20 s offline, and an empty online column.
    QVERIFY(lines.at(2).endsWith(QStringLiteral(",,20,,,10.0.0.5:80")));
}

void TestHistoryTool::table() {
    const ToolRun run = tool({});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith(QStringLiteral("Disponibilidade de ")));
    QVERIFY(run.out.contains(QStringLiteral("Não verificado")));
    QVERIFY(run.out.contains(QStringLiteral("66.67 %")));
    QVERIFY(run.out.contains(QStringLiteral("00:00:20")));
    QVERIFY(run.out.contains(QStringLiteral("10.0.0.5:80")));
}

void TestHistoryTool::unknownDeviceIsRefused() {
    const ToolRun run = tool({QStringLiteral("--device"), QStringLiteral("Inversor")});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains(QStringLiteral("nenhum dispositivo com histórico")));
}

// Read-only: the file keeps its bytes, and nothing is made beside a file that the program
// closed cleanly (no write-ahead log, no index).
void TestHistoryTool::theFileIsOnlyRead() {
    const QByteArray before = bytesOf(m_path);
    // Two failed reads would compare equal below, so make sure there is something to compare.
    QVERIFY(!before.isEmpty());
    QCOMPARE(tool({}).exitCode, 0);
    QCOMPARE(bytesOf(m_path), before);
    QVERIFY(!QFileInfo::exists(m_path + QStringLiteral("-wal")));
    QVERIFY(!QFileInfo::exists(m_path + QStringLiteral("-shm")));
}

// A folder that cannot be written: for root (whom permissions do not stop) a read-only bind
// mount in a mount namespace of the tool's own; for anyone else, the folder's permissions.
void TestHistoryTool::readsWithoutWriteAccessToTheFolder() {
    const QString folder = QFileInfo(m_path).absolutePath();
    const QStringList arguments{QStringLiteral("--format"), QStringLiteral("json")};
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    ToolRun run;
    // Still writable after the permissions were taken away means that the process is one they do
    // not stop, such as root.
    if (QFileInfo(folder).isWritable()) {
        if (QProcess::execute(QStringLiteral("unshare"),
                              {QStringLiteral("-m"), QStringLiteral("true")}) != 0) {
            // QSKIP returns from the function, so the permissions have to be restored before it.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("the folder stays writable, and unshare -m is not available here");
        }
        // The inner shell gets the folder as $0 and the tool as "$@"; a write that goes
        // through ends the run with 3.
        const QString readOnlyMount = QStringLiteral(
            "exec unshare -m sh -c 'mount --bind \"$0\" \"$0\" && "
            "mount -o remount,bind,ro \"$0\" \"$0\" && { touch \"$0/probe\" 2>/dev/null && "
            "exit 3; exec \"$@\"; }' '%1' \"$@\"");
        run = tool(arguments, {}, readOnlyMount.arg(folder));
    } else {
        run = tool(arguments);
    }
    // Comes before the checks, since a failed one returns at once and would leave a folder whose
    // contents the temporary directory cannot delete.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(nlohmann::json::parse(run.out.toStdString())["devices"].size(), std::size_t(2));
}

void TestHistoryTool::saysWhatThePathIs_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("a folder") << "folder"
                              << "é uma pasta";
    // Opening a FIFO for reading normally blocks until a writer appears, so a tool that opened the
    // path before looking at its type would hang here.
    QTest::newRow("a FIFO") << "fifo"
                            << "é um FIFO";
    QTest::newRow("a link to /dev/zero") << "device"
                                         << "é um dispositivo";
    QTest::newRow("nothing") << "missing"
                             << "não existe";
}

// The "missing" row matches no branch, so the Zelk folder exists but the history file does not.
void TestHistoryTool::saysWhatThePathIs() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    QTemporaryDir data;
    QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("Zelk"))));
    const QString path = data.filePath(QStringLiteral("Zelk/history.sqlite"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("fifo")) {
        if (QProcess::execute(QStringLiteral("mkfifo"), {path}) != 0)
            QSKIP("mkfifo is not available here");
    } else if (kind == QLatin1String("device")) {
        if (!QFileInfo::exists(QStringLiteral("/dev/zero")))
            QSKIP("no /dev/zero here");
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    }
    const ToolRun run = tool({}, data.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
}

// A devices view whose recursive query never ends: refused before it is queried.
void TestHistoryTool::aViewThatNeverEndsIsRefused() {
    QTemporaryDir data;
    QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("Zelk"))));
    const QString path = data.filePath(QStringLiteral("Zelk/history.sqlite"));
    {
        // The path doubles as the connection name, which keeps this connection apart from the
        // default one. The block destroys the database object before removeDatabase, which must
        // not be called while one is still in use.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), path);
        database.setDatabaseName(path);
        QVERIFY(database.open());
        // The view offers columns named like a devices table, but its recursion has no end
        // condition: n counts 1, 2, 3 and so on without limit. Creating it is harmless, as SQLite
        // runs a view's query only when the view is read.
        for (const QString &statement :
             {QStringLiteral("CREATE TABLE changes(device, at, state, address)"),
              QStringLiteral("CREATE VIEW devices AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                             "SELECT i + 1 FROM n) SELECT i AS key, 'x' || i AS equipment_id, 0 "
                             "AS last_checked FROM n"),
              QStringLiteral("PRAGMA user_version=1")})
            QVERIFY(QSqlQuery(database).exec(statement));
        database.close();
    }
    QSqlDatabase::removeDatabase(path);
    const ToolRun run = tool({}, data.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(QStringLiteral("outras tabelas")), qPrintable(run.err));
}

// A 10 MB address in a file from elsewhere: read as its first characters only.
void TestHistoryTool::longTextsAreCut() {
    QTemporaryDir data;
    QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("Zelk"))));
    const QString path = data.filePath(QStringLiteral("Zelk/history.sqlite"));
    QVERIFY(QFile::copy(m_path, path));
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), path);
        database.setDatabaseName(path);
        QVERIFY(database.open());
        QSqlQuery query(database);
        // hex() writes two digits for each byte, so 5,000,000 zero bytes become 10,000,000
        // characters "0". There is no WHERE clause, so each row of changes gets the long address,
        // including the one the outage is reported with.
        QVERIFY(query.exec(QStringLiteral("UPDATE changes SET address = '10.0.0.5:' || "
                                          "hex(zeroblob(5000000)) || ':80'")));
        database.close();
    }
    QSqlDatabase::removeDatabase(path);
    const ToolRun run = tool({QStringLiteral("--format"), QStringLiteral("json")}, data.path());
    QCOMPARE(run.exitCode, 0);
    const nlohmann::json report = nlohmann::json::parse(run.out.toStdString());
    const std::string address = report["devices"][0]["outages"][0]["address"].get<std::string>();
    // The start of the text must survive: the recorded host and colon, followed by the first
    // zeros.
    QVERIFY(address.starts_with("10.0.0.5:000"));
    QVERIFY(address.size() <= 300);
}

// Provides main() with a QCoreApplication, so the test needs no display. The moc output is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestHistoryTool)
#include "tst_history_tool.moc"
