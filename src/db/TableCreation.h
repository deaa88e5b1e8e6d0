#pragma once

#include "core/IniFile.h"
#include "core/Result.h"
#include "db/Dialect.h"

#include <QString>
#include <QStringList>

namespace quorix::db {

class Connection;

// One CREATE TABLE IF NOT EXISTS statement per section of tables.ini, in file order; with a
// table name, only that table's (compared without regard to case). A section name that
// stands twice gives one statement, from its first section.
QStringList BuildCreateStatements(const IniFile &tablesIni, const Dialect &dialect,
                                  const QString &table = {});
// The same from the file; a missing file gives no statements, a file that cannot be read or
// is not UTF-8 an error naming the file and the line.
Expected<QStringList> BuildCreateStatements(const QString &tablesIniPath, const Dialect &dialect,
                                            const QString &table = {});

// What in the table's section makes its statement fail, one line each, naming the file and
// the line: keys and fields that stand twice, references that name no table.
QStringList TablesIniNotes(const IniFile &tablesIni, const QString &fileName,
                           const QString &table);

// Creates the tables of tables.ini on the connection: the dialect's statements before
// (MySQL switches foreign key checks off), the CREATE TABLE statements in order until the
// first one fails, and the statements after (checks on again), also after a failure. On
// SQLite all of it is one transaction: after a failure no table of the run is left.
// The error is the first failure's text, followed by the notes on that table's section.
Status CreateTables(Connection &connection, const QString &tablesIniPath);
// The same from a file already read; fileName names it in the notes.
Status CreateTables(Connection &connection, const IniFile &tablesIni, const QString &fileName);

// Whether the database holds at least one of the tables that tables.ini names (letter case
// ignored); false when tables.ini names none.
Expected<bool> HoldsAnyTable(Connection &connection, const IniFile &tablesIni);

} // namespace quorix::db
