#pragma once

#include <QChar>
#include <QString>

namespace quorix::db {

// What differs between the two SQL dialects, as data: builders ask this object rather than
// branching on the database system everywhere.
struct Dialect {
    enum class Kind { SQLite, MySQL };

    Kind kind = Kind::SQLite;
    QChar quoteChar;         // identifier quote
    QChar dateQuote;         // quote around date literals
    QString lastInsertIdSql; // statement reading the key of the last INSERT

    bool isMySQL() const { return kind == Kind::MySQL; }
    // name enclosed in the identifier quote (the name is taken as it stands)
    QString quote(const QString &name) const { return quoteChar + name + quoteChar; }

    static const Dialect &sqlite();
    static const Dialect &mysql();
    static const Dialect &of(bool useMySQL) { return useMySQL ? mysql() : sqlite(); }
};

} // namespace quorix::db
