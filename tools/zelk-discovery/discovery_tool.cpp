/*
 * Runs one parsed command from start to exit status. run() parses the arguments and runCommand()
 * picks the handler, which gathers its data, builds a report, sends the text through writeResult()
 * and returns a status. Failures travel as exceptions up to run(), which prints one message and
 * returns Failure. Results and messages use separate streams, so warnings never mix with output
 * that another program parses.
 */
#include "discovery_tool.h"

#include "check_report.h"
#include "exit_status.h"
#include "help_text.h"
#include "history_report.h"
#include "reachability_check.h"
#include "saved_lists.h"
#include "scan_report.h"
#include "scan_run.h"
#include "service_discovery_targets.h"
#include "tool_error.h"

#include "core/domain/entities/one_line_text.h"
#include "core/history/history_database.h"
#include "core/history/history_reader.h"
#include "core/history/history_store.h"
#include "platform/atomic_file.h"
#include "platform/qt_preferences_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QIODevice>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace zelk::cli {

namespace {

// Without a file argument the program's own preferences are the source, otherwise the given
// backup.
SavedLists savedLists(const CommandLine &line) {
    return line.file.isEmpty()
               ? SavedLists::fromPreferencesFile(platform::QtPreferencesStore::defaultFilePath())
               : SavedLists::fromBackupFile(line.file);
}

} // namespace

// Each handler prints its message and falls out to the common Failure at the end. ToolError comes
// first because its message is already a QString and needs no decoding from the local 8-bit
// encoding.
int discovery_tool::run(const QStringList &arguments) {
    try {
        return runCommand(CommandLine::parse(arguments));
    } catch (const ToolError &error) {
        printError(error.message());
    } catch (const std::exception &error) {
        printError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        printError(QStringLiteral("erro inesperado"));
    }
    return Failure;
}

int discovery_tool::runCommand(const CommandLine &line) {
    switch (line.command) {
    case CommandLine::Command::Help:
        print(help_text::usage());
        return Success;
    case CommandLine::Command::Version:
        print(QStringLiteral("zelk-discovery ") + QCoreApplication::applicationVersion() + u'\n');
        return Success;
    case CommandLine::Command::Scan:
        return scan(line);
    case CommandLine::Command::Check:
        return check(line);
    case CommandLine::Command::Targets:
        return targets(line);
    case CommandLine::Command::History:
        return history(line);
    }
    // The switch names each command and has no default, so a compiler can warn when a new one is
    // not handled. This line serves only a value outside the enumeration.
    return Failure;
}

int discovery_tool::scan(const CommandLine &line) {
    const ScanRun::Result result =
        ScanRun::run({line.scanTimeout, line.interfaceName, line.subnet});
    for (const QString &warning : result.warnings)
        printWarning(warning);
    const QList<ScanRun::Entry> &entries = result.entries;
    const ScanReport report(entries);
    switch (line.format) {
    case CommandLine::Format::Json:
        writeResult(line, report.json());
        break;
    case CommandLine::Format::Csv:
        writeResult(line, report.csv());
        break;
    // Table, in practice: the parser has already refused Prometheus for scan.
    default:
        writeResult(line, report.table());
    }
    // An empty scan still writes its report, so an output file is refreshed, and only then is the
    // outcome told by the status.
    return entries.isEmpty() ? NothingFound : Success;
}

int discovery_tool::check(const CommandLine &line) {
    // Must be a named object that outlives the report below, since CheckReport keeps references to
    // it and to the results.
    const SavedLists lists = savedLists(line);
    const QList<ReachabilityCheck::Result> results =
        ReachabilityCheck::run(lists.equipments, line.checkTimeout);
    const CheckReport report(lists, results);
    switch (line.format) {
    case CommandLine::Format::Json:
        writeResult(line, report.json());
        break;
    case CommandLine::Format::Prometheus:
        writeResult(line, report.prometheus());
        break;
    default:
        writeResult(line, report.table());
    }
    // all_of is true for an empty list, so a check with no saved devices returns Success.
    const bool allOnline = std::all_of(results.cbegin(), results.cend(),
                                       [](const auto &result) { return result.online; });
    return allOnline ? Success : NothingFound;
}

int discovery_tool::targets(const CommandLine &line) {
    const ServiceDiscoveryTargets targets(savedLists(line));
    for (const QString &warning : targets.warnings())
        printWarning(warning);
    writeResult(line, targets.json());
    return Success;
}

// The program's history file, read without writing anything (no log or index beside a file
// closed cleanly, nothing at all where the folder cannot be written): the tool never creates
// it or sets it aside. A file closed cleanly is read as immutable, so a read that the program
// wrote into meanwhile is made again the way a running program's file is read. The names
// come from the saved lists when they read.
int discovery_tool::history(const CommandLine &line) {
    const QString path = history::HistoryStore::defaultPath();
    // Stays empty when the saved lists cannot be read: the history is still reported after a
    // warning, and historyText() passes the empty optional on.
    std::optional<SavedLists> lists;
    try {
        lists = SavedLists::fromPreferencesFile(platform::QtPreferencesStore::defaultFilePath());
    } catch (const ToolError &error) {
        printWarning(QStringLiteral("nomes dos dispositivos indisponíveis: ") + error.message());
    }
    // Fixed before the loop so that a repeated read covers exactly the same span. The default
    // start is 7 * 24 * 3600 * 1000 = 604,800,000 ms earlier.
    const qint64 until = QDateTime::currentMSecsSinceEpoch();
    const qint64 since = line.sinceMs.value_or(until - qint64(7) * 24 * 3600 * 1000);
    QString text;
    // At most two reads. Attempt 0 is kept if the stamp is the same before and after it; otherwise
    // attempt 1 runs and its text is kept whatever the stamp says.
    for (int attempt = 0;; ++attempt) {
        // Taken before the file is opened, so that a write at any point during the read shows up
        // as a difference.
        const QString stamp = history::HistoryDatabase::readingStamp(path);
        const auto unchanged = [&path, &stamp] {
            return history::HistoryDatabase::readingStamp(path) == stamp;
        };
        try {
            text = historyText(line, path, lists, since, until);
        } catch (const ToolError &) {
            // A failed first read is repeated only if the file changed meanwhile, as the change
            // may be the cause. An error on an unchanged file, or on the second attempt, goes to
            // the caller.
            if (attempt == 0 && !unchanged())
                continue;
            throw;
        }
        if (attempt > 0 || unchanged())
            break;
    }
    // Written only after the loop, so the text of a discarded attempt never reaches the output.
    writeResult(line, text);
    return Success;
}

// Makes one read and renders it to text while the database is open. The connection is closed on
// each way out, because a second attempt opens one under the same name.
QString discovery_tool::historyText(const CommandLine &line, const QString &path,
                                    const std::optional<SavedLists> &lists, qint64 since,
                                    qint64 until) {
    const QString connection = QStringLiteral("zelk-discovery-history");
    QString text;
    try {
        // The reader and the report live inside the try block, so both are destroyed before any of
        // the close() calls below runs.
        const history::HistoryReader reader(
            history::HistoryDatabase::openForReading(path, connection));
        const HistoryReport report(reader, lists, line.device, since, until);
        text = line.format == CommandLine::Format::Json  ? report.json()
               : line.format == CommandLine::Format::Csv ? report.csv()
                                                         : report.table();
    } catch (const std::runtime_error &error) {
        // Closes first, then turns the error into a ToolError, the type that the retry in
        // history() catches.
        history::HistoryDatabase::close(connection);
        throw ToolError(QStringLiteral("histórico: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        history::HistoryDatabase::close(connection);
        throw;
    }
    history::HistoryDatabase::close(connection);
    return text;
}

// A file given with --output is replaced whole, never written in place: a reader (node
// exporter, Prometheus) sees the old contents or the new ones, never a part or an empty file.
void discovery_tool::writeResult(const CommandLine &line, const QString &text) {
    if (line.outputFile.isEmpty()) {
        print(text);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    // A write error becomes a ToolError naming the target path, which run() prints.
    try {
        platform::atomic_file::write(line.outputFile,
                                     [&bytes](QIODevice &file) { file.write(bytes); });
    } catch (const std::runtime_error &error) {
        throw ToolError(QStringLiteral("não foi possível escrever %1: %2")
                            .arg(line.outputFile, QString::fromUtf8(error.what())));
    }
}

void discovery_tool::print(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    // Output may sit in the buffer after fwrite(), so a full disk or a closed pipe may show only
    // at the flush. Throwing here makes the exit status Failure instead of Success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw ToolError(QStringLiteral("não foi possível escrever a saída"));
}

void discovery_tool::printError(const QString &message) {
    printMessage(QStringLiteral("erro: ") + message);
}

void discovery_tool::printWarning(const QString &message) {
    printMessage(QStringLiteral("aviso: ") + message);
}

// Messages quote outside text (arguments, paths, names): shown on one line, with nothing that
// the terminal would act on.
void discovery_tool::printMessage(const QString &message) {
    // The line break is added after visible() has treated the message, so it stays a real one and
    // ends the line.
    const QByteArray line =
        (QStringLiteral("zelk-discovery: ") + one_line_text::visible(message) + u'\n').toUtf8();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
}

} // namespace zelk::cli
