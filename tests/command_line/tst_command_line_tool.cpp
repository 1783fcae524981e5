/*
 * Tests a network discovery tool at two levels: some tests call its parsing, escaping and table
 * classes directly, others run the built program through ToolProcess and judge its exit code,
 * standard output and standard error. Qt Test calls init() before each test function and each data
 * row, so every row gets a new folder, a listening port and a port that refuses. Functions ending
 * in _data fill the rows that their namesakes fetch by column name. Program runs take input from a
 * backup file in that folder or, through environment(), from a preferences file under its config
 * directory. Expected exit codes are 0 for success, 1 when a saved device is not online, and 2
 * when the tool refuses or cannot finish its work.
 */
#include "command_line.h"
#include "connect_proxy_stand_in.h"
#include "core/discovery/device_list_export.h"
#include "core/discovery/search_problem.h"
#include "core/domain/entities/one_line_text.h"
#include "hanging_listener.h"
#include "prometheus_text.h"
#include "scan_report.h"
#include "text_table.h"
#include "tool_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

using namespace zelk::cli;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// QTest::addColumn, QFETCH and QTEST carry values through the meta-type system, so both enums must
// be declared to it before parsesCommandLines_data() can use them as columns.
Q_DECLARE_METATYPE(CommandLine::Command)
Q_DECLARE_METATYPE(CommandLine::Format)

namespace {

// A saved equipment's JSON object as the program writes it.
Json equipment(const char *id, const char *name, const std::string &ip, const std::string &port,
               Json groupId) {
    // The fields that the tests don't vary are fixed here. The port is text, as the records store
    // it, which lets a test save "web" or "99999"; groupId is a Json so that it can also be null.
    return {{"id", id},
            {"customName", name},
            {"host", "ZELK-1"},
            {"mac", "02:5A:00:00:00:01"},
            {"ip", ip},
            {"porta", port},
            {"zelkOs", "3.2.0"},
            {"hardware", "B"},
            {"modelo", "12"},
            {"groupId", std::move(groupId)},
            {"protocol", "http"},
            {"createdAt", "2024-03-05T14:07:09.123"},
            {"updatedAt", "2024-03-05T14:07:09.123"}};
}

// The names hold a quote, an accent and a backslash, so each output format has to escape them in
// its own way. The order matters too: g1 comes first and is where a device with an unknown or null
// group is expected to land.
const Json groups = Json::array(
    {{{"id", "g1"}, {"name", "Sala \"Técnica\""}}, {{"id", "g2"}, {"name", "Rack\\2"}}});

// A QVERIFY that fails here returns from this helper only: the failure is recorded, but the
// calling test goes on to its next line.
void writeFile(const QString &path, const QByteArray &bytes) {
    // Creates the missing parent folders first, since QFile::open creates a file but not the
    // directories above it. The store's config/Zelk folder comes into being this way.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The QFile destructor flushes and closes the file on return, so the bytes are in place before
    // a caller starts the tool.
    file.write(bytes);
}

// dump() gives UTF-8 text, here indented by 2, with members in insertion order because Json is the
// ordered variant.
QByteArray bytesOf(const Json &json) {
    return QByteArray::fromStdString(json.dump(2));
}

// Throws on malformed text, empty output included, so a test that reaches its comparisons also
// knows that the tool printed one complete JSON document.
Json parsed(const QByteArray &text) {
    return Json::parse(text.toStdString());
}

} // namespace

// zelk-discovery's commands that need no network beyond loopback: check, targets, the help, the
// command line and its errors.
class TestCommandLineTool : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();

    void parsesCommandLines_data();
    void parsesCommandLines();
    void escapesPrometheusLabelValues_data();
    void escapesPrometheusLabelValues();
    void tablesEachDevicesCardAndWarnings();
    void showsOutsideTextOnOneLine_data();
    void showsOutsideTextOnOneLine();
    void cutsLongCellsAndKeepsRowsAligned();
    void spreadsheetsRunNoFormulaFromAnExport_data();
    void spreadsheetsRunNoFormulaFromAnExport();

    void checksEachSavedDeviceOnce_data();
    void checksEachSavedDeviceOnce();
    void writesPrometheusTextExposition();
    void checkEndsWithinItsTimeLimit();
    void checkNeverGoesThroughAProxy();
    void outputFileIsReplacedWhole();
    void writesServiceDiscoveryTargetsFromTheProgramsStore();
    void neverWritesTheProgramsStore_data();
    void neverWritesTheProgramsStore();
    void refusesWithAClearMessage_data();
    void refusesWithAClearMessage();
    void explainsItselfInPortuguese();
    void linksNeitherGuiNorWidgets();

private:
    QString writeBackup(const Json &equipments);
    QProcessEnvironment environment() const;

    // Holds the backup, the private configuration and the output files of the current row;
    // deleting the object removes the folder and its contents.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Stands for a device that is online. It has to outlive the tool's run, hence a member and not
    // a local of init().
    std::unique_ptr<QTcpServer> m_listening;
    // A loopback port that nothing listens on once init() has returned, standing for a device that
    // is offline.
    quint16 m_refusedPort = 0;
};

void TestCommandLineTool::init() {
    // Assigning the new folder destroys the previous row's one, so no store, backup or FIFO is
    // carried over from one row to the next.
    m_folder = std::make_unique<QTemporaryDir>();
    m_listening = std::make_unique<QTcpServer>();
    // Port 0 is the default of listen(), so the system picks a free one. The kernel completes a
    // connection from the listen queue, so the tests need not accept it for the tool to see the
    // device as online.
    QVERIFY(m_listening->listen(QHostAddress::LocalHost));
    // This server holds its port while m_listening holds another, so the two numbers differ. It
    // closes at the end of init(), and a later connection to its port is then refused at once
    // instead of timing out.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    m_refusedPort = closed.serverPort();
}

// Writes to one fixed name, so a second call in the same test replaces the first backup.
// checksEachSavedDeviceOnce() relies on the name to run the tool again on the same file.
QString TestCommandLineTool::writeBackup(const Json &equipments) {
    const QString path = m_folder->filePath(u"backup.json"_s);
    writeFile(path, bytesOf({{"version", "1.0"},
                             {"exportDate", "2024-03-05T14:07:09.123"},
                             {"groups", groups},
                             {"equipments", equipments}}));
    return path;
}

// A configuration folder of the test's own, so that the user's saved devices stay out of it.
QProcessEnvironment TestCommandLineTool::environment() const {
    // Starts from the system's variables so that the tool keeps the paths it needs to start, and
    // replaces only the configuration folder. A run without this environment reads the real user's
    // store unless it is given a file.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_s, m_folder->filePath(u"config"_s));
    return environment;
}

// Each row states every field, defaults included, so an option that changes a field it should
// leave alone fails too. The defaults are a table, 3000 ms for a scan and 5000 ms for a check.
void TestCommandLineTool::parsesCommandLines_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Command>("command");
    QTest::addColumn<CommandLine::Format>("format");
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("timeoutMs");
    QTest::addColumn<QString>("interfaceName");
    QTest::addColumn<QString>("subnet");
    QTest::addColumn<qint64>("checkTimeoutMs");
    QTest::addColumn<QString>("outputFile");
    using C = CommandLine::Command;
    using F = CommandLine::Format;
    QTest::newRow("scan defaults")
        << QStringList{u"scan"_s} << C::Scan << F::Table << QString() << qint64(3000) << QString()
        << QString() << qint64(5000) << QString();
    // Seconds may have a fraction and are kept in milliseconds: 0.25 becomes 250.
    QTest::newRow("scan, value after =")
        << QStringList{u"scan"_s, u"--timeout=0.25"_s, u"--format=csv"_s} << C::Scan << F::Csv
        << QString() << qint64(250) << QString() << QString() << qint64(5000) << QString();
    QTest::newRow("scan one card and a routed subnet, given by any of its addresses")
        << QStringList{u"scan"_s, u"--interface"_s, u"eth1"_s, u"--subnet= 192.168.20.7/22"_s}
        << C::Scan << F::Table << QString() << qint64(3000) << u"eth1"_s << u"192.168.20.0/22"_s
        << qint64(5000) << QString();
    QTest::newRow("check a file, format after it")
        << QStringList{u"check"_s, u"b.json"_s, u"--format"_s, u"prometheus"_s} << C::Check
        << F::Prometheus << u"b.json"_s << qint64(3000) << QString() << QString() << qint64(5000)
        << QString();
    QTest::newRow("targets from the store")
        << QStringList{u"targets"_s} << C::Targets << F::Table << QString() << qint64(3000)
        << QString() << QString() << qint64(5000) << QString();
    // Help wins even over an unknown option that stands before it, so a user with a mistyped line
    // still gets the help and not an error.
    QTest::newRow("help anywhere")
        << QStringList{u"scan"_s, u"--bogus"_s, u"-h"_s} << C::Help << F::Table << QString()
        << qint64(3000) << QString() << QString() << qint64(5000) << QString();
    // The same --timeout option feeds a different field for each command: here 1.5 sets the check
    // limit to 1500 and leaves the scan limit at 3000.
    QTest::newRow("check with a time limit, into a file")
        << QStringList{u"check"_s, u"--timeout=1.5"_s, u"--output"_s, u"/tmp/z.prom"_s} << C::Check
        << F::Table << QString() << qint64(3000) << QString() << QString() << qint64(1500)
        << u"/tmp/z.prom"_s;
}

void TestCommandLineTool::parsesCommandLines() {
    QFETCH(QStringList, arguments);
    const CommandLine line = CommandLine::parse(arguments);
    QTEST(line.command, "command");
    QTEST(line.format, "format");
    QTEST(line.file, "file");
    // The count is cast to qint64 because QTEST needs the very type of the column it compares
    // with.
    QTEST(qint64(line.scanTimeout.count()), "timeoutMs");
    QTEST(line.interfaceName, "interfaceName");
    QTEST(line.subnet, "subnet");
    QTEST(qint64(line.checkTimeout.count()), "checkTimeoutMs");
    QTEST(line.outputFile, "outputFile");
}

void TestCommandLineTool::escapesPrometheusLabelValues_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain, accents kept") << u"Sala Técnica 1"_s << u"Sala Técnica 1"_s;
    QTest::newRow("quote") << u"a\"b"_s << u"a\\\"b"_s;
    QTest::newRow("backslash") << u"a\\b"_s << u"a\\\\b"_s;
    QTest::newRow("line feed") << u"a\nb"_s << u"a\\nb"_s;
    // The input is a backslash, a quote, a line feed, a backslash and an n. Backslashes must be
    // doubled before the other escapes are added, or the backslash put before the quote would
    // itself be doubled. The real line feed becomes \n and the typed one \\n, so the two stay
    // distinct.
    QTest::newRow("all, backslash first") << u"\\\"\n\\n"_s << u"\\\\\\\"\\n\\\\n"_s;
}

void TestCommandLineTool::escapesPrometheusLabelValues() {
    QFETCH(QString, value);
    QTEST(PrometheusText::escapeLabelValue(value), "escaped");
}

// The table names the card each reply came by, flags the device outside that card's subnet
// with the subnet, says what to do about it, and counts it.
void TestCommandLineTool::tablesEachDevicesCardAndWarnings() {
    const zelk::ReceivingInterface card(u"eth0"_s, u"192.168.1.10"_s, 24);
    const auto device = [&card](const QString &host, const QString &mac, const QString &ip) {
        return zelk::Device(host, mac, ip, u"---"_s, u"80"_s, u"---"_s, u"---"_s)
            .withReceivingInterface(card);
    };
    // The three flags are, in order, zeroed MAC, duplicate IP and outside the subnet. They are set
    // by hand, so the test covers how the report words and counts them, not how a scan finds them.
    const QList<ScanRun::Entry> entries{
        {device(u"Sala"_s, u"02:AA:00:00:00:01"_s, u"192.168.1.20"_s), u"Modelo Desconhecido"_s,
         false, false, false},
        {device(u"Fabrica"_s, u"00:00:00:00:00:00"_s, u"10.0.0.1"_s), u"Modelo Desconhecido"_s,
         true, false, true},
    };
    const QStringList lines = ScanReport(entries).table().split(u'\n');
    // Six parts: the header, two device rows, the summary, the advice, and the empty text after
    // the final line feed.
    QCOMPARE(lines.size(), 6);
    // simplified() folds the column padding into single spaces, so the check doesn't depend on
    // column widths.
    QVERIFY2(lines.at(0).simplified().endsWith(u"Hardware Interface Avisos"_s),
             qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).simplified().endsWith(u"--- eth0"_s), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).simplified().endsWith(
                 u"--- eth0 MAC zerado, fora da sub-rede de eth0 (192.168.1.0/24)"_s),
             qPrintable(lines.at(2)));
    QCOMPARE(lines.at(3), u"2 dispositivo(s) encontrado(s), 1 com MAC zerado, 0 IP(s) "
                          "duplicado(s), 1 fora da sub-rede"_s);
    QCOMPARE(lines.at(4), u"Fora da sub-rede: ajuste o IP do computador ou do dispositivo"_s);
    QCOMPARE(lines.at(5), QString());
}

void TestCommandLineTool::showsOutsideTextOnOneLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // The backslash is not doubled here, unlike in a Prometheus label: this form is for reading
    // and not for parsing back, so a typed \n and a real line break look alike.
    QTest::newRow("plain, accents and backslash kept")
        << u"Sala Técnica \\ 1"_s << u"Sala Técnica \\ 1"_s;
    QTest::newRow("line breaks and tab") << u"a\nb\r\tc"_s << u"a\\nb\\r\\tc"_s;
    // ESC begins a terminal command and BEL ends the first one here. Printed raw they would set
    // the window title and clear the screen; shown as \x1B and \x07 they are plain text.
    QTest::newRow("terminal escape sequence")
        << u"\x1b]0;x\x07\x1b[2J"_s << u"\\x1B]0;x\\x07\\x1B[2J"_s;
    QTest::newRow("NUL and DEL") << QString(QChar(u'\0')) + u"\x7f"_s << u"\\x00\\x7F"_s;
    // U+009B is the one-character form of ESC followed by [, so escaping ESC alone would still let
    // a terminal command through.
    QTest::newRow("C1 control") << u"a\u009bb"_s << u"a\\x9Bb"_s;
    // These characters change the order in which the text after them is displayed, so a name could
    // make the rest of its row read differently from what it holds.
    QTest::newRow("right-to-left override and isolates")
        << u"\u202Eabc\u2066\u2069"_s << u"\\u202Eabc\\u2066\\u2069"_s;
    QTest::newRow("line and paragraph separators") << u"a\u2028b\u2029"_s << u"a\\u2028b\\u2029"_s;
}

// One rule for every outside text that reaches a terminal or a one-line label: the tool's
// tables and messages, and the window's explanation of a held port.
void TestCommandLineTool::showsOutsideTextOnOneLine() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(zelk::one_line_text::visible(text), shown);
    TextTable table({u"Nome"_s});
    table.addRow({text});
    // The exact comparison also shows that a single column gets no padding after it and that each
    // row ends in one line feed.
    QCOMPARE(table.text(), u"Nome\n"_s + shown + u'\n');
    QCOMPARE(zelk::search_problem_text::message(zelk::SearchProblem::PortInUse, text),
             u"A porta UDP 30303 está em uso por "_s + shown);
}

// A cell of a 65,000-character host name is cut: the row stays readable and small.
void TestCommandLineTool::cutsLongCellsAndKeepsRowsAligned() {
    TextTable table({u"Host"_s, u"IP"_s});
    table.addRow({QString(65000, u'H'), u"10.0.0.1"_s});
    table.addRow({u"curto"_s, u"10.0.0.2"_s});
    const QStringList lines = table.text().split(u'\n');
    // The cut cell is widestCell characters wide in all: widestCell - 1 letters and the ellipsis.
    // Two spaces then separate it from the next column.
    QCOMPARE(lines.at(1),
             QString(TextTable::widestCell - 1, u'H') + QChar(0x2026) + u"  10.0.0.1"_s);
    // The short name is padded to the width of the cut cell, not of the 65,000 original
    // characters, so both addresses begin at the same index.
    QCOMPARE(lines.at(2).indexOf(u"10.0.0.2"_s), lines.at(1).indexOf(u"10.0.0.1"_s));
}

void TestCommandLineTool::spreadsheetsRunNoFormulaFromAnExport_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("tabSeparated");
    QTest::newRow("plain") << u"Sala-01"_s << u"Sala-01"_s << u"Sala-01"_s;
    // Two steps in CSV: an apostrophe goes in front so that the cell is read as text, then the
    // field is quoted with its inner quotes doubled, as it holds quotes and a comma. The copied
    // text needs only the apostrophe.
    QTest::newRow("equals") << u"=HYPERLINK(\"http://x\",\"y\")"_s
                            << u"\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""_s
                            << u"'=HYPERLINK(\"http://x\",\"y\")"_s;
    QTest::newRow("plus") << u"+cmd|' /C calc'!A0"_s << u"'+cmd|' /C calc'!A0"_s
                          << u"'+cmd|' /C calc'!A0"_s;
    QTest::newRow("minus") << u"-2+3"_s << u"'-2+3"_s << u"'-2+3"_s;
    // A sign in front doesn't make a formula by itself: -2.5 is a complete number and stays usable
    // as one, while -2+3 in the row above would be calculated and gets the apostrophe.
    QTest::newRow("negative number") << u"-2.5"_s << u"-2.5"_s << u"-2.5"_s;
    // The mark for a missing value also begins with a minus but is left as it is, so an export
    // doesn't fill with apostrophes.
    QTest::newRow("absent value") << u"---"_s << u"---"_s << u"---"_s;
    QTest::newRow("at") << u"@SUM(A1)"_s << u"'@SUM(A1)"_s << u"'@SUM(A1)"_s;
    // In CSV the tab can stay inside the cell. In the copied text a tab would begin a new cell,
    // leaving =1 alone in it as a formula, so it becomes a space.
    QTest::newRow("tab") << u"\t=1"_s << u"'\t=1"_s << u"' =1"_s;
    // A carriage return can end a row, so the CSV field is quoted around it and the copied text
    // gets a space in its place.
    QTest::newRow("carriage return") << u"\r=1"_s << u"\"'\r=1\""_s << u"' =1"_s;
    QTest::newRow("formula sign later is plain") << u"a=1"_s << u"a=1"_s << u"a=1"_s;
}

// Every writer of text that a spreadsheet opens: the scan's CSV, "Exportar lista" in CSV and
// the table's Ctrl+C text. A value that would run as a formula is written as text.
void TestCommandLineTool::spreadsheetsRunNoFormulaFromAnExport() {
    QFETCH(QString, host);
    QFETCH(QString, csv);
    QFETCH(QString, tabSeparated);
    const zelk::Device device(host, u"02:AA:00:00:00:01"_s, u"10.0.0.1"_s, u"12"_s, u"80"_s,
                              u"3.2.0"_s, u"B"_s);
    const zelk::ProductCatalogue catalogue;
    const QString scanCsv =
        ScanReport({{device, catalogue.modelNameOf(device), false, false, false}}).csv();
    // Dropping everything up to the first CR LF removes the header, and the host is the first
    // column, so the row must start with the expected cell. The row's lone carriage return is no
    // CR LF and doesn't upset the split.
    QVERIFY2(scanCsv.section(u"\r\n"_s, 1).startsWith(csv), qPrintable(scanCsv));
    const QString listCsv = QString::fromUtf8(zelk::DeviceListExport(catalogue).csv({device}));
    // The comma marks the end of the cell, so extra characters after the expected text would fail.
    QVERIFY2(listCsv.section(u"\r\n"_s, 1).startsWith(csv + u','), qPrintable(listCsv));
    const QString copied = zelk::DeviceListExport(catalogue).tabSeparated({device});
    // Takes row 1, after the header, then its first cell. A tab or line feed left in the host
    // would cut the cell short and fail the comparison.
    QCOMPARE(copied.section(u'\n', 1, 1).section(u'\t', 0, 0), tabSeparated);
}

void TestCommandLineTool::checksEachSavedDeviceOnce_data() {
    QTest::addColumn<QStringList>("which");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("all online") << QStringList{u"online"_s} << 0;
    // One device that isn't online is enough for exit code 1, even with others online. An empty
    // list has none, so it gives 0.
    QTest::newRow("one offline") << QStringList{u"online"_s, u"refused"_s, u"bad port"_s} << 1;
    QTest::newRow("nothing saved") << QStringList{} << 0;
}

// Each saved device once, in list order, with its group as the window shows it (an unknown
// group id lands in the first group), its trimmed address and its state.
void TestCommandLineTool::checksEachSavedDeviceOnce() {
    QFETCH(QStringList, which);
    QFETCH(int, exitCode);
    const std::string listening = std::to_string(m_listening->serverPort());
    const std::string refused = std::to_string(m_refusedPort);
    // The map is keyed by the names the data rows use. Each record carries one oddity: spaces
    // around the address, a line break in the name, or a port above 65535 with a group that
    // doesn't exist.
    const QHash<QString, Json> saved{
        {u"online"_s, equipment("e1", "Fonte 1", " 127.0.0.1 ", listening, "g2")},
        {u"refused"_s, equipment("e2", "PDU\nRua", "127.0.0.1", refused, "g2")},
        {u"bad port"_s, equipment("e3", "Sensor", "127.0.0.1", "99999", "gone")},
    };
    const QHash<QString, Json> expected{
        {u"online"_s,
         {{"id", "e1"},
          {"group", "Rack\\2"},
          {"name", "Fonte 1"},
          {"address", "127.0.0.1:" + listening},
          {"online", true}}},
        {u"refused"_s,
         {{"id", "e2"},
          {"group", "Rack\\2"},
          {"name", "PDU\nRua"},
          {"address", "127.0.0.1:" + refused},
          {"online", false}}},
        {u"bad port"_s,
         {{"id", "e3"},
          {"group", "Sala \"Técnica\""},
          {"name", "Sensor"},
          {"address", "127.0.0.1:99999"},
          {"online", false}}},
    };
    // Explicit arrays, because a default Json is null: with nothing saved the backup must hold []
    // and the report must equal [].
    Json equipments = Json::array();
    Json wanted = Json::array();
    for (const QString &name : which) {
        equipments.push_back(saved.value(name));
        wanted.push_back(expected.value(name));
    }

    const ToolProcess tool =
        ToolProcess::run({u"check"_s, writeBackup(equipments), u"--format"_s, u"json"_s});
    QCOMPARE(tool.err, QByteArray());
    QCOMPARE(tool.exitCode, exitCode);
    Json report = parsed(tool.out);
    for (Json &entry : report) {
        // A connect time only where a connection was made.
        QCOMPARE(entry.contains("connectSeconds"), entry.at("online").get<bool>());
        if (entry.at("online").get<bool>())
            QVERIFY(entry.at("connectSeconds").get<double>() >= 0);
        // The time differs on each run, so it is removed before the comparison. Erasing a key that
        // is absent does nothing, which covers the offline entries.
        entry.erase("connectSeconds");
    }
    // Comparing the dumped text checks member order as well, since Json keeps it, and a failure
    // prints both reports.
    QCOMPARE(QString::fromStdString(report.dump()), QString::fromStdString(wanted.dump()));

    const ToolProcess table = ToolProcess::run({u"check"_s, m_folder->filePath(u"backup.json"_s)});
    QCOMPARE(table.exitCode, exitCode);
    // One line for the header and one for each device. The device with a line break in its name
    // would add a line if the break were printed raw.
    QCOMPARE(table.out.count('\n'), which.size() + 1);
    // A name with a line break stays on its row, its break shown as an escape.
    QCOMPARE(table.out.contains("PDU\\nRua"), which.contains(u"refused"_s));
}

// Every sample line of the exposition: the family's name, the labels with their values escaped
// (the id among them, which tells apart two devices alike in all else) and a number; both
// families with their HELP and TYPE, and a connect time only for the connection accepted.
void TestCommandLineTool::writesPrometheusTextExposition() {
    const std::string listening = std::to_string(m_listening->serverPort());
    const std::string refused = std::to_string(m_refusedPort);
    // The second and third devices differ in id alone. Without the id label their samples would be
    // the same series twice, which Prometheus rejects.
    const QString backup = writeBackup(
        Json::array({equipment("e1", "Fonte 1", "127.0.0.1", listening, "g1"),
                     equipment("e2", "PDU\nRua \\ \"B\"", "127.0.0.1", refused, "g2"),
                     equipment("e3", "PDU\nRua \\ \"B\"", "127.0.0.1", refused, "g2")}));

    const ToolProcess tool = ToolProcess::run({u"check"_s, backup, u"--format=prometheus"_s});
    QCOMPARE(tool.exitCode, 1);
    const QStringList lines = QString::fromUtf8(tool.out).split(u'\n', Qt::SkipEmptyParts);
    const QString first =
        u"{group=\"Sala \\\"Técnica\\\"\",name=\"Fonte 1\",address=\"127.0.0.1:"_s +
        QString::fromStdString(listening) + u"\",id=\"e1\"}"_s;
    const QString second =
        u"{group=\"Rack\\\\2\",name=\"PDU\\nRua \\\\ \\\"B\\\"\",address=\"127.0.0.1:"_s +
        QString::fromStdString(refused) + u"\",id=\"e2\"}"_s;
    QString third = second;
    third.replace(u"id=\"e2\""_s, u"id=\"e3\""_s);
    // Eight lines: HELP and TYPE for each of the two families, three up samples and a single
    // connect time, since two of the three connections are refused.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(
        lines.at(0),
        u"# HELP zelk_equipment_up 1 quando a porta web do dispositivo salvo aceitou uma conexão TCP, 0 quando não."_s);
    QCOMPARE(lines.at(1), u"# TYPE zelk_equipment_up gauge"_s);
    QCOMPARE(lines.at(2), u"zelk_equipment_up"_s + first + u" 1"_s);
    QCOMPARE(lines.at(3), u"zelk_equipment_up"_s + second + u" 0"_s);
    QCOMPARE(lines.at(4), u"zelk_equipment_up"_s + third + u" 0"_s);
    QCOMPARE(lines.at(5), u"# HELP zelk_equipment_connect_seconds Segundos até a conexão TCP ser "
                          "aceita; sem amostra quando ela falhou."_s);
    QCOMPARE(lines.at(6), u"# TYPE zelk_equipment_connect_seconds gauge"_s);
    // The greedy group runs to the last closing brace before the value, so braces inside a label
    // value would not end it early.
    const QRegularExpression sample(u"^zelk_equipment_connect_seconds(\\{.*\\}) (\\S+)$"_s);
    const auto match = sample.match(lines.at(7));
    QVERIFY2(match.hasMatch(), qPrintable(lines.at(7)));
    QCOMPARE(match.captured(1), first);
    bool isNumber = false;
    QVERIFY(match.captured(2).toDouble(&isNumber) >= 0 && isNumber);
}

// Devices that never answer fail when the time limit runs out, however many of them there are:
// a run from cron ends instead of overlapping the next.
void TestCommandLineTool::checkEndsWithinItsTimeLimit() {
    HangingListener hanging;
    QVERIFY(hanging.isReady());
    Json equipments = Json::array();
    // The count is what matters: if each device waited out its own second in turn, the run would
    // take about 1000 seconds. The limit therefore has to hold for the whole run.
    for (int i = 0; i < 1000; ++i)
        equipments.push_back(equipment(std::to_string(i).c_str(), "Mudo", "127.0.0.1",
                                       std::to_string(hanging.port()), "g1"));
    const QString backup = writeBackup(equipments);
    QElapsedTimer clock;
    // Started after the backup is written, so only the tool's run is measured.
    clock.start();
    const ToolProcess tool =
        ToolProcess::run({u"check"_s, backup, u"--timeout=1"_s, u"--format=json"_s});
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(tool.exitCode, 1);
    const Json report = parsed(tool.out);
    // Devices that got no answer in time are still listed, each as offline; a run cut short must
    // not shorten the report.
    QCOMPARE(report.size(), std::size_t(1000));
    for (const Json &entry : report)
        QCOMPARE(entry.at("online").get<bool>(), false);
    // The system itself would wait minutes for each of them.
    QVERIFY2(elapsed < 10'000, qPrintable(QString::number(elapsed)));
}

// A proxy accepts every connection for the device behind it: the check goes straight to the
// device. (0.0.0.0 reaches this machine without being a loopback address, which Qt would never
// send through a proxy.)
void TestCommandLineTool::checkNeverGoesThroughAProxy() {
    ConnectProxyStandIn proxy;
    QProcessEnvironment withProxy = environment();
    const QString proxyAddress = u"http://127.0.0.1:"_s + QString::number(proxy.port());
    withProxy.insert(u"http_proxy"_s, proxyAddress);
    withProxy.insert(u"https_proxy"_s, proxyAddress);
    withProxy.insert(u"all_proxy"_s, proxyAddress);
    // An inherited no_proxy could exempt the address, and the test would then pass without showing
    // that the tool ignores the proxy settings.
    withProxy.remove(u"no_proxy"_s);
    // The port refuses a direct connection, so the device can only appear online if the proxy
    // accepted on its behalf.
    const QString backup = writeBackup(Json::array(
        {equipment("e1", "Desligado", "0.0.0.0", std::to_string(m_refusedPort), "g1")}));
    const ToolProcess tool = ToolProcess::run({u"check"_s, backup, u"--format=json"_s}, withProxy);
    QCOMPARE(tool.exitCode, 1);
    QCOMPARE(parsed(tool.out).at(0).at("online").get<bool>(), false);
    // Also catches a tool that tries the proxy first and then falls back to a direct connection,
    // which the offline result alone would not show.
    QCOMPARE(proxy.connections(), 0);
}

// The file is put in place by a rename: a reader (node exporter) sees the old contents or the
// new ones, never an empty or half-written file. A link to the old file keeps the old bytes.
void TestCommandLineTool::outputFileIsReplacedWhole() {
    const QString output = m_folder->filePath(u"zelk.prom"_s);
    const QString oldLink = m_folder->filePath(u"old.prom"_s);
    writeFile(output, "old\n");
    // A hard link is a second name for the same file. A rename over zelk.prom moves only that name
    // to the new file, while writing in place would change the bytes seen through old.prom as
    // well.
    QVERIFY(::link(QFile::encodeName(output).constData(), QFile::encodeName(oldLink).constData()) ==
            0);
    const QString backup = writeBackup(Json::array(
        {equipment("e1", "Fonte", "127.0.0.1", std::to_string(m_listening->serverPort()), "g1")}));

    const ToolProcess tool =
        ToolProcess::run({u"check"_s, backup, u"--format=prometheus"_s, u"--output"_s, output});
    QCOMPARE(tool.exitCode, 0);
    // With --output the report goes to the file alone, so a cron job has nothing to mail.
    QCOMPARE(tool.out, QByteArray());
    QFile written(output);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("# HELP zelk_equipment_up"));
    QFile old(oldLink);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old\n"));
    // The pattern also matches names with something appended to .prom, and hidden files are
    // listed, so a temporary file left beside the output would show up here.
    QCOMPARE(QDir(m_folder->path()).entryList({u"*.prom*"_s}, QDir::Files | QDir::Hidden),
             (QStringList{u"old.prom"_s, u"zelk.prom"_s}));

    // The tool doesn't create the missing folder. The device is online, so exit code 2 comes from
    // the failed write and not from the check.
    const ToolProcess nowhere = ToolProcess::run(
        {u"check"_s, backup, u"--output"_s, m_folder->filePath(u"missing/zelk.prom"_s)});
    QCOMPARE(nowhere.exitCode, 2);
    QVERIFY2(nowhere.err.startsWith("zelk-discovery: erro: não foi possível escrever "),
             nowhere.err);
}

// The store as the window keeps it: one JSON object in the user's configuration folder whose
// members hold the lists as text.
void TestCommandLineTool::writesServiceDiscoveryTargetsFromTheProgramsStore() {
    // Saved oddities and their fate: e2 is trimmed, put in brackets as an IPv6 address and, with a
    // null group, placed in the first one. The port "web" is no number and falls back to 80 in e3,
    // while 0 in e4 is a number out of range and drops the device.
    const Json equipments = Json::array({equipment("e1", "Fonte", "10.0.0.5", "80", "g1"),
                                         equipment("e2", "PDU \"2\"", " fe80::1 ", "8080", nullptr),
                                         equipment("e3", "Sem porta", "host.lan", "web", "g2"),
                                         equipment("e4", "Porta 0", "10.0.0.6", "0", "g1"),
                                         equipment("e5", "Vazio", "  ", "80", "g1"),
                                         equipment("e6", "Injetado", "a\"b c:1", "80", "g1")});
    writeFile(m_folder->filePath(u"config/Zelk/ZelkDeviceDiscovery.json"_s),
              bytesOf({{"is_dark_mode", true},
                       {"saved_groups_v1", groups.dump()},
                       {"saved_equipments_v1", equipments.dump()}}));

    const ToolProcess tool = ToolProcess::run({u"targets"_s}, environment());
    // Addresses that no connection could reach are left out, each with a warning.
    QCOMPARE(tool.err, QByteArray("zelk-discovery: aviso: \"Porta 0\" (id e4) ficou de fora: "
                                  "porta 0 fora de 1 a 65535\n"
                                  "zelk-discovery: aviso: \"Vazio\" (id e5) ficou de fora: "
                                  "endereço vazio\n"
                                  "zelk-discovery: aviso: \"Injetado\" (id e6) ficou de fora: o "
                                  "endereço não é um IP nem um nome de host\n"));
    // Devices left out are warnings only: the exit code stays 0 and standard output holds nothing
    // but the targets, so it can be fed straight to Prometheus.
    QCOMPARE(tool.exitCode, 0);
    const Json expected =
        Json::array({{{"targets", {"10.0.0.5:80"}},
                      {"labels", {{"group", "Sala \"Técnica\""}, {"name", "Fonte"}}}},
                     {{"targets", {"[fe80::1]:8080"}},
                      {"labels", {{"group", "Sala \"Técnica\""}, {"name", "PDU \"2\""}}}},
                     {{"targets", {"host.lan:80"}},
                      {"labels", {{"group", "Rack\\2"}, {"name", "Sem porta"}}}}});
    QCOMPARE(QString::fromStdString(parsed(tool.out).dump()),
             QString::fromStdString(expected.dump()));

    // No store at all: nothing saved, nothing to watch.
    QVERIFY(QFile::remove(m_folder->filePath(u"config/Zelk/ZelkDeviceDiscovery.json"_s)));
    const ToolProcess empty = ToolProcess::run({u"targets"_s}, environment());
    QCOMPARE(empty.exitCode, 0);
    // The output must be an empty array and not empty text, which parsed() would reject by
    // throwing.
    QVERIFY(parsed(empty.out) == Json::array());
}

void TestCommandLineTool::neverWritesTheProgramsStore_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("readable") << bytesOf({{"saved_groups_v1", groups.dump()}}) << 0;
    // 1e400 is too large for a double, so a reader that converts every number fails on the whole
    // file. The member is not one the tool needs, and the lists must still be read.
    QTest::newRow("an odd member of another version")
        << QByteArray("{\"from_a_newer_version\": 1e400, \"saved_groups_v1\": \"[]\"}") << 0;
    QTest::newRow("cut short") << QByteArray("{\"saved_groups_v1\": \"[") << 2;
    // The text is valid JSON but not a list. Taking it for an empty one would report that nothing
    // is saved when the store is in fact damaged.
    QTest::newRow("list not readable") << bytesOf({{"saved_equipments_v1", "null"}}) << 2;
    // The member is a real array where the store keeps text, so it is refused although its content
    // would be a valid list.
    QTest::newRow("list not text") << bytesOf({{"saved_groups_v1", Json::array()}}) << 2;
}

// Whatever the store holds, the tool leaves the folder as it found it: the window copies an
// unreadable file aside, the tool only says that it cannot read it.
void TestCommandLineTool::neverWritesTheProgramsStore() {
    QFETCH(QByteArray, stored);
    QFETCH(int, exitCode);
    const QString folder = m_folder->filePath(u"config/Zelk"_s);
    const QString path = folder + u"/ZelkDeviceDiscovery.json"_s;
    writeFile(path, stored);
    // Taken before the runs and compared afterwards, because rewriting the file with the same
    // bytes would pass the content check.
    const QDateTime modified = QFileInfo(path).lastModified();

    // Both commands read the store when no file is named. The readable rows hold no devices, so
    // check has nothing offline and ends with 0 as targets does.
    for (const QString &command : {u"targets"_s, u"check"_s}) {
        const ToolProcess tool = ToolProcess::run({command}, environment());
        QCOMPARE(tool.exitCode, exitCode);
        if (exitCode == 2)
            QVERIFY2(tool.err.startsWith(
                         QByteArray(QByteArray("zelk-discovery: erro: ") + path.toUtf8())),
                     tool.err);
    }
    // Hidden files count too: a lock, a backup copy or a temporary file left in the folder fails
    // the test.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"ZelkDeviceDiscovery.json"_s});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), stored);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
}

// The messages are fragments that the error must contain. An @ in an argument stands for the
// test's folder, whose path isn't known until the row runs.
void TestCommandLineTool::refusesWithAClearMessage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown command")
        << QStringList{u"find"_s} << u"comando desconhecido: \"find\""_s;
    // The argument is quoted back in the message, so it must be escaped there, or it would break
    // the one-line error and send a command to the terminal.
    QTest::newRow("argument with a line break and a terminal escape")
        << QStringList{u"a\nb\x1b[2J"_s} << u"comando desconhecido: \"a\\nb\\x1B[2J\""_s;
    QTest::newRow("csv for check") << QStringList{u"check"_s, u"--format"_s, u"csv"_s}
                                   << u"formato inválido para \"check\": \"csv\""_s;
    QTest::newRow("prometheus for scan")
        << QStringList{u"scan"_s, u"--format=prometheus"_s} << u"formato inválido para \"scan\""_s;
    QTest::newRow("targets has one format")
        << QStringList{u"targets"_s, u"--format=json"_s} << u"formato inválido para \"targets\""_s;
    QTest::newRow("zero timeout") << QStringList{u"scan"_s, u"--timeout"_s, u"0"_s}
                                  << u"tempo inválido: \"0\""_s;
    QTest::newRow("timeout not a number")
        << QStringList{u"scan"_s, u"--timeout=três"_s} << u"tempo inválido: \"três\""_s;
    QTest::newRow("value missing")
        << QStringList{u"scan"_s, u"--timeout"_s} << u"a opção --timeout precisa de um valor"_s;
    QTest::newRow("option of another command")
        << QStringList{u"targets"_s, u"--timeout=3"_s}
        << u"opção desconhecida para \"targets\": --timeout"_s;
    QTest::newRow("output file without a value")
        << QStringList{u"check"_s, u"--output="_s} << u"a opção --output precisa de um valor"_s;
    // Opening a FIFO for reading blocks until something opens it for writing, so the tool has to
    // look at the kind of file first or it would hang here.
    QTest::newRow("preferences file is a FIFO")
        << QStringList{u"check"_s} << u"não é um arquivo comum: é um pipe (FIFO)"_s;
    QTest::newRow("backup is a FIFO") << QStringList{u"check"_s, u"@/fifo.json"_s}
                                      << u"não é um arquivo comum: é um pipe (FIFO)"_s;
    // A parser that recurses once per level can run out of stack at this depth. The run must end
    // in an ordinary error, which is why the test also checks that the tool did not crash.
    QTest::newRow("preferences nested 60,000 deep")
        << QStringList{u"targets"_s} << u"não é um objeto JSON legível"_s;
    QTest::newRow("two files") << QStringList{u"check"_s, u"a.json"_s, u"b.json"_s}
                               << u"argumento a mais: \"b.json\""_s;
    QTest::newRow("missing file") << QStringList{u"check"_s, u"@/missing.json"_s}
                                  << u"o arquivo de backup não pode ser lido"_s;
    QTest::newRow("not JSON") << QStringList{u"targets"_s, u"@/not-json.json"_s}
                              << u"o arquivo de backup não pode ser lido"_s;
    QTest::newRow("JSON, not a backup") << QStringList{u"targets"_s, u"@/object.json"_s}
                                        << u"o arquivo não possui o formato esperado"_s;
    // Records are counted from 1 in the message, so the only one in the file is "dispositivo 1".
    QTest::newRow("bad record") << QStringList{u"check"_s, u"@/bad-record.json"_s}
                                << u"dispositivo 1"_s;
}

void TestCommandLineTool::refusesWithAClearMessage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // These files are written for every row, including those that don't use them; they stay
    // harmless because only a row's own arguments name them.
    writeFile(m_folder->filePath(u"not-json.json"_s), "{\"groups\": [");
    writeFile(m_folder->filePath(u"object.json"_s), "{\"version\": \"1.0\"}");
    writeFile(m_folder->filePath(u"bad-record.json"_s),
              R"({"groups": [], "equipments": [{"id": "e1", "port": 80}]})");
    QVERIFY(::mkfifo(QFile::encodeName(m_folder->filePath(u"fifo.json"_s)).constData(), 0600) == 0);
    const QString preferences = m_folder->filePath(u"config/Zelk/ZelkDeviceDiscovery.json"_s);
    const QByteArray tag = QTest::currentDataTag();
    // The setup depends on the start of the row's name, so renaming either row means changing this
    // test as well; otherwise the tool would find no store and report no error.
    if (tag.startsWith("preferences file is a FIFO")) {
        // mkfifo() doesn't create parent folders, and writeFile(), which does, isn't used for this
        // row.
        QDir().mkpath(QFileInfo(preferences).path());
        QVERIFY(::mkfifo(QFile::encodeName(preferences).constData(), 0600) == 0);
    } else if (tag.startsWith("preferences nested")) {
        // The brackets balance, so the text is well-formed JSON and only its depth can be the
        // reason for refusing it.
        writeFile(preferences,
                  "{\"other\": " + QByteArray(60000, '[') + QByteArray(60000, ']') + "}");
    }
    // QFETCH made a local copy of the list, so replacing in place leaves the table's row as it
    // was.
    for (QString &argument : arguments)
        argument.replace(u"@"_s, m_folder->path());

    const ToolProcess tool = ToolProcess::run(arguments, environment());
    QCOMPARE(tool.crashed, false);
    QCOMPARE(tool.exitCode, 2);
    // Nothing may reach standard output on an error, so that a program reading it never takes part
    // of a report for a whole one.
    QCOMPARE(tool.out, QByteArray());
    const QString error = QString::fromUtf8(tool.err);
    QVERIFY2(error.startsWith(u"zelk-discovery: erro: "_s), qPrintable(error));
    QVERIFY2(error.contains(message), qPrintable(error));
    // One line feed for the whole error, even when the argument itself holds a line break.
    QCOMPARE(error.count(u'\n'), 1);
}

void TestCommandLineTool::explainsItselfInPortuguese() {
    // Help is asked for with and without a command. Both give the general text on standard output
    // with exit code 0, since asking for help is no error.
    for (const QStringList &arguments :
         {QStringList{u"--help"_s}, QStringList{u"check"_s, u"-h"_s}}) {
        const ToolProcess tool = ToolProcess::run(arguments);
        QCOMPARE(tool.exitCode, 0);
        const QString help = QString::fromUtf8(tool.out);
        QVERIFY(help.startsWith(u"Uso: zelk-discovery <comando> [opções]"_s));
        for (
            const QString &part :
            {u"scan [--timeout S] [--interface IF] [--subnet CIDR]\n       [--format table|json|csv]"_s,
             u"check [ARQUIVO] [--timeout S] [--format table|json|prometheus]"_s,
             u"targets [ARQUIVO]"_s, u"Estado de saída:"_s})
            QVERIFY2(help.contains(part), qPrintable(part));
    }
}

void TestCommandLineTool::linksNeitherGuiNorWidgets() {
    QProcess ldd;
    ldd.start(u"ldd"_s, {QStringLiteral(ZELK_DISCOVERY_PATH)});
    // Waits for ldd to end; its output would otherwise still be incomplete or empty when it is
    // read.
    QVERIFY(ldd.waitForFinished());
    const QByteArray libraries = ldd.readAllStandardOutput();
    // The two libraries that must be present are checked first: they prove that ldd listed
    // something, as empty output would satisfy the two negative checks below.
    QVERIFY(libraries.contains("libQt6Core"));
    QVERIFY(libraries.contains("libQt6Network"));
    // ldd also lists what the libraries themselves need, so an indirect link to the GUI fails as
    // well. Without it the tool can run on a server that has no graphics libraries.
    QVERIFY(!libraries.contains("libQt6Gui"));
    QVERIFY(!libraries.contains("libQt6Widgets"));
}

// Creates a QCoreApplication and no GUI application, so the tests run without a display, while
// QProcess and QTcpServer still have the application object they expect.
QTEST_GUILESS_MAIN(TestCommandLineTool)
#include "tst_command_line_tool.moc"
