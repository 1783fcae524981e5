/*
 * Runs a DeviceController against a fake repository whose replies, held broadcasts and failures
 * the tests set by hand, and checks the list, the filter, the counts and the reason given for a
 * fruitless search. init() builds repository, use case and controller afresh for a test, and
 * cleanup() takes them down in reverse. Replies sent through receive() are merged when it returns,
 * so plain comparisons may follow; a test that publishes directly has to poll with the QTRY_
 * macros, which keep the event loop turning. A few tests build another controller on the same
 * repository.
 */
#include "core/controllers/device_controller.h"
#include "core/data/catalogue/product_catalogue.h"
#include "core/domain/entities/discovery_failure.h"
#include "core/domain/usecases/discover_devices.h"
#include "core/models/device_filter_proxy_model.h"
#include "core/models/device_list_model.h"
#include "fake_device_repository.h"
#include "recording_notifier.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>

// Lets the data table of explainsASearchThatFoundNothing() hold a std::exception_ptr column, since
// QTest stores its cells by metatype.
Q_DECLARE_METATYPE(std::exception_ptr)

using namespace zelk;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The discovery tab's state, fed by a fake device stream.
class TestDeviceController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls init() and cleanup() around each test function, and around each data row of a
    // test that has a _data() function, so no row sees the list of the one before.
    void init();
    void warnsOfOtherReceiversOnThePort();
    void cleanup();

    void mergesRepliesByExactMacInPlace();
    void keepsRepliesWithoutMacApart();
    void runScansForTheWindowAndKeepsLateReplies();
    void ignoresASecondRunWhileOneIsUnderWay();
    void clearingDuringARunEmptiesAndRefills();
    void failedRunEndsSilentlyAndKeepsWhatArrived();
    void stopsAddingDevicesAtTheLimit();
    void explainsASearchThatFoundNothing_data();
    void explainsASearchThatFoundNothing();
    void filtersByTheUnionOfSelectedCategories_data();
    void filtersByTheUnionOfSelectedCategories();
    void countsIpConflicts();
    void repliesOfOneTurnMakeOneInsertion();
    void propertiesAnnounceTheirChanges();
    void destroyingEndsTheSubscription();

private:
    // The device with the given modelo, MAC and address, as a reply would give it.
    static Device device(const QString &host, const QString &mac, const QString &ip = u"10.0.0.1"_s,
                         const QString &model = u"12"_s);
    void receive(const QList<Device> &devices);
    QStringList hosts() const;
    QStringList shownHosts() const;

    // The catalogue is constant, so one instance serves the whole run and init() leaves it alone.
    const ProductCatalogue m_catalogue;
    RecordingNotifier m_notifier;
    // Declared in the order in which init() builds them, each from the ones above; members are
    // destroyed in reverse, so the order also holds if cleanup() has not run.
    std::unique_ptr<FakeDeviceRepository> m_repository;
    std::unique_ptr<DiscoverDevices> m_discoverDevices;
    std::unique_ptr<DeviceController> m_controller;
    std::unique_ptr<QAbstractItemModelTester> m_listTester;
    std::unique_ptr<QAbstractItemModelTester> m_filterTester;
};

void TestDeviceController::init() {
    // The notifier lives as long as the test object, so messages kept from an earlier test would
    // spoil the checks on how many were shown.
    m_notifier.shown.clear();
    m_repository = std::make_unique<FakeDeviceRepository>();
    m_discoverDevices = std::make_unique<DiscoverDevices>(*m_repository);
    // The 50ms is the time a run stays open for replies. It is short so that a test can wait for a
    // run to end well within the default timeout of the QTRY_ macros.
    m_controller = std::make_unique<DeviceController>(*m_discoverDevices, *m_repository,
                                                      m_catalogue, m_notifier, 50ms);
    // The testers listen to the model signals for the whole test and fail it when rows and signals
    // disagree, so even a test about counts also checks that both models behave.
    m_listTester = std::make_unique<QAbstractItemModelTester>(
        m_controller->devices(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_filterTester = std::make_unique<QAbstractItemModelTester>(
        m_controller->shownDevices(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestDeviceController::cleanup() {
    // The testers watch models reached through the controller, so they go before it; the use case
    // goes before the repository it was built on.
    m_filterTester.reset();
    m_listTester.reset();
    m_controller.reset();
    m_discoverDevices.reset();
    m_repository.reset();
}

Device TestDeviceController::device(const QString &host, const QString &mac, const QString &ip,
                                    const QString &model) {
    // The last three fields are the same for every device here, as no test in this class looks at
    // them.
    return Device(host, mac, ip, model, u"80"_s, u"3.1"_s, u"B"_s);
}

// Delivers the replies and waits until the controller has merged them into its list.
void TestDeviceController::receive(const QList<Device> &devices) {
    // Both waits are needed. Just after publishing, the controller may have no pending replies
    // simply because none has reached it yet, so the signals are counted first and the merge is
    // awaited second.
    QSignalSpy delivered(m_repository.get(), &DeviceRepository::deviceDiscovered);
    for (const Device &each : devices)
        m_repository->publish(each);
    QTRY_COMPARE(delivered.size(), devices.size());
    QTRY_VERIFY(!m_controller->hasPendingReplies());
}

// Hosts of the unfiltered list in row order, which is the order in which the devices first
// answered.
QStringList TestDeviceController::hosts() const {
    QStringList result;
    const DeviceListModel *list = m_controller->devices();
    for (int row = 0; row < list->rowCount(); ++row)
        result.append(list->deviceAt(row).host());
    return result;
}

// Hosts of the filtered rows. The proxy is read through the general model interface, so the host
// comes by role instead of from deviceAt().
QStringList TestDeviceController::shownHosts() const {
    QStringList result;
    const QAbstractItemModel *shown = m_controller->shownDevices();
    for (int row = 0; row < shown->rowCount(); ++row)
        result.append(shown->index(row, 0).data(DeviceListModel::HostRole).toString());
    return result;
}

void TestDeviceController::mergesRepliesByExactMacInPlace() {
    receive({device(u"a"_s, u"AA:BB:CC:00:00:01"_s), device(u"b"_s, u"AA:BB:CC:00:00:02"_s),
             device(u"a"_s, u"AA:BB:CC:00:00:01"_s), device(u"a"_s, u"AA:BB:CC:00:00:01"_s),
             // Another case or other separators make another device.
             device(u"c"_s, u"aa:bb:cc:00:00:01"_s), device(u"d"_s, u"AA-BB-CC-00-00-01"_s),
             device(u"a2"_s, u"AA:BB:CC:00:00:01"_s, u"10.0.0.9"_s)});

    QCOMPARE(hosts(), (QStringList{u"a2"_s, u"b"_s, u"c"_s, u"d"_s}));
    QCOMPARE(m_controller->devices()->deviceAt(0).ip(), u"10.0.0.9"_s);
}

void TestDeviceController::keepsRepliesWithoutMacApart() {
    // Neither the dashes nor an empty text counts as a MAC address, so two replies with the same
    // placeholder must give two rows; used as a key, they would fold these four devices into two.
    receive({device(u"a"_s, u"---"_s), device(u"b"_s, u"---"_s), device(u"c"_s, QString()),
             device(u"d"_s, QString())});
    QCOMPARE(hosts(), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
}

void TestDeviceController::runScansForTheWindowAndKeepsLateReplies() {
    // This device is from before the run, so the empty list below shows that starting a run drops
    // what was there.
    receive({device(u"old"_s, u"AA:BB:CC:00:00:09"_s)});

    m_controller->startDiscovery();
    // Checked without letting the event loop turn: the scanning state, the emptied list and the
    // broadcast must all be in place when startDiscovery() returns.
    QVERIFY(m_controller->isScanning());
    QCOMPARE(m_controller->devices()->rowCount(), 0);
    QCOMPARE(m_repository->broadcastCalls, 1);

    receive({device(u"a"_s, u"AA:BB:CC:00:00:01"_s)});
    QTRY_VERIFY(!m_controller->isScanning());
    // This reply comes after the window has closed. Replies are merged whether or not a run is
    // under way, so it joins the list and does not start a new one.
    receive({device(u"late"_s, u"AA:BB:CC:00:00:02"_s)});
    QCOMPARE(hosts(), (QStringList{u"a"_s, u"late"_s}));
}

void TestDeviceController::ignoresASecondRunWhileOneIsUnderWay() {
    // With the broadcast held, the run stays open until release(), however long receive() takes;
    // the 50ms window alone might close before the second call.
    m_repository->holdBroadcast = true;
    m_controller->startDiscovery();
    receive({device(u"a"_s, u"AA:BB:CC:00:00:01"_s)});

    m_controller->startDiscovery();
    QCOMPARE(m_repository->broadcastCalls, 1);
    QCOMPARE(hosts(), QStringList{u"a"_s}); // not emptied by the ignored call

    // The hold is lifted before the release so that the broadcast of the next run is not held as
    // well.
    m_repository->holdBroadcast = false;
    m_repository->release();
    QTRY_VERIFY(!m_controller->isScanning());
    // Once the first run has ended a call counts again, which shows that the guard is the running
    // search and not a lasting flag.
    m_controller->startDiscovery();
    QCOMPARE(m_repository->broadcastCalls, 2);
    QTRY_VERIFY(!m_controller->isScanning());
}

void TestDeviceController::clearingDuringARunEmptiesAndRefills() {
    m_repository->holdBroadcast = true;
    m_controller->startDiscovery();
    // Selected so that the clear below has a filter to drop.
    m_controller->toggleCategory(u"PDUs"_s);
    receive({device(u"a"_s, u"AA:BB:CC:00:00:01"_s, u"10.0.0.1"_s),
             device(u"b"_s, u"AA:BB:CC:00:00:02"_s, u"10.0.0.1"_s)});

    m_controller->clearDevices();
    QCOMPARE(m_controller->devices()->rowCount(), 0);
    QVERIFY(m_controller->selectedCategories().isEmpty());
    QVERIFY(m_controller->isScanning());
    QCOMPARE(m_controller->ipConflictCount(), 0);

    // Entries known before the clear are new entries now, at their new positions.
    receive({device(u"c"_s, u"AA:BB:CC:00:00:03"_s, u"10.0.0.2"_s),
             device(u"b2"_s, u"AA:BB:CC:00:00:02"_s, u"10.0.0.1"_s),
             device(u"b3"_s, u"AA:BB:CC:00:00:02"_s, u"10.0.0.1"_s)});
    // The second MAC was known before the clear, yet it is added behind c as a new device, and its
    // next reply then replaces it in place.
    QCOMPARE(hosts(), (QStringList{u"c"_s, u"b3"_s}));
    // Just one device now has 10.0.0.1. A count left over from before the clear would still report
    // a conflict.
    QVERIFY(!m_controller->hasIpConflict(u"10.0.0.1"_s));

    m_repository->release();
    QTRY_VERIFY(!m_controller->isScanning());
}

void TestDeviceController::failedRunEndsSilentlyAndKeepsWhatArrived() {
    // The hold lets the device arrive first; the failure is then handed over on release().
    m_repository->holdBroadcast = true;
    m_repository->failure = std::make_exception_ptr(std::runtime_error("bind failed"));
    // A long window: only the failure can end this run in time.
    DeviceController controller(*m_discoverDevices, *m_repository, m_catalogue, m_notifier, 1h);

    // The controller from init() hears the same repository, so the checks here read the local one.
    controller.startDiscovery();
    m_repository->publish(device(u"a"_s, u"AA:BB:CC:00:00:01"_s));
    // Waiting for the merge before the release fixes the order: the device is in the list when the
    // run fails, and has to stay there.
    QTRY_COMPARE(controller.foundCount(), 1);
    m_repository->release();
    QTRY_VERIFY(!controller.isScanning());
    QCOMPARE(controller.foundCount(), 1);
}

void TestDeviceController::stopsAddingDevicesAtTheLimit() {
    DeviceController controller(*m_discoverDevices, *m_repository, m_catalogue, m_notifier, 50ms,
                                nullptr, 3);
    // With a limit of 3, d1 to d3 fill the list while d4 and d5 are turned away. Two refusals must
    // still announce a full list just once.
    QSignalSpy full(&controller, &DeviceController::listFullChanged);
    for (int i = 1; i <= 5; ++i)
        m_repository->publish(
            device(u"d"_s + QString::number(i), u"AA:00:0"_s + QString::number(i)));
    // A known device still answers in place once the list is full.
    m_repository->publish(device(u"d2-renamed"_s, u"AA:00:02"_s));
    QTRY_COMPARE(full.size(), 1);
    // The renamed reply has the MAC of d2, so it updates row 1 although the list is full; the
    // limit holds back new devices, not new answers.
    QTRY_COMPARE(controller.devices()->deviceAt(1).host(), u"d2-renamed"_s);
    QCOMPARE(controller.foundCount(), 3);
    QVERIFY(controller.isListFull());

    // Clearing also lifts the full state: d5, refused above, is accepted now.
    controller.clearDevices();
    QVERIFY(!controller.isListFull());
    m_repository->publish(device(u"d5"_s, u"AA:00:05"_s));
    QTRY_COMPARE(controller.foundCount(), 1);
}

void TestDeviceController::explainsASearchThatFoundNothing_data() {
    using Kind = DiscoveryFailure::Kind;
    // A row gives the failure of the broadcast, then the problem and the exact text the controller
    // must make of it.
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<SearchProblem>("problem");
    QTest::addColumn<QString>("text");

    // An empty exception_ptr stands for a broadcast that went well, so the one thing to report is
    // that nobody answered.
    QTest::newRow("no answer") << std::exception_ptr() << SearchProblem::NoAnswer
                               << u"Nenhum dispositivo respondeu à busca"_s;
    QTest::newRow("port held by a named program")
        << std::make_exception_ptr(DiscoveryFailure(Kind::PortInUse, u"outro (PID 42)"_s))
        << SearchProblem::PortInUse << u"A porta UDP 30303 está em uso por outro (PID 42)"_s;
    QTest::newRow("port held by a program whose name acts on a terminal")
        << std::make_exception_ptr(
               DiscoveryFailure(Kind::PortInUse, u"x\n\x1b[2J\u202Eevil (PID 42)"_s))
        << SearchProblem::PortInUse
        << u"A porta UDP 30303 está em uso por x\\n\\x1B[2J\\u202Eevil (PID 42)"_s;
    // Without a detail the sentence falls back to "outro programa", so it has no gap where the
    // name would be.
    QTest::newRow("port held, holder unknown")
        << std::make_exception_ptr(DiscoveryFailure(Kind::PortInUse, {}))
        << SearchProblem::PortInUse << u"A porta UDP 30303 está em uso por outro programa"_s;
    QTest::newRow("no card can broadcast")
        << std::make_exception_ptr(DiscoveryFailure(Kind::NoBroadcastInterface, {}))
        << SearchProblem::NoBroadcastInterface
        << u"Nenhuma interface de rede ativa pode enviar broadcast"_s;
    QTest::newRow("every send refused")
        << std::make_exception_ptr(
               DiscoveryFailure(Kind::SendsFailed, u"Operation not permitted"_s))
        << SearchProblem::SendsFailed
        << u"O sistema recusou o envio de todas as buscas (Operation not permitted)"_s;
    // An exception of another type than DiscoveryFailure is reported as BindFailed, with its
    // what() text in brackets.
    QTest::newRow("any other failure")
        << std::make_exception_ptr(std::runtime_error("boom")) << SearchProblem::BindFailed
        << u"Não foi possível abrir a porta UDP 30303 (boom)"_s;
}

// The reason stays until the next search, which starts afresh; "Limpar Tabela" drops it.
void TestDeviceController::explainsASearchThatFoundNothing() {
    QFETCH(std::exception_ptr, failure);
    QFETCH(SearchProblem, problem);
    QFETCH(QString, text);
    // Created before the first run, so that the single change from None to the expected problem is
    // counted; starting that run changes nothing, as there is no problem yet.
    QSignalSpy changes(m_controller.get(), &DeviceController::searchProblemChanged);
    m_repository->failure = failure;

    m_controller->startDiscovery();
    QTRY_VERIFY(!m_controller->isScanning());
    QCOMPARE(m_controller->searchProblem(), problem);
    QCOMPARE(m_controller->searchProblemText(), text);
    // The wording of the hint is left open here; there just has to be one.
    QVERIFY(!m_controller->searchProblemHint().isEmpty());
    QCOMPARE(changes.size(), 1);

    // From here on the broadcasts succeed, so the rest of the test runs alike for each data row.
    m_repository->failure = nullptr;
    m_controller->startDiscovery();
    // Read straight after the start, before the run can end, to show that the start itself drops
    // the old reason.
    QCOMPARE(m_controller->searchProblem(), SearchProblem::None);
    m_repository->publish(device(u"a"_s, u"AA:BB:CC:00:00:01"_s));
    QTRY_VERIFY(!m_controller->isScanning());
    QCOMPARE(m_controller->searchProblem(), SearchProblem::None);

    // The third run gets no reply and no failure, so it ends with NoAnswer in each data row, which
    // gives the last clear a reason to remove.
    m_controller->clearDevices();
    m_controller->startDiscovery();
    QTRY_VERIFY(!m_controller->isScanning());
    QCOMPARE(m_controller->searchProblem(), SearchProblem::NoAnswer);
    m_controller->clearDevices();
    QCOMPARE(m_controller->searchProblem(), SearchProblem::None);
}

// Other sockets on the port may be handed the replies: a search says so, as the reason when
// nothing came, and as a notification when devices did answer.
void TestDeviceController::warnsOfOtherReceiversOnThePort() {
    m_repository->receiversBeside = {u"espiao (PID 7)"_s,
                                     u"um programa do usuário nobody (UID 65534)"_s};
    // The receivers are joined with a comma and a space, in the order the repository gives them.
    const QString warning = u"Outro programa também recebe na porta 30303: espiao (PID 7), um "
                            "programa do usuário nobody (UID 65534); respostas podem ir para ele"_s;
    m_controller->startDiscovery();
    QTRY_VERIFY(!m_controller->isScanning());
    // With other receivers on the port, an empty search is put down to SharedPort instead of
    // NoAnswer. The reason already holds the warning, so no notification is shown as well.
    QCOMPARE(m_controller->searchProblem(), SearchProblem::SharedPort);
    QCOMPARE(m_controller->searchProblemText(), u"Nenhuma resposta chegou. "_s + warning);
    QCOMPARE(m_controller->sharedPortWarning(), warning);
    QVERIFY(m_notifier.shown.isEmpty());

    // Now a device answers while the same receivers are there: there is no problem to explain, so
    // the warning goes out as one notification instead.
    m_controller->startDiscovery();
    m_repository->publish(device(u"a"_s, u"AA:BB:CC:00:00:01"_s));
    QTRY_VERIFY(!m_controller->isScanning());
    QCOMPARE(m_controller->searchProblem(), SearchProblem::None);
    QCOMPARE(m_controller->sharedPortWarning(), warning);
    QTRY_COMPARE(m_notifier.shown.size(), 1);
    QCOMPARE(m_notifier.shown.first().title, u"Aviso"_s);
    QCOMPARE(m_notifier.shown.first().message, warning);

    // The warning belongs to the latest search, so with no receivers left it becomes empty and the
    // reason falls back to NoAnswer.
    m_repository->receiversBeside.clear();
    m_controller->startDiscovery();
    QTRY_VERIFY(!m_controller->isScanning());
    QCOMPARE(m_controller->sharedPortWarning(), QString());
    QCOMPARE(m_controller->searchProblem(), SearchProblem::NoAnswer);
}

void TestDeviceController::filtersByTheUnionOfSelectedCategories_data() {
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("shown");

    // Models: 1 is a power supply, 15 a charge controller, 23 an inverter, 999 is unknown.
    QTest::newRow("nothing selected")
        << QStringList() << QStringList{u"fonte"_s, u"carga"_s, u"inversor"_s, u"sem"_s};
    QTest::newRow("one category") << QStringList{u"Fontes de Alimentação"_s}
                                  << QStringList{u"fonte"_s};
    // The selection names inverters first, yet the rows keep the order of the list: the filter
    // hides rows and does not sort them.
    QTest::newRow("two categories, in list order")
        << QStringList{u"Inversores"_s, u"Fontes de Alimentação"_s}
        << QStringList{u"fonte"_s, u"inversor"_s};
    QTest::newRow("category without devices") << QStringList{u"PDUs"_s} << QStringList();
    // The unknown name neither hides the charge controller nor lifts the filter.
    QTest::newRow("unknown category name adds nothing")
        << QStringList{u"Brinquedos"_s, u"Controladores de Carga"_s} << QStringList{u"carga"_s};
}

void TestDeviceController::filtersByTheUnionOfSelectedCategories() {
    // The inverter gives its model as ZK-23, which has to find the same product as a plain 23.
    QFETCH(QStringList, selected);
    QFETCH(QStringList, shown);
    receive({device(u"fonte"_s, u"AA:00:00:00:00:01"_s, u"10.0.0.1"_s, u"1"_s),
             device(u"carga"_s, u"AA:00:00:00:00:02"_s, u"10.0.0.2"_s, u"15"_s),
             device(u"inversor"_s, u"AA:00:00:00:00:03"_s, u"10.0.0.3"_s, u"ZK-23"_s),
             device(u"sem"_s, u"AA:00:00:00:00:04"_s, u"10.0.0.4"_s, u"999"_s)});

    // The devices are already in the list, so each toggle has to filter existing rows again.
    for (const QString &category : selected)
        m_controller->toggleCategory(category);
    QCOMPARE(shownHosts(), shown);

    // Without a filter the device of unknown model is shown again too, hence 4 rows.
    m_controller->clearCategoryFilter();
    QCOMPARE(m_controller->shownDevices()->rowCount(), 4);
}

void TestDeviceController::countsIpConflicts() {
    receive({device(u"a"_s, u"AA:00:00:00:00:01"_s, u"10.0.0.1"_s),
             device(u"b"_s, u"AA:00:00:00:00:02"_s, u"10.0.0.1"_s),
             device(u"c"_s, u"AA:00:00:00:00:03"_s, u"10.0.0.1"_s),
             device(u"d"_s, u"AA:00:00:00:00:04"_s, u"10.0.0.2"_s),
             device(u"e"_s, u"AA:00:00:00:00:05"_s, u"10.0.0.2"_s),
             device(u"f"_s, u"AA:00:00:00:00:06"_s, u"10.0.0.3"_s)});
    QCOMPARE(m_controller->ipConflictCount(), 2);
    QVERIFY(m_controller->hasIpConflict(u"10.0.0.1"_s));
    QVERIFY(!m_controller->hasIpConflict(u"10.0.0.3"_s));
    QVERIFY(!m_controller->hasIpConflict(u"10.0.0.99"_s));

    // A device that answers again from another address moves its count along.
    receive({device(u"e"_s, u"AA:00:00:00:00:05"_s, u"10.0.0.3"_s)});
    QVERIFY(!m_controller->hasIpConflict(u"10.0.0.2"_s));
    QVERIFY(m_controller->hasIpConflict(u"10.0.0.3"_s));
    QCOMPARE(m_controller->ipConflictCount(), 2);
    receive({device(u"f"_s, u"AA:00:00:00:00:06"_s, u"10.0.0.1"_s)});
    QCOMPARE(m_controller->ipConflictCount(), 1);
}

void TestDeviceController::repliesOfOneTurnMakeOneInsertion() {
    // The arguments of rowsInserted are the parent, the first row and the last row, so at(1) and
    // at(2) below give the range.
    QSignalSpy inserted(m_controller->devices(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(m_controller->devices(), &QAbstractItemModel::dataChanged);
    // A device that answers twice within the turn is inserted once, with its second reply.
    receive({device(u"a"_s, u"AA:00:00:00:00:01"_s), device(u"b"_s, u"AA:00:00:00:00:02"_s),
             device(u"a2"_s, u"AA:00:00:00:00:01"_s), device(u"c"_s, u"AA:00:00:00:00:03"_s)});
    // receive() publishes in a plain loop, so the four replies are merged together: three devices,
    // one insertion of rows 0 to 2. The second answer of a is taken in before its row exists,
    // hence no dataChanged.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 0);
    QCOMPARE(inserted.first().at(2).toInt(), 2);
    QCOMPARE(hosts(), (QStringList{u"a2"_s, u"b"_s, u"c"_s}));
    QCOMPARE(changed.size(), 0);

    // Answering again in a later turn changes its own row in place.
    receive({device(u"b2"_s, u"AA:00:00:00:00:02"_s), device(u"d"_s, u"AA:00:00:00:00:04"_s)});
    // The batch is split: d is new and makes the second insertion, while b2 changes row 1 alone.
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 1);
    QCOMPARE(hosts(), (QStringList{u"a2"_s, u"b2"_s, u"c"_s, u"d"_s}));
}

void TestDeviceController::propertiesAnnounceTheirChanges() {
    QSignalSpy found(m_controller.get(), &DeviceController::foundCountChanged);
    QSignalSpy zeroMac(m_controller.get(), &DeviceController::zeroMacCountChanged);
    QSignalSpy conflicts(m_controller.get(), &DeviceController::ipConflictCountChanged);
    QSignalSpy scanning(m_controller.get(), &DeviceController::isScanningChanged);
    QSignalSpy categories(m_controller.get(), &DeviceController::selectedCategoriesChanged);

    receive({device(u"a"_s, u"00:00:00:00:00:00"_s, u"10.0.0.1"_s),
             device(u"b"_s, u"AA:00:00:00:00:02"_s, u"10.0.0.1"_s)});
    // Two devices in one batch announce the count once, already at 2. The first has the zero MAC
    // and both share an address, so the other two counts are 1.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.last().first().toInt(), 2);
    QCOMPARE(zeroMac.last().first().toInt(), 1);
    QCOMPARE(conflicts.last().first().toInt(), 1);
    // Read by name through the meta-object, as a binding would read it.
    QCOMPARE(m_controller->property("foundCount").toInt(), 2);

    // A reply that changes none of the numbers announces none.
    receive({device(u"b"_s, u"AA:00:00:00:00:02"_s, u"10.0.0.1"_s)});
    QCOMPARE(found.size(), 1);
    QCOMPARE(zeroMac.size(), 1);
    QCOMPARE(conflicts.size(), 1);

    m_controller->toggleCategory(u"PDUs"_s);
    m_controller->toggleCategory(u"Inversores"_s);
    QCOMPARE(categories.size(), 2);
    QCOMPARE(m_controller->selectedCategories(), (QStringList{u"PDUs"_s, u"Inversores"_s}));

    // Starting announces the scan and, since the list is emptied, all three counts going back to
    // 0. The second scanning signal comes when the window closes.
    m_controller->startDiscovery();
    QCOMPARE(scanning.size(), 1);
    QCOMPARE(found.last().first().toInt(), 0);
    QCOMPARE(zeroMac.last().first().toInt(), 0);
    QCOMPARE(conflicts.last().first().toInt(), 0);
    QTRY_COMPARE(scanning.size(), 2);
    QVERIFY(!scanning.last().first().toBool());
    QCOMPARE(m_controller->selectedCategories().size(), 2); // a run keeps the filter
}

// The repository outlives its controller and serves the next one.
void TestDeviceController::destroyingEndsTheSubscription() {
    // The testers go first, as in cleanup(), whose later resets of the empty pointers do nothing.
    m_listTester.reset();
    m_filterTester.reset();
    m_controller.reset();
    DeviceController next(*m_discoverDevices, *m_repository, m_catalogue, m_notifier, 50ms);
    // receive() cannot be used here because it asks m_controller, which is gone. Were the old
    // subscription still in place, these replies would reach a destroyed controller.
    m_repository->publish(device(u"a"_s, u"AA:BB:CC:00:00:01"_s));
    m_repository->publish(device(u"b"_s, u"AA:BB:CC:00:00:02"_s));
    QTRY_COMPARE(next.devices()->rowCount(), 2);
}

// The models need no window, so a QCoreApplication is enough. The class is declared in a source
// file, so its moc output has to be included below.
QTEST_GUILESS_MAIN(TestDeviceController)
#include "tst_device_controller.moc"
