#pragma once

#include "core/IniFile.h"
#include "core/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace quorix {
class Engine;
}

namespace quorix::db {

struct Dialect;

// One field of a table as tables.ini declares it. The value is the declared type, "INTEGER"
// for references, "CALC" for calculated fields and the start value for counters.
struct SchemaField {
    QString table;
    QString field;
    QString value;
};

// A calculated field and its expression as written in tables.ini.
struct CalcField {
    QString table;
    QString field;
    QString expression;
};

// The in-memory digest of tables.ini that the record, search and grid code consult, loaded
// once at start-up and kept until shut-down; and the lookups that read tables.ini itself
// (dictionary flag, required fields, number formats), which always answer from the file as
// it is now. Names of tables and fields are compared without regard to case.
class Schema {
public:
    explicit Schema(const Engine &engine);

    // Fills the lists from the file (a missing file leaves them empty). A file that cannot be
    // read or is not UTF-8 leaves them empty and gives the error.
    Status LoadSchema(const QString &tablesIniPath);
    void LoadSchema(const IniFile &tablesIni);
    void Clear();

    const std::vector<SchemaField> &fields() const { return m_fields; }
    const std::vector<CalcField> &calcFields() const { return m_calcFields; }
    // The text forms: "table=field=value" and "table.field=expression".
    QStringList SchemaFields() const;
    QStringList CalcFields() const;

    bool FieldExists(const QString &table, const QString &field) const;
    // The field's value in the list; "COUNTER" for a field named exactly record_count; empty
    // when the table has no such field.
    QString GetFieldType(const QString &table, const QString &field) const;
    // Start value of the table's record_count counter; 0 when absent or not an integer.
    int GetCounterStart(const QString &table) const;

    // Read from tables.ini in the project folder as it is now.
    bool IsDictionaryTable(const QString &table) const;
    bool IsRequiredField(const QString &table, const QString &field) const;
    // "#,##0.00" style display format from the "@3" (decimals, 2 when absent) and "@4"
    // (digit grouping) keys of the field.
    QString GetNumberFormat(const QString &table, const QString &field) const;
    // Value of the key "@" + n + field; empty when absent.
    QString GetFieldAttribute(const QString &table, const QString &field, int n) const;

    // The select list of every field of the table, quoted for the engine's dialect; files
    // and pictures bring their "_filename" column.
    QString BuildSelectList(const QString &table) const;
    QString BuildSelectList(const QString &table, const Dialect &dialect) const;
    // The list with each calculated field replaced by its expression and an alias
    // ("table.field" when aliasWithTable, else "field").
    QString ExpandCalcFields(const QString &selectList, bool aliasWithTable) const;
    QString ExpandCalcFields(const QString &selectList, bool aliasWithTable,
                             const Dialect &dialect) const;
    // "(" expression ")", or empty when the field is not calculated.
    QString GetCalcExpression(const QString &table, const QString &field) const;
    bool IsCalcField(const QString &qualifiedName) const;
    // The tables other than the main one that a field list names (sorted, each once), with
    // every dictionary found while walking the list exchanged with the last entry.
    QStringList JoinedTables(const QString &mainTable, const QString &fieldList) const;

    // tables.ini of the project folder.
    QString tablesIniPath() const;

private:
    const IniFile &currentTablesIni() const;
    const CalcField *findCalc(const QString &table, const QString &field) const;

    const Engine &m_engine;
    std::vector<SchemaField> m_fields;
    std::vector<CalcField> m_calcFields;

    // The file as last read for the lookups above: parsed again only when its bytes change.
    mutable QByteArray m_fileBytes;
    mutable bool m_fileRead = false;
    mutable IniFile m_file;
};

} // namespace quorix::db
