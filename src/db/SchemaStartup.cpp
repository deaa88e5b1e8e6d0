#include "db/SchemaStartup.h"

#include "core/Dialogs.h"
#include "core/Engine.h"
#include "core/IniFile.h"
#include "db/Database.h"
#include "db/TableCreation.h"

namespace quorix::db {

namespace {

const QString kExceptionPrefix = QStringLiteral("Exception raised with message: ");

} // namespace

void CreateTablesAtStartup(Engine &engine, Connection &connection, QObject *owner)
{
    const QString path = engine.database().schema().tablesIniPath();
    const Expected<IniFile> ini = IniFile::load(path);
    if (!ini)
        return;
    if (const Status s = CreateTables(connection, *ini, QStringLiteral("tables.ini")); !s)
        engine.dialogs().showMessage(owner, kExceptionPrefix + s.error());
}

void LoadSchemaAtStartup(Engine &engine, QObject *owner)
{
    Schema &schema = engine.database().schema();
    if (const Status s = schema.LoadSchema(schema.tablesIniPath()); !s)
        engine.dialogs().showMessage(owner, kExceptionPrefix + s.error());
}

} // namespace quorix::db
