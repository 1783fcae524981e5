#pragma once

#include "command_line.h"

#include <QString>
#include <QStringList>

namespace zelk::cli {

// zelk-discovery: runs one command and tells how it went by its exit status (ExitStatus).
// Results go to the standard output, messages to the error output; nothing escapes as an
// exception.
class DiscoveryTool {
public:
    // The arguments without the program name.
    static int run(const QStringList &arguments);

private:
    static int runCommand(const CommandLine &line);
    static int scan(const CommandLine &line);
    static int check(const CommandLine &line);
    static int targets(const CommandLine &line);
    static void writeResult(const CommandLine &line, const QString &text);
    static void print(const QString &text);
    static void printError(const QString &message);
    static void printWarning(const QString &message);
    static void printMessage(const QString &message);
};

} // namespace zelk::cli
