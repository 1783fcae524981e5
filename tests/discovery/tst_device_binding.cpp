/*
 * Checks that registering the discovery objects creates none of them, and that looking up the
 * controller creates all four, joined together. Both tests call DeviceBinding::dependencies() and
 * then judge the result by the registry's built flags and by the number of sockets this process
 * has bound to port 30303. The second test also pushes a datagram in at the transport and waits
 * for it in the controller's list.
 */
#include "core/data/datasources/device_udp_datasource_impl.h"
#include "core/domain/repositories/device_repository.h"
#include "core/domain/usecases/discover_devices.h"
#include "core/context/device_binding.h"
#include "core/controllers/device_controller.h"
#include "core/models/device_list_model.h"
#include "state/registry.h"
#include "test_environment.h"
#include "udp_test_support.h"

#include <QTest>

#include <memory>

using namespace zelk;
using namespace Qt::StringLiterals;

// The wiring of the discovery objects. Binds the discovery port on this host but sends nothing.
class TestDeviceBinding : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_environment = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_environment.reset(); }

    void buildsNothingBeforeTheFirstLookup();
    void firstControllerLookupBuildsOneWiredChain();

private:
    static int builtCount();
    std::unique_ptr<TestEnvironment> m_environment;
};

// Adds up the four isBuilt() answers, so 0 means nothing exists yet and 4 the whole chain. It
// avoids find(), which would build what is being counted.
int TestDeviceBinding::builtCount() {
    const auto &registry = state::Registry::global();
    return registry.isBuilt<DeviceUdpDatasource>() + registry.isBuilt<DeviceRepository>() +
           registry.isBuilt<DiscoverDevices>() + registry.isBuilt<DeviceController>();
}

void TestDeviceBinding::buildsNothingBeforeTheFirstLookup() {
    DeviceBinding::dependencies();
    const auto &registry = state::Registry::global();
    QVERIFY(registry.isRegistered<DeviceUdpDatasource>());
    QVERIFY(registry.isRegistered<DeviceRepository>());
    QVERIFY(registry.isRegistered<DiscoverDevices>());
    QVERIFY(registry.isRegistered<DeviceController>());
    QCOMPARE(builtCount(), 0);
    QCOMPARE(udp_test_support::socketsOfThisProcessBoundTo(30303), 0);
}

void TestDeviceBinding::firstControllerLookupBuildsOneWiredChain() {
    DeviceBinding::dependencies();
    auto &registry = state::Registry::global();

    DeviceController &controller = registry.find<DeviceController>();
    QCOMPARE(builtCount(), 4);
    QVERIFY(controller.initialized());
    QCOMPARE(&registry.find<DeviceController>(), &controller);
    QCOMPARE(udp_test_support::socketsOfThisProcessBoundTo(30303), 1);

    // A datagram on the one transport reaches the controller through the one repository.
    Q_EMIT registry.find<DeviceUdpDatasource>().datagramReceived(
        "Sala-01\nAA:BB:CC:00:11:22"_ba, QHostAddress(u"10.1.2.3"_s), 30303);
    // Retries while the event loop runs, since the device may reach the controller in a later
    // turn.
    QTRY_COMPARE(controller.foundCount(), 1);
    QCOMPARE(controller.devices()->deviceAt(0).ip(), u"10.1.2.3"_s);
    // Still one: looking up the transport bound no second socket.
    QCOMPARE(udp_test_support::socketsOfThisProcessBoundTo(30303), 1);
}

QTEST_MAIN(TestDeviceBinding)
#include "tst_device_binding.moc"
