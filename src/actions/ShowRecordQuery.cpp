/*
 * Builds the statement that reads one record together with columns of the tables it links to.
 * CollectRelated keeps each other bound table that the shown table reaches through an "id_"+table
 * column, in case-insensitively sorted lists without duplicates. ShowRecordStatement then adds
 * those columns under "table.field" aliases, with one LEFT OUTER JOIN per table.
 */
#include "actions/ShowRecordQuery.h"

#include "db/Dialect.h"
#include "db/Schema.h"
#include "db/SqlText.h"

#include <algorithm>

namespace quorix::record {

namespace {

// The list must already be sorted ignoring case. The item goes at its lower bound unless an equal
// entry is there: "b" into [a, C] gives [a, b, C], and "A" is dropped.
void insertSorted(QStringList &list, const QString &item)
{
    const auto less = [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    };
    const auto at = std::lower_bound(list.begin(), list.end(), item, less);
    if (at == list.end() || at->compare(item, Qt::CaseInsensitive) != 0)
        list.insert(at, item);
}

} // namespace

RelatedColumns CollectRelated(const QString &table, const std::vector<BoundField> &fields,
                              const db::Schema &schema, const db::Dialect &dialect)
{
    RelatedColumns related;
    for (const BoundField &f : fields) {
        if (f.table.isEmpty() || f.table.compare(table, Qt::CaseInsensitive) == 0)
            continue;
        if (!schema.FieldExists(table, QStringLiteral("id_") + f.table))
            continue;
        insertSorted(related.tables, f.table);
        insertSorted(related.columns, dialect.quote(f.table) + QLatin1Char('.') + dialect.quote(f.field));
        if (f.withFileName)
            insertSorted(related.columns, dialect.quote(f.table) + QLatin1Char('.')
                                              + dialect.quote(f.field + QStringLiteral("_filename")));
    }
    return related;
}

QString ShowRecordStatement(const QString &table, int id, const RelatedColumns &related,
                            const db::Schema &schema, const db::Dialect &dialect)
{
    const QString quotedTable = dialect.quote(table);
    QString sql = QStringLiteral("SELECT ")
        + schema.ExpandCalcFields(schema.BuildSelectList(table, dialect), true, dialect);
    QString joins;
    // Related columns need both lists non-empty. The alias drops the dialect's quote characters,
    // so with " as quote, "clients"."name" comes back as clients.name.
    if (!related.tables.isEmpty() && !related.columns.isEmpty()) {
        for (const QString &column : related.columns) {
            QString alias = column;
            alias.remove(dialect.quoteChar);
            sql += QLatin1Char(',') + column + QStringLiteral(" AS '")
                + db::EscapeSQLString(alias, dialect) + QLatin1Char('\'');
        }
        for (const QString &t : related.tables)
            joins += QStringLiteral(" LEFT OUTER JOIN ") + dialect.quote(t) + QStringLiteral(" ON ")
                + quotedTable + QLatin1Char('.') + dialect.quote(QStringLiteral("id_") + t)
                + QStringLiteral(" = ") + dialect.quote(t) + QStringLiteral(".id");
    }
    return sql + QStringLiteral(" FROM ") + quotedTable + joins + QStringLiteral(" WHERE ")
        + quotedTable + QStringLiteral(".id=") + QString::number(id);
}

} // namespace quorix::record
