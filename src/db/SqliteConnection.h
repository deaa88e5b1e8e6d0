#pragma once

#include "db/Connection.h"

struct sqlite3;

namespace quorix::db {

// The SQLite side: one sqlite3 handle, opened with create-if-missing.
class SqliteConnection final : public Connection {
public:
    SqliteConnection();
    ~SqliteConnection() override;

    // Opens (creating when missing) the file; with foreign keys on and a busy timeout of
    // 3000 ms. The file's header is read at once, so a file that is not an SQLite database
    // fails here rather than at the first query.
    Status open(const QString &file);

    const Dialect &dialect() const override { return Dialect::sqlite(); }
    bool isOpen() const override { return m_db != nullptr; }
    void close() override;
    Status execute(const QString &sql, const SqlParameters &params = {}) override;
    Expected<std::unique_ptr<ResultSet>> query(const QString &sql,
                                               const SqlParameters &params = {}) override;

    QString fileName() const { return m_file; }
    // No transaction is open (each statement commits by itself).
    bool autocommit() const;
    // The file was opened for reading only (it or its folder may not be written).
    bool readOnly() const;
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
    QString m_file;
};

} // namespace quorix::db
