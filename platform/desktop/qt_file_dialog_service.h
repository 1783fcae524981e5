#pragma once

#include "platform/file_dialog_service.h"

#include <QPointer>
#include <QWidget>

namespace zelk::platform {

class QtFileDialogService final : public FileDialogService {
public:
    explicit QtFileDialogService(QWidget *window = nullptr) : m_window(window) {}

    QCoro::Task<std::optional<QString>> getSavePath(QString suggestedName, FileType type) override;
    QCoro::Task<std::optional<QString>> getOpenPath(FileType type) override;

private:
    QPointer<QWidget> m_window;
};

} // namespace zelk::platform
