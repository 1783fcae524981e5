#include "platform/desktop/program_instance.h"

#include <QDir>

namespace zelk::platform {

// Pipe names are shared by every session of the machine: the name carries the user's, and the
// server only lets the user in. The temporary folder is the user's own.
ProgramInstance::Address ProgramInstance::userAddress() {
    QString user =
        qEnvironmentVariable("USERDOMAIN") + QLatin1Char('-') + qEnvironmentVariable("USERNAME");
    user.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return {QStringLiteral("zelk-device-discovery-") + user,
            QDir(QDir::tempPath()).filePath(QStringLiteral("zelk-device-discovery.lock"))};
}

} // namespace zelk::platform
