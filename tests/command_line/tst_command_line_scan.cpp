#include "core/data/catalogue/product_catalogue.h"
#include "core/domain/entities/device.h"
#include "network_namespace_pair.h"
#include "network_namespace_visit.h"
#include "tool_process.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUdpSocket>

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// The fields of one listed device, in the order of the CSV columns.
using Row = QStringList;

const QStringList csvColumns{u"host"_s,        u"modelo"_s,       u"nomeModelo"_s,  u"mac"_s,
                             u"ip"_s,          u"porta"_s,        u"zelkOs"_s,      u"hardware"_s,
                             u"webUrl"_s,      u"macZerado"_s,    u"ipDuplicado"_s, u"interface"_s,
                             u"ipInterface"_s, u"foraDaSubRede"_s};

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

// The rows as "host card card's-address wrong-subnet", sorted: replies that come by two cards
// have no fixed order between them.
QStringList cardsOf(const QList<Row> &rows) {
    QStringList found;
    for (const Row &row : rows) {
        QStringList fields{row.at(0)};
        for (const QString &column : {u"interface"_s, u"ipInterface"_s, u"foraDaSubRede"_s})
            fields.append(row.at(csvColumns.indexOf(column)));
        found.append(fields.join(u' '));
    }
    found.sort();
    return found;
}

// The device simulator in a namespace, until the end of the scope.
class Simulator {
public:
    Simulator(const QString &space, const QStringList &devices, const QStringList &options = {}) {
        QStringList arguments{u"netns"_s, u"exec"_s, space, QStringLiteral(DEVICE_SIM_PATH)};
        arguments += options;
        for (const QString &device : devices)
            arguments << u"--device"_s << device;
        m_process.start(u"ip"_s, arguments);
    }
    ~Simulator() {
        m_process.terminate();
        m_process.waitForFinished();
    }
    bool waitUntilListening() {
        if (!m_process.waitForStarted())
            return false;
        QByteArray said;
        QDeadlineTimer deadline(10s);
        while (!said.contains("listening") && !deadline.hasExpired()) {
            m_process.waitForReadyRead(100);
            said += m_process.readAllStandardOutput();
        }
        return said.contains("listening");
    }

private:
    QProcess m_process;
};

// A device that keeps sending its reply to one address though nobody asked, from inside a
// namespace, every 20 ms until the end of the scope.
class UnaskedReplies {
public:
    UnaskedReplies(const QString &space, const QByteArray &payload, const char *to) {
        {
            NetworkNamespaceVisit visit(space);
            if (visit.entered())
                m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(30303);
        ::inet_pton(AF_INET, to, &address.sin_addr);
        m_thread = std::thread([this, payload, address] {
            while (!m_stop) {
                ::sendto(m_fd, payload.constData(), std::size_t(payload.size()), 0,
                         reinterpret_cast<const sockaddr *>(&address), sizeof address);
                std::this_thread::sleep_for(20ms);
            }
        });
    }
    ~UnaskedReplies() {
        m_stop = true;
        m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool sending() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A namespace with nothing but its loopback interface, deleted at the end.
struct BareNamespace {
    const QString name = u"zelk-cli-bare-"_s + QString::number(QCoreApplication::applicationPid());
    bool created = QProcess::execute(u"ip"_s, {u"netns"_s, u"add"_s, name}) == 0;
    ~BareNamespace() {
        if (created)
            QProcess::execute(u"ip"_s, {u"netns"_s, u"del"_s, name});
    }
};

// A UDP socket on the discovery port inside a namespace, as another program would hold it: with
// port reuse on any address, or on one address only, created under another user id if asked.
class PortSharer {
public:
    PortSharer(const QString &space, const char *address, bool reusePort, uid_t user) {
        NetworkNamespaceVisit visit(space);
        if (!visit.entered() || ::seteuid(user) != 0)
            return;
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (reusePort)
            ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
        sockaddr_in bound{};
        bound.sin_family = AF_INET;
        bound.sin_port = htons(30303);
        ::inet_pton(AF_INET, address, &bound.sin_addr);
        m_bound = ::bind(m_fd, reinterpret_cast<const sockaddr *>(&bound), sizeof bound) == 0;
        m_restored = ::seteuid(0) == 0;
    }
    ~PortSharer() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isBound() const { return m_bound && m_restored; }

private:
    int m_fd = -1;
    bool m_bound = false;
    bool m_restored = false;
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
    void warnsOfOtherReceiversOnThePort_data();
    void warnsOfOtherReceiversOnThePort();
    void saysWhenTheListIsFull();
    void reportsAMissingInterface_data();
    void reportsAMissingInterface();
    void listensOnTheChosenCardOnly_data();
    void listensOnTheChosenCardOnly();
    void probesARoutedSubnet_data();
    void probesARoutedSubnet();
    void refusesBadInput_data();
    void refusesBadInput();

private:
    NetworkNamespacePair m_namespaces;
};

void TestCommandLineScan::initTestCase() {
    if (::geteuid() != 0)
        QSKIP("needs root to create network namespaces (run as root, as CI does)");
    if (QStandardPaths::findExecutable(u"ip"_s).isEmpty())
        QSKIP("needs the ip command of iproute2 to create network namespaces");
    // The app side gets three cards: two subnets with devices, and one towards a router.
    QString error = m_namespaces.create();
    if (error.isEmpty())
        error = m_namespaces.addSecondSubnet();
    if (error.isEmpty())
        error = m_namespaces.addRoutedSubnet();
    if (!error.isEmpty())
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

    const QString model12 = zelk::ProductCatalogue().modelNameOf(
        zelk::Device(u"h"_s, u"m"_s, u"ip"_s, u"12"_s, u"80"_s, u"---"_s, u"---"_s));
    const QString card = m_namespaces.appLink;
    const QString cardAddress = u"10.77.0.1/24"_s;
    const QList<Row> expected{
        {u"Sala-01"_s, u"12"_s, model12, u"02:AA:00:00:00:01"_s, u"10.77.0.11"_s, u"80"_s,
         u"3.2.0"_s, u"B"_s, u"http://10.77.0.11:80"_s, u"não"_s, u"sim"_s, card, cardAddress,
         u"não"_s},
        {u"Sala-02"_s, u"---"_s, u"Modelo Desconhecido"_s, u"00:00:00:00:00:00"_s, u"10.77.0.12"_s,
         u"80"_s, u"---"_s, u"---"_s, u"http://10.77.0.12:80"_s, u"sim"_s, u"não"_s, card,
         cardAddress, u"não"_s},
        {u"Rack,\"B\""_s, u"12"_s, model12, u"02:AA:00:00:00:03"_s, u"10.77.0.11"_s, u"80"_s,
         u"3.4.1"_s, u"B"_s, u"http://10.77.0.11:80"_s, u"não"_s, u"sim"_s, card, cardAddress,
         u"não"_s},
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
                               "duplicado(s), 0 fora da sub-rede\n"),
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

void TestCommandLineScan::warnsOfOtherReceiversOnThePort_data() {
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("reusePort");
    QTest::addColumn<uint>("user");
    QTest::addColumn<bool>("takesEveryReply");
    QTest::newRow("a second socket with port reuse")
        << QByteArray("0.0.0.0") << true << 0u << false;
    // Bound to the card's own address, it is the one the system hands every reply to.
    QTest::newRow("another user's socket on the card's address")
        << QByteArray("10.77.0.1") << false << 65534u << true;
}

// Replies may go to another socket on the port: the scan says so, naming the program, and a
// scan that got nothing gives that as its reason.
void TestCommandLineScan::warnsOfOtherReceiversOnThePort() {
    QFETCH(QByteArray, address);
    QFETCH(bool, reusePort);
    QFETCH(uint, user);
    QFETCH(bool, takesEveryReply);
    PortSharer sharer(m_namespaces.app, address.constData(), reusePort, uid_t(user));
    QVERIFY(sharer.isBound());
    Simulator simulator(m_namespaces.sim,
                        {u"from=10.77.0.11,host=Sala-01,mac=02:AA:00:00:00:01"_s});
    QVERIFY(simulator.waitUntilListening());

    const ToolProcess tool =
        ToolProcess::run({u"scan"_s, u"--timeout=0.5"_s}, {}, inNamespace(m_namespaces.app));
    QCOMPARE(tool.crashed, false);
    QFile comm(u"/proc/self/comm"_s);
    QVERIFY(comm.open(QIODevice::ReadOnly));
    const QByteArray warning = "zelk-discovery: aviso: outro programa também recebe na porta "
                               "30303: " +
                               comm.readAll().trimmed() + " (PID " +
                               QByteArray::number(QCoreApplication::applicationPid()) +
                               "); respostas podem ir para ele\n";
    QVERIFY2(tool.err.contains(warning), tool.err);
    if (takesEveryReply) {
        QCOMPARE(tool.exitCode, 1);
        QVERIFY2(tool.out.contains("0 dispositivo(s) encontrado(s)"), tool.out);
    }
}

// Past the list's limit, further devices are left out, and the scan says so.
void TestCommandLineScan::saysWhenTheListIsFull() {
    Simulator simulator(m_namespaces.sim, {}, {u"--generate"_s, u"100500"_s, u"--quiet"_s});
    QVERIFY(simulator.waitUntilListening());
    // On a loaded machine the replies take several seconds to come in (a two-second scan saw
    // 27,000 to 73,000 of them): the scan listens long enough for them all.
    const ToolProcess tool = ToolProcess::run({u"scan"_s, u"--timeout=8"_s, u"--format=csv"_s}, {},
                                              inNamespace(m_namespaces.app));
    QCOMPARE(tool.exitCode, 0);
    QCOMPARE(tool.out.count('\n'), 100001); // the title and the 100,000 devices the list holds
    QVERIFY2(tool.err.contains("zelk-discovery: aviso: lista cheia: a lista chegou a 100.000 "
                               "dispositivos e os demais que responderam ficaram de fora\n"),
             tool.err);
}

void TestCommandLineScan::reportsAMissingInterface_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("broadcast alone")
        << QStringList() << 2
        << QByteArray("zelk-discovery: erro: nenhuma interface de rede ativa com endereço IPv4 "
                      "para enviar o broadcast\n");
    // A routed search needs no card that broadcasts (a VPN may carry it): it goes on.
    QTest::newRow("and a routed subnet")
        << QStringList{u"--subnet=10.80.0.0/30"_s} << 1
        << QByteArray("zelk-discovery: aviso: nenhuma interface de rede ativa pode enviar "
                      "broadcast\n");
}

void TestCommandLineScan::reportsAMissingInterface() {
    QFETCH(QStringList, options);
    BareNamespace bare;
    QVERIFY(bare.created);
    const ToolProcess tool = ToolProcess::run(QStringList{u"scan"_s, u"--timeout=0.2"_s} + options,
                                              {}, inNamespace(bare.name));
    QTEST(tool.exitCode, "exitCode");
    QTEST(tool.err, "message");
}

void TestCommandLineScan::listensOnTheChosenCardOnly_data() {
    QTest::addColumn<QString>("card");
    QTest::addColumn<QStringList>("expected");
    const QString firstCard = m_namespaces.appLink + u" 10.77.0.1/24 "_s;
    const QString secondCard = m_namespaces.secondLink + u" 10.78.0.1/24 "_s;
    const QString first = u"Primeira "_s + firstCard + u"não"_s;
    const QString factory = u"Fabrica "_s + firstCard + u"sim"_s;
    const QString second = u"Segunda "_s + secondCard + u"não"_s;
    const QString unasked = u"Intruso "_s + secondCard + u"não"_s;
    QTest::newRow("every card") << QString() << QStringList{factory, unasked, first, second};
    QTest::newRow("the first card") << m_namespaces.appLink << QStringList{factory, first};
    QTest::newRow("the second card") << m_namespaces.secondLink << QStringList{unasked, second};
}

// Probes leave by the chosen card alone, and replies that come by another card, here one
// nobody asked for, are not listed; the device with its factory address on another subnet is
// flagged in the JSON.
void TestCommandLineScan::listensOnTheChosenCardOnly() {
    QFETCH(QString, card);
    Simulator first(m_namespaces.sim, {u"from=10.77.0.11,host=Primeira,mac=02:AA:00:00:01:01"_s,
                                       u"from=192.168.50.7,host=Fabrica,mac=02:AA:00:00:01:02"_s});
    Simulator second(m_namespaces.sim2, {u"from=10.78.0.21,host=Segunda,mac=02:AA:00:00:02:01"_s});
    QVERIFY(first.waitUntilListening());
    QVERIFY(second.waitUntilListening());
    UnaskedReplies unasked(m_namespaces.sim2, "Intruso\n02:AA:00:00:02:02", "10.78.0.1");
    QVERIFY(unasked.sending());

    QStringList arguments{u"scan"_s, u"--timeout=0.5"_s, u"--format=json"_s};
    if (!card.isEmpty())
        arguments << u"--interface"_s << card;
    const ToolProcess tool = ToolProcess::run(arguments, {}, inNamespace(m_namespaces.app));
    QCOMPARE(tool.err, QByteArray());
    QCOMPARE(tool.exitCode, 0);
    QTEST(cardsOf(rowsOfJson(tool.out)), "expected");
}

void TestCommandLineScan::probesARoutedSubnet_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("expected");
    // Through the router, off the subnet of the card it answered on by design: not flagged.
    const QStringList remote{u"Remoto "_s + m_namespaces.routerLink + u" 10.79.0.1/24 não"_s};
    QTest::newRow("broadcast alone") << QStringList() << 1 << QStringList();
    QTest::newRow("and the routed subnet")
        << QStringList{u"--subnet"_s, u"10.80.0.0/24"_s} << 0 << remote;
    QTest::newRow("on the card towards the router")
        << QStringList{u"--subnet=10.80.0.7/24"_s, u"--interface"_s, m_namespaces.routerLink} << 0
        << remote;
    QTest::newRow("on another card, which the reply does not come by")
        << QStringList{u"--subnet=10.80.0.0/24"_s, u"--interface"_s, m_namespaces.appLink} << 1
        << QStringList();
}

// The broadcast stops at the router; the unicast probes of --subnet cross it.
void TestCommandLineScan::probesARoutedSubnet() {
    QFETCH(QStringList, options);
    Simulator far(m_namespaces.far, {u"from=10.80.0.21,host=Remoto,mac=02:AA:00:00:03:01"_s},
                  {u"--listen"_s, u"0.0.0.0"_s});
    QVERIFY(far.waitUntilListening());

    const ToolProcess tool =
        ToolProcess::run(QStringList{u"scan"_s, u"--timeout=0.5"_s, u"--format=csv"_s} + options,
                         {}, inNamespace(m_namespaces.app));
    QCOMPARE(tool.err, QByteArray());
    QTEST(tool.exitCode, "exitCode");
    QList<Row> rows = parseCsv(QString::fromUtf8(tool.out));
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows.takeFirst(), csvColumns);
    QTEST(cardsOf(rows), "expected");
}

void TestCommandLineScan::refusesBadInput_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("card that does not exist")
        << QStringList{u"scan"_s, u"--interface"_s, u"zk-nenhuma"_s}
        << u"a interface de rede \"zk-nenhuma\" não existe (interfaces que podem enviar "
           "broadcast: "_s;
    QTest::newRow("card that cannot broadcast")
        << QStringList{u"scan"_s, u"--interface=lo"_s}
        << u"a interface de rede \"lo\" não pode enviar broadcast"_s;
    QTest::newRow("card not named")
        << QStringList{u"scan"_s, u"--interface"_s} << u"a opção --interface precisa de um valor"_s;
    QTest::newRow("card named empty") << QStringList{u"scan"_s, u"--interface="_s}
                                      << u"a opção --interface precisa de um valor"_s;
    QTest::newRow("subnet not named")
        << QStringList{u"scan"_s, u"--subnet"_s} << u"a opção --subnet precisa de um valor"_s;
    QTest::newRow("address without prefix")
        << QStringList{u"scan"_s, u"--subnet"_s, u"10.80.0.0"_s}
        << u"sub-rede inválida \"10.80.0.0\": formato inválido"_s;
    QTest::newRow("prefix past 32") << QStringList{u"scan"_s, u"--subnet=10.80.0.0/33"_s}
                                    << u"sub-rede inválida \"10.80.0.0/33\": prefixo inválido"_s;
    QTest::newRow("wider than /20") << QStringList{u"scan"_s, u"--subnet=10.80.0.0/19"_s}
                                    << u"sub-rede inválida \"10.80.0.0/19\": rede grande demais"_s;
    QTest::newRow("loopback subnet")
        << QStringList{u"scan"_s, u"--subnet=127.0.0.0/24"_s}
        << u"sub-rede inválida \"127.0.0.0/24\": esta rede não pode conter dispositivos"_s;
    QTest::newRow("multicast subnet")
        << QStringList{u"scan"_s, u"--subnet=239.1.2.0/24"_s}
        << u"sub-rede inválida \"239.1.2.0/24\": esta rede não pode conter dispositivos"_s;
    QTest::newRow("subnet for check") << QStringList{u"check"_s, u"--subnet=10.80.0.0/24"_s}
                                      << u"opção desconhecida para \"check\": --subnet"_s;
}

// Refused before any probe: nothing on the standard output, one line on the error output.
void TestCommandLineScan::refusesBadInput() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const ToolProcess tool = ToolProcess::run(arguments, {}, inNamespace(m_namespaces.app));
    QCOMPARE(tool.crashed, false);
    QCOMPARE(tool.exitCode, 2);
    QCOMPARE(tool.out, QByteArray());
    const QString error = QString::fromUtf8(tool.err);
    QVERIFY2(error.startsWith(u"zelk-discovery: erro: "_s + message), qPrintable(error));
    QCOMPARE(error.count(u'\n'), 1);
}

QTEST_GUILESS_MAIN(TestCommandLineScan)
#include "tst_command_line_scan.moc"
