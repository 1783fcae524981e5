#pragma once

#include "platform/file_dialog_service.h"

#include <QList>

// Answers the dialogs with prepared paths; an empty answer is a cancelled dialog.
class FakeFileDialogService final : public zelk::platform::FileDialogService {
public:
    std::optional<QString> savePath;
    std::optional<QString> openPath;
    QList<QString> suggestedNames;
    QList<zelk::platform::FileType> fileTypes;

    QCoro::Task<std::optional<QString>> getSavePath(QString suggestedName,
                                                    zelk::platform::FileType type) override;
    QCoro::Task<std::optional<QString>> getOpenPath(zelk::platform::FileType type) override;
};
