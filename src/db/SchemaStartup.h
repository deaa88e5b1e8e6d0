#pragma once

#include "core/Result.h"

class QObject;

namespace quorix {
class Engine;
}

namespace quorix::db {

class Connection;

// The schema's part of the start-up sequence. Both report in the plain message dialog,
// owned by the given window, and start-up goes on.

// Creates the tables of the project's tables.ini on the connection; the first failing
// statement ends the run and is reported once, as "Exception raised with message: " + error
// text (on SQLite, where nothing of the run stays, followed by what that means). False after
// such a failure. A tables.ini that cannot be read is left to LoadSchemaAtStartup, which
// always follows, so that it is reported once.
bool CreateTablesAtStartup(Engine &engine, Connection &connection, QObject *owner);

// Whether start-up gives an SQLite database its tables: a file that did not exist before it
// was opened, or one that holds none of the tables of tables.ini (what a first start that
// was killed or ran out of disk leaves, down to an empty file).
Expected<bool> NeedsTables(Engine &engine, Connection &connection, bool fileExisted);

// Loads the project's tables.ini into the database's in-memory schema; a file that cannot be
// read or is not UTF-8 leaves the schema empty and is reported.
void LoadSchemaAtStartup(Engine &engine, QObject *owner);

} // namespace quorix::db
