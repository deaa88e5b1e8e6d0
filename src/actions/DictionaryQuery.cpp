/*
 * Builds the SQL and entry texts for dictionary combo boxes. TemplateFields takes the field names
 * out of a display template. ListQuery turns them into a SELECT whose column 0 is id and whose
 * next columns follow the field order. EntryText puts a row's values back into the template by
 * field index, and ParentKeyColumn names the column a child box filters on.
 */
#include "actions/DictionaryQuery.h"

#include "db/Dialect.h"
#include "db/Schema.h"

namespace quorix::record {

QStringList TemplateFields(const QString &displayTemplate)
{
    // Without any brace the whole template is one field, so "name" gives ["name"] and an empty
    // template gives no fields.
    if (!displayTemplate.contains(QLatin1Char('{')) && !displayTemplate.contains(QLatin1Char('}')))
        return displayTemplate.isEmpty() ? QStringList() : QStringList{displayTemplate};
    QStringList fields;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = displayTemplate.indexOf(QLatin1Char('{'), from);
        const qsizetype close = displayTemplate.indexOf(QLatin1Char('}'), from);
        // Stops at the first "}" that comes before the next "{", so "a}{b}" gives nothing while
        // "{a}{b}x" gives [a, b].
        if (open < 0 || close < 0 || close < open)
            break;
        // the pair is the "{" and the first "}" after it
        const qsizetype end = displayTemplate.indexOf(QLatin1Char('}'), open + 1);
        if (end < 0)
            break;
        // The text between the braces is taken as it stands, so "{a{b}" gives the field "a{b".
        fields << displayTemplate.mid(open + 1, end - open - 1);
        from = end + 1;
    }
    return fields;
}

QString EntryText(const QString &displayTemplate, const QStringList &fields,
                  const std::function<QString(int)> &value)
{
    const bool plain =
        !displayTemplate.contains(QLatin1Char('{')) && !displayTemplate.contains(QLatin1Char('}'));
    if (plain)
        return fields.isEmpty() ? QString() : value(0);
    // One pass over the template, so a value holding "{name}" is not replaced again.
    QString out;
    qsizetype i = 0;
    while (i < displayTemplate.size()) {
        if (displayTemplate.at(i) == QLatin1Char('{')) {
            const qsizetype end = displayTemplate.indexOf(QLatin1Char('}'), i + 1);
            // A "{" with no later "}", or a name that is not among the fields, is copied as it is:
            // "{x}" with fields [a] stays "{x}".
            if (end > i) {
                const QStringView name = QStringView(displayTemplate).mid(i + 1, end - i - 1);
                const auto at = std::find_if(fields.begin(), fields.end(), [&](const QString &f) {
                    return name.compare(f, Qt::CaseInsensitive) == 0;
                });
                if (at != fields.end()) {
                    // The first field that matches the name case-insensitively supplies the value.
                    out += value(int(at - fields.begin()));
                    i = end + 1;
                    continue;
                }
            }
        }
        out += displayTemplate.at(i);
        ++i;
    }
    return out;
}

QString ListQuery(const QString &table, const QStringList &fields, const QString &where,
                  bool sort, SortNames sortNames, const db::Schema &schema,
                  const db::Dialect &dialect)
{
    QStringList columns, sortColumns;
    for (const QString &field : fields) {
        // Selected columns are always written as quoted table and quoted field, whether or not the
        // field is calculated.
        const QString qualified = dialect.quote(table) + QLatin1Char('.') + dialect.quote(field);
        columns << qualified;
        const bool calc = schema.IsCalcField(table + QLatin1Char('.') + field);
        // For a calculated field "total", QualifiedOrCalc sorts by the quoted bare name, while
        // StoredOnly leaves it out of ORDER BY.
        if (sortNames == SortNames::QualifiedOrCalc)
            sortColumns << (calc ? dialect.quote(field) : qualified);
        else if (!calc)
            sortColumns << qualified;
    }
    QString sql = QStringLiteral("SELECT id, ")
        + schema.ExpandCalcFields(columns.join(QLatin1Char(',')), false, dialect)
        + QStringLiteral(" FROM ") + dialect.quote(table) + where;
    // There is no ORDER BY when sorting is off or when StoredOnly leaves no column, as with a
    // template of calculated fields only.
    if (sort && !sortColumns.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + sortColumns.join(QLatin1Char(','));
    return sql;
}

QString ParentKeyColumn(const QString &parentForeignKeyShort)
{
    // "country" gives "id_country" and "id_country" stays the same. The prefix test is
    // case-sensitive, so "ID_x" becomes "id_ID_x".
    return parentForeignKeyShort.startsWith(QLatin1String("id_"))
        ? parentForeignKeyShort
        : QStringLiteral("id_") + parentForeignKeyShort;
}

} // namespace quorix::record
