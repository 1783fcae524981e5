#pragma once

#include "platform/file_dialog_service.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace zelk::platform {

// Qt's file dialogs (the desktop's own where Qt has a platform theme for it). Every dialog starts
// in the folder of the path last chosen in this run, or in the user's home folder before any.
class QtFileDialogService final : public FileDialogService {
public:
    // Shows a dialog over the window, starting at the folder or file path, with the filter; an
    // empty answer is a cancelled dialog.
    using Ask =
        std::function<QString(QWidget *window, const QString &start, const QString &filter)>;

    explicit QtFileDialogService(QWidget *window = nullptr);
    // Tests answer the dialogs themselves.
    QtFileDialogService(QWidget *window, Ask askSavePath, Ask askOpenPath);

    QCoro::Task<std::optional<QString>> getSavePath(QString suggestedName, FileType type) override;
    QCoro::Task<std::optional<QString>> getOpenPath(FileType type) override;

private:
    QString startFolder() const;
    std::optional<QString> remembered(const QString &path);

    QPointer<QWidget> m_window;
    Ask m_askSavePath;
    Ask m_askOpenPath;
    QString m_lastFolder;
};

} // namespace zelk::platform
