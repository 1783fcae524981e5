#include "history_fixture.h"

#include <QProcess>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace zelk::history;

namespace {

constexpr qint64 second = 1000;

// 2024-03-10 12:00 UTC: online, offline 20 s, online again.
qint64 startMs() {
    return QDateTime(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
}

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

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

private:
    ToolRun tool(QStringList arguments);

    QTemporaryDir m_folder;
    QString m_path;
};

void TestHistoryTool::initTestCase() {
    QVERIFY(QDir().mkpath(m_folder.filePath(QStringLiteral("data/Zelk"))));
    m_path = m_folder.filePath(QStringLiteral("data/Zelk/history.sqlite"));
    HistoryStore store({m_path, std::chrono::seconds(25), std::chrono::milliseconds(10), {}});
    const QString address = QStringLiteral("10.0.0.5:80");
    store.recordResult(QStringLiteral("100"), true, 1.5, address, startMs());
    store.recordResult(QStringLiteral("100"), false, {}, address, startMs() + 20 * second);
    store.recordResult(QStringLiteral("100"), false, {}, address, startMs() + 30 * second);
    store.recordResult(QStringLiteral("100"), true, 2.5, address, startMs() + 40 * second);
    store.recordResult(QStringLiteral("100"), true, 2.5, address, startMs() + 60 * second);
    store.recordResult(QStringLiteral("200"), true, 1.0, QStringLiteral("10.0.0.6:80"), startMs());
    QCoro::waitFor(store.committed());
}

ToolRun TestHistoryTool::tool(QStringList arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_folder.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       m_folder.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(environment);
    arguments.prepend(QStringLiteral("history"));
    arguments << QStringLiteral("--since") << QStringLiteral("2024-03-10T12:00:00Z");
    process.start(QStringLiteral(ZELK_DISCOVERY), arguments);
    process.waitForFinished();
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
    QCOMPARE(device["availability"].get<double>(), 40.0 / 60.0);
    QCOMPARE(device["outages"].size(), std::size_t(1));
    QCOMPARE(device["outages"][0]["seconds"].get<double>(), 20.0);
    QCOMPARE(device["outages"][0]["address"].get<std::string>(), std::string("10.0.0.5:80"));
    QVERIFY(!device["outages"][0]["ongoing"].get<bool>());
    QVERIFY(report["devices"][1]["outages"].empty());
}

void TestHistoryTool::csv() {
    const ToolRun run = tool({QStringLiteral("--format"), QStringLiteral("csv"),
                              QStringLiteral("--device"), QStringLiteral("100")});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("registro,id,nome,grupo,inicio,fim,segundos_online,"
                                         "segundos_offline,segundos_nao_verificado,"
                                         "disponibilidade,endereco"));
    QVERIFY(lines.at(1).startsWith(QStringLiteral("disponibilidade,100,100,-,")));
    QVERIFY(lines.at(1).contains(QStringLiteral(",40,20,")));
    QVERIFY(lines.at(1).contains(QStringLiteral(",0.666667,")));
    QVERIFY(lines.at(2).startsWith(QStringLiteral("queda,100,100,-,")));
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

// Read-only: the file keeps its bytes and nothing is written to its journal (SQLite leaves an
// empty write-ahead log and its index beside a file that a read-only connection opened).
void TestHistoryTool::theFileIsOnlyRead() {
    const QByteArray before = bytesOf(m_path);
    QVERIFY(!before.isEmpty());
    QCOMPARE(tool({}).exitCode, 0);
    QCOMPARE(bytesOf(m_path), before);
    QCOMPARE(QFileInfo(m_path + QStringLiteral("-wal")).size(), qint64(0));
}

QTEST_GUILESS_MAIN(TestHistoryTool)
#include "tst_history_tool.moc"
