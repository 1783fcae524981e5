/*
 * Takes a file's size, modification time in nanoseconds and inode number through stat; a failed
 * stat gives a default stamp instead of an error.
 */
#include "platform/preferences_file.h"

#include <QFile>

#include <sys/stat.h>

namespace zelk::platform {

PreferencesFile::Stamp PreferencesFile::currentStamp() const {
    struct stat status {};
    if (::stat(QFile::encodeName(m_path).constData(), &status) != 0)
        return {};
    return {true, qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
            quint64(status.st_ino)};
}

} // namespace zelk::platform
