#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace zelk::history {

// The history file: its schema, and how a connection to it is opened.
//
// Tables (integer keys, times in milliseconds since the Unix epoch):
// - devices(key, equipment_id, last_checked): one per equipment id that has history; the
//   moment it was last known to be checked, which closes its timeline after a crash.
// - changes(device, at, state, address): every change of state, the first result of a device
//   and the stops of checking included; WITHOUT ROWID, keyed (device, at).
// - connect_times(device, resolution, chunk, buckets): ConnectTimeChunk rows; WITHOUT ROWID,
//   keyed (device, resolution, chunk).
class HistoryDatabase {
public:
    static constexpr int schemaVersion = 1;

    struct Opened {
        QSqlDatabase database;
        // Where the unreadable file was moved to, when it was.
        std::optional<QString> setAsideCopy;
        // Why nothing could be opened; the database is then not valid.
        std::optional<QString> failure;
    };

    // Opens the file for reading and writing under connectionName, in the calling thread,
    // creating it (and its folder) when missing. A file that is not a database, does not pass
    // SQLite's quick check, has a newer schema or holds other tables is renamed beside itself
    // and a new file started.
    static Opened openForWriting(const QString &path, const QString &connectionName);
    // Opens an existing file read-only (never creating or changing it). Throws
    // std::runtime_error with a readable message when it cannot be read as a history file.
    static QSqlDatabase openForReading(const QString &path, const QString &connectionName);
    // Closes and removes the connection.
    static void close(const QString &connectionName);

private:
    static std::optional<QString> problemOf(QSqlDatabase &database, bool readOnly);
    static void createSchema(QSqlDatabase &database);
    static QString setAside(const QString &path);
};

} // namespace zelk::history
