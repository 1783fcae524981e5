#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace zelk::cli {

// The parsed command line of zelk-discovery. Throws ToolError for anything it does not accept.
class CommandLine {
public:
    enum class Command { Help, Version, Scan, Check, Targets, History };
    enum class Format { Table, Json, Csv, Prometheus };

    static constexpr std::chrono::milliseconds defaultScanTimeout{3000};
    static constexpr std::chrono::milliseconds defaultCheckTimeout{5000};
    static constexpr std::chrono::milliseconds longestTimeout{3600 * 1000};

    // The arguments without the program name.
    static CommandLine parse(const QStringList &arguments);

    Command command = Command::Help;
    Format format = Format::Table;
    // check and targets: a backup file to read instead of the program's saved devices.
    QString file;
    // scan: how long replies are waited for after the probes.
    std::chrono::milliseconds scanTimeout = defaultScanTimeout;
    // check: how long one connection attempt may take, the name look-up included.
    std::chrono::milliseconds checkTimeout = defaultCheckTimeout;
    // A file to write the result to, through a temporary file beside it; empty for the
    // standard output.
    QString outputFile;
    // scan: the one network card to probe from and listen on; empty for every card.
    QString interfaceName;
    // scan: a routed subnet (CIDR) to probe address by address as well; empty for none.
    QString subnet;
    // history: one device, by id or name; empty for all.
    QString device;
    // history: the start of the span, milliseconds since the epoch; none for a week back.
    std::optional<qint64> sinceMs;

private:
    void parseOption(const QString &name, const QString &value);
    void setFormat(const QString &value);
    void setTimeout(const QString &value);
    void setOutputFile(const QString &value);
    void setInterface(const QString &value);
    void setSubnet(const QString &value);
    void setSince(const QString &value);
};

} // namespace zelk::cli
