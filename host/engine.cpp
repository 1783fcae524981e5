#include "engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <cstdio>

bool Engine::run(QWidget *view) {
    using EntryPoint = void (*)(QWidget *);
    QLibrary library(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("App")));
    const auto entry = reinterpret_cast<EntryPoint>(library.resolve("zelk_app_main"));
    if (!entry) {
        std::fprintf(stderr, "Could not start the application library: %s\n",
                     qPrintable(library.errorString()));
        return false;
    }
    entry(view);
    return true;
}
