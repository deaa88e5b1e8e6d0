#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace quorix::db {

// What differs between the two SQL dialects, as data: builders ask this object rather than
// branching on the database system everywhere.
struct Dialect {
    enum class Kind { SQLite, MySQL };

    // Which names of a FOREIGN KEY clause are enclosed in the identifier quote.
    struct ForeignKeyQuoting {
        bool column = false;
        bool table = false;
    };

    // The pieces of a CREATE TABLE statement built from tables.ini.
    struct TableSql {
        QString idColumn;       // the id column's definition
        QString nullable;       // clause of a column that may stay empty
        QString end;            // closes the statement
        QString blobType;       // column type of pictures and files
        QString dateType;
        QString timeType;
        QString dateTimeType;
        bool textDefaults = true;   // TEXT and blob columns keep their DEFAULT clause
        bool namedForeignKeys = false; // each foreign key is the constraint table_field
        ForeignKeyQuoting reference;   // ">" and "+" keys
        ForeignKeyQuoting cascade;     // "^" and "~" keys
        QStringList before;     // run ahead of the CREATE TABLE statements
        QStringList after;      // run after them, also when one failed
        bool oneTransaction = false; // all tables are created, or none (DDL is transactional)
    };

    Kind kind = Kind::SQLite;
    QChar quoteChar;         // identifier quote
    QChar dateQuote;         // quote around date literals
    QString lastInsertIdSql; // statement reading the key of the last INSERT
    bool backslashEscapes = false; // a backslash escapes the next character in a string literal
    TableSql table;

    bool isMySQL() const { return kind == Kind::MySQL; }
    // name enclosed in the identifier quote (the name is taken as it stands)
    QString quote(const QString &name) const { return quoteChar + name + quoteChar; }

    static const Dialect &sqlite();
    static const Dialect &mysql();
    static const Dialect &of(bool useMySQL) { return useMySQL ? mysql() : sqlite(); }
};

} // namespace quorix::db
