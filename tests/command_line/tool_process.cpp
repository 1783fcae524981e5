/*
 * Runs the tool as a child process, directly or behind a prefix command, and blocks until it ends
 * before collecting its results.
 */
#include "tool_process.h"

#include <QProcess>

ToolProcess ToolProcess::run(const QStringList &arguments, const QProcessEnvironment &environment,
                             const QStringList &prefix) {
    QProcess process;
    // With an empty environment the child inherits the test's own.
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    // prefix runs the tool through another program, such as `ip netns exec NAME`.
    if (prefix.isEmpty())
        process.start(QStringLiteral(ZELK_DISCOVERY_PATH), arguments);
    else
        process.start(prefix.first(),
                      prefix.mid(1) + QStringList{QStringLiteral(ZELK_DISCOVERY_PATH)} + arguments);
    ToolProcess result;
    // A run past 60 seconds is killed and so reported as crashed; the second wait lets the kill
    // take effect before the status is read.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    result.crashed = process.exitStatus() != QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
