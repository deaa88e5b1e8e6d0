#pragma once

#include "core/Result.h"
#include "db/Dialect.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <variant>
#include <vector>

namespace quorix::db {

// A value bound to a statement parameter.
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;

// A named parameter; the statement refers to it as ":name".
struct SqlParameter {
    QString name;
    SqlValue value;
};
using SqlParameters = std::vector<SqlParameter>;

// Storage class of a value in the current row.
enum class ValueKind { Null, Integer, Real, Text, Blob };

// A forward-only result set. Values stay in the database system's own form (numbers as
// numbers, text as UTF-8 bytes) until a caller asks for a QString.
class ResultSet {
public:
    virtual ~ResultSet() = default;

    // Moves to the next row; false at the end or on an error (see error()).
    virtual bool next() = 0;
    virtual QString error() const = 0;

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // The declared type of the column's source ("INTEGER", "TEXT", "BLOB", ...), upper case;
    // empty for expressions.
    virtual QString declaredType(int column) const = 0;

    virtual ValueKind kind(int column) const = 0;
    bool isNull(int column) const { return kind(column) == ValueKind::Null; }
    virtual qint64 toInt64(int column) const = 0;
    virtual double toDouble(int column) const = 0;
    // Raw bytes: UTF-8 for text, the stored bytes for a blob. Valid until next().
    virtual QByteArray bytes(int column) const = 0;
    QString text(int column) const { return QString::fromUtf8(bytes(column)); }
};

// One connection to a database system.
class Connection {
public:
    virtual ~Connection() = default;

    virtual const Dialect &dialect() const = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;

    // Runs one or more statements that return no rows. With parameters, the text must be
    // one statement.
    virtual Status execute(const QString &sql, const SqlParameters &params = {}) = 0;
    // Runs a query and hands back its rows.
    virtual Expected<std::unique_ptr<ResultSet>> query(const QString &sql,
                                                       const SqlParameters &params = {}) = 0;
};

// The names of ":name" parameters in order of appearance, and the text with each replaced
// by "?". Quoted texts, quoted identifiers and comments are left alone.
struct PositionalSql {
    QString sql;
    std::vector<QString> names;
    std::vector<int> positions; // index of each "?" in sql
};
PositionalSql ToPositionalParameters(const QString &sql);

} // namespace quorix::db
