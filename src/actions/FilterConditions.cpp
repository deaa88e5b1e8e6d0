/*
 * Turns one filter control's state, a FilterEntry, into an SQL condition for a search. Along with
 * it come the table.field names the condition refers to and effects for the caller to apply.
 * EvaluateFilter dispatches on the entry's kind, and hasValue says whether the control holds
 * anything to filter by. An entry with a value may still yield no condition, for example when a
 * number check fails and a NotANumber effect is queued instead. Calculated fields, typed "CALC" in
 * the schema, are compared through their expression, and dates are written as literals quoted by
 * the dialect.
 */
#include "actions/FilterConditions.h"

#include "db/Dialect.h"
#include "db/Schema.h"
#include "db/SqlText.h"

#include <QRegularExpression>

#include <cmath>

namespace quorix::actions {

namespace {

// Used as the date part of a time-only picker's value, so its literal joins a fixed date to the
// chosen time.
const QDate kZeroDate(1899, 12, 30);

QString dateTimeText(const QDateTime &dt)
{
    // Precision is whole seconds with a fixed ".000" suffix; any milliseconds in the value are
    // dropped.
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(".000");
}

bool isCalc(const QString &type)
{
    return type == QLatin1String("CALC");
}

// The compared expression: the quoted column, or the expression of a calculated field.
QString operand(const FilterEntry &e, const QString &type, const FilterContext &c)
{
    // A calculated field is compared through its schema expression rather than through a column.
    if (isCalc(type))
        return c.schema.GetCalcExpression(e.table, e.field);
    return db::QuoteQualifiedName(e.table + QLatin1Char('.') + e.field, c.dialect);
}

// A comparison written by the designer; an empty one compares for equality.
QString comparison(const QString &filter)
{
    // Surrounding spaces are removed, so " >= " becomes ">=".
    const QString op = filter.trimmed();
    return op.isEmpty() ? QStringLiteral("=") : op;
}

QString generalNumber(double value)
{
    // Fifteen significant digits: 0.1 gives "0.1" and 1e20 gives "1e+20".
    return QString::number(value, 'g', 15);
}

// Numeric field types, and calculated fields fed by a numbers-only or currency edit, compare the
// edit's number; other types compare its text. "%s%" means contains and "s%" means starts with,
// and on text "=" becomes a LIKE match. Any other operator is written with the raw text, which is
// accepted only when the field is numeric or the text is a plain number.
void editCondition(const FilterEntry &e, int index, const FilterContext &c, FilterOutcome &out)
{
    const QString type = c.schema.GetFieldType(e.table, e.field);
    const QString o = operand(e, type, c);
    QString text = e.text;
    bool numeric = false;
    const bool numberEntry = e.numbersOnly || e.currency;
    if (type == QLatin1String("REAL") || type == QLatin1String("CURRENCY")
        || type == QLatin1String("INTEGER") || (isCalc(type) && numberEntry)) {
        numeric = true;
        // The value of the edit, never its formatted text: a currency edit shows prefix,
        // suffix and grouping that are no SQL.
        const double v = type == QLatin1String("INTEGER") ? std::trunc(e.number) : e.number;
        // For INTEGER the number is first truncated toward zero, so 3.9 gives 3 and -3.9 gives -3.
        // NaN or infinity stops here with NotANumber carrying the shown text.
        if (!std::isfinite(v)) {
            out.effects.push_back({FilterEffect::Kind::NotANumber, index, e.text, {}});
            return;
        }
        text = type == QLatin1String("INTEGER") ? QString::number(v, 'f', 0) : generalNumber(v);
    }
    const QString op = comparison(e.filter);
    const QString escaped = db::EscapeSQLString(text, c.dialect);
    if (op == QLatin1String("%s%")) {
        out.condition = o + QStringLiteral(" LIKE '%") + escaped + QStringLiteral("%'");
    } else if (op == QLatin1String("s%")) {
        out.condition = o + QStringLiteral(" LIKE '") + escaped + QStringLiteral("%'");
    } else if (op == QLatin1String("=") && !numeric) {
        out.condition = o + QStringLiteral(" LIKE '") + escaped + QLatin1Char('\'');
    } else if (numeric || IsPlainNumber(text)) {
        out.condition = o + op + text;
    } else {
        out.effects.push_back({FilterEffect::Kind::NotANumber, index, e.text, {}});
    }
}

void comboCondition(const FilterEntry &e, const FilterContext &c, FilterOutcome &out)
{
    QString column = db::QuoteQualifiedName(e.foreignKey, c.dialect);
    // A key without a dot names a table and is compared on its id column: "country" gives the
    // quoted name followed by ".id".
    if (!e.foreignKey.contains(QLatin1Char('.')))
        column += QStringLiteral(".id");
    if (!e.multiSelect) {
        out.condition = column + QLatin1Char('=') + QString::number(e.itemId);
        return;
    }
    QStringList parts;
    // For checked ids 1 and 4 this gives (k=1 OR k=4). An empty selection never gets here, because
    // hasValue is false then.
    for (int id : e.checkedIds)
        parts.append(column + QLatin1Char('=') + QString::number(id));
    out.condition = QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The condition takes one of three forms. An explicit "table.column" is quoted part by part.
// Another table uses the main table's id_<table> column, so "country" on main table "city" with id
// 7 gives city.id_country=7, quoted. The main table itself is compared on its own id.
void gridCondition(const FilterEntry &e, const FilterContext &c, FilterOutcome &out)
{
    const QString id = QString::number(e.itemId);
    const qsizetype dot = e.generalTable.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        out.condition = c.dialect.quote(e.generalTable.left(dot)) + QLatin1Char('.')
            + c.dialect.quote(e.generalTable.mid(dot + 1)) + QLatin1Char('=') + id;
    } else if (e.generalTable.compare(c.mainTable, Qt::CaseInsensitive) != 0) {
        out.condition = c.dialect.quote(c.mainTable) + QLatin1Char('.')
            + c.dialect.quote(QStringLiteral("id_") + e.generalTable) + QLatin1Char('=') + id;
    } else {
        out.condition = c.dialect.quote(c.mainTable) + QStringLiteral(".id=") + id;
    }
}

void calendarCondition(const FilterEntry &e, const FilterContext &c, FilterOutcome &out)
{
    const QString type = c.schema.GetFieldType(e.table, e.field);
    // Other field types leave the condition empty even though MonthCalendar always reports a
    // value.
    if (type != QLatin1String("DATE") && !isCalc(type))
        return;
    // The time of day is dropped, and both sides go through Date() so that only days are compared.
    const QDateTime day(e.dateTime.date(), QTime(0, 0));
    out.condition = QStringLiteral("Date(") + operand(e, type, c) + QStringLiteral(") ")
        + comparison(e.filter) + QStringLiteral(" Date(") + DateTimeLiteral(day, c.dialect)
        + QLatin1Char(')');
}

// Date picker: each rule that fits the picker's kind and the field's type adds a condition.
void pickerConditions(const FilterEntry &e, int index, const FilterContext &c,
                      QStringList &conditions, std::vector<FilterEffect> &effects)
{
    const QString type = c.schema.GetFieldType(e.table, e.field);
    const QString o = operand(e, type, c);
    const QString op = comparison(e.filter);
    const bool timeKind = e.pickerKind == QLatin1String("dtkTime");
    const bool monthYear = e.pickerKind == QLatin1String("dtkMonthYear");
    const QDateTime day(e.dateTime.date(), QTime(0, 0));
    const auto adjust = [&](const QDateTime &value) {
        effects.push_back({FilterEffect::Kind::SetDateTime, index, {}, value});
    };

    // Each rule below checks the picker kind and field type on its own. Where several fit, their
    // conditions are joined with AND by EvaluateFilter, and each fitting rule queues its own
    // SetDateTime effect.
    if (!timeKind && !monthYear && (type == QLatin1String("DATE") || isCalc(type))) {
        adjust(day);
        conditions.append(QStringLiteral("Date(") + o + QStringLiteral(") ") + op
                          + QStringLiteral(" Date(") + DateTimeLiteral(day, c.dialect)
                          + QLatin1Char(')'));
    }
    if (timeKind && (type == QLatin1String("TIME") || isCalc(type))) {
        // A time picker compares only Time() of both sides.
        const QDateTime time(kZeroDate, e.dateTime.time());
        adjust(time);
        conditions.append(QStringLiteral("Time(") + o + QStringLiteral(") ") + op
                          + QStringLiteral(" Time(") + DateTimeLiteral(time, c.dialect)
                          + QLatin1Char(')'));
    }
    if (!timeKind && monthYear && type == QLatin1String("DATE")) {
        adjust(day);
        // The span runs from the 1st at 00:00:00.000 to the month's last day at 23:59:59.999.
        // These literals use double quotes whatever the dialect's dateQuote is.
        const QDate first(day.date().year(), day.date().month(), 1);
        const QString s = QLatin1Char('"') + first.toString(QStringLiteral("yyyy-MM-dd"))
            + QStringLiteral(" 00:00:00.000\"");
        const QString n = QLatin1Char('"')
            + first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"))
            + QStringLiteral(" 23:59:59.999\"");
        // "=" keeps the whole month, ">" means after its last moment and "<" means before its
        // first. Other operators add no condition.
        if (op == QLatin1String("="))
            conditions.append(QStringLiteral("(") + o + QStringLiteral(" >= ") + s
                              + QStringLiteral(") AND (") + o + QStringLiteral(" <= ") + n
                              + QLatin1Char(')'));
        else if (op == QLatin1String(">"))
            conditions.append(o + QStringLiteral(" > ") + n);
        else if (op == QLatin1String("<"))
            conditions.append(o + QStringLiteral(" < ") + s);
        else if (op == QLatin1String(">="))
            conditions.append(o + QStringLiteral(" >= ") + s);
        else if (op == QLatin1String("<="))
            conditions.append(o + QStringLiteral(" <= ") + n);
    }
    if (!timeKind && type == QLatin1String("DATETIME")) {
        adjust(day);
        const QString d = DateTimeLiteral(day, c.dialect);
        // With a one-character dateQuote, the first 12 characters are the quote, the date and a
        // space, so u is the same day at 23:59:59.999 closed by the quote.
        const QString u = d.left(12) + QStringLiteral("23:59:59.999") + c.dialect.dateQuote;
        if (op == QLatin1String("="))
            // strictly after the day's first moment, as the search always compared
            conditions.append(QLatin1Char('(') + o + QStringLiteral(" > ") + d
                              + QStringLiteral(" AND ") + o + QStringLiteral(" < ") + u
                              + QLatin1Char(')'));
        else if (op == QLatin1String(">"))
            conditions.append(o + QStringLiteral(" > ") + u);
        else if (op == QLatin1String(">="))
            conditions.append(o + QStringLiteral(" >= ") + d);
        else if (op == QLatin1String("<"))
            conditions.append(o + QStringLiteral(" < ") + d);
        else if (op == QLatin1String("<="))
            conditions.append(o + QStringLiteral(" <= ") + u);
    }
    // A time picker tied to a calendar control joins the calendar's date, or its own date when the
    // calendar has none, with its time. MySQL compares the literal directly; other dialects wrap
    // both sides in datetime().
    if (timeKind && e.calendarControlSet && type == QLatin1String("DATETIME")) {
        const QDateTime at(e.calendarDate.value_or(e.dateTime.date()), e.dateTime.time());
        adjust(at);
        const QString literal = DateTimeLiteral(at, c.dialect);
        if (c.dialect.isMySQL())
            conditions.append(QLatin1Char(' ') + o + QLatin1Char(' ') + op + QLatin1Char(' ')
                              + literal);
        else
            conditions.append(QStringLiteral("datetime(") + o + QStringLiteral(") ") + op
                              + QStringLiteral(" datetime(") + literal + QLatin1Char(')'));
    }
}

} // namespace

bool IsPlainNumber(const QString &text)
{
    // Accepts "12", "-3.5", ".5", "5." and "1e10". Rejects "", "1,5" and any text with spaces,
    // since the whole string has to match.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

QString DateTimeLiteral(const QDateTime &dateTime, const db::Dialect &dialect)
{
    return dialect.dateQuote + dateTimeText(dateTime) + dialect.dateQuote;
}

FilterOutcome EvaluateFilter(const FilterEntry &e, int index, const FilterContext &c)
{
    FilterOutcome out;
    const QString column = e.table + QLatin1Char('.') + e.field;
    switch (e.kind) {
    case FilterKind::Edit:
        // An empty edit is no filter, so it adds neither a reference nor a condition.
        out.hasValue = !e.text.isEmpty();
        if (out.hasValue) {
            out.references.append(column);
            editCondition(e, index, c, out);
        }
        break;
    case FilterKind::Memo:
        out.hasValue = !e.text.isEmpty();
        if (out.hasValue) {
            out.references.append(column);
            out.condition = operand(e, c.schema.GetFieldType(e.table, e.field), c)
                + QStringLiteral(" LIKE '") + db::EscapeSQLString(e.text, c.dialect)
                + QLatin1Char('\'');
        }
        break;
    case FilterKind::EditCount:
        out.hasValue = !e.text.isEmpty();
        if (out.hasValue) {
            // The reference is the table's "null" pseudo-field, and the condition compares the
            // table's record_count column.
            out.references.append(e.table + QStringLiteral(".null"));
            // the counter is a number; any other text would change the statement
            const QString text = e.text.trimmed();
            if (IsPlainNumber(text))
                out.condition = c.dialect.quote(e.table) + QStringLiteral(".record_count = ") + text;
            else
                out.effects.push_back({FilterEffect::Kind::NotANumber, index, e.text, {}});
        }
        break;
    case FilterKind::CheckBox:
        // A check box filters only when its state is set; true compares =1 and false compares =0.
        out.hasValue = e.checked.has_value();
        if (out.hasValue) {
            out.references.append(column);
            out.condition = operand(e, c.schema.GetFieldType(e.table, e.field), c)
                + (*e.checked ? QStringLiteral("=1") : QStringLiteral("=0"));
        }
        break;
    case FilterKind::ComboBox:
        // the empty entry (id -1) is no choice
        out.hasValue = e.multiSelect ? !e.checkedIds.empty() : e.itemId != -1;
        if (out.hasValue) {
            out.references.append(e.dictionaryTable + QLatin1Char('.') + e.field);
            out.references.append(e.foreignKey);
            comboCondition(e, c, out);
        }
        break;
    case FilterKind::Grid:
        // A grid filters only while a row is selected.
        out.hasValue = e.rowSelected;
        if (out.hasValue) {
            out.references.append(e.generalTable + QStringLiteral(".id"));
            gridCondition(e, c, out);
        }
        break;
    case FilterKind::DateTimePicker:
        out.hasValue = e.hasValue;
        if (out.hasValue) {
            out.references.append(column);
            QStringList conditions;
            pickerConditions(e, index, c, conditions, out.effects);
            // When no picker rule fits, the entry has a value but no condition.
            if (!conditions.isEmpty())
                out.condition = conditions.join(QStringLiteral(" AND "));
        }
        break;
    case FilterKind::MonthCalendar:
        // A month calendar always reports a value, even when calendarCondition adds no condition.
        out.hasValue = true;
        out.references.append(column);
        calendarCondition(e, c, out);
        break;
    }
    return out;
}

} // namespace quorix::actions
