/*
 * Defines the SQLite and MySQL dialect descriptors as function-local statics, each built with
 * designated initialisers on its first call; the returned references stay valid for the whole run.
 * SQLite quotes identifiers and dates with double quotes and has no backslash escapes. MySQL uses
 * backticks for identifiers, single quotes for dates, honours backslash escapes and stores dates
 * in native types.
 */
#include "db/Dialect.h"

namespace quorix::db {

const Dialect &Dialect::sqlite()
{
    // Dates and times are stored as TEXT, in the form ParseStoredDateTime reads back.
    static const Dialect d{
        .kind = Kind::SQLite,
        .quoteChar = QLatin1Char('"'),
        .dateQuote = QLatin1Char('"'),
        .lastInsertIdSql = QStringLiteral("SELECT last_insert_rowid()"),
        .backslashEscapes = false,
        .table = {
            .idColumn = QStringLiteral("id INTEGER PRIMARY KEY ASC AUTOINCREMENT"),
            .nullable = QString(),
            .end = QStringLiteral(");"),
            .blobType = QStringLiteral("BLOB"),
            .dateType = QStringLiteral("TEXT"),
            .timeType = QStringLiteral("TEXT"),
            .dateTimeType = QStringLiteral("TEXT"),
            .textDefaults = true,
            .namedForeignKeys = false,
            .reference = {.column = false, .table = false},
            .cascade = {.column = false, .table = true},
            .before = {},
            .after = {},
            .oneTransaction = true,
        },
    };
    return d;
}

const Dialect &Dialect::mysql()
{
    // oneTransaction is left out here, so it takes the member's default.
    static const Dialect d{
        .kind = Kind::MySQL,
        .quoteChar = QLatin1Char('`'),
        .dateQuote = QLatin1Char('\''),
        .lastInsertIdSql = QStringLiteral("SELECT LAST_INSERT_ID()"),
        .backslashEscapes = true,
        .table = {
            .idColumn = QStringLiteral("id INTEGER NOT NULL PRIMARY KEY AUTO_INCREMENT"),
            .nullable = QStringLiteral(" NULL"),
            .end = QStringLiteral(") ENGINE=INNODB DEFAULT CHARACTER SET=utf8;"),
            .blobType = QStringLiteral("MEDIUMBLOB"),
            .dateType = QStringLiteral("DATE"),
            .timeType = QStringLiteral("TIME"),
            .dateTimeType = QStringLiteral("DATETIME"),
            // MySQL refuses a default on TEXT and BLOB columns
            .textDefaults = false,
            .namedForeignKeys = true,
            .reference = {.column = true, .table = true},
            .cascade = {.column = false, .table = false},
            // tables may name each other in any order
            .before = {QStringLiteral("SET foreign_key_checks = 0;")},
            .after = {QStringLiteral("SET foreign_key_checks = 1;")},
        },
    };
    return d;
}

} // namespace quorix::db
