/*
 * Opens a file and checks it through its descriptor before handing it to QFile. open owns the
 * descriptor until file.open succeeds, so a failure before that closes it and then throws;
 * afterwards the QFile closes it. read builds on open and applies the size limit again to the
 * bytes it receives.
 */
#include "platform/regular_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelk::platform::regular_file {

namespace {

std::runtime_error failure(const QString &reason) {
    return std::runtime_error(reason.toStdString());
}

std::runtime_error systemFailure() {
    // errno must still be that of the failed call, so nothing may run in between.
    return failure(QString::fromLocal8Bit(std::strerror(errno)));
}

std::runtime_error tooLarge(qint64 maxBytes) {
    // Integer division rounds down: a limit of 1,572,864 bytes is shown as 1 MB.
    return failure(QStringLiteral("o arquivo tem mais de %1 MB").arg(maxBytes / (1024 * 1024)));
}

QString kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("é uma pasta");
    if (S_ISFIFO(mode))
        return QStringLiteral("é um pipe (FIFO)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("é um dispositivo");
    if (S_ISSOCK(mode))
        return QStringLiteral("é um socket");
    return QStringLiteral("é de um tipo especial");
}

// Checks the open descriptor; closes it and throws when it is not a file to read.
void requireRegularFile(int fd, qint64 maxBytes) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // Built before close, which may change errno.
        const std::runtime_error error = systemFailure();
        ::close(fd);
        throw error;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        throw failure(QStringLiteral("não é um arquivo comum: ") + kindOf(status.st_mode));
    }
    if (qint64(status.st_size) > maxBytes) {
        ::close(fd);
        throw tooLarge(maxBytes);
    }
}

} // namespace

void open(QFile &file, const QString &path, qint64 maxBytes) {
    // Non-blocking, so that opening a FIFO returns at once and the check below refuses it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw systemFailure();
    requireRegularFile(fd, maxBytes);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw failure(file.errorString());
    }
}

QByteArray read(const QString &path, qint64 maxBytes) {
    QFile file;
    open(file, path, maxBytes);
    // One byte above the limit is requested to notice growth since the check: with a limit of 10,
    // getting 11 bytes means too large.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        throw tooLarge(maxBytes);
    // A short result alone does not tell a read error from the end of the file.
    if (file.error() != QFileDevice::NoError)
        throw failure(file.errorString());
    return bytes;
}

} // namespace zelk::platform::regular_file
