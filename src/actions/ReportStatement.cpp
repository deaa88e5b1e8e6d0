/*
 * Builds the SELECT DISTINCT of a report from a button's search settings. Each listed column is
 * formatted for display: dates and times by the user's formats, booleans as the yes and no words.
 * Each filter becomes a condition by the report's rules, or by EvaluateFilter where the search's
 * rules apply. The tables named by columns and filters are joined to the general table through
 * their id_ columns. The result carries the SQL, the listed columns with their schema types, and
 * the filter effects that the caller applies to the form.
 */
#include "actions/ReportStatement.h"

#include "actions/FilterConditions.h"
#include "core/FormatSettings.h"
#include "db/Dialect.h"
#include "db/Schema.h"
#include "db/SqlText.h"

namespace quorix::actions {

namespace {

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A blank filter means equality: "" gives "=", and " >= " gives ">=".
QString comparison(const QString &filter)
{
    const QString op = filter.trimmed();
    return op.isEmpty() ? QStringLiteral("=") : op;
}

// A column of the list as the report shows it.
QString ReportColumn(const QString &entry, const QString &type, const ReportQuery &reportQuery,
                     const db::Dialect &d, const FormatSettings &format)
{
    const auto [t, f] = db::SplitQualifiedName(entry);
    const QString quoted = db::QuoteQualifiedName(entry, d);
    // The alias is the bare field, so "orders.created" appears in the report as "created".
    const QString alias = QStringLiteral(" AS ") + d.quote(f);
    // The pattern helpers read formats written with "/" and ":" standing for the separators.
    // A time column takes the time format: the short date format would print it as a date.
    auto pattern = [&](const QString &kind) {
        // The user's separators are replaced by "/" and ":" before the pattern helpers read the
        // format. With "." as date separator, "dd.MM.yyyy" becomes "dd/MM/yyyy".
        QString shown = kind == QLatin1String("TIME") ? QString(format.LongTimeFormat).replace(format.TimeSeparator, u':')
                                                      : QString(format.ShortDateFormat).replace(format.DateSeparator, u'/');
        return d.isMySQL() ? db::MySQLDatePattern(shown, kind, format) : db::SQLiteDatePattern(shown, kind, format);
    };
    QString p;
    // DATETIME joins the date pattern and the time pattern with one space.
    if (type == QLatin1String("DATE") || type == QLatin1String("TIME"))
        p = pattern(type);
    else if (type == QLatin1String("DATETIME"))
        p = pattern(QStringLiteral("DATE")) + u' ' + pattern(QStringLiteral("TIME"));
    if (!p.isEmpty()) {
        // Quotes are doubled because the pattern goes inside a single-quoted SQL literal.
        p.replace(u'\'', QLatin1String("''"));
        // Argument order differs: MySQL takes DATE_FORMAT(column,'pattern'), SQLite takes
        // strftime('pattern',column).
        return d.isMySQL() ? QStringLiteral("DATE_FORMAT(") + quoted + QStringLiteral(",'") + p + QStringLiteral("')") + alias
                           : QStringLiteral("strftime('") + p + QStringLiteral("',") + quoted + u')' + alias;
    }
    // 1 gives the yes word and 0 the no word. Any other value, NULL included, gives NULL because
    // the case has no else.
    if (type == QLatin1String("BOOLEAN"))
        return QStringLiteral("(case when ") + quoted + QStringLiteral(" = 1 then '")
               + db::EscapeSQLString(reportQuery.yes, d) + QStringLiteral("' when ") + quoted
               + QStringLiteral(" = 0 then '") + db::EscapeSQLString(reportQuery.no, d)
               + QStringLiteral("' end)") + alias;
    // Any other type is listed as the quoted column without an alias.
    return quoted;
}

// The report's rules for one filter; the search's where they are the same.
FilterOutcome ReportFilter(const FilterEntry &e, int index, const FilterContext &c)
{
    // The unquoted table.field goes into the references, which decide the joins.
    const QString column = e.table + u'.' + e.field;
    const QString quoted = db::QuoteQualifiedName(column, c.dialect);
    FilterOutcome out;
    switch (e.kind) {
    case FilterKind::Edit: {
        out.hasValue = !e.text.isEmpty();
        if (!out.hasValue)
            break;
        out.references.append(column);
        const QString op = comparison(e.filter);
        const QString escaped = db::EscapeSQLString(e.text, c.dialect);
        // "%s%" means contains, "s%" means starts with, and "=" is a LIKE without added wildcards.
        if (op == QLatin1String("%s%")) {
            out.condition = quoted + QStringLiteral(" LIKE '%") + escaped + QStringLiteral("%'");
        } else if (op == QLatin1String("s%")) {
            out.condition = quoted + QStringLiteral(" LIKE '") + escaped + QStringLiteral("%'");
        } else if (op == QLatin1String("=")) {
            out.condition = quoted + QStringLiteral(" LIKE '") + escaped + u'\'';
        } else {
            // any other comparison takes a whole number, as typed
            bool ok = false;
            // Any other comparison needs a whole number: ">" with "12" gives column>12. "1.5"
            // gives a NotANumber effect and no condition, while hasValue stays true.
            const qint64 n = e.text.trimmed().toLongLong(&ok);
            if (ok)
                out.condition = quoted + op + QString::number(n);
            else
                out.effects.push_back({FilterEffect::Kind::NotANumber, index, e.text, {}});
        }
        break;
    }
    case FilterKind::Memo:
        out.hasValue = !e.text.isEmpty();
        if (out.hasValue) {
            out.references.append(column);
            out.condition = quoted + QStringLiteral(" LIKE '") + db::EscapeSQLString(e.text, c.dialect) + u'\'';
        }
        break;
    case FilterKind::CheckBox:
        // A checkbox in its third state has no value and adds no condition.
        out.hasValue = e.checked.has_value();
        if (out.hasValue) {
            out.references.append(column);
            out.condition = quoted + (*e.checked ? QStringLiteral("=1") : QStringLiteral("=0"));
        }
        break;
    case FilterKind::ComboBox:
        // a single choice only; a multiple choice gives no condition
        out.hasValue = !e.multiSelect && e.itemId != -1;
        if (out.hasValue) {
            out.references.append(e.dictionaryTable + u'.' + e.field);
            out.references.append(e.foreignKey);
            QString key = db::QuoteQualifiedName(e.foreignKey, c.dialect);
            // A bare key name is taken as a table and compared on its id: "clients" with item 7
            // gives quoted clients.id=7. A dotted key is compared as it stands.
            if (!e.foreignKey.contains(u'.'))
                key += QStringLiteral(".id");
            out.condition = key + u'=' + QString::number(e.itemId);
        }
        break;
    case FilterKind::DateTimePicker: {
        const QString type = c.schema.GetFieldType(e.table, e.field);
        const bool timeKind = e.pickerKind == QLatin1String("dtkTime");
        const bool monthYear = e.pickerKind == QLatin1String("dtkMonthYear");
        // A plain date picker on a DATE column is compared with its filter operator.
        if (e.hasValue && !timeKind && !monthYear && type == QLatin1String("DATE")) {
            out.hasValue = true;
            out.references.append(column);
            out.condition = quoted + u' ' + comparison(e.filter) + u' ' + DateTimeLiteral(e.dateTime, c.dialect);
            break;
        }
        // A time picker on a TIME column is referenced, so its table gets joined, but it adds no
        // condition.
        if (e.hasValue && timeKind && type == QLatin1String("TIME")) {
            out.hasValue = true;
            out.references.append(column);
            break;
        }
        // month-year and date-and-time pickers as the search compares them
        out = EvaluateFilter(e, index, c);
        break;
    }
    case FilterKind::MonthCalendar:
        // A month calendar always has a value, so it always adds a condition.
        out.hasValue = true;
        out.references.append(column);
        out.condition = quoted + u' ' + comparison(e.filter) + u' ' + DateTimeLiteral(e.dateTime, c.dialect);
        break;
    case FilterKind::EditCount:
    case FilterKind::Grid:
        out = EvaluateFilter(e, index, c);
        break;
    }
    return out;
}

} // namespace

SearchStatement BuildReportStatement(const ReportQuery &reportQuery, const db::Schema &schema,
                                     const db::Dialect &d, const FormatSettings &format)
{
    SearchStatement out;
    const QString x = reportQuery.generalTable;
    // Without a general table, the result has empty SQL and no columns.
    if (x.isEmpty())
        return out;
    out.mainTable = x;

    QStringList columns;
    // Empty and blank entries of the list are skipped.
    for (const QString &raw : reportQuery.listFields.split(u',', Qt::SkipEmptyParts)) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty())
            continue;
        const auto [t, f] = db::SplitQualifiedName(entry);
        ListedColumn listed;
        listed.table = t;
        listed.field = f;
        listed.type = schema.GetFieldType(t, f);
        out.columns.push_back(listed);
        columns << ReportColumn(entry, listed.type, reportQuery, d, format);
    }
    // Calculated fields are expanded after the columns are formatted.
    const QString select = schema.ExpandCalcFields(columns.join(u','), true, d);

    QString references;
    QStringList conditions;
    const FilterContext context{schema, d, x};
    // The filter's index is passed on so each effect points at its control.
    for (size_t i = 0; i < reportQuery.filters.size(); ++i) {
        FilterOutcome outcome = ReportFilter(reportQuery.filters[i], int(i), context);
        // References collect as a comma list that is read together with the listed fields.
        for (const QString &r : outcome.references)
            references += r + u',';
        if (outcome.condition)
            conditions.append(*outcome.condition);
        for (FilterEffect &e : outcome.effects)
            out.effects.push_back(std::move(e));
    }

    // Joins as the search makes them, without their key columns.
    const QStringList others = schema.JoinedTables(x, references + reportQuery.listFields);
    QStringList candidates{x};
    candidates += others;
    QString joins;
    // Each joined table hooks onto the first candidate it shares an id_ column with, whichever
    // side holds the column. orders with id_clients gives " LEFT OUTER JOIN clients ON
    // orders.id_clients=clients.id". A table linked to no candidate gets no join.
    for (const QString &t : others) {
        for (const QString &u : candidates) {
            if (sameName(u, t))
                continue;
            if (schema.FieldExists(u, QStringLiteral("id_") + t)) {
                joins += QStringLiteral(" LEFT OUTER JOIN ") + d.quote(t) + QStringLiteral(" ON ") + d.quote(u)
                         + u'.' + d.quote(QStringLiteral("id_") + t) + u'=' + d.quote(t) + QStringLiteral(".id");
                break;
            }
            if (schema.FieldExists(t, QStringLiteral("id_") + u)) {
                joins += QStringLiteral(" LEFT OUTER JOIN ") + d.quote(t) + QStringLiteral(" ON ") + d.quote(u)
                         + QStringLiteral(".id=") + d.quote(t) + u'.' + d.quote(QStringLiteral("id_") + u);
                break;
            }
        }
    }

    QString sql = QStringLiteral("SELECT DISTINCT ") + select + QStringLiteral(" FROM ") + d.quote(x) + joins;
    // Restricts to one record only when the general table is the parent table, compared
    // case-insensitively, and an id is set.
    if (reportQuery.generalTableId != -1 && sameName(reportQuery.generalTable, reportQuery.parentTable) && !reportQuery.parentTable.isEmpty())
        conditions.append(d.quote(reportQuery.parentTable) + QStringLiteral(".id = ") + QString::number(reportQuery.generalTableId));
    // The first condition opens WHERE and every later one is joined with AND.
    for (qsizetype i = 0; i < conditions.size(); ++i)
        sql += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + conditions[i];
    // A custom ORDER BY is used as written and overrides the sort field.
    if (!reportQuery.customOrderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + reportQuery.customOrderBy;
    else if (!reportQuery.sortField.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + db::QuoteQualifiedName(reportQuery.sortField, d)
               + (reportQuery.sortAsc ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    out.sql = sql;
    return out;
}

} // namespace quorix::actions
