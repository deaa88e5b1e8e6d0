/*
 * Builds a grid's search SELECT along with a description of its result columns. The listed fields
 * become the column list, with one ListedColumn each. Unless a parent link is set, each filter
 * adds references, an optional condition and effects. Each table that JoinedTables returns is LEFT
 * OUTER JOINed with one hidden key column. The conditions, order and limit come last. keyColumnOf
 * finds a joined table's key column from the order in which joins and keys are added.
 */
#include "actions/SearchStatement.h"

#include "actions/FilterConditions.h"
#include "db/Dialect.h"
#include "db/Schema.h"
#include "db/SqlText.h"

namespace quorix::actions {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void chopComma(QString &text)
{
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
}

} // namespace

// Columns come first, then the main table's id, then one key per join in join order, so join i's
// key is column columns.size() + 1 + i. For example, with 3 columns the second join's key is
// column 5, counting from 0. Returns -1 for a table that was not joined.
int SearchStatement::keyColumnOf(const QString &table) const
{
    for (size_t i = 0; i < joins.size(); ++i) {
        if (sameName(joins[i].table, table))
            return int(columns.size() + 1 + i);
    }
    return -1;
}

SearchStatement BuildSearchStatement(const SearchSpec &request, const db::Schema &schema,
                                     const db::Dialect &d)
{
    SearchStatement out;
    // Without a table nothing is built: sql stays empty and no columns or joins are recorded.
    if (request.generalTable.isEmpty())
        return out;
    const QString x = db::TableNameFromControlName(request.generalTable);
    out.mainTable = x;

    // The column list.
    QString p;
    if (!request.listFields.isEmpty()) {
        for (const QString &raw : request.listFields.split(QLatin1Char(','))) {
            const QString entry = raw.trimmed();
            ListedColumn column;
            // A "#" entry asks for a row number: the column is only flagged and has no table,
            // field or type.
            if (entry == QLatin1String("#")) {
                column.rowNumber = true;
                p += QStringLiteral("\"$autoinc\",");
                out.columns.push_back(column);
                continue;
            }
            const auto [t, f] = db::SplitQualifiedName(entry);
            column.table = t;
            column.field = f;
            column.type = schema.GetFieldType(t, f);
            const QString quoted = db::QuoteQualifiedName(entry, d);
            // Calculated fields get no alias and the whole list then goes through
            // ExpandCalcFields; other fields are aliased with the entry as written, so
            // "orders.total" keeps that name in the result.
            if (column.type == QLatin1String("CALC"))
                p += quoted + QLatin1Char(',');
            else
                p += quoted + QStringLiteral(" as \"") + entry + QStringLiteral("\",");
            out.columns.push_back(column);
        }
        chopComma(p);
        p = schema.ExpandCalcFields(p, true, d);
    }

    // The filters: their references and conditions (only without a parent link).
    const bool parentLink = request.parentTableId != -1;
    QString references;
    QStringList conditions;
    // With a parent link no filter is evaluated, so filters add no references, conditions or
    // effects.
    if (!parentLink) {
        const FilterContext context{schema, d, x};
        for (size_t i = 0; i < request.filters.size(); ++i) {
            FilterOutcome outcome = EvaluateFilter(request.filters[i], int(i), context);
            // Each reference ends in a comma, so appending listFields still gives JoinedTables one
            // comma-separated list.
            for (const QString &r : outcome.references)
                references += r + QLatin1Char(',');
            if (outcome.condition)
                conditions.append(*outcome.condition);
            for (FilterEffect &e : outcome.effects)
                out.effects.push_back(std::move(e));
        }
    }

    // Joins: each other table is joined to the first earlier candidate that references it or
    // that it references. A table is never joined through itself.
    const QStringList others = schema.JoinedTables(x, references + request.listFields);
    QStringList candidates{x};
    candidates += others;
    QString joins;
    QString keys;
    const QString qx = d.quote(x);
    for (const QString &t : others) {
        // For a table t, candidates are tried in order, main table first, skipping t itself. The
        // first u that has a column "id_"+t, or that t points to through its own column "id_"+u,
        // gets the join. A table matching no candidate is not joined at all.
        for (const QString &u : candidates) {
            if (sameName(u, t))
                continue;
            if (schema.FieldExists(u, QStringLiteral("id_") + t)) {
                joins += QStringLiteral(" LEFT OUTER JOIN ") + d.quote(t) + QStringLiteral(" ON ")
                    + d.quote(u) + QLatin1Char('.') + d.quote(QStringLiteral("id_") + t)
                    + QLatin1Char('=') + d.quote(t) + QStringLiteral(".id");
                keys += d.quote(u) + QLatin1Char('.') + d.quote(QStringLiteral("id_") + t)
                    + QStringLiteral(" as \"") + u + QStringLiteral(".id_") + t
                    + QStringLiteral("\",");
                // Each join records the joined table, the table holding the key column and that
                // column, in the same order as the keys text.
                out.joins.push_back({t, u, QStringLiteral("id_") + t});
                break;
            }
            if (schema.FieldExists(t, QStringLiteral("id_") + u)) {
                joins += QStringLiteral(" LEFT OUTER JOIN ") + d.quote(t) + QStringLiteral(" ON ")
                    + d.quote(u) + QStringLiteral(".id=") + d.quote(t) + QLatin1Char('.')
                    + d.quote(QStringLiteral("id_") + u);
                keys += d.quote(t) + QLatin1Char('.') + d.quote(QStringLiteral("id_") + u)
                    + QStringLiteral(" as \"") + t + QStringLiteral(".id_") + u
                    + QStringLiteral("\",");
                out.joins.push_back({t, t, QStringLiteral("id_") + u});
                break;
            }
        }
    }
    chopComma(keys);

    QString sql = QStringLiteral("SELECT DISTINCT ") + p + QLatin1Char(',') + qx
        + QStringLiteral(".id");
    if (!keys.isEmpty())
        sql += QLatin1Char(',') + keys;
    sql += QStringLiteral(" FROM ") + qx + joins;

    // Conditions.
    if (parentLink) {
        conditions.clear();
        // The parent condition is added only when the table has a column "id_"+parentTable; the id
        // goes in as a number.
        if (schema.FieldExists(request.generalTable, QStringLiteral("id_") + request.parentTable))
            conditions.append(QLatin1Char('(') + d.quote(request.generalTable) + QLatin1Char('.')
                              + d.quote(QStringLiteral("id_") + request.parentTable)
                              + QLatin1Char('=') + QString::number(request.parentTableId)
                              + QLatin1Char(')'));
    }
    // The grid's own filter is used only with a parent link or listed fields.
    if (!request.filter.isEmpty() && (parentLink || !request.listFields.isEmpty()))
        conditions.append(QLatin1Char('(') + request.filter + QLatin1Char(')'));
    for (qsizetype i = 0; i < conditions.size(); ++i)
        sql += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + conditions[i];

    // Order and limit.
    if (!request.customOrderBy.isEmpty()) {
        sql += QStringLiteral(" ORDER BY ") + request.customOrderBy;
    } else if (!request.sortField.isEmpty()) {
        QString column = db::QuoteQualifiedName(request.sortField, d);
        const auto [t, f] = db::SplitQualifiedName(request.sortField);
        const QString type = schema.GetFieldType(t, f);
        // Except on MySQL, REAL and CURRENCY fields are ordered through CAST(... as REAL).
        if (!d.isMySQL() && (type == QLatin1String("REAL") || type == QLatin1String("CURRENCY")))
            column = QStringLiteral("CAST(") + column + QStringLiteral(" as REAL)");
        sql += QStringLiteral(" ORDER BY ") + column
            + (request.sortAsc ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    }
    // A limit of 0 adds no LIMIT clause.
    if (request.limit != 0)
        sql += QStringLiteral(" LIMIT ") + QString::number(request.limit);
    out.sql = sql;
    return out;
}

} // namespace quorix::actions
