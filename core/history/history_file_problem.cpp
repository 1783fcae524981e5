/*
 * Sorts failures around the history file into a kind, which decides what is done about them, and a
 * reason in words. fromSqlError handles errors that come out of SQLite, by result code or, lacking
 * one, by message. notAFile asks the file system about the path before a database is opened on it.
 * notice later joins kind, reason and path into the sentence shown to the user, so a reason must
 * be worded to fit into that sentence.
 */
#include "core/history/history_file_problem.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include <filesystem>
#include <system_error>

namespace zelk::history {

namespace {

// SQLite's primary result codes, as Qt's driver passes them on in nativeErrorCode().
enum SqliteCode {
    permissionDenied = 3,
    busy = 5,
    locked = 6,
    readOnly = 8,
    ioError = 10,
    corrupt = 11,
    full = 13,
    cannotOpen = 14,
    notADatabase = 26,
    // Growing the index of the write-ahead log failed: what a full disk gives at opening.
    shmSizeError = 10 | (19 << 8),
};

using Kind = HistoryFileProblem::Kind;

} // namespace

HistoryFileProblem HistoryFileProblem::fromSqlError(const QSqlError &error) {
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    bool numeric = false;
    const int extended = error.nativeErrorCode().toInt(&numeric);
    // An extended code keeps its primary code in the low byte: 266 (10 + 256) gives 10, an I/O
    // error. shmSizeError (4874) would give 10 as well, so it is compared whole first and becomes
    // a full disk, which counts as a problem that passes.
    int code = extended == shmSizeError ? full : extended & 0xff;
    // Some of the driver's errors carry SQLite's message without its code.
    if (!numeric) {
        // Without a number the code is 0, so the message has to decide. The match is
        // case-sensitive, and a text that fits none of the three stays a general failure, which
        // does not set the file aside.
        const QString message = error.databaseText();
        if (message.contains(QLatin1String("disk is full")))
            code = full;
        else if (message.contains(QLatin1String("database is locked")))
            code = busy;
        else if (message.contains(QLatin1String("readonly database")))
            code = readOnly;
        else
            return {Kind::Failed, text};
    }
    switch (code) {
    case busy:
    case locked:
        return {Kind::Busy, QStringLiteral("o arquivo está bloqueado por outro programa")};
    case full:
        return {Kind::DiskFull, QStringLiteral("o disco está cheio")};
    case readOnly:
    case permissionDenied:
    case cannotOpen:
        return {Kind::NotWritable, QStringLiteral("o arquivo ou a pasta não permite gravação")};
    // This kind makes openForWriting rename the file and start a new one, so a code belongs here
    // just when the content itself is at fault, not the access to it.
    case corrupt:
    case notADatabase:
        return {Kind::NotHistory, text};
    case ioError:
        return {Kind::Failed,
                QStringLiteral("erro de leitura ou gravação no disco (%1)").arg(text)};
    default:
        return {Kind::Failed, text};
    }
}

std::optional<QString> HistoryFileProblem::notAFile(const QString &path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status =
        fs::status(QDir::toNativeSeparators(path).toStdU16String(), error);
    // A status that cannot be read does not count as a wrong kind of file: the caller goes on with
    // the path and reports what happens there.
    if (error)
        return std::nullopt;
    switch (status.type()) {
    case fs::file_type::regular:
    case fs::file_type::not_found:
    case fs::file_type::none:
        return std::nullopt;
    case fs::file_type::directory:
        return QStringLiteral("é uma pasta, não um arquivo");
    case fs::file_type::fifo:
        return QStringLiteral("é um FIFO (pipe), não um arquivo");
    case fs::file_type::character:
    case fs::file_type::block:
        return QStringLiteral("é um dispositivo, não um arquivo");
    case fs::file_type::socket:
        return QStringLiteral("é um socket, não um arquivo");
    default:
        return QStringLiteral("não é um arquivo comum");
    }
}

QString HistoryFileProblem::notice(const QString &path) const {
    const QString place = QDir::toNativeSeparators(path);
    switch (kind) {
    case Kind::NotAFile:
        // Here the reason is a predicate that follows the path, unlike in the sentences below.
        // Giving both strings to one arg call keeps a "%2" inside the path from being taken as a
        // placeholder.
        return QStringLiteral("O histórico de conexões não é gravado: \"%1\" %2. Remova ou "
                              "renomeie o que está nesse lugar e abra o programa de novo.")
            .arg(place, reason);
    case Kind::NotWritable:
        return QStringLiteral("O histórico de conexões não é gravado: %1 (\"%2\"). Dê permissão "
                              "de gravação ao arquivo e à pasta dele; o histórico já gravado "
                              "continua visível.")
            .arg(reason, place);
    case Kind::DiskFull:
        return QStringLiteral("O histórico de conexões não pôde ser gravado: o disco está cheio. "
                              "Libere espaço; os resultados são guardados por um tempo e "
                              "gravados assim que houver espaço.");
    case Kind::Busy:
        return QStringLiteral("O histórico de conexões está bloqueado por outro programa e não "
                              "pôde ser gravado agora; o programa tenta de novo em instantes.");
    case Kind::InUse:
        return QStringLiteral("Outra cópia do programa já grava o histórico de conexões (%1). "
                              "Esta não grava nada enquanto aquela estiver aberta.")
            .arg(reason);
    case Kind::NotHistory:
    case Kind::Failed:
        break;
    }
    return QStringLiteral("O histórico de conexões não pôde ser gravado: %1 (\"%2\").")
        .arg(reason, place);
}

} // namespace zelk::history
