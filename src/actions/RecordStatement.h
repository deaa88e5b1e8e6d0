#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace quorix::db {
struct Dialect;
}

namespace quorix::record {

// One column a save writes: its name as the INSERT column list writes it, as the UPDATE
// assignment writes it, and its value (an SQL literal or a ":name" blob parameter).
struct SaveColumn {
    QString insertColumn;
    QString updateColumn;
    QString value;
    bool operator==(const SaveColumn &) const = default;
};

// The INSERT of a save: "INSERT INTO QtableQ (c1,c2) VALUES (v1,v2);". The parent link
// column (written bare) and its id are appended when parentColumn is set. Nothing when no
// column contributes (the "No data to add." case).
std::optional<QString> InsertStatement(const QString &table, const std::vector<SaveColumn> &columns,
                                       const QString &parentColumn, int parentId,
                                       const db::Dialect &dialect);

// The UPDATE of a save: "UPDATE QtableQ SET c1=v1,c2=v2 WHERE id = <id>"; empty when no column
// contributes (nothing is to be run).
QString UpdateStatement(const QString &table, const std::vector<SaveColumn> &columns, int id,
                        const db::Dialect &dialect);

// The value of an edit for a column of the given schema type: NULL for an empty text; REAL and
// CURRENCY the number with "." decimals; INTEGER the number truncated towards zero; every other
// type the escaped text in single quotes.
QString EditLiteral(const QString &text, double number, const QString &fieldType,
                    const db::Dialect &dialect);

// A field bound by dbField: the quoted name in both statements.
SaveColumn FieldColumn(const QString &field, const QString &value, const db::Dialect &dialect);

// The combo box's foreign key column: quoted in the INSERT only while nothing is chosen; bare
// otherwise and in the UPDATE. The value is the id, or NULL for -1.
SaveColumn ComboColumn(const QString &foreignKeyShort, int id, const db::Dialect &dialect);

// The column a grid's selected record is stored in: "id_" + table, or the part after the
// first "." of a dotted table name.
QString GridKeyColumn(const QString &generalTable);
SaveColumn GridColumn(const QString &generalTable, int id);

// The counter column record_count with the counter text (NULL when empty).
SaveColumn CounterColumn(const QString &text);

// What a checked date-time picker is adjusted to before it is saved. calendarDay is the date
// of the control named by dbCalendarControl, used only by a time picker.
struct PickerInput {
    QDateTime value;
    bool timeKind = false;
    std::optional<QDate> calendarDay;
    QString fieldType;
    QString dbKind;
};
QDateTime AdjustPickerValue(const PickerInput &input);

// The day zero of date-time values, which a time of day alone is stored on.
QDate DayZero();

} // namespace quorix::record
