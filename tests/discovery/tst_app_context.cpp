#include "core/context/app_context.h"
#include "core/controllers/device_controller.h"
#include "core/controllers/my_equipments_controller.h"
#include "core/models/device_list_model.h"
#include "test_environment.h"
#include "udp_test_support.h"

#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include <memory>

using namespace zelk;
using namespace Qt::StringLiterals;

// What the application context makes, and when. Binds the discovery port on this host and
// sends one datagram to it over loopback.
class TestAppContext : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void bindsNothingBeforeDiscoveryIsUsed() {
        env->context();
        QCOMPARE(udp_test_support::socketsOfThisProcessBoundTo(30303), 0);
    }

    // The saved lists load only when a search starts or a device answers.
    void firstUseOfDiscoveryMakesOneWiredChain() {
        AppContext &context = env->context();
        QSignalSpy made(&context, &AppContext::equipmentsMade);
        DeviceController &controller = context.devices();
        QCOMPARE(made.size(), 0);
        QCOMPARE(&context.devices(), &controller);
        QCOMPARE(udp_test_support::socketsOfThisProcessBoundTo(30303), 1);

        // A reply on the one socket reaches the controller through the one repository.
        QUdpSocket device;
        device.writeDatagram("Sala-01\nAA:BB:CC:00:11:22"_ba, QHostAddress::LocalHost, 30303);
        QTRY_COMPARE(controller.foundCount(), 1);
        QCOMPARE(controller.devices()->deviceAt(0).ip(), u"127.0.0.1"_s);
        QCOMPARE(made.size(), 1);
    }

    void equipmentControllerIsMadeOnceAndAnnounced() {
        AppContext &context = env->context();
        QSignalSpy made(&context, &AppContext::equipmentsMade);
        MyEquipmentsController &equipments = context.equipments();
        QCOMPARE(&context.equipments(), &equipments);
        QCOMPARE(made.size(), 1);
    }

private:
    std::unique_ptr<TestEnvironment> env;
};

QTEST_GUILESS_MAIN(TestAppContext)
#include "tst_app_context.moc"
