#include "platform/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <stdexcept>

#include <io.h>
#include <windows.h>

namespace zelk::platform {

namespace {

std::runtime_error failure(const QString &reason) {
    return std::runtime_error(reason.toStdString());
}

const wchar_t *wide(const QString &path) {
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

// Writes the flushed buffers through to the disk.
bool flushToDisk(QFileDevice &file) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(file.handle()));
    return handle != INVALID_HANDLE_VALUE && ::FlushFileBuffers(handle);
}

} // namespace

// The new file is written beside the old one, flushed to the disk, closed and moved over the old
// one in one step; MOVEFILE_WRITE_THROUGH returns only once the move is on the disk.
void atomic_file::write(const QString &path,
                        const std::function<void(QIODevice &)> &writeContents) {
    const QString nativePath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    QTemporaryFile file(path + QStringLiteral(".XXXXXX.new"));
    if (!file.open())
        throw failure(file.errorString());
    writeContents(file);
    QString reason;
    if (file.error() != QFileDevice::NoError || !file.flush())
        reason = file.errorString();
    else if (!flushToDisk(file))
        reason = qt_error_string();
    if (!reason.isEmpty())
        throw failure(reason); // the temporary file removes itself
    const QString written = QDir::toNativeSeparators(file.fileName());
    file.close();
    if (!::MoveFileExW(wide(written), wide(nativePath),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw failure(qt_error_string());
    file.setAutoRemove(false); // it is the file at path now
}

} // namespace zelk::platform
