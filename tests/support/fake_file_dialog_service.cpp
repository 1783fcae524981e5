#include "fake_file_dialog_service.h"

QCoro::Task<std::optional<QString>> FakeFileDialogService::getSavePath(QString suggestedName,
                                                                       zelk::platform::FileType type) {
    suggestedNames.append(suggestedName);
    fileTypes.append(type);
    co_return savePath;
}

QCoro::Task<std::optional<QString>> FakeFileDialogService::getOpenPath(zelk::platform::FileType type) {
    fileTypes.append(type);
    co_return openPath;
}
