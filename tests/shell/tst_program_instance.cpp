// One copy of the program per user: the copies meet through a local server in a folder of the
// test's own; later copies run in a thread of their own, as the running copy answers from its
// event loop.
#include "platform/desktop/program_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <future>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using zelk::platform::ProgramInstance;
using Start = ProgramInstance::Start;

Q_DECLARE_METATYPE(ProgramInstance::Start)

namespace {

// A later copy starting while this thread's event loop turns.
std::future<Start> startLaterCopy(const ProgramInstance::Address &address) {
    return std::async(std::launch::async, [address] { return ProgramInstance(address).start(); });
}

bool isReady(const std::future<Start> &start) {
    return start.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// What a copy killed while it listened leaves behind: the socket's name, with nobody on it.
bool leaveDeadSocketAt(const QString &path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = path.toLocal8Bit();
    if (fd < 0 || encoded.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    std::copy(encoded.cbegin(), encoded.cend(), address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 &&
                       ::listen(fd, 1) == 0;
    ::close(fd);
    return bound && QFile::exists(path);
}

} // namespace

class TestProgramInstance : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> folder;
    ProgramInstance::Address address;

private Q_SLOTS:
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        address = {folder->filePath(QStringLiteral("copies.socket")),
                   folder->filePath(QStringLiteral("copies.lock"))};
    }

    void cleanup() { folder.reset(); }

    void laterCopyHandsOverToTheRunningOne_data() {
        QTest::addColumn<bool>("killedCopyLeftItsName");
        QTest::newRow("first start") << false;
        QTest::newRow("after a copy was killed") << true;
    }

    // The first copy listens (over the name a killed copy left, too); each later copy asks it to
    // show its window, is told it did, and can end.
    void laterCopyHandsOverToTheRunningOne() {
        QFETCH(bool, killedCopyLeftItsName);
        if (killedCopyLeftItsName)
            QVERIFY(leaveDeadSocketAt(address.serverName));
        ProgramInstance running(address);
        QCOMPARE(running.start(), Start::Listening);
        QSignalSpy shown(&running, &ProgramInstance::showRequested);
        for (int copy = 1; copy <= 2; ++copy) {
            std::future<Start> later = startLaterCopy(address);
            QTRY_VERIFY(isReady(later));
            QCOMPARE(later.get(), Start::HandedOver);
            QCOMPARE(shown.size(), copy);
        }
    }

    // Peers that ask nothing known, or never end their line, get no window and hold nothing:
    // the next copy is still answered.
    void strangePeersAreDropped() {
        ProgramInstance running(address);
        QCOMPARE(running.start(), Start::Listening);
        QSignalSpy shown(&running, &ProgramInstance::showRequested);
        for (const QByteArray &request : {QByteArrayLiteral("open /etc/passwd\n"),
                                          QByteArray(1000, 'x'), QByteArrayLiteral("SHOW\n")}) {
            QLocalSocket peer;
            peer.connectToServer(address.serverName);
            QVERIFY(peer.waitForConnected());
            peer.write(request);
            QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
        }
        QCOMPARE(shown.size(), 0);
        std::future<Start> later = startLaterCopy(address);
        QTRY_VERIFY(isReady(later));
        QCOMPARE(later.get(), Start::HandedOver);
        QCOMPARE(shown.size(), 1);
    }

    // A copy that holds the name but never answers: the later one says so instead of starting
    // a second writer beside it.
    void hangingCopyIsReported() {
        QLocalServer hanging;
        QVERIFY(hanging.listen(address.serverName));
        ProgramInstance later(address, std::chrono::milliseconds(200));
        QCOMPARE(later.start(), Start::Unanswered);
        QVERIFY(!later.errorString().isEmpty());
    }

    // Copies started together: one of them listens, every other one hands over to it.
    void copiesStartedTogetherFindOneRunning() {
        constexpr int copies = 4;
        const ProgramInstance::Address shared = address;
        std::promise<void> go;
        const std::shared_future<void> ready = go.get_future().share();
        QAtomicInt listening = 0;
        QAtomicInt handedOver = 0;
        // Each copy in a thread of its own; the one that listens answers the others from that
        // thread's event loop, until all of them were shown the window.
        QList<QThread *> threads;
        for (int copy = 0; copy < copies; ++copy) {
            threads.append(QThread::create([shared, ready, &listening, &handedOver] {
                ready.wait();
                ProgramInstance instance(shared);
                const Start start = instance.start();
                if (start == Start::HandedOver)
                    handedOver.fetchAndAddOrdered(1);
                if (start != Start::Listening)
                    return;
                listening.fetchAndAddOrdered(1);
                QEventLoop loop;
                int answered = 0;
                QObject::connect(&instance, &ProgramInstance::showRequested, &loop, [&] {
                    if (++answered == copies - 1)
                        loop.quit();
                });
                loop.exec();
            }));
            threads.last()->start();
        }
        go.set_value();
        for (QThread *thread : std::as_const(threads))
            QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 30000);
        qDeleteAll(threads);
        QCOMPARE(listening.loadAcquire(), 1);
        QCOMPARE(handedOver.loadAcquire(), copies - 1);
    }
};

QTEST_GUILESS_MAIN(TestProgramInstance)
#include "tst_program_instance.moc"
