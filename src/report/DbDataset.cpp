/*
 * Wraps a db::ResultSet held by reference as a ReportDataset, so the result set must outlive this
 * object. Each call goes straight to that result set.
 */
#include "report/DbDataset.h"

#include "db/Connection.h"

namespace quorix::report {

DbDataset::DbDataset(db::ResultSet &rows, QString name) : m_rows(rows), m_name(std::move(name)) {}

int DbDataset::columnCount() const
{
    return m_rows.columnCount();
}

QString DbDataset::columnName(int column) const
{
    return m_rows.columnName(column);
}

bool DbDataset::next()
{
    return m_rows.next();
}

QString DbDataset::error() const
{
    return m_rows.error();
}

Value DbDataset::value(int column) const
{
    switch (m_rows.kind(column)) {
    case db::ValueKind::Null: return {};
    case db::ValueKind::Integer: return Value(m_rows.toInt64(column));
    case db::ValueKind::Real: return Value(m_rows.toDouble(column));
    case db::ValueKind::Text: return Value(m_rows.text(column));
    case db::ValueKind::Blob: return Value(QString());
    }
    // A kind that the switch does not handle gives an empty Value, the same as Null.
    return {};
}

QByteArray DbDataset::blob(int column) const
{
    return m_rows.bytes(column);
}

} // namespace quorix::report
