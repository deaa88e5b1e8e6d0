// The result set a script is handed by SQLQuery (script class TDataSet) and its fields
// (TField): a forward-only cursor over one of the database layer's result sets, positioned on
// its first row when made. The script owns it and frees it; what it leaves is freed with the
// host. Scripts hold them through object references (ObjectRef.h), so a freed one used again
// is a script error instead of a stale pointer.
#pragma once

#include "db/Connection.h"
#include "pascal/Value.h"

#include <QHash>
#include <QObject>

#include <memory>
#include <vector>

namespace quorix::script {

class ScriptField;

class ScriptDataSet final : public QObject {
    Q_OBJECT
public:
    // Steps to the first row; a database error of that step is left in error().
    ScriptDataSet(std::unique_ptr<db::ResultSet> rows, QObject *parent);
    ~ScriptDataSet() override;

    // The live data set behind an instance pointer, null when there is none (freed, other class).
    static ScriptDataSet *live(void *instance);

    bool eof() const { return !m_hasRow; }
    // Moves on; false at the end. A database error while stepping is left in error().
    bool next();
    QString error() const { return m_rows->error(); }

    int fieldCount() const { return int(m_fields.size()); }
    // Case-insensitive; -1 when the result has no such column.
    int indexOf(const QString &name) const;
    ScriptField *field(int index) const { return m_fields[size_t(index)]; }

    // The current row's value of a column as a script variant: integers, reals, text, blobs as
    // byte text, NULL as Null (also past the end).
    pascal::Value value(int column) const;
    db::ResultSet &rows() const { return *m_rows; }

private:
    std::unique_ptr<db::ResultSet> m_rows;
    std::vector<ScriptField *> m_fields;
    QHash<QString, int> m_byName; // upper-case name: first column of that name
    bool m_hasRow = false;
};

// One column of a data set; owned by it.
class ScriptField final : public QObject {
    Q_OBJECT
public:
    ScriptField(ScriptDataSet *dataSet, int column, const QString &name);
    ~ScriptField() override;

    static ScriptField *live(void *instance);

    ScriptDataSet *dataSet() const { return m_dataSet; }
    int column() const { return m_column; }
    QString name() const { return m_name; }
    pascal::Value value() const { return m_dataSet->value(m_column); }

private:
    ScriptDataSet *m_dataSet;
    int m_column;
    QString m_name;
};

} // namespace quorix::script
