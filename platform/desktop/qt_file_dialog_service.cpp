#include "platform/desktop/qt_file_dialog_service.h"

#include <QFileDialog>

namespace zelk::platform {

namespace {

QString filterFor(const FileType &type) {
    QStringList patterns;
    for (const QString &extension : type.extensions)
        patterns.append(QStringLiteral("*.") + extension);
    return type.label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

std::optional<QString> pathOrCancel(const QString &path) {
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

QCoro::Task<std::optional<QString>> QtFileDialogService::getSavePath(QString suggestedName,
                                                                     FileType type) {
    co_return pathOrCancel(
        QFileDialog::getSaveFileName(m_window, QString(), suggestedName, filterFor(type)));
}

QCoro::Task<std::optional<QString>> QtFileDialogService::getOpenPath(FileType type) {
    co_return pathOrCancel(
        QFileDialog::getOpenFileName(m_window, QString(), QString(), filterFor(type)));
}

} // namespace zelk::platform
