#pragma once

#include "core/history/history_file_problem.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>

class QLockFile;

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
// A file that holds anything else (another table, a view, a trigger) is not a history file:
// nothing in it is queried.
class HistoryDatabase {
public:
    static constexpr int schemaVersion = 1;
    // The most characters read of a text stored in the file (an address, an equipment id):
    // a host name and a port fit, and a hostile file cannot make a read grow without bound.
    static constexpr int longestText = 300;

    struct Opened {
        Opened();
        Opened(Opened &&) noexcept;
        Opened &operator=(Opened &&) noexcept;
        ~Opened();

        QSqlDatabase database;
        // Where the unreadable file was moved to, when it was.
        std::optional<QString> setAsideCopy;
        // Why the file cannot be written now; the database is then not open.
        std::optional<HistoryFileProblem> problem;
        // Held while the file is written, so that no other copy of the program writes it.
        std::unique_ptr<QLockFile> lock;
    };

    // Opens the file for reading and writing under connectionName, in the calling thread,
    // creating it (and its folder) when missing, and checks that it can be written. Only a
    // file that is not this program's history (not a database, failing SQLite's quick check,
    // a newer schema, other tables, views or triggers) is renamed beside itself and a new file
    // started; a file that is busy, on a full disk, held by another copy or not writable stays
    // as it is, and the problem says why.
    static Opened openForWriting(const QString &path, const QString &connectionName);
    // Opens an existing file read-only, never creating or changing anything beside it: a file
    // closed cleanly (no write-ahead log beside it) is read as an immutable file, as is one
    // whose folder cannot be written. Throws std::runtime_error with a readable message when
    // it cannot be read as a history file.
    static QSqlDatabase openForReading(const QString &path, const QString &connectionName);
    // What reading the file depends on (its size, its time, its log): a read made on an
    // immutable file is only sure when this did not change meanwhile.
    static QString readingStamp(const QString &path);
    // Closes and removes the connection.
    static void close(const QString &connectionName);

private:
    static std::optional<HistoryFileProblem> problemOf(QSqlDatabase &database, bool readOnly);
    static std::optional<HistoryFileProblem> foreignSchema(QSqlDatabase &database);
    static std::optional<HistoryFileProblem> prepareSchema(QSqlDatabase &database);
    static std::optional<HistoryFileProblem> lock(const QString &path, Opened &opened);
    static QString setAside(const QString &path);
};

} // namespace zelk::history
