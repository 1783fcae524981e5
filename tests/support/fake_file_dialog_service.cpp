/*
 * Records what a dialog was asked for and finishes at once with the prepared path.
 */
#include "fake_file_dialog_service.h"

QCoro::Task<std::optional<QString>>
FakeFileDialogService::getSavePath(QString suggestedName, zelk::platform::FileType type) {
    suggestedNames.append(suggestedName);
    fileTypes.append(type);
    // A copy: GCC 12 moves a member named in co_return.
    const std::optional<QString> answer = savePath;
    co_return answer;
}

QCoro::Task<std::optional<QString>>
FakeFileDialogService::getOpenPath(zelk::platform::FileType type) {
    fileTypes.append(type);
    // Copied as in getSavePath, so that openPath keeps its value for later calls.
    const std::optional<QString> answer = openPath;
    co_return answer;
}
