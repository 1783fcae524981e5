/*
 * Checks how the registry creates, shares and ends instances looked up by type. lazyPut stores a
 * builder that runs at the first find, while put takes a finished instance; a Controller has its
 * init hook run on the way in and its close hook on removal. The tests share the one global
 * registry, so it is emptied between them.
 */
#include "state/registry.h"

#include <QTest>

using namespace zelk::state;

namespace {

class Greeter {
public:
    virtual ~Greeter() = default;
    virtual QString greet() const = 0;
};

class PortugueseGreeter : public Greeter {
public:
    QString greet() const override { return QStringLiteral("Olá"); }
};

// Counts the hook calls, so that a test can tell once from twice.
class CountingController : public Controller {
public:
    int inits = 0;
    int closes = 0;

protected:
    void onInit() override { ++inits; }
    void onClose() override { ++closes; }
};

} // namespace

class TestRegistry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function. Without it a Greeter registered earlier would
    // still be found by the test that expects an error.
    void cleanup() { Registry::global().clear(); }

    void buildsLazilyOnceUnderTheAbstractType() {
        auto &registry = Registry::global();
        int builds = 0;
        registry.lazyPut<Greeter>([&builds] {
            ++builds;
            return std::make_shared<PortugueseGreeter>();
        });
        QCOMPARE(builds, 0);
        QVERIFY(!registry.isBuilt<Greeter>());
        Greeter &first = registry.find<Greeter>();
        Greeter &second = registry.find<Greeter>();
        QCOMPARE(builds, 1);
        // Same address: both lookups return the one shared instance.
        QCOMPARE(&first, &second);
        QCOMPARE(first.greet(), QStringLiteral("Olá"));
    }

    void controllerInitRunsOnceBeforeTheLookupReturns() {
        auto &registry = Registry::global();
        registry.lazyPut<CountingController>([] { return std::make_shared<CountingController>(); });
        CountingController &controller = registry.find<CountingController>();
        QCOMPARE(controller.inits, 1);
        QVERIFY(controller.initialized());
        registry.find<CountingController>();
        // A direct call after the registry's own must not run onInit again.
        controller.init();
        QCOMPARE(controller.inits, 1);
    }

    void readyInstanceIsInitialisedWhenPutAndClosedOnceWhenRemoved() {
        auto &registry = Registry::global();
        // The test keeps its own share, so the counters can still be read after the registry lets
        // go.
        auto controller = std::make_shared<CountingController>();
        registry.put<CountingController>(controller);
        QCOMPARE(controller->inits, 1);
        registry.remove<CountingController>();
        // Removing an absent type is harmless, and neither this nor the direct close below runs
        // onClose again.
        registry.remove<CountingController>();
        controller->close();
        QCOMPARE(controller->closes, 1);
        QVERIFY(controller->isClosed());
    }

    void dependentBuildersShareInstances() {
        auto &registry = Registry::global();
        registry.lazyPut<Greeter>([] { return std::make_shared<PortugueseGreeter>(); });
        // This builder calls find while another find is running, so the registry has to allow
        // nested lookups. The Greeter is built only at that moment.
        registry.lazyPut<QString>([&registry] {
            return std::make_shared<QString>(registry.find<Greeter>().greet() +
                                             QStringLiteral("!"));
        });
        QCOMPARE(registry.find<QString>(), QStringLiteral("Olá!"));
    }

    void unknownTypeIsAnError() {
        QVERIFY_THROWS_EXCEPTION(std::logic_error, Registry::global().find<Greeter>());
    }
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
