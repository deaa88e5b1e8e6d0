// Feeds arbitrary bytes through the tables.ini reader, the statement builder of both
// dialects, the in-memory schema and its lookups. Any crash, hang or sanitizer report is a
// fault.
#include "core/Engine.h"
#include "core/IniFile.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "db/TableCreation.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

using namespace quorix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Engine engine; // one per process, as in the engine itself
    // the lookups that read tables.ini look into a folder that does not exist
    engine.ProjectFolder = QStringLiteral("/nonexistent-quorix-fuzz/");
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const IniFile ini = IniFile::parse(bytes);
    (void)IniFile::firstInvalidUtf8(bytes);

    for (const db::Dialect *dialect : {&db::Dialect::sqlite(), &db::Dialect::mysql()}) {
        const QStringList statements = db::BuildCreateStatements(ini, *dialect);
        if (!ini.sections().empty())
            (void)db::BuildCreateStatements(ini, *dialect, ini.sections().front().name);
        for (const IniFile::Section &s : ini.sections())
            (void)db::TablesIniNotes(ini, QStringLiteral("tables.ini"), s.name);
        (void)statements;
    }

    db::Schema &schema = engine.database().schema();
    schema.LoadSchema(ini);
    QString fieldList;
    for (const db::SchemaField &f : schema.fields()) {
        (void)schema.GetFieldType(f.table, f.field);
        (void)schema.FieldExists(f.table, f.field);
        (void)schema.GetCounterStart(f.table);
        fieldList += f.table + QLatin1Char('.') + f.field + QLatin1Char(',');
    }
    for (const db::CalcField &c : schema.calcFields()) {
        (void)schema.GetCalcExpression(c.table, c.field);
        (void)schema.IsCalcField(c.table + QLatin1Char('.') + c.field);
    }
    if (!schema.fields().empty()) {
        const QString &table = schema.fields().front().table;
        const QString list = schema.BuildSelectList(table, db::Dialect::sqlite());
        (void)schema.ExpandCalcFields(list, true, db::Dialect::sqlite());
        (void)schema.JoinedTables(table, fieldList);
    }
    return 0;
}
