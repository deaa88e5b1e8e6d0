#include "db/Dialect.h"

namespace quorix::db {

const Dialect &Dialect::sqlite()
{
    static const Dialect d{Kind::SQLite, QLatin1Char('"'), QLatin1Char('"'),
                           QStringLiteral("SELECT last_insert_rowid()")};
    return d;
}

const Dialect &Dialect::mysql()
{
    static const Dialect d{Kind::MySQL, QLatin1Char('`'), QLatin1Char('\''),
                           QStringLiteral("SELECT LAST_INSERT_ID()")};
    return d;
}

} // namespace quorix::db
