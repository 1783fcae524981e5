#include "platform/preferences_file.h"

#include <windows.h>

namespace zelk::platform {

// The file's size, last write (in 100 ns steps, as nanoseconds) and its index on the volume,
// which a file renamed over it does not share.
PreferencesFile::Stamp PreferencesFile::currentStamp() const {
    const HANDLE handle =
        ::CreateFileW(reinterpret_cast<const wchar_t *>(m_path.utf16()), FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = ::GetFileInformationByHandle(handle, &information);
    ::CloseHandle(handle);
    if (!known)
        return {};
    const auto join = [](DWORD high, DWORD low) { return (quint64(high) << 32) | low; };
    const quint64 written =
        join(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime);
    return {true, qint64(join(information.nFileSizeHigh, information.nFileSizeLow)),
            qint64(written) * 100, join(information.nFileIndexHigh, information.nFileIndexLow)};
}

} // namespace zelk::platform
