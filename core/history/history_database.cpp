#include "core/history/history_database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace zelk::history {

namespace {

const QString sqliteDriver = QStringLiteral("QSQLITE");

bool runStatement(QSqlDatabase &database, const QString &statement) {
    QSqlQuery query(database);
    return query.exec(statement);
}

std::optional<QVariant> firstValue(QSqlDatabase &database, const QString &statement,
                                   QString *error = nullptr) {
    QSqlQuery query(database);
    if (!query.exec(statement) || !query.next()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return query.value(0);
}

QSqlDatabase openConnection(const QString &path, const QString &connectionName, bool readOnly) {
    QSqlDatabase database = QSqlDatabase::addDatabase(sqliteDriver, connectionName);
    database.setDatabaseName(path);
    if (readOnly)
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    else
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    database.open();
    return database;
}

} // namespace

// A file that does not answer as a history file of this schema or an older one: why, or none.
std::optional<QString> HistoryDatabase::problemOf(QSqlDatabase &database, bool readOnly) {
    if (!database.isOpen())
        return database.lastError().text();
    QString error;
    const std::optional<QVariant> version =
        firstValue(database, QStringLiteral("PRAGMA user_version"), &error);
    if (!version)
        return error.isEmpty() ? QStringLiteral("não é um banco de dados") : error;
    if (version->toInt() > schemaVersion)
        return QStringLiteral("versão %1 do histórico, mais nova que esta").arg(version->toInt());
    if (version->toInt() == 0) {
        const std::optional<QVariant> tables =
            firstValue(database, QStringLiteral("SELECT count(*) FROM sqlite_schema"), &error);
        if (!tables)
            return error;
        if (tables->toInt() > 0)
            return QStringLiteral("o arquivo guarda outras tabelas");
    }
    if (readOnly)
        return std::nullopt;
    const std::optional<QVariant> check =
        firstValue(database, QStringLiteral("PRAGMA quick_check"), &error);
    if (!check)
        return error;
    if (check->toString() != QLatin1String("ok"))
        return check->toString();
    return std::nullopt;
}

void HistoryDatabase::createSchema(QSqlDatabase &database) {
    runStatement(database, QStringLiteral("PRAGMA journal_mode=WAL"));
    // In WAL mode a committed transaction is in the log before the commit returns, so a
    // process that is killed loses nothing it committed; only a power cut can take back the
    // last commits since a checkpoint, and never corrupts the file.
    runStatement(database, QStringLiteral("PRAGMA synchronous=NORMAL"));
    if (firstValue(database, QStringLiteral("PRAGMA user_version"))->toInt() == schemaVersion)
        return;
    database.transaction();
    runStatement(database,
                 QStringLiteral("CREATE TABLE IF NOT EXISTS devices("
                                "key INTEGER PRIMARY KEY, equipment_id TEXT NOT NULL UNIQUE, "
                                "last_checked INTEGER NOT NULL)"));
    runStatement(database, QStringLiteral("CREATE TABLE IF NOT EXISTS changes("
                                          "device INTEGER NOT NULL, at INTEGER NOT NULL, "
                                          "state INTEGER NOT NULL, address TEXT, "
                                          "PRIMARY KEY(device, at)) WITHOUT ROWID"));
    runStatement(database, QStringLiteral("CREATE TABLE IF NOT EXISTS connect_times("
                                          "device INTEGER NOT NULL, resolution INTEGER NOT NULL, "
                                          "chunk INTEGER NOT NULL, buckets BLOB NOT NULL, "
                                          "PRIMARY KEY(device, resolution, chunk)) WITHOUT ROWID"));
    runStatement(database, QStringLiteral("PRAGMA user_version=%1").arg(schemaVersion));
    database.commit();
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
    QDir().mkpath(QFileInfo(path).absolutePath());
    opened.database = openConnection(path, connectionName, false);
    if (const std::optional<QString> problem = problemOf(opened.database, false)) {
        opened.database.close();
        if (!QFileInfo(path).isFile()) {
            opened.failure = *problem;
            return opened;
        }
        const QString copy = setAside(path);
        if (copy.isEmpty()) {
            opened.failure = *problem;
            return opened;
        }
        opened.setAsideCopy = copy;
        opened.database.open();
        if (const std::optional<QString> again = problemOf(opened.database, false)) {
            opened.failure = *again;
            return opened;
        }
    }
    createSchema(opened.database);
    return opened;
}

QSqlDatabase HistoryDatabase::openForReading(const QString &path, const QString &connectionName) {
    if (!QFileInfo(path).isFile())
        throw std::runtime_error(QStringLiteral("o arquivo %1 não existe").arg(path).toStdString());
    QSqlDatabase database = openConnection(path, connectionName, true);
    if (const std::optional<QString> problem = problemOf(database, true)) {
        database.close();
        throw std::runtime_error(
            QStringLiteral("%1 não pôde ser lido: %2").arg(path, *problem).toStdString());
    }
    return database;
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
