/*
 * Looks for the App library folder by folder and calls its entry point with the view and the
 * services.
 */
#include "engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>

#include <cstdio>

bool engine::run(QWidget *view, const zelk::platform::DesktopServices &services) {
    using EntryPoint = void (*)(QWidget *, const zelk::platform::DesktopServices *);
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QStringList folders{programFolder.path(),
                              programFolder.filePath(QStringLiteral(ZELK_APP_LIBRARY_DIR))};
    QStringList errors;
    for (const QString &folder : folders) {
        QLibrary library(QDir(folder).filePath(QStringLiteral("App")));
        // resolve loads the library first and gives null if either loading or the lookup fails, so
        // both cases move on to the next folder.
        if (const auto entry = reinterpret_cast<EntryPoint>(library.resolve("zelk_app_main"))) {
            // The pointer is good only while the caller's services object lives.
            entry(view, &services);
            return true;
        }
        errors.append(library.errorString());
    }
    std::fprintf(stderr, "Could not start the application library: %s\n",
                 qPrintable(errors.join(QStringLiteral("; "))));
    return false;
}
