// offline-news-bench [devices]: 10,000 saved devices by default, checked in the background with
// the window hidden in the tray, go offline at once and then come back. Prints every desktop
// notification that a stand-in org.freedesktop.Notifications service (on a private bus) receives:
// when, which one it replaces, and its text; then how many notifications a person sees.
//
// The devices sit in a network namespace of their own, each at an address of 10.77.64.0/18
// behind one gateway. Going offline, their packets are dropped (a blackhole route), so each check
// ends only when the connection attempt times out (3 s: one SYN retry in the program's namespace),
// and the checks run at most about 1,000 at once (the open-file limit is lowered to 1,200): the
// failures come in over half a minute, a few hundred a second, as on a network where a switch went
// down.
#include "fake_file_dialog_service.h"
#include "fake_preferences_store.h"
#include "fake_url_opener.h"
#include "network_namespace_pair.h"
#include "network_namespace_visit.h"
#include "saved_equipment_builder.h"
#include "stored_records.h"
#include "test_environment.h"

#include "core/controllers/background_monitoring_controller.h"
#include "core/controllers/my_equipments_controller.h"
#include "core/data/datasources/equipment_storage_datasource.h"
#include "core/domain/entities/equipment_group.h"
#include "ui/application/freedesktop_notifier.h"
#include "ui/application/my_app.h"

#include <QApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <thread>

using namespace zelk;

namespace {

constexpr quint16 devicePort = 8080;
constexpr rlim_t openFileLimit = 1200;

// What a notification server does, as far as the program uses it; a notification that replaces
// another keeps its id.
class NotificationsStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit NotificationsStandIn(const QElapsedTimer &clock) : m_clock(clock) {}
    int received = 0;
    int shown = 0;
    qint64 lastAt = 0;

public Q_SLOTS:
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
    uint Notify(const QString &, uint replacesId, const QString &, const QString &summary,
                const QString &body, const QStringList &, const QVariantMap &, int) {
        ++received;
        lastAt = m_clock.elapsed();
        const uint id = replacesId != 0 ? replacesId : uint(++shown);
        std::printf("  %6.1f s  notification %u%s: %s: %s\n", lastAt / 1000.0, id,
                    replacesId != 0 ? " (replaces the one before)" : "", qPrintable(summary),
                    qPrintable(body));
        std::fflush(stdout);
        return id;
    }

private:
    const QElapsedTimer &m_clock;
};

// Accepts and drops connections to any address of the namespace it was made in.
class AnyAddressListener {
public:
    explicit AnyAddressListener(quint16 port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        m_ready = ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
                  ::listen(m_fd, 65535) == 0;
        m_acceptor = std::thread([fd = m_fd] {
            for (int connection; (connection = ::accept(fd, nullptr, nullptr)) >= 0;)
                ::close(connection);
        });
    }
    ~AnyAddressListener() {
        ::shutdown(m_fd, SHUT_RDWR);
        m_acceptor.join();
        ::close(m_fd);
    }
    bool isReady() const { return m_ready; }

private:
    int m_fd = -1;
    bool m_ready = false;
    std::thread m_acceptor;
};

bool run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    if (process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0)
        return true;
    std::fprintf(stderr, "%s %s failed: %s\n", qPrintable(program),
                 qPrintable(arguments.join(u' ')),
                 qPrintable(QString::fromLocal8Bit(process.readAllStandardError())));
    return false;
}

bool ipIn(const QString &space, const QString &command) {
    return run(QStringLiteral("ip"),
               QStringList{QStringLiteral("-n"), space} + command.split(u' ', Qt::SkipEmptyParts));
}

bool sysctlIn(const QString &space, const QString &setting) {
    return run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), space,
                                      QStringLiteral("sysctl"), QStringLiteral("-qw"), setting});
}

QString deviceAddress(int i) {
    return QHostAddress(QHostAddress(QStringLiteral("10.77.64.1")).toIPv4Address() + quint32(i))
        .toString();
}

QList<SavedEquipment> devices(int count) {
    QList<SavedEquipment> list;
    for (int i = 0; i < count; ++i)
        list.append(SavedEquipmentBuilder(QString::number(1718000100000 + i))
                        .customName(QStringLiteral("Dispositivo %1").arg(i + 1))
                        .ip(deviceAddress(i))
                        .port(QString::number(devicePort))
                        .groupId(QStringLiteral("g1"))
                        .build());
    return list;
}

// Turns the event loop until the condition holds, or the time is up.
bool turnUntil(const std::function<bool()> &condition, int seconds) {
    return QTest::qWaitFor(condition, seconds * 1000);
}

// Turns the event loop until no notification came for the quiet time.
void turnUntilQuiet(const NotificationsStandIn &standIn, const QElapsedTimer &clock,
                    qint64 quietMs) {
    if (!QTest::qWaitFor([&] { return clock.elapsed() - standIn.lastAt > quietMs; }, 600'000))
        std::printf("  (notifications still coming after ten minutes)\n");
}

} // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10'000;
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        std::printf("SKIP: needs root, the ip command and dbus-daemon\n");
        return 0;
    }
    QTemporaryDir busFolder;
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"),
                  QStringLiteral("--address=unix:dir=") + busFolder.path(),
                  QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!daemon.waitForStarted() || !turnUntil([&] { return daemon.canReadLine(); }, 10))
        return 1;
    const QString busAddress = QString::fromUtf8(daemon.readLine().trimmed());

    NetworkNamespacePair spaces;
    if (const QString error = spaces.create(); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString devicesRoute = QStringLiteral("10.77.64.0/18");
    if (!ipIn(spaces.sim,
              QStringLiteral("route add local ") + devicesRoute + QStringLiteral(" dev lo")) ||
        !ipIn(spaces.app,
              QStringLiteral("route add ") + devicesRoute + QStringLiteral(" via 10.77.0.11")) ||
        !sysctlIn(spaces.app, QStringLiteral("net.ipv4.tcp_syn_retries=1")) ||
        !sysctlIn(spaces.sim, QStringLiteral("net.core.somaxconn=65535")))
        return 1;
    std::unique_ptr<AnyAddressListener> listener;
    {
        NetworkNamespaceVisit inSim(spaces.sim);
        listener = std::make_unique<AnyAddressListener>(devicePort);
        if (!inSim.entered() || !listener->isReady())
            return 1;
    }
    // The checks' thread starts in the program's namespace, with the lower limit.
    NetworkNamespaceVisit inApp(spaces.app);
    const rlimit limit{openFileLimit, openFileLimit};
    if (!inApp.entered() || ::setrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1;

    QElapsedTimer clock;
    clock.start();
    NotificationsStandIn standIn(clock);
    QDBusConnection serverBus = QDBusConnection::connectToBus(busAddress, QStringLiteral("server"));
    if (!serverBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &standIn,
                                  QDBusConnection::ExportAllSlots) ||
        !serverBus.registerService(QStringLiteral("org.freedesktop.Notifications")))
        return 1;

    TestEnvironment env;
    env.preferences->values.insert(BackgroundMonitoringController::preferenceKey, true);
    env.preferences->values.insert(EquipmentStorageDatasource::groupsKey,
                                   storedText(QList<EquipmentGroup>{{"g1", "Geral"}}));
    env.preferences->values.insert(EquipmentStorageDatasource::equipmentsKey,
                                   storedText(devices(count)));
    auto app = std::make_unique<MyApp>(
        platform::PlatformServices{env.fileDialogs, env.preferences, env.urlOpener},
        BackgroundMonitoring::Desktop{
            [] { return true; },
            std::make_shared<FreedesktopNotifier>(
                QDBusConnection::connectToBus(busAddress, QStringLiteral("program")))});
    app->resize(1000, 600);
    app->show();
    app->close(); // into the tray
    MyEquipmentsController &equipments = app->context().equipments();

    std::printf("offline-news-bench: %d devices, checked every %lld s, window hidden in the tray\n",
                count, qlonglong(MyEquipmentsController::defaultCheckPeriod.count() / 1000));
    if (!turnUntil([&] { return equipments.onlineCount() == count; }, 300)) {
        std::fprintf(stderr, "only %d of %d devices online at the start\n",
                     equipments.onlineCount(), count);
        return 1;
    }
    std::printf("  %6.1f s  all %d online\n", clock.elapsed() / 1000.0, count);

    std::printf("Going offline at once (their packets dropped):\n");
    const int before = standIn.received;
    const int shownBefore = standIn.shown;
    const qint64 offlineAt = clock.elapsed();
    // Dropped without a word: no longer local, and thrown away rather than refused.
    if (!ipIn(spaces.sim, QStringLiteral("route del local ") + devicesRoute +
                              QStringLiteral(" dev lo table local")) ||
        !ipIn(spaces.sim, QStringLiteral("route add blackhole ") + devicesRoute))
        return 1;
    turnUntil([&] { return equipments.offlineCount() == count; }, 600);
    std::printf("  %6.1f s  all %d offline, %.1f s after they went\n", clock.elapsed() / 1000.0,
                count, (clock.elapsed() - offlineAt) / 1000.0);
    turnUntilQuiet(standIn, clock, 15'000);
    std::printf("  => %d notification messages, %d notifications shown\n",
                standIn.received - before, standIn.shown - shownBefore);

    std::printf("Coming back:\n");
    const int backBefore = standIn.received;
    const int backShownBefore = standIn.shown;
    if (!ipIn(spaces.sim,
              QStringLiteral("route add local ") + devicesRoute + QStringLiteral(" dev lo")))
        return 1;
    turnUntil([&] { return equipments.onlineCount() == count; }, 600);
    turnUntilQuiet(standIn, clock, 15'000);
    std::printf("  => %d notification messages, %d notifications shown\n",
                standIn.received - backBefore, standIn.shown - backShownBefore);
    std::fflush(stdout);
    app.reset();
    daemon.terminate();
    daemon.waitForFinished();
    return 0;
}

#include "offline_news_bench.moc"
