#include "platform/desktop/program_instance.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace zelk::platform {

// In the user's runtime folder, which only the user can enter: no other user can take the name
// first. Without one, the temporary folder, under a name with the user's id.
ProgramInstance::Address ProgramInstance::userAddress() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QString name = QStringLiteral("zelk-device-discovery");
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
        name += QLatin1Char('-') + QString::number(::getuid());
    }
    const QDir dir(folder);
    return {dir.filePath(name + QStringLiteral(".socket")),
            dir.filePath(name + QStringLiteral(".lock"))};
}

} // namespace zelk::platform
