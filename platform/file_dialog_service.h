#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace zelk::platform {

struct FileType {
    QString label;
    QStringList extensions;
};

// Native open and save dialogs. An empty result means the user cancelled.
class FileDialogService {
public:
    virtual ~FileDialogService();

    virtual QCoro::Task<std::optional<QString>> getSavePath(QString suggestedName,
                                                            FileType type) = 0;
    virtual QCoro::Task<std::optional<QString>> getOpenPath(FileType type) = 0;
};

} // namespace zelk::platform
