#pragma once

#include "core/history/history_database.h"
#include "core/history/history_reader.h"
#include "core/history/history_store.h"

#include <QCoroTask>
#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

// A history file in a folder of its own, written through a HistoryStore and read through a
// read-only connection of its own, as the command-line tool reads it.
class HistoryFixture {
public:
    explicit HistoryFixture(std::chrono::milliseconds gapLimit = std::chrono::seconds(25))
        : m_gapLimit(gapLimit) {}
    ~HistoryFixture() { closeReader(); }

    QString path() const { return m_folder.filePath(QStringLiteral("history.sqlite")); }

    zelk::history::HistoryStore &store() {
        if (!m_store)
            m_store = std::make_unique<zelk::history::HistoryStore>(options());
        return *m_store;
    }
    // How the fixture's stores are made: its file, commits 10 ms apart.
    zelk::history::HistoryStore::Options options() const {
        zelk::history::HistoryStore::Options options;
        options.path = path();
        options.gapLimit = m_gapLimit;
        options.commitDelay = std::chrono::milliseconds(10);
        return options;
    }
    // Waits until everything recorded is in the file.
    void commit() { QCoro::waitFor(store().committed()); }
    void closeStore() { m_store.reset(); }

    const zelk::history::HistoryReader &reader() {
        if (!m_reader) {
            m_connection = QUuid::createUuid().toString();
            m_reader = std::make_unique<zelk::history::HistoryReader>(
                zelk::history::HistoryDatabase::openForReading(path(), m_connection), m_gapLimit);
        }
        return *m_reader;
    }
    void closeReader() {
        if (!m_reader)
            return;
        m_reader.reset();
        zelk::history::HistoryDatabase::close(m_connection);
    }
    // The first column of the first row of a statement run on the reading connection.
    QVariant scalar(const QString &statement) {
        reader();
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        if (!query.exec(statement) || !query.next())
            return {};
        return query.value(0);
    }

private:
    QTemporaryDir m_folder;
    const std::chrono::milliseconds m_gapLimit;
    std::unique_ptr<zelk::history::HistoryStore> m_store;
    QString m_connection;
    std::unique_ptr<zelk::history::HistoryReader> m_reader;
};
