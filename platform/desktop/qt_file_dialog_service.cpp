/*
 * Answers requests for a save or open path with a file dialog. Both requests build a filter, ask
 * through a stored callable and pass the answer through remembered. That last step sets the folder
 * where the next dialog starts.
 */
#include "platform/desktop/qt_file_dialog_service.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace zelk::platform {

namespace {

// A type labelled "Data" with extensions json and txt gives "Data (*.json *.txt)", the form Qt's
// dialogs parse.
QString filterFor(const FileType &type) {
    QStringList patterns;
    for (const QString &extension : type.extensions)
        patterns.append(QStringLiteral("*.") + extension);
    return type.label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace

QtFileDialogService::QtFileDialogService(QWidget *window)
    : QtFileDialogService(
          window,
          [](QWidget *parent, const QString &start, const QString &filter) {
              return QFileDialog::getSaveFileName(parent, QString(), start, filter);
          },
          [](QWidget *parent, const QString &start, const QString &filter) {
              return QFileDialog::getOpenFileName(parent, QString(), start, filter);
          }) {}

QtFileDialogService::QtFileDialogService(QWidget *window, Ask askSavePath, Ask askOpenPath)
    : m_window(window), m_askSavePath(std::move(askSavePath)),
      m_askOpenPath(std::move(askOpenPath)) {}

// The folder last chosen while it still exists, the home folder otherwise. Never the working
// folder, which is wherever the program happened to be started from.
QString QtFileDialogService::startFolder() const {
    // Checked at each dialog, since the folder may have been deleted or unmounted meanwhile.
    if (!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir())
        return m_lastFolder;
    return QDir::homePath();
}

std::optional<QString> QtFileDialogService::remembered(const QString &path) {
    // A cancelled dialog leaves the last folder as it was.
    if (path.isEmpty())
        return std::nullopt;
    // Choosing /home/a/x.json keeps /home/a.
    m_lastFolder = QFileInfo(path).absolutePath();
    return path;
}

QCoro::Task<std::optional<QString>> QtFileDialogService::getSavePath(QString suggestedName,
                                                                     FileType type) {
    // Joining folder and name makes the dialog open there with the name filled in.
    const QString start = QDir(startFolder()).filePath(suggestedName);
    co_return remembered(m_askSavePath(m_window, start, filterFor(type)));
}

QCoro::Task<std::optional<QString>> QtFileDialogService::getOpenPath(FileType type) {
    co_return remembered(m_askOpenPath(m_window, startFolder(), filterFor(type)));
}

} // namespace zelk::platform
