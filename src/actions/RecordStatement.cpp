/*
 * Builds the SQL text of a record save from SaveColumn triples. Each kind of bound control (field,
 * combo key, grid key, counter) yields a column with its INSERT name, its UPDATE name and its
 * literal, and InsertStatement or UpdateStatement joins a list of them into one statement.
 * EditLiteral picks an edit's literal by the column's schema type. AdjustPickerValue trims a
 * picker's date-time to what its column keeps.
 */
#include "actions/RecordStatement.h"

#include "controls/SqlLiteral.h"
#include "db/Dialect.h"

#include <cmath>

namespace quorix::record {

namespace {

// Puts commas only between items, with no spaces: {"a","b"} gives "a,b".
QString joined(const std::vector<QString> &items)
{
    QString out;
    for (const QString &item : items) {
        if (!out.isEmpty())
            out += QLatin1Char(',');
        out += item;
    }
    return out;
}

} // namespace

std::optional<QString> InsertStatement(const QString &table, const std::vector<SaveColumn> &columns,
                                       const QString &parentColumn, int parentId,
                                       const db::Dialect &dialect)
{
    // With no columns there is no insert even when a parent column is set, so the parent link
    // alone never makes a row.
    if (columns.empty())
        return std::nullopt;
    std::vector<QString> names, values;
    for (const SaveColumn &c : columns) {
        names.push_back(c.insertColumn);
        values.push_back(c.value);
    }
    // The parent link goes after every saved column, its id written as a bare number.
    if (!parentColumn.isEmpty()) {
        names.push_back(parentColumn);
        values.push_back(QString::number(parentId));
    }
    return QStringLiteral("INSERT INTO ") + dialect.quote(table) + QStringLiteral(" (")
        + joined(names) + QStringLiteral(") VALUES (") + joined(values) + QStringLiteral(");");
}

QString UpdateStatement(const QString &table, const std::vector<SaveColumn> &columns, int id,
                        const db::Dialect &dialect)
{
    // The empty string tells the caller there is nothing to run.
    if (columns.empty())
        return {};
    std::vector<QString> assignments;
    for (const SaveColumn &c : columns)
        assignments.push_back(c.updateColumn + QLatin1Char('=') + c.value);
    return QStringLiteral("UPDATE ") + dialect.quote(table) + QStringLiteral(" SET ")
        + joined(assignments) + QStringLiteral(" WHERE id = ") + QString::number(id);
}

QString EditLiteral(const QString &text, double number, const QString &fieldType,
                    const db::Dialect &dialect)
{
    // An empty text gives NULL before the type is looked at, so a numeric column left blank stores
    // NULL, not 0.
    if (text.isEmpty())
        return sql::Null();
    const QString type = fieldType.toUpper();
    if (type == QLatin1String("REAL") || type == QLatin1String("CURRENCY"))
        return sql::Number(number);
    if (type == QLatin1String("INTEGER")) {
        // Truncates towards zero: 3.7 gives "3" and -3.7 gives "-3".
        const double whole = std::trunc(number);
        // Out of the 64-bit range the number is written as it is rather than wrapped.
        if (!std::isfinite(whole) || std::fabs(whole) >= 9.2e18)
            return sql::Number(whole);
        return QString::number(static_cast<qint64>(whole));
    }
    return sql::Text(text, dialect);
}

SaveColumn FieldColumn(const QString &field, const QString &value, const db::Dialect &dialect)
{
    return {dialect.quote(field), dialect.quote(field), value};
}

SaveColumn ComboColumn(const QString &foreignKeyShort, int id, const db::Dialect &dialect)
{
    // With id -1 the INSERT names the key quoted; any chosen id names it bare. The UPDATE always
    // names it bare.
    return {id == -1 ? dialect.quote(foreignKeyShort) : foreignKeyShort, foreignKeyShort,
            sql::RecordId(id)};
}

QString GridKeyColumn(const QString &generalTable)
{
    const int dot = generalTable.indexOf(QLatin1Char('.'));
    // "orders" gives "id_orders"; "clients.id_owner" gives "id_owner".
    return dot < 0 ? QStringLiteral("id_") + generalTable : generalTable.mid(dot + 1);
}

SaveColumn GridColumn(const QString &generalTable, int id)
{
    const QString column = GridKeyColumn(generalTable);
    return {column, column, sql::RecordId(id)};
}

SaveColumn CounterColumn(const QString &text)
{
    const QString column = QStringLiteral("record_count");
    // A non-empty text goes in as it stands, not quoted or escaped.
    return {column, column, text.isEmpty() ? sql::Null() : text};
}

QDate DayZero()
{
    return QDate(1899, 12, 30);
}

QDateTime AdjustPickerValue(const PickerInput &input)
{
    QDateTime value = input.value;
    // A time picker tied to a calendar control takes its day from the calendar and its time from
    // itself.
    if (input.timeKind && input.calendarDay)
        value = QDateTime(*input.calendarDay, value.time());
    const QString type = input.fieldType.toUpper();
    if (type == QLatin1String("DATE")) {
        // DATE drops the time. dtkMonthYear also moves to day one, so the 17th at 14:30 becomes
        // the 1st of that month at 00:00.
        value = QDateTime(value.date(), QTime(0, 0));
        if (input.dbKind == QLatin1String("dtkMonthYear"))
            value = QDateTime(QDate(value.date().year(), value.date().month(), 1), QTime(0, 0));
    }
    // TIME keeps only the time of day, placed on DayZero.
    if (type == QLatin1String("TIME"))
        value = QDateTime(DayZero(), value.time());
    return value;
}

} // namespace quorix::record
