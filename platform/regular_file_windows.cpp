/*
 * Opens a file by its Windows handle, checks kind and size on that handle, then passes it to QFile
 * in two steps: the handle becomes a C runtime descriptor, and the descriptor goes to file.open.
 * Each step takes over ownership, so what a failure must close changes along the way. read adds a
 * second size check on the bytes received.
 */
#include "platform/regular_file.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace zelk::platform::regular_file {

namespace {

std::runtime_error failure(const QString &reason) {
    return std::runtime_error(reason.toStdString());
}

std::runtime_error systemFailure() {
    // Without arguments qt_error_string describes GetLastError, so this must run right after the
    // failed call.
    return failure(qt_error_string());
}

std::runtime_error tooLarge(qint64 maxBytes) {
    return failure(QStringLiteral("o arquivo tem mais de %1 MB").arg(maxBytes / (1024 * 1024)));
}

QString kindOf(DWORD type, const BY_HANDLE_FILE_INFORMATION &information) {
    // Tested first because a folder's handle also has the type FILE_TYPE_DISK.
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return QStringLiteral("é uma pasta");
    if (type == FILE_TYPE_PIPE)
        return QStringLiteral("é um pipe (FIFO)");
    if (type == FILE_TYPE_CHAR)
        return QStringLiteral("é um dispositivo");
    return QStringLiteral("é de um tipo especial");
}

// Checks the open handle; closes it and throws when it is not a file on a disk to read.
void requireRegularFile(HANDLE handle, qint64 maxBytes) {
    // Zeroed, so that after a failed query kindOf finds no folder attribute and goes by type
    // alone.
    BY_HANDLE_FILE_INFORMATION information{};
    const DWORD type = ::GetFileType(handle);
    const bool known = ::GetFileInformationByHandle(handle, &information);
    if (type != FILE_TYPE_DISK || !known ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::CloseHandle(handle);
        throw failure(QStringLiteral("não é um arquivo comum: ") + kindOf(type, information));
    }
    // The size comes in two 32-bit halves: high 1 and low 5 give 4,294,967,301 bytes.
    const qint64 size =
        qint64((quint64(information.nFileSizeHigh) << 32) | information.nFileSizeLow);
    if (size > maxBytes) {
        ::CloseHandle(handle);
        throw tooLarge(maxBytes);
    }
}

} // namespace

void open(QFile &file, const QString &path, qint64 maxBytes) {
    // A folder opens too (with backup semantics), so that the check below names it; a named pipe
    // or a device opens without waiting for the other end, and the check refuses it.
    const HANDLE handle =
        ::CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                      GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw systemFailure();
    requireRegularFile(handle, maxBytes);
    // On success the descriptor owns the handle, and _close releases both. Binary mode keeps line
    // endings unchanged.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        throw failure(QStringLiteral("não foi possível abrir o arquivo"));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::_close(fd);
        throw failure(file.errorString());
    }
}

QByteArray read(const QString &path, qint64 maxBytes) {
    QFile file;
    open(file, path, maxBytes);
    // The extra byte reveals a file that grew after the check: 11 bytes received under a limit of
    // 10 are refused.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        throw tooLarge(maxBytes);
    if (file.error() != QFileDevice::NoError)
        throw failure(file.errorString());
    return bytes;
}

} // namespace zelk::platform::regular_file
