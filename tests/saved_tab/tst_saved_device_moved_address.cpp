// A saved device that answers discovery from another address, between two network namespaces
// joined by a veth pair: the discovered row says it is saved, the saved row offers the new
// address, accepting it stores the address, and the next check finds the device online.
#include "network_namespace_pair.h"
#include "network_namespace_visit.h"
#include "saved_tab_fixture.h"
#include "tab_clicks.h"

#include "core/context/app_context.h"
#include "core/controllers/device_controller.h"
#include "core/controllers/my_equipments_controller.h"
#include "core/data/datasources/equipment_storage_datasource.h"
#include "core/models/device_list_model.h"
#include "fake_preferences_store.h"
#include "test_environment.h"
#include "ui/pages/main_screen.h"
#include "ui/theme/current_theme.h"

#include <QCoroTask>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>

#include <unistd.h>

using namespace zelk;
using namespace saved_tab_fixture;
using namespace Qt::StringLiterals;

namespace {

const QString savedMac = u"02-aa-00-00-00-21"_s; // as saved; discovery reports capitals
const QString oldAddress = u"10.77.0.13"_s;      // on the other side, nothing listens there
const QString newAddress = u"10.77.0.12"_s;
constexpr quint16 webPort = 8080;

// Screenshots for the documentation when ZELK_SCREENSHOT_DIR names a folder: the whole window,
// or the part of the list that holds a device's group card.
void keepScreenshot(QWidget *window, const QString &name) {
    const QString folder = qEnvironmentVariable("ZELK_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(name));
}

void keepScreenshot(SavedDevicesView *view, const QModelIndex &device, const QString &name) {
    const QString folder = qEnvironmentVariable("ZELK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    const QModelIndex group = device.parent();
    QRect card = view->visualRect(group);
    for (int row = 0; row < view->model()->rowCount(group); ++row)
        card |= view->visualRect(view->model()->index(row, 0, group));
    view->viewport()->grab(card).save(QDir(folder).filePath(name));
}

} // namespace

class TestSavedDeviceMovedAddress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newAddressSeenByDiscoveryIsTakenOver();
};

void TestSavedDeviceMovedAddress::newAddressSeenByDiscoveryIsTakenOver() {
    if (::geteuid() != 0)
        QSKIP("needs root to create network namespaces (run as root, as CI does)");
    if (QStandardPaths::findExecutable(u"ip"_s).isEmpty())
        QSKIP("needs the ip command of iproute2 to create network namespaces");
    NetworkNamespacePair namespaces;
    if (const QString error = namespaces.create(); !error.isEmpty())
        QSKIP(qPrintable(u"cannot create network namespaces here: "_s + error));

    QProcess simulator;
    simulator.start(u"ip"_s, {u"netns"_s, u"exec"_s, namespaces.sim,
                              QStringLiteral(DEVICE_SIM_PATH), u"--device"_s,
                              u"from=%1,host=Quadro-Norte,mac=02:AA:00:00:00:21,port=%2"_s.arg(
                                  newAddress, QString::number(webPort))});
    QVERIFY(simulator.waitForStarted());
    QByteArray simulatorOutput;
    QTRY_VERIFY_WITH_TIMEOUT(
        (simulatorOutput += simulator.readAllStandardOutput()).contains("listening"), 10000);
    // The device's web server, on the other side.
    auto webServer = std::make_unique<QTcpServer>();
    {
        NetworkNamespaceVisit inSim(namespaces.sim);
        QVERIFY(inSim.entered());
        QVERIFY(webServer->listen(QHostAddress(newAddress), webPort));
    }

    NetworkNamespaceVisit visit(namespaces.app);
    QVERIFY(visit.entered());
    TestEnvironment env;
    env.options.checkPeriod = std::chrono::hours(1);
    const std::shared_ptr<FakePreferencesStore> store = env.preferences;
    SavedEquipment::Fields fields = record(u"e1"_s, u"Quadro Norte"_s, u"g1"_s).fields();
    fields.mac = savedMac;
    fields.ip = oldAddress;
    fields.port = QString::number(webPort);
    store->values.insert(EquipmentStorageDatasource::groupsKey,
                         storedText(QList<EquipmentGroup>{{u"g1"_s, u"Subestação"_s}}));
    store->values.insert(EquipmentStorageDatasource::equipmentsKey,
                         storedText(QList<SavedEquipment>{SavedEquipment(fields)}));
    CurrentTheme theme;
    MainScreen screen(theme, env.context());
    screen.resize(1200, 700);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    click(visibleNamed<QPushButton>(&screen, u"Procurar Dispositivos"_s));

    // The discovered row says the device is saved, and in which group.
    DeviceListModel *found = env.context().devices().devices();
    QTRY_COMPARE_WITH_TIMEOUT(found->rowCount(), 1, 10000);
    QTRY_COMPARE(found->index(0, 0).data(DeviceListModel::SavedGroupRole).toString(),
                 u"Subestação"_s);
    // A screen reader hears it with the host.
    QVERIFY(found->index(0, DeviceListModel::HostColumn)
                .data(Qt::AccessibleDescriptionRole)
                .toString()
                .startsWith(u"Salvo · Subestação"_s));
    keepScreenshot(&screen, u"discovered-saved-chip.png"_s);

    // The saved row offers the new address.
    clickTab(&screen, u"Meus Dispositivos"_s);
    QTRY_VERIFY(savedView(&screen) && rowNamed(&screen, u"Quadro Norte"_s).isValid());
    SavedDevicesView *view = savedView(&screen);
    const QPersistentModelIndex row = rowNamed(&screen, u"Quadro Norte"_s);
    const auto spoken = [&] { return spokenName(view, row); };
    const auto described = [&] { return accessibleRow(view, row)->text(QAccessible::Description); };
    // The offer comes first, before the row's last 24 hours in words.
    QTRY_VERIFY2(described().startsWith(u"Novo IP: "_s + newAddress + u". "_s),
                 qPrintable(described()));
    QTRY_VERIFY(spoken().contains(u", Offline, offline"_s));
    keepScreenshot(view, row, u"saved-row-new-ip.png"_s);

    // Accepting it stores the new address at once; the next check finds the device online.
    clickAt(view->viewport(), buttonCentre(view, row, u"Novo IP: "_s + newAddress));
    QTRY_VERIFY(openDialog(&screen));
    click(visibleNamed<QPushButton>(openDialog(&screen), u"Usar Novo IP"_s));
    QTRY_VERIFY(!openDialog(&screen));
    const QList<SavedEquipment> stored =
        QCoro::waitFor(EquipmentStorageDatasource(*store).getEquipments());
    QCOMPARE(stored.first().ip(), newAddress);
    QCOMPARE(stored.first().port(), QString::number(webPort));
    auto &equipments = env.context().equipments();
    QTRY_VERIFY2_WITH_TIMEOUT(row.data(SavedEquipmentListModel::OnlineRole).toBool(),
                              qPrintable(u"model online %1, row %2, ip %3"_s
                                             .arg(equipments.equipments().first().isOnline())
                                             .arg(spoken(), equipments.equipments().first().ip())),
                              10000);
    QTRY_VERIFY(
        spoken().startsWith(u"Quadro Norte, "_s + newAddress + u" · Porta 8080, Online, "_s));
    QVERIFY(spoken().contains(u" ms"_s));
    QVERIFY(spoken().endsWith(u"visto na busca"_s));
    QVERIFY2(!described().contains(u"Novo IP"_s), qPrintable(described()));
    QVERIFY(buttonCentre(view, row, u"Novo IP"_s).isNull());
    keepScreenshot(view, row, u"saved-row-online.png"_s);

    // The device goes away: the row says since when it is offline.
    webServer.reset();
    QCoro::waitFor(equipments.checkAllConnections());
    QTRY_VERIFY(spoken().contains(u", Offline, offline desde "_s));
    keepScreenshot(view, row, u"saved-row-offline-since.png"_s);
    keepScreenshot(&screen, u"saved-tab-moved-device.png"_s);

    simulator.terminate();
    simulator.waitForFinished();
}

QTEST_MAIN(TestSavedDeviceMovedAddress)
#include "tst_saved_device_moved_address.moc"
