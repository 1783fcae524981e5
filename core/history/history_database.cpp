#include "core/history/history_database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <stdexcept>

namespace zelk::history {

namespace {

using Kind = HistoryFileProblem::Kind;

const QString sqliteDriver = QStringLiteral("QSQLITE");

// The program's own schema, as SQLite keeps it in sqlite_schema: (type, name, sql).
struct SchemaEntry {
    QString type;
    QString name;
    QString sql;
};

const QList<SchemaEntry> &ownSchema() {
    static const QList<SchemaEntry> entries{
        {QStringLiteral("table"), QStringLiteral("devices"),
         QStringLiteral("CREATE TABLE devices(key INTEGER PRIMARY KEY, equipment_id TEXT NOT NULL "
                        "UNIQUE, last_checked INTEGER NOT NULL)")},
        {QStringLiteral("index"), QStringLiteral("sqlite_autoindex_devices_1"), QString()},
        {QStringLiteral("table"), QStringLiteral("changes"),
         QStringLiteral("CREATE TABLE changes(device INTEGER NOT NULL, at INTEGER NOT NULL, "
                        "state INTEGER NOT NULL, address TEXT, PRIMARY KEY(device, at)) WITHOUT "
                        "ROWID")},
        {QStringLiteral("table"), QStringLiteral("connect_times"),
         QStringLiteral("CREATE TABLE connect_times(device INTEGER NOT NULL, resolution INTEGER "
                        "NOT NULL, chunk INTEGER NOT NULL, buckets BLOB NOT NULL, PRIMARY "
                        "KEY(device, resolution, chunk)) WITHOUT ROWID")},
    };
    return entries;
}

std::optional<QVariant> firstValue(QSqlDatabase &database, const QString &statement,
                                   QSqlError *error) {
    QSqlQuery query(database);
    if (!query.exec(statement) || !query.next()) {
        *error = query.lastError();
        return std::nullopt;
    }
    return query.value(0);
}

HistoryFileProblem notHistory(const QString &reason) {
    return {Kind::NotHistory, reason};
}

// A problem read from an error; an error without a code of SQLite's (a query that gave no
// row) means the file does not answer as a database.
HistoryFileProblem problemFrom(const QSqlError &error) {
    if (error.nativeErrorCode().isEmpty())
        return notHistory(QStringLiteral("não é um banco de dados"));
    return HistoryFileProblem::fromSqlError(error);
}

QSqlDatabase openConnection(const QString &path, const QString &connectionName) {
    QSqlDatabase database = QSqlDatabase::addDatabase(sqliteDriver, connectionName);
    database.setDatabaseName(path);
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    database.open();
    return database;
}

// "file:///…/history.sqlite?mode=ro[&immutable=1]": SQLite's URI for a read-only connection;
// an immutable one takes no lock and never looks for (or makes) a log or its index.
QString readOnlyUri(const QString &path, bool immutable) {
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("mode"), QStringLiteral("ro"));
    if (immutable)
        query.addQueryItem(QStringLiteral("immutable"), QStringLiteral("1"));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

// A cleanly closed file has no log: it holds everything, and reading it as immutable leaves
// nothing beside it. With a log (the program runs, or was killed), the log is read too, which
// needs its index: made when the folder can be written, else the log is left unread.
bool readAsImmutable(const QString &path) {
    const QFileInfo log(path + QStringLiteral("-wal"));
    if (!log.exists())
        return true;
    return !QFileInfo(QFileInfo(path).absolutePath()).isWritable() &&
           !QFileInfo::exists(path + QStringLiteral("-shm"));
}

} // namespace

HistoryDatabase::Opened::Opened() = default;
HistoryDatabase::Opened::Opened(Opened &&) noexcept = default;
HistoryDatabase::Opened &HistoryDatabase::Opened::operator=(Opened &&) noexcept = default;
HistoryDatabase::Opened::~Opened() = default;

// Only the program's tables, with the program's definitions, and nothing else: a view or a
// trigger in their place could run a query that never ends.
std::optional<HistoryFileProblem> HistoryDatabase::foreignSchema(QSqlDatabase &database) {
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT type, name, substr(sql, 1, 1000) FROM sqlite_schema "
                                   "LIMIT 20")))
        return problemFrom(query.lastError());
    while (query.next()) {
        const SchemaEntry entry{query.value(0).toString(), query.value(1).toString(),
                                query.value(2).toString()};
        const auto own = std::find_if(ownSchema().cbegin(), ownSchema().cend(),
                                      [&entry](const SchemaEntry &known) {
                                          return known.type == entry.type &&
                                                 known.name == entry.name && known.sql == entry.sql;
                                      });
        if (own == ownSchema().cend())
            return notHistory(QStringLiteral("o arquivo guarda outras tabelas"));
    }
    return std::nullopt;
}

// A file that does not answer as a history file of this schema or an older one: why, or none.
std::optional<HistoryFileProblem> HistoryDatabase::problemOf(QSqlDatabase &database,
                                                             bool readOnly) {
    if (!database.isOpen())
        return problemFrom(database.lastError());
    QSqlError error;
    const std::optional<QVariant> version =
        firstValue(database, QStringLiteral("PRAGMA user_version"), &error);
    if (!version)
        return problemFrom(error);
    if (version->toInt() > schemaVersion)
        return notHistory(
            QStringLiteral("versão %1 do histórico, mais nova que esta").arg(version->toInt()));
    if (std::optional<HistoryFileProblem> foreign = foreignSchema(database))
        return foreign;
    if (readOnly)
        return std::nullopt;
    const std::optional<QVariant> check =
        firstValue(database, QStringLiteral("PRAGMA quick_check"), &error);
    if (!check)
        return problemFrom(error);
    if (check->toString() != QLatin1String("ok"))
        return notHistory(check->toString().left(longestText));
    return std::nullopt;
}

// Makes the tables of a new file, and in any case writes the file once: a file that cannot be
// written (read-only, its folder read-only, a full disk) says so now, not at the first commit.
std::optional<HistoryFileProblem> HistoryDatabase::prepareSchema(QSqlDatabase &database) {
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
        return problemFrom(query.lastError());
    // In WAL mode a committed transaction is in the log before the commit returns, so a
    // process that is killed loses nothing it committed; only a power cut can take back the
    // last commits since a checkpoint, and never corrupts the file.
    query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    QSqlError error;
    const std::optional<QVariant> version =
        firstValue(database, QStringLiteral("PRAGMA user_version"), &error);
    if (!version)
        return problemFrom(error);
    QStringList statements;
    if (version->toInt() != schemaVersion)
        for (const SchemaEntry &entry : ownSchema())
            if (entry.type == QLatin1String("table"))
                statements << QString(entry.sql).replace(
                    QStringLiteral("CREATE TABLE "), QStringLiteral("CREATE TABLE IF NOT EXISTS "));
    statements << QStringLiteral("PRAGMA user_version=%1").arg(schemaVersion);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return problemFrom(query.lastError());
    statements << QStringLiteral("COMMIT");
    for (const QString &statement : std::as_const(statements)) {
        if (!query.exec(statement)) {
            const QSqlError failed = query.lastError();
            QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
            return problemFrom(failed);
        }
    }
    return std::nullopt;
}

// The lock is a file beside the history ("history.sqlite.lock") that names the process
// holding it; a lock left by a process that is gone is taken over.
std::optional<HistoryFileProblem> HistoryDatabase::lock(const QString &path, Opened &opened) {
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        opened.lock = std::move(lock);
        return std::nullopt;
    }
    switch (lock->error()) {
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString host;
        QString application;
        lock->getLockInfo(&pid, &host, &application);
        return HistoryFileProblem{Kind::InUse, QStringLiteral("processo %1").arg(pid)};
    }
    case QLockFile::PermissionError:
        return HistoryFileProblem{Kind::NotWritable,
                                  QStringLiteral("a pasta do arquivo não permite gravação")};
    default:
        return HistoryFileProblem{Kind::Failed,
                                  QStringLiteral("o arquivo de trava não pôde ser criado")};
    }
}

// The copy is named after the file, why it was kept and when, as the preferences file's is:
// "<file>.unreadable-20261217-101500", with "-2", "-3"... when that name is taken. The
// write-ahead log goes with it; the shared-memory index is only a cache and is removed.
QString HistoryDatabase::setAside(const QString &path) {
    const QString base = path + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copyPath = base;
    for (int attempt = 2; QFileInfo::exists(copyPath); ++attempt)
        copyPath = base + QLatin1Char('-') + QString::number(attempt);
    if (!QFile::rename(path, copyPath))
        return {};
    QFile::rename(path + QStringLiteral("-wal"), copyPath + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    return copyPath;
}

HistoryDatabase::Opened HistoryDatabase::openForWriting(const QString &path,
                                                        const QString &connectionName) {
    Opened opened;
    if (const std::optional<QString> what = HistoryFileProblem::notAFile(path)) {
        opened.problem = HistoryFileProblem{Kind::NotAFile, *what};
        return opened;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        opened.problem =
            HistoryFileProblem{Kind::NotWritable, QStringLiteral("a pasta não pôde ser criada")};
        return opened;
    }
    if ((opened.problem = lock(path, opened)))
        return opened;
    opened.database = openConnection(path, connectionName);
    std::optional<HistoryFileProblem> problem = problemOf(opened.database, false);
    if (problem && problem->kind == Kind::NotHistory && QFileInfo(path).isFile()) {
        opened.database.close();
        const QString copy = setAside(path);
        if (copy.isEmpty()) {
            opened.problem = problem;
            return opened;
        }
        opened.setAsideCopy = copy;
        opened.database.open();
        problem = problemOf(opened.database, false);
    }
    if (!problem)
        problem = prepareSchema(opened.database);
    if (problem) {
        opened.database.close();
        opened.problem = problem;
        opened.lock.reset();
    }
    return opened;
}

QSqlDatabase HistoryDatabase::openForReading(const QString &path, const QString &connectionName) {
    if (const std::optional<QString> what = HistoryFileProblem::notAFile(path))
        throw std::runtime_error(QStringLiteral("%1 %2").arg(path, *what).toStdString());
    if (!QFileInfo(path).isFile())
        throw std::runtime_error(QStringLiteral("o arquivo %1 não existe").arg(path).toStdString());
    QSqlDatabase database = QSqlDatabase::addDatabase(sqliteDriver, connectionName);
    database.setDatabaseName(readOnlyUri(path, readAsImmutable(path)));
    database.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    database.open();
    if (const std::optional<HistoryFileProblem> problem = problemOf(database, true)) {
        database.close();
        throw std::runtime_error(
            QStringLiteral("%1 não pôde ser lido: %2").arg(path, problem->reason).toStdString());
    }
    return database;
}

QString HistoryDatabase::readingStamp(const QString &path) {
    const QFileInfo file(path);
    const QFileInfo log(path + QStringLiteral("-wal"));
    return QStringLiteral("%1 %2 %3 %4")
        .arg(file.size())
        .arg(file.lastModified().toMSecsSinceEpoch())
        .arg(log.exists())
        .arg(log.exists() ? log.lastModified().toMSecsSinceEpoch() : 0);
}

void HistoryDatabase::close(const QString &connectionName) {
    {
        QSqlDatabase database = QSqlDatabase::database(connectionName, false);
        if (database.isValid())
            database.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace zelk::history
