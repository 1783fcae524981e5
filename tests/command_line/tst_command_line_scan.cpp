#include "domain/entities/device.h"
#include "network_namespace_pair.h"
#include "network_namespace_visit.h"
#include "tool_process.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUdpSocket>

#include <nlohmann/json.hpp>

#include <unistd.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The fields of one listed device, in the order of the CSV columns.
using Row = QStringList;

const QStringList csvColumns{u"host"_s,   u"modelo"_s,    u"nomeModelo"_s, u"mac"_s,
                             u"ip"_s,     u"porta"_s,     u"zelkOs"_s,     u"hardware"_s,
                             u"webUrl"_s, u"macZerado"_s, u"ipDuplicado"_s};

// RFC 4180: fields separated by commas, lines by CR LF, quoted fields with doubled quotes.
QList<Row> parseCsv(const QString &text) {
    QList<Row> rows;
    Row row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"')
                field += u'"', ++i;
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row.append(std::exchange(field, {}));
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            row.append(std::exchange(field, {}));
            rows.append(std::exchange(row, {}));
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

QList<Row> rowsOfJson(const QByteArray &text) {
    QList<Row> rows;
    for (const Json &device : Json::parse(text.toStdString())) {
        Row row;
        for (const QString &column : csvColumns) {
            const Json &value = device.at(column.toStdString());
            row.append(value.is_boolean() ? (value.get<bool>() ? u"sim"_s : u"não"_s)
                                          : QString::fromStdString(value.get<std::string>()));
        }
        rows.append(row);
    }
    return rows;
}

// A namespace with nothing but its loopback interface, deleted at the end.
struct BareNamespace {
    const QString name = u"zelk-cli-bare-"_s + QString::number(QCoreApplication::applicationPid());
    bool created = QProcess::execute(u"ip"_s, {u"netns"_s, u"add"_s, name}) == 0;
    ~BareNamespace() {
        if (created)
            QProcess::execute(u"ip"_s, {u"netns"_s, u"del"_s, name});
    }
};

QStringList inNamespace(const QString &name) {
    return {u"ip"_s, u"netns"_s, u"exec"_s, name};
}

} // namespace

// zelk-discovery scan between two network namespaces joined by a veth pair: the tool broadcasts
// for real in one, the device simulator answers from the other.
class TestCommandLineScan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void listsWhatTheDevicesSent();
    void exitsWithOneWhenNoDeviceAnswers();
    void reportsAHeldPort();
    void reportsAMissingInterface();

private:
    NetworkNamespacePair m_namespaces;
};

void TestCommandLineScan::initTestCase() {
    if (::geteuid() != 0)
        QSKIP("needs root to create network namespaces (run as root, as CI does)");
    if (QStandardPaths::findExecutable(u"ip"_s).isEmpty())
        QSKIP("needs the ip command of iproute2 to create network namespaces");
    if (const QString error = m_namespaces.create(); !error.isEmpty())
        QSKIP(qPrintable(u"cannot create network namespaces here: "_s + error));
}

// JSON and CSV hold the same devices: one per MAC address in the order of the first reply,
// with the zeroed-MAC and shared-IP warnings, and nothing of the malformed reply.
void TestCommandLineScan::listsWhatTheDevicesSent() {
    QProcess simulator;
    simulator.start(
        u"ip"_s,
        {u"netns"_s, u"exec"_s, m_namespaces.sim, QStringLiteral(DEVICE_SIM_PATH), u"--device"_s,
         u"from=10.77.0.11,host=Sala-01,mac=02:AA:00:00:00:01,model=12"_s, u"--device"_s,
         u"from=10.77.0.12,host=Sala-02,mac=00:00:00:00:00:00,lines=2"_s, u"--device"_s,
         u"from=10.77.0.11,host=Rack\\,\"B\",mac=02:AA:00:00:00:03,lines=5,os=3.4.1"_s,
         u"--device"_s, u"from=10.77.0.13,host=Quebrado,mac=02:AA:00:00:00:04,lines=3"_s});
    QVERIFY(simulator.waitForStarted());
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += simulator.readAllStandardOutput()).contains("listening"),
                             10000);

    const QString model12 =
        zelk::Device(u"h"_s, u"m"_s, u"ip"_s, u"12"_s, u"80"_s, u"---"_s, u"---"_s).nomeModelo();
    const QList<Row> expected{
        {u"Sala-01"_s, u"12"_s, model12, u"02:AA:00:00:00:01"_s, u"10.77.0.11"_s, u"80"_s,
         u"3.2.0"_s, u"B"_s, u"http://10.77.0.11:80"_s, u"não"_s, u"sim"_s},
        {u"Sala-02"_s, u"---"_s, u"Modelo Desconhecido"_s, u"00:00:00:00:00:00"_s, u"10.77.0.12"_s,
         u"80"_s, u"---"_s, u"---"_s, u"http://10.77.0.12:80"_s, u"sim"_s, u"não"_s},
        {u"Rack,\"B\""_s, u"12"_s, model12, u"02:AA:00:00:00:03"_s, u"10.77.0.11"_s, u"80"_s,
         u"3.4.1"_s, u"B"_s, u"http://10.77.0.11:80"_s, u"não"_s, u"sim"_s},
    };
    for (const QString &format : {u"json"_s, u"csv"_s}) {
        const ToolProcess tool =
            ToolProcess::run({u"scan"_s, u"--timeout"_s, u"0.5"_s, u"--format"_s, format}, {},
                             inNamespace(m_namespaces.app));
        QCOMPARE(tool.err, QByteArray());
        QCOMPARE(tool.exitCode, 0);
        QList<Row> rows =
            format == u"json"_s ? rowsOfJson(tool.out) : parseCsv(QString::fromUtf8(tool.out));
        if (format == u"csv"_s) {
            QVERIFY(!rows.isEmpty());
            QCOMPARE(rows.takeFirst(), csvColumns);
        }
        QCOMPARE(rows.size(), expected.size());
        QCOMPARE(rows, expected);
    }
    simulator.terminate();
    simulator.waitForFinished();
}

// Only the tool's own probes come back; they are not devices.
void TestCommandLineScan::exitsWithOneWhenNoDeviceAnswers() {
    const ToolProcess tool =
        ToolProcess::run({u"scan"_s, u"--timeout=0.2"_s}, {}, inNamespace(m_namespaces.app));
    QCOMPARE(tool.err, QByteArray());
    QCOMPARE(tool.exitCode, 1);
    QVERIFY2(tool.out.endsWith("0 dispositivo(s) encontrado(s), 0 com MAC zerado, 0 IP(s) "
                               "duplicado(s)\n"),
             tool.out);
}

// Another program holds the discovery port without sharing it.
void TestCommandLineScan::reportsAHeldPort() {
    QUdpSocket holder;
    {
        NetworkNamespaceVisit visit(m_namespaces.app);
        QVERIFY(visit.entered());
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, 30303, QAbstractSocket::DontShareAddress));
    }
    const ToolProcess tool =
        ToolProcess::run({u"scan"_s, u"--format=json"_s}, {}, inNamespace(m_namespaces.app));
    QCOMPARE(tool.crashed, false);
    QCOMPARE(tool.exitCode, 2);
    QCOMPARE(tool.out, QByteArray());
    QVERIFY2(tool.err.startsWith("zelk-discovery: erro: a porta UDP 30303 não pode ser usada ("),
             tool.err);
    QVERIFY2(tool.err.endsWith("outro programa a ocupa\n"), tool.err);
}

void TestCommandLineScan::reportsAMissingInterface() {
    BareNamespace bare;
    QVERIFY(bare.created);
    const ToolProcess tool = ToolProcess::run({u"scan"_s}, {}, inNamespace(bare.name));
    QCOMPARE(tool.exitCode, 2);
    QCOMPARE(tool.err, "zelk-discovery: erro: nenhuma interface de rede ativa com endereço IPv4 "
                       "para enviar o broadcast\n");
}

QTEST_GUILESS_MAIN(TestCommandLineScan)
#include "tst_command_line_scan.moc"
