/*
 * Implements the MySQL connection on top of the MariaDB client library. connect sets the character
 * set, the time-outs and automatic reconnection. execute sends plain text directly, or binds named
 * parameters to a prepared statement. query splices its parameters in as escaped literals and
 * stores the whole result in client memory, wrapped as a ResultSet that parses each cell's text
 * when it is read. Because connect allows multi-statement texts, each path that runs text drains
 * or drops the extra results before the connection takes the next statement.
 */
#include "db/MariaDbConnection.h"

#include <errmsg.h>
#include <mysql.h>

#include <algorithm>
#include <cstring>

namespace quorix::db {

namespace {

// Frees a stored result when its owning pointer goes away, so every early return in query releases
// it.
struct ResultDeleter {
    void operator()(MYSQL_RES *r) const { mysql_free_result(r); }
};
using ResultPtr = std::unique_ptr<MYSQL_RES, ResultDeleter>;

// Closes the prepared statement on every exit path of execute, including the failed bind and
// execute ones.
struct StmtDeleter {
    void operator()(MYSQL_STMT *s) const { mysql_stmt_close(s); }
};
using StmtPtr = std::unique_ptr<MYSQL_STMT, StmtDeleter>;

// Used to tell BLOB from TEXT and BINARY from CHAR when two fields share the same type code.
constexpr unsigned kBinaryCharset = 63;

// The parameter a ":name" in the statement refers to (names ignore letter case; the first wins).
const SqlParameter *findParameter(const SqlParameters &params, const QString &name)
{
    // A linear scan in which the first match wins, so a later parameter with the same name, in any
    // letter case, is ignored.
    for (const SqlParameter &p : params) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

// The declared type name is derived from the field's type code. The string types split on the
// character set: a MYSQL_TYPE_BLOB field with kBinaryCharset is BLOB, and any other is TEXT. A
// NULL-typed column gives an empty name, and unlisted types read as TEXT.
QString typeName(const MYSQL_FIELD &f)
{
    switch (f.type) {
    case MYSQL_TYPE_TINY: return QStringLiteral("TINYINT");
    case MYSQL_TYPE_SHORT: return QStringLiteral("SMALLINT");
    case MYSQL_TYPE_LONG: return QStringLiteral("INT");
    case MYSQL_TYPE_INT24: return QStringLiteral("MEDIUMINT");
    case MYSQL_TYPE_LONGLONG: return QStringLiteral("BIGINT");
    case MYSQL_TYPE_FLOAT: return QStringLiteral("FLOAT");
    case MYSQL_TYPE_DOUBLE: return QStringLiteral("DOUBLE");
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return QStringLiteral("DECIMAL");
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: return QStringLiteral("DATE");
    case MYSQL_TYPE_TIME:
    case MYSQL_TYPE_TIME2: return QStringLiteral("TIME");
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_DATETIME2: return QStringLiteral("DATETIME");
    case MYSQL_TYPE_TIMESTAMP:
    case MYSQL_TYPE_TIMESTAMP2: return QStringLiteral("TIMESTAMP");
    case MYSQL_TYPE_YEAR: return QStringLiteral("YEAR");
    case MYSQL_TYPE_BIT: return QStringLiteral("BIT");
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB: return f.charsetnr == kBinaryCharset ? QStringLiteral("BLOB")
                                                               : QStringLiteral("TEXT");
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_VAR_STRING: return f.charsetnr == kBinaryCharset ? QStringLiteral("VARBINARY")
                                                                     : QStringLiteral("VARCHAR");
    case MYSQL_TYPE_STRING: return f.charsetnr == kBinaryCharset ? QStringLiteral("BINARY")
                                                                 : QStringLiteral("CHAR");
    case MYSQL_TYPE_NULL: return QString();
    default: return QStringLiteral("TEXT");
    }
}

// The kind a non-NULL cell of the column is read as. YEAR counts as an integer. BIT and GEOMETRY
// follow the same character-set split as the string types, so they are Blob only when the field
// carries kBinaryCharset.
ValueKind kindOf(const MYSQL_FIELD &f)
{
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR: return ValueKind::Integer;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return ValueKind::Real;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_GEOMETRY: return f.charsetnr == kBinaryCharset ? ValueKind::Blob : ValueKind::Text;
    case MYSQL_TYPE_NULL: return ValueKind::Null;
    default: return ValueKind::Text;
    }
}

// All rows are fetched into client memory at once (mysql_store_result), so the connection
// is free for other statements while a caller walks the rows.
class MariaDbResultSet final : public ResultSet {
public:
    explicit MariaDbResultSet(ResultPtr result) : m_result(std::move(result))
    {
        // The field descriptions and the column count are read once. m_fields points into the
        // result, so it lives only as long as m_result does.
        m_fields = mysql_fetch_fields(m_result.get());
        m_columns = int(mysql_num_fields(m_result.get()));
    }

    bool next() override
    {
        m_row = mysql_fetch_row(m_result.get());
        // Lengths are needed because blob cells may hold zero bytes. They are fetched only when
        // there is a current row.
        m_lengths = m_row ? mysql_fetch_lengths(m_result.get()) : nullptr;
        return m_row != nullptr;
    }
    QString error() const override { return {}; }
    int columnCount() const override { return m_columns; }
    QString columnName(int c) const override { return QString::fromUtf8(m_fields[c].name); }
    QString declaredType(int c) const override { return typeName(m_fields[c]); }
    ValueKind kind(int c) const override
    {
        // A missing row (before the first next or after the last) and a NULL cell both read as
        // Null.
        if (!m_row || !m_row[c])
            return ValueKind::Null;
        return kindOf(m_fields[c]);
    }
    qint64 toInt64(int c) const override
    {
        if (!m_row || !m_row[c])
            return 0;
        // A DECIMAL or DOUBLE text such as "12.7" would make toLongLong fail and give 0. Parsing
        // it as a double and truncating gives 12 instead.
        if (kindOf(m_fields[c]) == ValueKind::Real)
            return qint64(toDouble(c));
        // fromRawData wraps the row buffer without copying it, which is enough because the array
        // is used only within this call.
        return QByteArray::fromRawData(m_row[c], qsizetype(m_lengths[c])).toLongLong();
    }
    double toDouble(int c) const override
    {
        if (!m_row || !m_row[c])
            return 0;
        return QByteArray::fromRawData(m_row[c], qsizetype(m_lengths[c])).toDouble();
    }
    QByteArray bytes(int c) const override
    {
        if (!m_row || !m_row[c])
            return {};
        // Here the bytes are copied, so the returned array outlives the current row and the result
        // set.
        return QByteArray(m_row[c], qsizetype(m_lengths[c]));
    }

private:
    ResultPtr m_result;
    MYSQL_FIELD *m_fields = nullptr;
    int m_columns = 0;
    MYSQL_ROW m_row = nullptr;
    unsigned long *m_lengths = nullptr;
};

// An empty result for statements that return no rows.
class EmptyResultSet final : public ResultSet {
public:
    bool next() override { return false; }
    QString error() const override { return {}; }
    int columnCount() const override { return 0; }
    QString columnName(int) const override { return {}; }
    QString declaredType(int) const override { return {}; }
    ValueKind kind(int) const override { return ValueKind::Null; }
    qint64 toInt64(int) const override { return 0; }
    double toDouble(int) const override { return 0; }
    QByteArray bytes(int) const override { return {}; }
};

} // namespace

MariaDbConnection::MariaDbConnection() = default;

MariaDbConnection::~MariaDbConnection()
{
    // Releases the handle when the object goes away without an explicit close.
    close();
}

void MariaDbConnection::close()
{
    if (m_mysql) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
    // The database name is cleared together with the handle, so databaseName is empty after close
    // or after a failed connect.
    m_database.clear();
}

QString MariaDbConnection::lastError() const
{
    if (!m_mysql)
        return QStringLiteral("Not connected.");
    QString text = QString::fromUtf8(mysql_error(m_mysql));
    const unsigned code = mysql_errno(m_mysql);
    // Only the two lost-connection codes get the time-out hint. The hint shows the current
    // m_timeout, which can differ from the value the open connection was made with, because
    // setTimeout applies from the next connect.
    if (code == CR_SERVER_LOST || code == CR_SERVER_GONE_ERROR)
        text += QStringLiteral(" (the server did not answer within %1 seconds or went away; the next "
                               "action connects again)")
                    .arg(m_timeout);
    return text;
}

Status MariaDbConnection::connect(const MySqlLogin &login)
{
    // Any previous connection is dropped first, so a failed connect leaves the object closed.
    close();
    MYSQL *handle = mysql_init(nullptr);
    if (!handle)
        return Error{QStringLiteral("Out of memory while connecting to the MySQL server.")};
    // utf8mb4 matches the UTF-8 conversions used for every text this class passes to and reads
    // from the library.
    mysql_options(handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const unsigned int timeout = 10;
    // The connect time-out stays at 10 seconds whatever m_timeout holds.
    mysql_options(handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    // Without these a frozen server holds the user interface for ever.
    const unsigned int io = unsigned(std::max(1, m_timeout));
    mysql_options(handle, MYSQL_OPT_READ_TIMEOUT, &io);
    mysql_options(handle, MYSQL_OPT_WRITE_TIMEOUT, &io);
    // A connection lost that way, or by a server that went away, is made again by the next
    // statement, once the server is back.
    const my_bool reconnect = 1;
    mysql_options(handle, MYSQL_OPT_RECONNECT, &reconnect);
    const QByteArray host = login.host.toUtf8();
    const QByteArray user = login.user.toUtf8();
    const QByteArray password = login.password.toUtf8();
    const QByteArray database = login.database.toUtf8();
    // An empty host falls back to localhost, and an empty database connects without selecting one.
    // CLIENT_MULTI_STATEMENTS lets one text hold several statements, whose results drainResults
    // and query then consume.
    if (!mysql_real_connect(handle, host.isEmpty() ? "localhost" : host.constData(),
                            user.constData(), password.constData(),
                            database.isEmpty() ? nullptr : database.constData(),
                            unsigned(login.port), nullptr, CLIENT_MULTI_STATEMENTS)) {
        // The message is read before mysql_close, because closing frees the handle that holds it.
        const QString message = QString::fromUtf8(mysql_error(handle));
        mysql_close(handle);
        return Error{message};
    }
    // The handle is kept only after a successful connect.
    m_mysql = handle;
    m_database = login.database;
    return {};
}

Status MariaDbConnection::selectDatabase(const QString &name)
{
    if (!m_mysql)
        return Error{lastError()};
    // m_database changes only when the server accepts the new database.
    if (mysql_select_db(m_mysql, name.toUtf8().constData()) != 0)
        return Error{lastError()};
    m_database = name;
    return {};
}

Expected<QStringList> MariaDbConnection::databases()
{
    auto rs = query(QStringLiteral("SHOW DATABASES"));
    if (!rs)
        return Error{rs.error()};
    QStringList names;
    while ((*rs)->next())
        names << (*rs)->text(0);
    return names;
}

Status MariaDbConnection::drainResults()
{
    // A text holding several statements answers with one result per statement.
    for (;;) {
        // Each result is stored and then freed at once. A null result with a non-zero field count
        // means rows were expected but could not be read.
        if (MYSQL_RES *r = mysql_store_result(m_mysql))
            mysql_free_result(r);
        else if (mysql_field_count(m_mysql) != 0)
            return Error{lastError()};
        // The call returns 0 when another result follows, -1 when none is left, and a positive
        // value on error. For "INSERT ...; SELECT 1" the first pass finds no rows and gets 0, the
        // second stores and frees the SELECT result and gets -1.
        const int more = mysql_next_result(m_mysql);
        if (more > 0)
            return Error{lastError()};
        if (more < 0)
            return {};
    }
}

QString MariaDbConnection::literal(const SqlValue &value) const
{
    if (std::holds_alternative<std::monostate>(value))
        return QStringLiteral("NULL");
    if (auto *i = std::get_if<qint64>(&value))
        return QString::number(*i);
    // Seventeen significant digits let the text read back as the same double, for example 0.1.
    if (auto *d = std::get_if<double>(&value))
        return QString::number(*d, 'g', 17);
    if (auto *b = std::get_if<QByteArray>(&value))
        return b->isEmpty() ? QStringLiteral("''") : QStringLiteral("0x") + QString::fromLatin1(b->toHex());
    const QByteArray utf8 = std::get<QString>(value).toUtf8();
    // The escape routines write at most two bytes per input byte plus a terminator, hence the size
    // of twice the input plus one. The array is then cut to the length they report.
    QByteArray escaped(utf8.size() * 2 + 1, Qt::Uninitialized);
    // With an open connection, escaping follows that connection's character set; without one, the
    // plain routine is used.
    const unsigned long n = m_mysql
        ? mysql_real_escape_string(m_mysql, escaped.data(), utf8.constData(), utf8.size())
        : mysql_escape_string(escaped.data(), utf8.constData(), utf8.size());
    escaped.truncate(qsizetype(n));
    return QLatin1Char('\'') + QString::fromUtf8(escaped) + QLatin1Char('\'');
}

Status MariaDbConnection::execute(const QString &sql, const SqlParameters &params)
{
    if (!m_mysql)
        return Error{lastError()};
    // Without parameters the text goes straight to the server and may hold several statements,
    // whose results drainResults consumes.
    if (params.empty()) {
        const QByteArray text = sql.toUtf8();
        if (mysql_real_query(m_mysql, text.constData(), text.size()) != 0)
            return Error{lastError()};
        return drainResults();
    }

    // Prepared statement: named parameters become positional ones, each bound by name.
    const PositionalSql positional = ToPositionalParameters(sql);
    StmtPtr stmt(mysql_stmt_init(m_mysql));
    if (!stmt)
        return Error{lastError()};
    const QByteArray text = positional.sql.toUtf8();
    if (mysql_stmt_prepare(stmt.get(), text.constData(), text.size()) != 0)
        return Error{QString::fromUtf8(mysql_stmt_error(stmt.get()))};

    const size_t count = positional.names.size();
    // The storage vectors are sized before the loop and never resized. The pointers that binds
    // keeps into them therefore stay valid until mysql_stmt_execute.
    std::vector<MYSQL_BIND> binds(count);
    std::vector<QByteArray> buffers(count);
    std::vector<qint64> ints(count);
    std::vector<double> doubles(count);
    std::vector<unsigned long> lengths(count);
    std::vector<my_bool> nulls(count);
    for (size_t i = 0; i < count; ++i) {
        MYSQL_BIND &b = binds[i];
        // Zeroing leaves every bind field not set below at its default.
        std::memset(&b, 0, sizeof b);
        const SqlParameter *param = findParameter(params, positional.names[i]);
        // A name missing from params ends the call before anything is sent to execution.
        if (!param)
            return Error{QStringLiteral("No value given for the parameter :%1.").arg(positional.names[i])};
        const SqlValue &v = param->value;
        if (std::holds_alternative<std::monostate>(v)) {
            b.buffer_type = MYSQL_TYPE_NULL;
            // A NULL parameter needs only the is_null flag; it has no buffer.
            nulls[i] = 1;
            b.is_null = &nulls[i];
        } else if (auto *iv = std::get_if<qint64>(&v)) {
            ints[i] = *iv;
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &ints[i];
        } else if (auto *dv = std::get_if<double>(&v)) {
            doubles[i] = *dv;
            b.buffer_type = MYSQL_TYPE_DOUBLE;
            b.buffer = &doubles[i];
        } else {
            const bool blob = std::holds_alternative<QByteArray>(v);
            // Texts are sent as UTF-8 bytes and blobs as they are. The bytes are held in buffers,
            // so they live until the statement runs.
            buffers[i] = blob ? std::get<QByteArray>(v) : std::get<QString>(v).toUtf8();
            lengths[i] = static_cast<unsigned long>(buffers[i].size());
            b.buffer_type = blob ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
            b.buffer = buffers[i].data();
            b.buffer_length = lengths[i];
            b.length = &lengths[i];
        }
    }
    // Binding is skipped when the text has no placeholders, even though params were given.
    if (count > 0 && mysql_stmt_bind_param(stmt.get(), binds.data()) != 0)
        return Error{QString::fromUtf8(mysql_stmt_error(stmt.get()))};
    // No result set of the statement is fetched.
    if (mysql_stmt_execute(stmt.get()) != 0)
        return Error{QString::fromUtf8(mysql_stmt_error(stmt.get()))};
    return {};
}

Expected<std::unique_ptr<ResultSet>> MariaDbConnection::query(const QString &sql,
                                                              const SqlParameters &params)
{
    if (!m_mysql)
        return Error{lastError()};
    QString text = sql;
    if (!params.empty()) {
        // Parameters of a query are written into the text as escaped literals.
        const PositionalSql positional = ToPositionalParameters(sql);
        text.clear();
        // The text is rebuilt piece by piece. For each placeholder position, the span since the
        // previous placeholder is copied, then the literal is appended, and the one placeholder
        // character is skipped. For "a=? and b=?" the positions 2 and 10 give "a=", the first
        // literal, " and b=", then the second literal.
        int from = 0;
        for (size_t i = 0; i < positional.names.size(); ++i) {
            const int at = positional.positions[i];
            text += QStringView(positional.sql).mid(from, at - from);
            const SqlParameter *param = findParameter(params, positional.names[i]);
            if (!param)
                return Error{QStringLiteral("No value given for the parameter :%1.").arg(positional.names[i])};
            // Values go through literal, so the connection's escaping applies to them.
            text += literal(param->value);
            from = at + 1;
        }
        text += QStringView(positional.sql).mid(from);
    }
    const QByteArray utf8 = text.toUtf8();
    if (mysql_real_query(m_mysql, utf8.constData(), utf8.size()) != 0)
        return Error{lastError()};
    // The whole result is pulled into client memory, so its rows stay readable while other
    // statements run.
    ResultPtr result(mysql_store_result(m_mysql));
    if (!result) {
        // A non-zero field count means rows were expected but could not be read. A zero count
        // means the statement returns no rows.
        if (mysql_field_count(m_mysql) != 0)
            return Error{lastError()};
        // a statement without rows
        if (Status s = drainResults(); !s)
            return Error{s.error()};
        return std::unique_ptr<ResultSet>(std::make_unique<EmptyResultSet>());
    }
    // further results of a multi-statement text are dropped
    while (mysql_more_results(m_mysql)) {
        if (mysql_next_result(m_mysql) > 0)
            return Error{lastError()};
        if (MYSQL_RES *r = mysql_store_result(m_mysql))
            mysql_free_result(r);
    }
    return std::unique_ptr<ResultSet>(std::make_unique<MariaDbResultSet>(std::move(result)));
}

} // namespace quorix::db
