/*
 * Runs the schema steps of start-up against the project's tables.ini: creating the tables on a
 * connection, deciding whether a database needs them, and loading the in-memory schema. Each step
 * reads the file afresh from the path the schema gives. The first two pass over a file that cannot
 * be read, and only the schema load reports it.
 */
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

bool CreateTablesAtStartup(Engine &engine, Connection &connection, QObject *owner)
{
    const QString path = engine.database().schema().tablesIniPath();
    const Expected<IniFile> ini = IniFile::load(path);
    if (!ini)
        return true;
    const Status s = CreateTables(connection, *ini, QStringLiteral("tables.ini"));
    if (s)
        return true;
    QString text = kExceptionPrefix + s.error();
    // The note that no table was made is added only on dialects that run the whole creation as one
    // transaction.
    if (connection.dialect().table.oneTransaction)
        text += QStringLiteral("\r\rNo table was created; the program goes on without data. The tables "
                               "are created at the next start.");
    engine.dialogs().showMessage(owner, text);
    return false;
}

Expected<bool> NeedsTables(Engine &engine, Connection &connection, bool fileExisted)
{
    if (!fileExisted)
        return true;
    const Expected<IniFile> ini = IniFile::load(engine.database().schema().tablesIniPath());
    if (!ini)
        return false; // reported by LoadSchemaAtStartup
    const Expected<bool> holds = HoldsAnyTable(connection, *ini);
    if (!holds)
        return Error{holds.error()};
    // Tables are needed exactly when none of the file's tables is present.
    return !*holds;
}

void LoadSchemaAtStartup(Engine &engine, QObject *owner)
{
    Schema &schema = engine.database().schema();
    if (const Status s = schema.LoadSchema(schema.tablesIniPath()); !s)
        engine.dialogs().showMessage(owner, kExceptionPrefix + s.error());
}

} // namespace quorix::db
