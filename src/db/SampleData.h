#pragma once

class QObject;
class QString;

namespace quorix {
class Engine;
}

namespace quorix::db {

class Connection;

// Sample rows a project may ship for its first start: the SQL statements of "sample.sql" in
// the project folder run once, in one transaction, right after the tables of a new SQLite
// database were created (pictures and files as X'..' blob literals). Nothing happens when the
// file is absent. A failing statement undoes the whole file and is reported in the plain
// message dialog with the file's name; start-up goes on with the empty tables.
void LoadSampleDataAtStartup(Engine &engine, Connection &connection, QObject *owner);

// The file's name in the project folder.
QString SampleDataFileName();

} // namespace quorix::db
