#include "platform/atomic_file.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <unistd.h>

namespace zelk::platform {

namespace {

std::runtime_error failure(const QString &reason) {
    return std::runtime_error(reason.toStdString());
}

QString systemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

void atomic_file::write(const QString &path,
                        const std::function<void(QIODevice &)> &writeContents) {
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw failure(file.errorString());
    writeContents(file);
    // QSaveFile::commit does not notice when flushing its buffer fails (a full disk), and would
    // put a cut file in place: the buffer is flushed and synced here first.
    QString reason;
    if (file.error() != QFileDevice::NoError || !file.flush())
        reason = file.errorString();
    else if (::fsync(file.handle()) != 0)
        reason = systemReason();
    if (!reason.isEmpty()) {
        file.cancelWriting();
        throw failure(reason);
    }
    if (!file.commit())
        throw failure(file.errorString());
}

} // namespace zelk::platform
