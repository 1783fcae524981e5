/*
 * Loads Qt's catalogue from a folder and installs it in the application object, which must exist
 * before the call.
 */
#include "core/system/toolkit_translation.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QTranslator>

namespace zelk {

QString toolkit_translation::fileName() {
    return QStringLiteral("qtbase_pt_BR.qm");
}

QTranslator *toolkit_translation::install(const QString &folder) {
    auto *translator = new QTranslator(QCoreApplication::instance());
    const QString path = QDir(folder).filePath(fileName());
    if (!translator->load(path)) {
        // Without this, each failed call would leave an unused translator with its parent until
        // the application ends.
        delete translator;
        qWarning().noquote() << QStringLiteral("Qt's own texts stay in English: could not load %1")
                                    .arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace zelk
