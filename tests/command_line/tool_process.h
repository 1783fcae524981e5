#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

// One run of the built zelk-discovery, to its end, with its output and exit status. Runs it
// with a private configuration folder unless the environment says otherwise.
struct ToolProcess {
    static ToolProcess run(const QStringList &arguments,
                           const QProcessEnvironment &environment = QProcessEnvironment(),
                           const QStringList &prefix = {});

    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};
