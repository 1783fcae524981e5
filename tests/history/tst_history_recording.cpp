/*
 * Runs the equipment controller against a local TCP server and reads back what its checks left in
 * the history store. The first test takes a device through online, moved and offline to deleted,
 * waiting for the controller's online count and then for the store's commit before it reads. The
 * second puts a folder in the way of the file and counts the notices shown while opening is
 * retried.
 */
#include "core/controllers/my_equipments_controller.h"
#include "core/history/history_reader.h"
#include "core/history/history_store.h"
#include "recording_notifier.h"
#include "test_environment.h"

#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace zelk;
using namespace zelk::history;

namespace {

// Listening without a port number lets the system pick a free one. The server goes out of scope on
// return, so connections to that port are refused.
quint16 closedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

// The checks of the saved devices, as the program runs them, written into the history.
class TestHistoryRecording : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void checksAreRecordedByEquipmentId();
    void anUnwritableHistoryIsToldOnce();
};

// A device keeps its history when it moves to another address (by id), its outage names the
// address that did not answer, and deleting it deletes its history.
void TestHistoryRecording::checksAreRecordedByEquipmentId() {
    TestEnvironment environment;
    MyEquipmentsController &controller = environment.equipments();
    HistoryStore &store = environment.context().history();
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QString groupId = QCoro::waitFor(controller.ensureGroupForNewEquipment());
    QVERIFY(QCoro::waitFor(controller.addManualEquipment(QStringLiteral("Inversor"), groupId,
                                                         QStringLiteral("127.0.0.1"),
                                                         QString::number(server.serverPort()))));
    // Same address and port as the first device, so records kept by address would mix the two.
    QVERIFY(QCoro::waitFor(controller.addManualEquipment(QStringLiteral("Fonte"), groupId,
                                                         QStringLiteral("127.0.0.1"),
                                                         QString::number(server.serverPort()))));
    const QString moved = controller.equipments().at(0).id();
    const QString kept = controller.equipments().at(1).id();
    QTRY_COMPARE(controller.onlineCount(), 2);

    // Taken while the server still listens, so it cannot be the server's own port.
    const QString closed = QString::number(closedPort());
    QVERIFY(QCoro::waitFor(controller.editEquipment(moved, QStringLiteral("Inversor"),
                                                    QStringLiteral("127.0.0.1"), closed)));
    QTRY_COMPARE(controller.onlineCount(), 1);
    QCoro::waitFor(store.committed());

    // One millisecond on, so that a result recorded in the current millisecond lies before the end
    // of the span read.
    const qint64 now = QDateTime::currentMSecsSinceEpoch() + 1;
    const QList<TimelineSpan> timeline = QCoro::waitFor(store.read<QList<TimelineSpan>>(
        [&](const HistoryReader &reader) { return reader.timeline(moved, now - 60'000, now); }));
    // Not checked before the first result, online at the server's port, then offline at the closed
    // one.
    QCOMPARE(timeline.size(), 3);
    QCOMPARE(timeline.at(1).state, CheckState::Online);
    QCOMPARE(timeline.at(1).address, QStringLiteral("127.0.0.1:%1").arg(server.serverPort()));
    QCOMPARE(timeline.at(2).state, CheckState::Offline);
    const QList<Outage> outages = QCoro::waitFor(store.outages(moved, now - 60'000, now));
    QCOMPARE(outages.size(), 1);
    QCOMPARE(outages.first().address, QStringLiteral("127.0.0.1:") + closed);
    QVERIFY(outages.first().ongoing);
    // The online and the offline result fall in the same slot, the last one.
    QCOMPARE(store.strips().strip(moved, now).last(), SlotState::Mixed);

    QCoro::waitFor(controller.removeEquipment(moved));
    QCoro::waitFor(store.committed());
    const auto known = [&store](const QString &id) {
        return QCoro::waitFor(
            store.read<bool>([id](const HistoryReader &reader) { return reader.isKnown(id); }));
    };
    QVERIFY(!known(moved));
    // The neighbour at the old address keeps its history; deleting its group further down removes
    // it.
    QVERIFY(known(kept));
    QCoro::waitFor(controller.deleteGroup(groupId));
    QCoro::waitFor(store.committed());
    QVERIFY(!known(kept));
}

// A folder where the history file should be: the user is told once, in words that say what
// to do, however often opening is tried again.
void TestHistoryRecording::anUnwritableHistoryIsToldOnce() {
    TestEnvironment environment;
    QTemporaryDir folder;
    // Path and retry delay are set before context() is first called, since the store is reached
    // through it.
    environment.options.history.path = folder.filePath(QStringLiteral("history.sqlite"));
    environment.options.history.retryDelay = std::chrono::milliseconds(1);
    QVERIFY(QDir().mkpath(environment.options.history.path));
    HistoryStore &store = environment.context().history();
    QSignalSpy unavailable(&store, &HistoryStore::unavailable);
    QVERIFY(unavailable.wait());
    // Each wait runs the event loop, in which retries 1 ms apart can come round and would show a
    // second notice if they gave one.
    for (int i = 0; i < 20; ++i)
        QCoro::waitFor(store.committed());
    QCOMPARE(environment.notifier->shown.size(), 1);
    const RecordingNotifier::Shown &shown = environment.notifier->shown.first();
    QVERIFY(shown.isError);
    QVERIFY(shown.message.contains(QStringLiteral("é uma pasta")));
    QVERIFY(shown.message.contains(QStringLiteral("Remova ou renomeie")));
}

// Runs the tests under a QCoreApplication: sockets, timers and signal spies need its event loop,
// and no display is needed.
QTEST_GUILESS_MAIN(TestHistoryRecording)
#include "tst_history_recording.moc"
