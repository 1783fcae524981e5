#pragma once

#include "command_line.h"
#include "saved_lists.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zelk::cli {

// zelk-discovery: runs one command and tells how it went by its exit status (ExitStatus).
// Results go to the standard output, messages to the error output; nothing escapes as an
// exception.
namespace discovery_tool {

// The arguments without the program name.
int run(const QStringList &arguments);

int runCommand(const CommandLine &line);
int scan(const CommandLine &line);
int check(const CommandLine &line);
int targets(const CommandLine &line);
int history(const CommandLine &line);
QString historyText(const CommandLine &line, const QString &path,
                    const std::optional<SavedLists> &lists, qint64 since, qint64 until);
void writeResult(const CommandLine &line, const QString &text);
void print(const QString &text);
void printError(const QString &message);
void printWarning(const QString &message);
void printMessage(const QString &message);

} // namespace discovery_tool

} // namespace zelk::cli
