#pragma once

#include "core/Result.h"

#include <QString>

#include <vector>

namespace quorix {

namespace db {
class ResultSet;
}

// The dictionary combo box's entries without the widget: the table its foreign key names,
// the entries a query gives, and the wording of a failed query.
namespace dictionary {

// One entry: its text and the record id it stands for (-1 for none).
struct Entry {
    int id = -1;
    QString text;
    bool operator==(const Entry &) const = default;
};

// The dictionary table of a foreign key "table.column": empty for empty text; the text
// itself without "."; without its last three characters when it ends in ".id" (any case);
// otherwise the column after the first ".", without its first three characters ("id_") and
// without up to two trailing digits. So orders.id_customers2 names customers.
QString TableName(const QString &foreignKey);

// The foreign key after its first "." (the whole text when there is none).
QString ForeignKeyShort(const QString &foreignKey);

// The entries of a query result: nothing when it has no row or no column; otherwise the empty
// entry (id -1) first, then one entry per row. The id comes from the column named "id" (-1
// when there is none); the text from the first column, or the second when "id" is the first.
// A result whose only column is "id" gives the empty entry alone. A row that fails to come
// gives the error.
Expected<std::vector<Entry>> EntriesFromResult(db::ResultSet &result);


} // namespace dictionary

} // namespace quorix
