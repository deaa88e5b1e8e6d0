/*
 * Implements the SQLite connection over a single sqlite3 handle. open configures the handle and
 * probes the file, and execute runs every statement of a script to completion. query prepares one
 * statement and hands it to a forward-only result set that steps it row by row. Named parameters
 * are bound by the shared bindAll, and each failure is turned into the library's current error
 * message.
 */
#include "db/SqliteConnection.h"

#include <sqlite3.h>

namespace quorix::db {

namespace {

// Finalizes the statement when its owner goes away, so each early return in execute and query
// releases it.
struct StatementDeleter {
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

QString lastError(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

Status bindAll(sqlite3 *db, sqlite3_stmt *stmt, const SqlParameters &params)
{
    for (const SqlParameter &p : params) {
        // Parameters are looked up as ":name"; sqlite3 returns 0 for a name the statement does not
        // contain.
        const QByteArray key = ':' + p.name.toUtf8();
        const int index = sqlite3_bind_parameter_index(stmt, key.constData());
        if (index == 0)
            continue; // a parameter the statement does not use
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::monostate>(p.value)) {
            rc = sqlite3_bind_null(stmt, index);
        } else if (auto *i = std::get_if<qint64>(&p.value)) {
            rc = sqlite3_bind_int64(stmt, index, *i);
        } else if (auto *d = std::get_if<double>(&p.value)) {
            rc = sqlite3_bind_double(stmt, index, *d);
        } else if (auto *s = std::get_if<QString>(&p.value)) {
            const QByteArray utf8 = s->toUtf8();
            // SQLITE_TRANSIENT makes sqlite copy the bytes, which is needed because utf8 is
            // destroyed at the end of this branch.
            rc = sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        } else if (auto *b = std::get_if<QByteArray>(&p.value)) {
            rc = sqlite3_bind_blob64(stmt, index, b->constData(), sqlite3_uint64(b->size()),
                                     SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            return Error{lastError(db)};
    }
    return {};
}

class SqliteResultSet final : public ResultSet {
public:
    SqliteResultSet(sqlite3 *db, StatementPtr stmt) : m_db(db), m_stmt(std::move(stmt)) {}

    bool next() override
    {
        // Once stepping has returned anything but a row, the statement is not stepped again. A
        // finished set therefore keeps answering false and keeps any error it recorded.
        if (m_done)
            return false;
        const int rc = sqlite3_step(m_stmt.get());
        if (rc == SQLITE_ROW)
            return true;
        m_done = true;
        if (rc != SQLITE_DONE)
            m_error = lastError(m_db);
        return false;
    }
    QString error() const override { return m_error; }
    int columnCount() const override { return sqlite3_column_count(m_stmt.get()); }
    QString columnName(int c) const override
    {
        return QString::fromUtf8(sqlite3_column_name(m_stmt.get(), c));
    }
    QString declaredType(int c) const override
    {
        // Upper-cased so that callers compare declared types without regard to case. A column that
        // is an expression has no declared type and gives an empty string.
        return QString::fromUtf8(sqlite3_column_decltype(m_stmt.get(), c)).toUpper();
    }
    ValueKind kind(int c) const override
    {
        switch (sqlite3_column_type(m_stmt.get(), c)) {
        case SQLITE_INTEGER: return ValueKind::Integer;
        case SQLITE_FLOAT: return ValueKind::Real;
        case SQLITE_TEXT: return ValueKind::Text;
        case SQLITE_BLOB: return ValueKind::Blob;
        default: return ValueKind::Null;
        }
    }
    qint64 toInt64(int c) const override { return sqlite3_column_int64(m_stmt.get(), c); }
    double toDouble(int c) const override { return sqlite3_column_double(m_stmt.get(), c); }
    QByteArray bytes(int c) const override
    {
        // the pointer must be taken before the size (sqlite3 documentation)
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt.get(), c));
        const int size = sqlite3_column_bytes(m_stmt.get(), c);
        return data ? QByteArray(data, size) : QByteArray();
    }

private:
    sqlite3 *m_db;
    StatementPtr m_stmt;
    QString m_error;
    bool m_done = false;
};

} // namespace

SqliteConnection::SqliteConnection() = default;

SqliteConnection::~SqliteConnection()
{
    close();
}

void SqliteConnection::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

Status SqliteConnection::open(const QString &file)
{
    // Closing first lets open be called again on the same object without leaking the previous
    // handle.
    close();
    m_file = file;
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3 may hand back a handle even when opening fails. Its message is preferred, and
        // the handle is closed either way; closing a null handle is harmless.
        QString message = db ? lastError(db) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return Error{message};
    }
    sqlite3_extended_result_codes(db, 1);
    m_db = db;
    // The count on sqlite_master forces the file's header to be read, so a file that is not a
    // database fails here and the handle is closed.
    for (const char *pragma : {"PRAGMA foreign_keys=ON;", "PRAGMA busy_timeout=3000;",
                               "SELECT count(*) FROM sqlite_master;"}) {
        Status s = execute(QString::fromLatin1(pragma));
        if (!s) {
            close();
            return s;
        }
    }
    return {};
}

bool SqliteConnection::autocommit() const
{
    // A closed connection reports neither autocommit nor read-only.
    return m_db && sqlite3_get_autocommit(m_db) != 0;
}

bool SqliteConnection::readOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

Status SqliteConnection::execute(const QString &sql, const SqlParameters &params)
{
    if (!m_db)
        return Error{QStringLiteral("The database is not open.")};
    const QByteArray text = sql.toUtf8();
    const char *tail = text.constData();
    // The script is walked statement by statement, and each prepare returns the tail after the one
    // statement it compiled.
    const char *end = text.constData() + text.size();
    bool first = true;
    while (tail < end) {
        sqlite3_stmt *raw = nullptr;
        const char *next = nullptr;
        if (sqlite3_prepare_v2(m_db, tail, int(end - tail), &raw, &next) != SQLITE_OK)
            return Error{lastError(m_db)};
        StatementPtr stmt(raw);
        tail = next;
        if (!stmt)
            continue; // blank or comment
        // Only the first real statement receives the parameters. Later statements in the same
        // script run unbound, so their placeholders are NULL.
        if (first && !params.empty()) {
            if (Status s = bindAll(m_db, stmt.get(), params); !s)
                return s;
        }
        first = false;
        int rc;
        // Rows are stepped through and discarded, so a SELECT inside a script runs fully without
        // its rows being kept.
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            return Error{lastError(m_db)};
    }
    return {};
}

Expected<std::unique_ptr<ResultSet>> SqliteConnection::query(const QString &sql,
                                                             const SqlParameters &params)
{
    if (!m_db)
        return Error{QStringLiteral("The database is not open.")};
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *raw = nullptr;
    // Only the first statement of the text is compiled; since the tail is not asked for, anything
    // after it is ignored.
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK)
        return Error{lastError(m_db)};
    if (!raw)
        return Error{QStringLiteral("The query text holds no statement.")};
    StatementPtr stmt(raw);
    if (Status s = bindAll(m_db, stmt.get(), params); !s)
        return Error{s.error()};
    // The result set takes over the statement and borrows the handle for its error messages.
    return std::unique_ptr<ResultSet>(std::make_unique<SqliteResultSet>(m_db, std::move(stmt)));
}

} // namespace quorix::db
