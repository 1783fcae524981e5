#include "platform/desktop/program_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

namespace zelk::platform {

namespace {

const QByteArray showRequest = QByteArrayLiteral("show\n");
const QByteArray shownAnswer = QByteArrayLiteral("shown\n");
// Longer than any request: a peer that sends more without a line end is cut off.
constexpr qint64 requestLimit = 64;
constexpr std::chrono::milliseconds connectWait{2000};
// How long two copies started together wait for each other's start at most.
constexpr std::chrono::milliseconds lockWait{15'000};

} // namespace

ProgramInstance::ProgramInstance(Address address, std::chrono::milliseconds answerWait,
                                 QObject *parent)
    : QObject(parent), m_address(std::move(address)), m_answerWait(answerWait) {}

ProgramInstance::~ProgramInstance() = default;

// A lock that cannot be taken (an unwritable folder) only loses the guard against two copies
// started at the very same moment: the copies still meet through the server's name.
ProgramInstance::Start ProgramInstance::start() {
    QLockFile lock(m_address.lockFilePath);
    lock.tryLock(int(lockWait.count()));
    switch (askRunningCopy()) {
    case Answer::Shown:
        return Start::HandedOver;
    case Answer::Silent:
        return Start::Unanswered;
    case Answer::NoCopy:
        break;
    }
    return listen() ? Start::Listening : Start::Unguarded;
}

ProgramInstance::Answer ProgramInstance::askRunningCopy() {
    QLocalSocket copy;
    copy.connectToServer(m_address.serverName);
    if (!copy.waitForConnected(int(connectWait.count()))) {
        // No server, or the name of one that ended without closing it.
        if (copy.error() != QLocalSocket::SocketTimeoutError)
            return Answer::NoCopy;
        m_error = copy.errorString();
        return Answer::Silent;
    }
    copy.write(showRequest);
    copy.flush();
    while (!copy.canReadLine() && copy.bytesAvailable() < requestLimit) {
        if (!copy.waitForReadyRead(int(m_answerWait.count()))) {
            m_error = copy.errorString();
            return Answer::Silent;
        }
    }
    if (copy.readLine(requestLimit) != shownAnswer) {
        m_error = QStringLiteral("unexpected answer");
        return Answer::Silent;
    }
    return Answer::Shown;
}

bool ProgramInstance::listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &ProgramInstance::answerNewCopies);
    if (m_server->listen(m_address.serverName))
        return true;
    // Nobody answered under the name, so what holds it is left by a copy that was killed.
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(m_address.serverName);
        if (m_server->listen(m_address.serverName))
            return true;
    }
    m_error = m_server->errorString();
    return false;
}

void ProgramInstance::answerNewCopies() {
    while (QLocalSocket *copy = m_server->nextPendingConnection()) {
        connect(copy, &QLocalSocket::disconnected, copy, &QObject::deleteLater);
        connect(copy, &QLocalSocket::readyRead, this, [this, copy] { answer(copy); });
        // A peer that never asks is not kept.
        QTimer::singleShot(m_answerWait, copy, [copy] {
            copy->abort();
            copy->deleteLater();
        });
        answer(copy);
    }
}

void ProgramInstance::answer(QLocalSocket *copy) {
    if (!copy->canReadLine()) {
        if (copy->bytesAvailable() >= requestLimit) {
            copy->abort();
            copy->deleteLater();
        }
        return;
    }
    if (copy->readLine(requestLimit) != showRequest) {
        copy->abort();
        copy->deleteLater();
        return;
    }
    // Out before anything else happens, whatever the program does next.
    copy->write(shownAnswer);
    copy->flush();
    copy->disconnectFromServer();
    Q_EMIT showRequested();
}

} // namespace zelk::platform
