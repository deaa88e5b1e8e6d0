/*
 * Derives a dictionary table name from a foreign-key text and turns a query result into combo-box
 * entries. The entry list starts with an empty entry of id -1, followed by one entry per row.
 * Errors from the result set are returned instead of a partial list.
 */
#include "controls/DictionaryItems.h"

#include "db/Connection.h"

namespace quorix::dictionary {

QString TableName(const QString &foreignKey)
{
    if (foreignKey.isEmpty())
        return {};
    const qsizetype dot = foreignKey.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return foreignKey;
    // "customers.id" gives "customers".
    if (foreignKey.right(3).compare(QLatin1String(".id"), Qt::CaseInsensitive) == 0)
        return foreignKey.left(foreignKey.size() - 3);
    // For "orders.id_customers2", the part after the dot is "id_customers2". Dropping three
    // characters gives "customers2", and the loop then strips the digit.
    QString table = foreignKey.mid(dot + 1).mid(3);
    for (int i = 0; i < 2; ++i) {
        if (!table.isEmpty() && table.back() >= QLatin1Char('0') && table.back() <= QLatin1Char('9'))
            table.chop(1);
    }
    return table;
}

QString ForeignKeyShort(const QString &foreignKey)
{
    const qsizetype dot = foreignKey.indexOf(QLatin1Char('.'));
    return dot < 0 ? foreignKey : foreignKey.mid(dot + 1);
}

Expected<std::vector<Entry>> EntriesFromResult(db::ResultSet &result)
{
    std::vector<Entry> entries;
    const int columns = result.columnCount();
    if (columns < 1)
        return entries;
    // No first row with an error text is a failure; with no error it is an empty list.
    if (!result.next()) {
        if (!result.error().isEmpty())
            return Error{result.error()};
        return entries;
    }
    int idColumn = -1;
    for (int c = 0; c < columns; ++c) {
        if (result.columnName(c).compare(QLatin1String("id"), Qt::CaseInsensitive) == 0) {
            idColumn = c;
            break;
        }
    }
    // If "id" is column 0 the text is column 1; otherwise it is column 0, even when "id" is
    // absent.
    const int textColumn = idColumn == 0 ? 1 : 0;
    entries.push_back({-1, QString()});
    do {
        // A one-column result whose column is "id" skips every row, leaving only the empty entry.
        if (textColumn >= columns)
            continue;
        // A missing or null id gives -1.
        const int id = idColumn < 0 || result.isNull(idColumn) ? -1 : int(result.toInt64(idColumn));
        entries.push_back({id, result.isNull(textColumn) ? QString() : result.text(textColumn)});
    } while (result.next());
    // The error is checked again after the rows, since next() returning false can mean failure.
    if (!result.error().isEmpty())
        return Error{result.error()};
    return entries;
}

} // namespace quorix::dictionary
