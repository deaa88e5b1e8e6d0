#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace quorix::db {
struct Dialect;
class Schema;
} // namespace quorix::db

namespace quorix::record {

// A control of the shown form bound to a table other than the shown one.
struct BoundField {
    QString table;
    QString field;
    bool withFileName = false; // pictures and files also read field + "_filename"
};

// The related tables and columns of the shown record: a table joins when the shown table has
// the column "id_" + that table. Both lists are sorted without regard to case, each entry once.
struct RelatedColumns {
    QStringList tables;  // J
    QStringList columns; // E: Q table Q . Q field Q
};
RelatedColumns CollectRelated(const QString &table, const std::vector<BoundField> &fields,
                              const db::Schema &schema, const db::Dialect &dialect);

// "SELECT <every field of table>[,<related> AS 'table.field'] FROM Q table Q
//  [LEFT OUTER JOIN ...] WHERE Q table Q.id=<id>".
QString ShowRecordStatement(const QString &table, int id, const RelatedColumns &related,
                            const db::Schema &schema, const db::Dialect &dialect);

} // namespace quorix::record
