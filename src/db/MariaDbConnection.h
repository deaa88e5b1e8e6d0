#pragma once

#include "db/Connection.h"

#include <QStringList>

struct st_mysql;

namespace quorix::db {

struct MySqlLogin {
    QString host;
    int port = 3306;
    QString user;
    QString password;
    QString database; // may be empty: connect without choosing one
};

// Seconds a statement may wait for the server to read or answer before the connection counts
// as lost (settings.ini [mysql] timeout).
inline constexpr int DefaultMySqlTimeout = 30;

// The MySQL side, through MariaDB Connector/C; text travels as utf8mb4.
class MariaDbConnection final : public Connection {
public:
    MariaDbConnection();
    ~MariaDbConnection() override;

    // A server that stops answering (frozen, network gone silent) ends a statement after the
    // time-out with a lost-connection error, as a server that went away does; the next
    // statement connects again. Applies from the next connect.
    void setTimeout(int seconds) { m_timeout = seconds; }
    int timeout() const { return m_timeout; }

    Status connect(const MySqlLogin &login);
    // Chooses the database of an open connection.
    Status selectDatabase(const QString &name);
    // Names of all databases the user sees on the server.
    Expected<QStringList> databases();
    QString databaseName() const { return m_database; }

    const Dialect &dialect() const override { return Dialect::mysql(); }
    bool isOpen() const override { return m_mysql != nullptr; }
    void close() override;
    Status execute(const QString &sql, const SqlParameters &params = {}) override;
    Expected<std::unique_ptr<ResultSet>> query(const QString &sql,
                                               const SqlParameters &params = {}) override;

    // The value as an SQL literal of this connection (texts escaped, blobs as hex).
    QString literal(const SqlValue &value) const;

private:
    QString lastError() const;
    Status drainResults();

    st_mysql *m_mysql = nullptr;
    QString m_database;
    int m_timeout = DefaultMySqlTimeout;
};

} // namespace quorix::db
