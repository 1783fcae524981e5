#pragma once

#include <QString>

#include <optional>

class QSqlError;

namespace zelk::history {

// Why the history file could not be opened or written, sorted by what is to be done about it:
// only a file that is not this program's history is ever set aside; a busy file, a full disk
// or another copy of the program holding the file are waited out; a path that cannot be
// written is reported and left as it is.
struct HistoryFileProblem {
    enum class Kind {
        NotHistory,  // not a database, damaged, a newer version's, other tables: set aside
        Busy,        // locked by another program for longer than the wait
        InUse,       // another copy of this program writes the file
        DiskFull,    // no room left on the disk
        NotWritable, // the file or its folder does not allow writing
        NotAFile,    // a folder, a FIFO, a device... where the file should be
        Failed,      // anything else the system reported
    };

    Kind kind = Kind::Failed;
    // What is wrong, in words ("o disco está cheio").
    QString reason;

    // Problems that go away by themselves, after which the file opens as it is.
    bool passes() const {
        return kind == Kind::Busy || kind == Kind::InUse || kind == Kind::DiskFull;
    }
    // The sentence that tells the user what happened to the history and what to do.
    QString notice(const QString &path) const;

    static HistoryFileProblem fromSqlError(const QSqlError &error);
    // What the path is when it is there but is not a regular file (a link is followed):
    // "é uma pasta", "é um FIFO (pipe)", "é um dispositivo"...; none for a file or no file.
    static std::optional<QString> notAFile(const QString &path);
};

} // namespace zelk::history
