/*
 * Turns the argument list into a CommandLine that the rest of the tool can use without checking it
 * again. parse() settles help and version first, then looks up the command, then walks the
 * remaining arguments and hands each option to parseOption(), which passes the value to a setter
 * or stores it. The command must be known before any option is read, since it decides which
 * options, formats and timeout field apply. Whatever does not fit ends in refuse(), which throws.
 */
#include "command_line.h"

#include "tool_error.h"

#include "core/domain/entities/subnet_range.h"

#include <QDateTime>
#include <QHash>

#include <cmath>

namespace zelk::cli {

namespace {

using Command = CommandLine::Command;
using Format = CommandLine::Format;

// The names accepted as first argument. Help and Version are left out because parse() handles them
// before looking here.
const QHash<QString, Command> &commandsByName() {
    static const QHash<QString, Command> commands{
        {QStringLiteral("scan"), Command::Scan},
        {QStringLiteral("check"), Command::Check},
        {QStringLiteral("targets"), Command::Targets},
        {QStringLiteral("history"), Command::History},
    };
    return commands;
}

const QHash<QString, Format> &formatsByName() {
    static const QHash<QString, Format> formats{
        {QStringLiteral("table"), Format::Table},
        {QStringLiteral("json"), Format::Json},
        {QStringLiteral("csv"), Format::Csv},
        {QStringLiteral("prometheus"), Format::Prometheus},
    };
    return formats;
}

// Reverse look-up for messages. A command without an entry in the table, such as Help, gives an
// empty string.
QString commandName(Command command) {
    return commandsByName().key(command);
}

// Tells which output a command can produce: CSV goes with scan and history, Prometheus with check
// alone. Commands not listed, targets among them, accept no --format.
bool formatFits(Command command, Format format) {
    switch (command) {
    case Command::Scan:
        return format == Format::Table || format == Format::Json || format == Format::Csv;
    case Command::Check:
        return format == Format::Table || format == Format::Json || format == Format::Prometheus;
    case Command::History:
        return format == Format::Table || format == Format::Json || format == Format::Csv;
    default:
        return false;
    }
}

// Options that take the next argument as their value when written without "=". An option missing
// from this list would get an empty value, and the word after it would be read as a file name or
// an extra argument.
bool takesValue(const QString &option) {
    return option == QStringLiteral("--format") || option == QStringLiteral("--timeout") ||
           option == QStringLiteral("--interface") || option == QStringLiteral("--subnet") ||
           option == QStringLiteral("--output") || option == QStringLiteral("--device") ||
           option == QStringLiteral("--since");
}

bool isHelp(const QString &argument) {
    return argument == QStringLiteral("-h") || argument == QStringLiteral("--help") ||
           argument == QStringLiteral("help");
}

// "Rede grande demais: use ..." → "rede grande demais: use ...", to go after a colon.
QString asClause(QString sentence) {
    if (sentence.endsWith(u'.'))
        sentence.chop(1);
    // The test for empty comes first because at(0) needs at least one character.
    if (!sentence.isEmpty())
        sentence[0] = sentence.at(0).toLower();
    return sentence;
}

// Being noreturn, it lets callers dereference a look-up result right after the check that refuses
// a failed one.
[[noreturn]] void refuse(const QString &message) {
    throw ToolError(message + QStringLiteral(" (veja \"zelk-discovery --help\")"));
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments) {
    CommandLine line;
    // The empty test must stay first, since first() needs an element. "-h" and "--help" win at any
    // position, even where an option's value would stand, but the bare word "help" counts only in
    // first place: "check help" reads a file named help.
    if (arguments.isEmpty() || arguments.contains(QStringLiteral("-h")) ||
        arguments.contains(QStringLiteral("--help")) || isHelp(arguments.first()))
        return line;
    // Recognised only as the first argument; whatever follows it is ignored.
    if (arguments.first() == QStringLiteral("--version")) {
        line.command = Command::Version;
        return line;
    }
    const auto command = commandsByName().constFind(arguments.first());
    if (command == commandsByName().cend())
        refuse(QStringLiteral("comando desconhecido: \"%1\"").arg(arguments.first()));
    line.command = *command;

    bool fileGiven = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString argument = arguments.at(i);
        // A positional argument. scan and history take none, check and targets take one backup
        // file. A word with a single dash lands here too, so "check -x" names a file "-x".
        if (!argument.startsWith(QStringLiteral("--"))) {
            if (line.command == Command::Scan || line.command == Command::History || fileGiven)
                refuse(QStringLiteral("argumento a mais: \"%1\"").arg(argument));
            line.file = argument;
            // A flag of its own rather than a test on line.file, so that an empty argument also
            // counts as the one file allowed.
            fileGiven = true;
            continue;
        }
        QString value;
        const qsizetype equals = argument.indexOf(u'=');
        // Splits at the first "=" only: "--output=a=b" gives the name "--output" and the value
        // "a=b".
        if (equals >= 0) {
            value = argument.mid(equals + 1);
            argument.truncate(equals);
        } else if (takesValue(argument)) {
            if (i + 1 >= arguments.size())
                refuse(QStringLiteral("a opção %1 precisa de um valor").arg(argument));
            // Advancing i consumes the value, so the loop does not see it again as an argument. It
            // is taken as it stands, even when it begins with "--".
            value = arguments.at(++i);
        }
        line.parseOption(argument, value);
    }
    return line;
}

// Options tied to a command are matched together with it, so "--subnet" after check falls through
// to the refusal as unknown for that command. When an option is repeated, the last value wins.
void CommandLine::parseOption(const QString &name, const QString &value) {
    if (name == QStringLiteral("--format"))
        setFormat(value);
    else if (name == QStringLiteral("--timeout") &&
             (command == Command::Scan || command == Command::Check))
        setTimeout(value);
    else if (name == QStringLiteral("--output"))
        setOutputFile(value);
    else if (name == QStringLiteral("--interface") && command == Command::Scan)
        setInterface(value);
    else if (name == QStringLiteral("--subnet") && command == Command::Scan)
        setSubnet(value);
    else if (name == QStringLiteral("--device") && command == Command::History) {
        if (value.isEmpty())
            refuse(QStringLiteral("a opção --device precisa de um valor"));
        device = value;
    } else if (name == QStringLiteral("--since") && command == Command::History)
        setSince(value);
    else
        refuse(
            QStringLiteral("opção desconhecida para \"%1\": %2").arg(commandName(command), name));
}

void CommandLine::setFormat(const QString &value) {
    const auto found = formatsByName().constFind(value);
    // The end test comes before *found is read: an unknown name has no entry to dereference.
    if (command == Command::Targets || found == formatsByName().cend() ||
        !formatFits(command, *found))
        refuse(QStringLiteral("formato inválido para \"%1\": \"%2\"")
                   .arg(commandName(command), value));
    format = *found;
}

// Takes seconds, fractions allowed, and stores whole milliseconds in the field of the current
// command: "2.5" becomes 2500, while "0.0004" rounds to 0 and is refused.
void CommandLine::setTimeout(const QString &value) {
    bool ok = false;
    const double seconds = value.toDouble(&ok);
    const double milliseconds = std::round(seconds * 1000);
    if (!ok || !std::isfinite(seconds) || milliseconds < 1 ||
        milliseconds > double(longestTimeout.count()))
        refuse(QStringLiteral("tempo inválido: \"%1\" (segundos, de 0.001 a %2)")
                   .arg(value)
                   .arg(longestTimeout.count() / 1000));
    (command == Command::Check ? checkTimeout : scanTimeout) =
        std::chrono::milliseconds(qint64(milliseconds));
}

void CommandLine::setOutputFile(const QString &value) {
    if (value.isEmpty())
        refuse(QStringLiteral("a opção --output precisa de um valor"));
    outputFile = value;
}

void CommandLine::setInterface(const QString &value) {
    if (value.isEmpty())
        refuse(QStringLiteral("a opção --interface precisa de um valor"));
    interfaceName = value;
}

// The same limits as "Procurar em outra rede": at most /20, no range that cannot hold devices.
void CommandLine::setSubnet(const QString &value) {
    const ParsedSubnet parsed = SubnetRange::parse(value);
    if (!parsed.range)
        refuse(QStringLiteral("sub-rede inválida \"%1\": %2").arg(value, asClause(parsed.error)));
    // Keeps the text made from the parsed range, not the text typed, so later code reads a form
    // the parser has already accepted.
    subnet = parsed.range->text();
}

// An ISO 8601 date (local midnight) or date and time, local unless it ends in "Z" or an offset.
void CommandLine::setSince(const QString &value) {
    QDateTime since;
    const QString text = value.trimmed();
    // The length of 10 admits a bare date such as "2024-03-10" and sends anything with a time to
    // the other branch, where a space between date and time is turned into "T" before parsing.
    if (const QDate date = QDate::fromString(text, Qt::ISODate);
        date.isValid() && text.size() == 10)
        since = date.startOfDay();
    else
        since = QDateTime::fromString(QString(text).replace(u' ', u'T'), Qt::ISODateWithMs);
    if (!since.isValid())
        refuse(QStringLiteral("data inválida: \"%1\" (como 2024-03-10, 2024-03-10T08:00 ou "
                              "2024-03-10T08:00:00-03:00)")
                   .arg(value));
    sinceMs = since.toMSecsSinceEpoch();
}

} // namespace zelk::cli
