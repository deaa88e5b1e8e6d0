#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace quorix::db {
struct Dialect;
class Schema;
} // namespace quorix::db

namespace quorix::record {

// The fields a combo box's display template names: the plain name when it holds no brace,
// otherwise every name between "{" and the next "}", in order, up to the first incomplete or
// reversed pair.
QStringList TemplateFields(const QString &displayTemplate);

// An entry's text: the row's value of the plain field, or the template with every "{name}"
// replaced (any case) by the row's value of that field. value(i) is the value of field i.
QString EntryText(const QString &displayTemplate, const QStringList &fields,
                  const std::function<QString(int)> &value);

// How the sort columns of a list query are written.
enum class SortNames {
    QualifiedOrCalc, // Q table Q . Q field Q, or Q field Q for a calculated field
    StoredOnly,      // Q table Q . Q field Q, calculated fields left out
};

// "SELECT id, <columns> FROM QtableQ<where>[ ORDER BY <sort>]": the columns of the template's
// fields (calculated fields as their expressions), sorted by them when sort is set.
QString ListQuery(const QString &table, const QStringList &fields, const QString &where,
                  bool sort, SortNames sortNames, const db::Schema &schema,
                  const db::Dialect &dialect);

// The key column that links a child combo box's table to its parent's choice: the parent's
// dbForeignKeyShort with "id_" in front unless it begins with it.
QString ParentKeyColumn(const QString &parentForeignKeyShort);

} // namespace quorix::record
