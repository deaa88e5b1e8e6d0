/*
 * Keeps the SQLite and MySQL connections side by side and routes each operation to the active one
 * by reading the engine's UseMySQL flag on every call, so changing the flag between calls
 * redirects later calls. Statement failures go to ShowStatementError, which offers to show the
 * SQL. Report result sets are held separately for each system. WriteTransaction wraps SQLite
 * statements in BEGIN IMMEDIATE and COMMIT, and rolls back in its destructor when the transaction
 * was not committed.
 */
#include "db/Database.h"

#include "core/Dialogs.h"
#include "core/Engine.h"

#include <QObject>

namespace quorix::db {

Database::Database(Engine &engine) : m_engine(engine), m_schema(engine) {}

Database::~Database() = default;

// The flag is not cached; each call rereads it.
Connection &Database::active()
{
    if (m_engine.UseMySQL)
        return m_mysql;
    return m_sqlite;
}

const Dialect &Database::dialect() const
{
    return Dialect::of(m_engine.UseMySQL);
}

Status Database::OpenSqlite(const QString &file)
{
    return m_sqlite.open(file);
}

void Database::ShowStatementError(QObject *form, QObject *control, const QString &error,
                                  const QString &sql)
{
    // A null form or control gives an empty name, so the component line can read just ".".
    const QString formName = form ? form->objectName() : QString();
    const QString controlName = control ? control->objectName() : QString();
    MessageRequest box;
    box.owner = form;
    box.caption = QStringLiteral("Error");
    box.icon = MessageIcon::Error;
    box.buttons = ButtonYes | ButtonNo;
    box.text = QStringLiteral("Error message: \r") + error + QStringLiteral("\r\r")
        + QStringLiteral("Component: \r") + formName + QLatin1Char('.') + controlName
        + QStringLiteral("\r\r") + QStringLiteral("Display the SQL query for debugging?");
    // Only a Yes answer shows the SQL text; any other answer shows nothing more.
    if (m_engine.dialogs().messageBox(box) == ButtonYes)
        m_engine.dialogs().showMessage(form, sql);
}

bool Database::ExecuteStatement(const QString &sql, QObject *form, QObject *control,
                                const SqlParameters *mysqlParams,
                                const SqlParameters *sqliteParams)
{
    // The list for the inactive system is ignored. A null list for the active system is replaced
    // by the shared empty list below, so the reference passed on is always valid.
    const SqlParameters *params = m_engine.UseMySQL ? mysqlParams : sqliteParams;
    static const SqlParameters none;
    const Status status = active().execute(sql, params ? *params : none);
    if (!status) {
        ShowStatementError(form, control, status.error(), sql);
        return false;
    }
    return true;
}

bool Database::OpenReportQuery(const QString &sql, QObject *form, QObject *control)
{
    auto result = active().query(sql);
    // On failure, the result already held for this system is left in place. On success, only this
    // system's holder is replaced, which destroys its previous result.
    if (!result) {
        ShowStatementError(form, control, result.error(), sql);
        return false;
    }
    (m_engine.UseMySQL ? m_reportResultMySQL : m_reportResultSQLite) = std::move(*result);
    return true;
}

ResultSet *Database::reportResult() const
{
    // Null when no report query has succeeded for the current system, or after FreeReportResults.
    // Ownership stays here.
    return (m_engine.UseMySQL ? m_reportResultMySQL : m_reportResultSQLite).get();
}

void Database::FreeReportResults()
{
    m_reportResultMySQL.reset();
    m_reportResultSQLite.reset();
}

Expected<int> Database::GetLastInsertId()
{
    auto rs = active().query(dialect().lastInsertIdSql);
    if (!rs)
        return Error{rs.error()};
    // No row with an empty error gives -1; no row with an error text gives that error.
    if (!(*rs)->next()) {
        if (!(*rs)->error().isEmpty())
            return Error{(*rs)->error()};
        return -1;
    }
    // The 64-bit key is narrowed to int.
    return int((*rs)->toInt64(0));
}

QString Database::CounterStatement(const QString &table) const
{
    return QStringLiteral("SELECT max(record_count) FROM ") + dialect().quote(table);
}

Expected<int> Database::NextCounterValue(const QString &table, int start)
{
    auto rs = active().query(CounterStatement(table));
    if (!rs)
        return Error{rs.error()};
    // When the query yields no row and no error, the start value is returned.
    int value = start;
    if ((*rs)->next()) {
        // A NULL maximum (empty table) reads as 0; a value that is no number keeps the start.
        const ValueKind kind = (*rs)->kind(0);
        if (kind == ValueKind::Null) {
            value = 1;
        } else if (kind == ValueKind::Integer || kind == ValueKind::Real) {
            // For example, a maximum of 41 gives 42. A real maximum is read through toInt64.
            value = int((*rs)->toInt64(0)) + 1;
        } else {
            bool ok = false;
            // Text is trimmed before parsing, so "  7 " gives 8.
            const int parsed = (*rs)->text(0).trimmed().toInt(&ok);
            value = ok ? parsed + 1 : start;
        }
    } else if (!(*rs)->error().isEmpty()) {
        return Error{(*rs)->error()};
    }
    // With start 100 and a maximum of 41, the 42 becomes 100; an empty table's 1 is likewise
    // raised to the start. A computed -1 is not raised.
    if (value != -1 && value < start)
        value = start;
    return value;
}

// m_connection stays null, making begin and commit do nothing, unless MySQL is inactive, the
// SQLite connection is open and it is in autocommit mode (no transaction already open).
WriteTransaction::WriteTransaction(Database &database)
{
    // only SQLite: the other engine processes on one file are the ones that can come between
    if (!database.dialect().isMySQL() && database.sqlite().isOpen() && database.sqlite().autocommit())
        m_connection = &database.sqlite();
}

WriteTransaction::~WriteTransaction()
{
    // A transaction still open here failed on the way; nothing of it may stay, and the
    // failure that led here is the one reported.
    if (m_open)
        (void)m_connection->execute(QStringLiteral("ROLLBACK"));
}

QString WriteTransaction::beginStatement()
{
    // IMMEDIATE takes SQLite's write lock at BEGIN, not at the first write, so the read that
    // follows already holds it.
    return QStringLiteral("BEGIN IMMEDIATE");
}

Status WriteTransaction::begin()
{
    if (!m_connection)
        return {};
    if (Status s = m_connection->execute(beginStatement()); !s)
        return s;
    // m_open is set only after BEGIN succeeds, so a failed begin triggers no rollback.
    m_open = true;
    return {};
}

Status WriteTransaction::commit()
{
    // Commit without an open transaction, including the do-nothing cases, reports success.
    if (!m_open)
        return {};
    if (Status s = m_connection->execute(QStringLiteral("COMMIT")); !s)
        return s;
    // When COMMIT fails, m_open stays true, so the destructor rolls back.
    m_open = false;
    return {};
}

void Database::DisconnectMySQL()
{
    m_mysql.close();
}

} // namespace quorix::db
