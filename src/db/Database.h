#pragma once

#include "core/Result.h"
#include "db/Connection.h"
#include "db/MariaDbConnection.h"
#include "db/Schema.h"
#include "db/SqliteConnection.h"

#include <QString>

#include <memory>

class QObject;

namespace quorix {
class Engine;
}

namespace quorix::db {

// The engine's one database: both connections exist, the active one follows UseMySQL.
// The operations report their own errors through the statement error dialog.
class Database {
public:
    explicit Database(Engine &engine);
    ~Database();

    SqliteConnection &sqlite() { return m_sqlite; }
    MariaDbConnection &mysql() { return m_mysql; }
    // The connection of the active dialect, and that dialect.
    Connection &active();
    const Dialect &dialect() const;

    // Opens (creating when missing) the SQLite file with foreign keys and the busy timeout.
    Status OpenSqlite(const QString &file);

    // Runs a statement on the active connection; form and control word the error message and
    // own its dialog. A parameter list that is absent or empty runs the text without parameters.
    bool ExecuteStatement(const QString &sql, QObject *form, QObject *control,
                          const SqlParameters *mysqlParams = nullptr,
                          const SqlParameters *sqliteParams = nullptr);

    // Runs a query and keeps its rows in the holder of the active system for the report.
    bool OpenReportQuery(const QString &sql, QObject *form, QObject *control);
    ResultSet *reportResult() const;
    void FreeReportResults();

    // Key of the last INSERT on this connection; -1 when the query yields no row.
    Expected<int> GetLastInsertId();
    // Next value of the table's counter column record_count.
    Expected<int> NextCounterValue(const QString &table, int start);
    // The statement NextCounterValue runs, for the statement error dialog.
    QString CounterStatement(const QString &table) const;

    // The statement error dialog: the error, the component, and on Yes the statement.
    void ShowStatementError(QObject *form, QObject *control, const QString &error,
                            const QString &sql);

    // Ends the MySQL session (harmless when never connected).
    void DisconnectMySQL();

    // The in-memory schema of tables.ini (loaded at start-up, cleared at shut-down).
    Schema &schema() { return m_schema; }
    const Schema &schema() const { return m_schema; }

private:
    Engine &m_engine;
    SqliteConnection m_sqlite;
    MariaDbConnection m_mysql;
    Schema m_schema;
    std::unique_ptr<ResultSet> m_reportResultMySQL;
    std::unique_ptr<ResultSet> m_reportResultSQLite;
};

// A write transaction on the SQLite connection around statements that must read and change
// the database as one step, so that another process cannot come between them (a counter's
// next value and the INSERT that stores it). Rolled back unless committed. On MySQL, or
// when a transaction is already open (the script began one), it does nothing.
class WriteTransaction {
public:
    explicit WriteTransaction(Database &database);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    // Takes the database's write lock (waiting up to the busy time-out); the statement
    // that failed is in the error.
    Status begin();
    Status commit();
    static QString beginStatement();

private:
    Connection *m_connection = nullptr;
    bool m_open = false;
};

} // namespace quorix::db
