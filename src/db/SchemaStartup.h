#pragma once

class QObject;

namespace quorix {
class Engine;
}

namespace quorix::db {

class Connection;

// The schema's part of the start-up sequence. Both report in the plain message dialog,
// owned by the given window, and start-up goes on.

// Creates the tables of the project's tables.ini on the connection; the first failing
// statement ends the run and is reported as "Exception raised with message: " + error text.
// A tables.ini that cannot be read is left to LoadSchemaAtStartup, which always follows, so
// that it is reported once.
void CreateTablesAtStartup(Engine &engine, Connection &connection, QObject *owner);

// Loads the project's tables.ini into the database's in-memory schema; a file that cannot be
// read or is not UTF-8 leaves the schema empty and is reported.
void LoadSchemaAtStartup(Engine &engine, QObject *owner);

} // namespace quorix::db
