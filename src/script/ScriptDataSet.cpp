/*
 * Wraps a database result as a script cursor. It keeps one field object per column, a
 * case-insensitive index from column name to column, and a flag for whether there is a current
 * row, which both next and value consult.
 */
#include "script/ScriptDataSet.h"

#include "script/ObjectRef.h"

namespace quorix::script {


ScriptDataSet::ScriptDataSet(std::unique_ptr<db::ResultSet> rows, QObject *parent)
    : QObject(parent), m_rows(std::move(rows))
{
    const int columns = m_rows->columnCount();
    m_fields.reserve(size_t(columns));
    // Each field is a QObject child of the data set, so freeing the set frees its fields.
    for (int c = 0; c < columns; ++c)
        m_fields.push_back(new ScriptField(this, c, m_rows->columnName(c)));
    // A name repeated in the result: the first column of that name answers.
    for (int c = columns - 1; c >= 0; --c)
        m_byName.insert(m_fields[size_t(c)]->name().toUpper(), c);
    // With no columns the result is never stepped, and the set starts at eof.
    m_hasRow = columns > 0 && m_rows->next();
}

ScriptDataSet::~ScriptDataSet() = default;

ScriptDataSet *ScriptDataSet::live(void *instance)
{
    return IsObjectRef(instance) ? qobject_cast<ScriptDataSet *>(LiveObjectOf(instance)) : nullptr;
}

bool ScriptDataSet::next()
{
    // Once the end is reached the result is not stepped again, and eof stays true.
    if (m_hasRow)
        m_hasRow = m_rows->next();
    return m_hasRow;
}

// For columns "ID" and "id", ID maps to 0: the reverse loop inserted 1 first and then wrote 0 over
// it.
int ScriptDataSet::indexOf(const QString &name) const
{
    return m_byName.value(name.toUpper(), -1);
}

pascal::Value ScriptDataSet::value(int column) const
{
    if (!m_hasRow)
        return pascal::Value::null();
    switch (m_rows->kind(column)) {
    case db::ValueKind::Null: return pascal::Value::null();
    case db::ValueKind::Integer: return pascal::Value::fromInt(m_rows->toInt64(column));
    case db::ValueKind::Real: return pascal::Value::fromDouble(m_rows->toDouble(column));
    case db::ValueKind::Text: return pascal::Value::fromString(m_rows->text(column));
    // Each blob byte becomes one Latin-1 character, so the byte values survive as character codes
    // 0 to 255.
    case db::ValueKind::Blob: return pascal::Value::fromString(QString::fromLatin1(m_rows->bytes(column)));
    }
    return pascal::Value::null();
}

ScriptField::ScriptField(ScriptDataSet *dataSet, int column, const QString &name)
    : QObject(dataSet), m_dataSet(dataSet), m_column(column), m_name(name)
{
}

ScriptField::~ScriptField() = default;

ScriptField *ScriptField::live(void *instance)
{
    return IsObjectRef(instance) ? qobject_cast<ScriptField *>(LiveObjectOf(instance)) : nullptr;
}

} // namespace quorix::script
