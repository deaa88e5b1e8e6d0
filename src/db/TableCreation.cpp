/*
 * Turns each table section of tables.ini into a CREATE TABLE IF NOT EXISTS statement for the
 * connection's dialect and runs them, inside one transaction where the dialect asks for it. A
 * key's first character selects its kind: '_' and '-' make plain columns (optional or NOT NULL),
 * '*' makes a bare INTEGER, and '>' '+' '^' '~' make references to another table's id. Of the
 * references, '+' and '~' are NOT NULL and '^' and '~' cascade on delete. A key '@' plus the field
 * name holds the column's default. Only the first section of each name is used, and repeated
 * sections and fields become line-numbered notes appended to a failing statement's error.
 */
#include "db/TableCreation.h"

#include "db/Connection.h"
#include "db/SqlText.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace quorix::db {

namespace {

// The fallback when a key's lookup finds nothing; it is written into the SQL as is.
const QString kError = QStringLiteral("ERROR");

bool isReference(QChar p)
{
    return p == QLatin1Char('>') || p == QLatin1Char('+') || p == QLatin1Char('^')
        || p == QLatin1Char('~');
}

bool isCascade(QChar p)
{
    return p == QLatin1Char('^') || p == QLatin1Char('~');
}

// The key's value as a lookup gives it: the first of equal keys wins.
QString valueOf(const IniFile::Section &section, const QString &key, const QString &fallback)
{
    const IniFile::Entry *e = section.find(key);
    return e ? e->value : fallback;
}

// Any word not listed passes through unchanged, so for example "VARCHAR(20)" reaches the SQL as
// written. BOOLEAN maps to INTEGER, CURRENCY to REAL, and date, time, datetime and blob types come
// from the dialect.
QString columnType(const QString &written, const Dialect::TableSql &t)
{
    if (written == QLatin1String("TEXT"))
        return written;
    if (written == QLatin1String("INTEGER") || written == QLatin1String("BOOLEAN"))
        return QStringLiteral("INTEGER");
    if (written == QLatin1String("REAL") || written == QLatin1String("CURRENCY"))
        return QStringLiteral("REAL");
    if (written == QLatin1String("DATE"))
        return t.dateType;
    if (written == QLatin1String("TIME"))
        return t.timeType;
    if (written == QLatin1String("DATETIME"))
        return t.dateTimeType;
    if (written == QLatin1String("IMAGE") || written == QLatin1String("FILE"))
        return t.blobType;
    return written;
}

// A default value inside single quotes; its quotes are escaped so that it stays one literal.
QString quotedDefault(const QString &value, const Dialect &dialect)
{
    return QStringLiteral(" DEFAULT '") + EscapeSQLString(value, dialect) + QLatin1Char('\'');
}

QString foreignKey(const QString &table, const QString &field, const QString &target,
                   bool cascade, const Dialect &dialect)
{
    const Dialect::TableSql &t = dialect.table;
    // For plain and for cascading references, each dialect says separately whether the column and
    // the target table are quoted.
    const Dialect::ForeignKeyQuoting &q = cascade ? t.cascade : t.reference;
    QString sql = QStringLiteral(", ");
    // Named constraints are called table_field, for example Orders_customer for the key
    // ">customer" in [Orders].
    if (t.namedForeignKeys)
        sql += QStringLiteral("CONSTRAINT ") + dialect.quote(table + QLatin1Char('_') + field)
            + QLatin1Char(' ');
    sql += QStringLiteral("FOREIGN KEY(") + (q.column ? dialect.quote(field) : field)
        + QStringLiteral(") REFERENCES ") + (q.table ? dialect.quote(target) : target)
        + QStringLiteral("(id)");
    if (cascade)
        sql += QStringLiteral(" ON DELETE CASCADE");
    return sql;
}

QString createStatement(const IniFile::Section &section, const Dialect &dialect)
{
    const Dialect::TableSql &t = dialect.table;
    const QString &table = section.name;
    // t.idColumn starts the column list, and every other column is added after a leading comma.
    QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS ") + dialect.quote(table)
        + QStringLiteral(" (") + t.idColumn;

    for (const IniFile::Entry &entry : section.entries) {
        if (entry.key.isEmpty())
            continue;
        const QChar p = entry.key.front();
        const QString field = entry.key.mid(1);
        // The default for field x is the key "@x", looked up whatever the prefix. A key that
        // itself begins with '@' matches none of the branches below and makes no column.
        const QString defaultValue = valueOf(section, QLatin1Char('@') + field, QString());
        if (p == QLatin1Char('_') || p == QLatin1Char('-')) {
            const QString type = columnType(valueOf(section, entry.key, kError), t);
            const QString nullClause = p == QLatin1Char('-') ? QStringLiteral(" NOT NULL") : t.nullable;
            const bool textLike = type == QLatin1String("TEXT") || type == t.blobType;
            QString defaultClause;
            // Text and blob columns get a default only where the dialect allows text defaults, and
            // that default is quoted. Other defaults are written bare, so a default "0" gives "
            // DEFAULT 0".
            if (!defaultValue.isEmpty() && (!textLike || t.textDefaults))
                defaultClause = textLike ? quotedDefault(defaultValue, dialect)
                                         : QStringLiteral(" DEFAULT ") + defaultValue;
            sql += QStringLiteral(", ") + dialect.quote(field) + QLatin1Char(' ') + type
                + nullClause + defaultClause;
            // A blob column gets a companion <field>_filename TEXT column with the same null and
            // default clauses.
            if (type == t.blobType)
                sql += QStringLiteral(", ") + dialect.quote(field + QStringLiteral("_filename"))
                    + QStringLiteral(" TEXT") + nullClause + defaultClause;
        } else if (isReference(p)) {
            const bool required = p == QLatin1Char('+') || p == QLatin1Char('~');
            const QString nullClause = required ? QStringLiteral(" NOT NULL") : t.nullable;
            // Reference defaults are written quoted even though the column is INTEGER.
            const QString defaultClause =
                defaultValue.isEmpty() ? QString() : quotedDefault(defaultValue, dialect);
            sql += QStringLiteral(", ") + dialect.quote(field) + QStringLiteral(" INTEGER")
                + nullClause + defaultClause;
        } else if (p == QLatin1Char('*')) {
            sql += QStringLiteral(", ") + dialect.quote(field) + QStringLiteral(" INTEGER");
        }
    }

    // Foreign keys come in a second pass, after all the columns, because table constraints must
    // follow the column definitions.
    for (const IniFile::Entry &entry : section.entries) {
        if (entry.key.isEmpty() || !isReference(entry.key.front()))
            continue;
        sql += foreignKey(table, entry.key.mid(1), valueOf(section, entry.key, kError),
                          isCascade(entry.key.front()), dialect);
    }
    return sql + t.end;
}

// The first section of each name, in file order.
std::vector<const IniFile::Section *> tables(const IniFile &ini, const QString &only)
{
    std::vector<const IniFile::Section *> out;
    for (const IniFile::Section &s : ini.sections()) {
        // A repeated section is not the one that lookup by name returns, so it is skipped here. An
        // empty filter keeps every table.
        if (ini.section(s.name) != &s)
            continue;
        if (!only.isEmpty() && s.name.compare(only, Qt::CaseInsensitive) != 0)
            continue;
        out.push_back(&s);
    }
    return out;
}

bool makesColumn(QChar p)
{
    return p == QLatin1Char('_') || p == QLatin1Char('-') || p == QLatin1Char('*') || isReference(p);
}

} // namespace

QStringList BuildCreateStatements(const IniFile &tablesIni, const Dialect &dialect,
                                  const QString &table)
{
    QStringList statements;
    for (const IniFile::Section *s : tables(tablesIni, table))
        statements.append(createStatement(*s, dialect));
    return statements;
}

Expected<QStringList> BuildCreateStatements(const QString &tablesIniPath, const Dialect &dialect,
                                            const QString &table)
{
    const Expected<IniFile> ini = IniFile::load(tablesIniPath);
    if (!ini)
        return Error{ini.error()};
    return BuildCreateStatements(*ini, dialect, table);
}

QStringList TablesIniNotes(const IniFile &tablesIni, const QString &fileName, const QString &table)
{
    QStringList notes;
    auto note = [&](int line, const QString &text) {
        notes.append(QStringLiteral("%1, line %2: %3").arg(fileName).arg(line).arg(text));
    };
    for (const IniFile::Duplicate &d : tablesIni.duplicates()) {
        // Only duplicates inside the table being reported are listed. An empty key marks a
        // repeated section.
        if (d.section.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        if (d.key.isEmpty())
            note(d.line, QStringLiteral("the section [%1] stands a second time (first at line %2); "
                                        "its keys are not used.")
                             .arg(d.section)
                             .arg(d.firstLine));
        else
            note(d.line, QStringLiteral("the key \"%1\" stands a second time in [%2] (first at "
                                        "line %3).")
                             .arg(d.key, d.section)
                             .arg(d.firstLine));
    }
    const IniFile::Section *section = tablesIni.section(table);
    if (!section)
        return notes;
    QHash<QString, int> fieldLines; // case-folded field name -> line of its first column key
    for (const IniFile::Entry &e : section->entries) {
        if (e.key.isEmpty() || !makesColumn(e.key.front()))
            continue;
        const QString field = e.key.mid(1);
        // Field names are compared case-folded across prefixes, so "_Name" and ">name" count as
        // the same field.
        const QString folded = field.toCaseFolded();
        const auto first = fieldLines.constFind(folded);
        if (first == fieldLines.constEnd())
            fieldLines.insert(folded, e.line);
        else if (section->find(e.key) == &e) // repeated keys are noted above
            note(e.line, QStringLiteral("the field \"%1\" is declared a second time (first at "
                                        "line %2).")
                             .arg(field)
                             .arg(*first));
        // An empty target is noted because the foreign key clause would then name no table.
        if (isReference(e.key.front()) && section->find(e.key) == &e && e.value.isEmpty())
            note(e.line, QStringLiteral("the reference \"%1\" names no table.").arg(e.key));
    }
    return notes;
}

Status CreateTables(Connection &connection, const QString &tablesIniPath)
{
    const Expected<IniFile> ini = IniFile::load(tablesIniPath);
    if (!ini)
        return Error{ini.error()};
    return CreateTables(connection, *ini, QFileInfo(tablesIniPath).fileName());
}

Status CreateTables(Connection &connection, const IniFile &tablesIni, const QString &fileName)
{
    const Dialect &dialect = connection.dialect();
    // The empty filter takes every table, each name once.
    const std::vector<const IniFile::Section *> sections = tables(tablesIni, QString());

    // Where the database allows, the whole schema is one transaction: a run that fails, is
    // killed or runs out of disk half-way leaves no table at all, never some of them.
    const bool transaction = dialect.table.oneTransaction && !sections.empty();
    if (transaction) {
        // BEGIN IMMEDIATE takes the write lock at once, so no other writer can come in between the
        // statements.
        if (Status s = connection.execute(QStringLiteral("BEGIN IMMEDIATE;")); !s)
            return s;
    }
    QString failure;
    // The dialect's before statements run first. A failure there skips the creates but still runs
    // the after statements.
    for (const QString &sql : dialect.table.before) {
        if (Status s = connection.execute(sql); !s) {
            failure = s.error();
            break;
        }
    }
    if (failure.isEmpty()) {
        for (const IniFile::Section *section : sections) {
            const Status s = connection.execute(createStatement(*section, dialect));
            if (!s) {
                // The failing statement's error is followed by the notes on its section, joined by
                // carriage returns as in the start-up message.
                QStringList lines{s.error()};
                lines += TablesIniNotes(tablesIni, fileName, section->name);
                failure = lines.join(QLatin1Char('\r'));
                break;
            }
        }
    }
    // Always restore what "before" changed; report it only when nothing failed earlier.
    for (const QString &sql : dialect.table.after) {
        if (Status s = connection.execute(sql); !s && failure.isEmpty())
            failure = s.error();
    }
    if (transaction) {
        if (failure.isEmpty()) {
            if (Status s = connection.execute(QStringLiteral("COMMIT;")); !s)
                failure = s.error();
        }
        // The failure that led here is the one reported, not the rollback's own.
        if (!failure.isEmpty())
            (void)connection.execute(QStringLiteral("ROLLBACK;"));
    }
    // On success every table exists. On a failure inside one transaction, none of this run's
    // tables remain.
    if (!failure.isEmpty())
        return Error{failure};
    return {};
}

Expected<bool> HoldsAnyTable(Connection &connection, const IniFile &tablesIni)
{
    // Names are case-folded on both sides, so "Orders" in the file matches "orders" in the
    // database.
    QSet<QString> names;
    for (const IniFile::Section *section : tables(tablesIni, QString()))
        names.insert(section->name.toCaseFolded());
    if (names.isEmpty())
        return false;
    // On MySQL, SHOW TABLES gives one column of table names, which matches the name column read on
    // SQLite.
    auto rows = connection.query(connection.dialect().isMySQL()
                                     ? QStringLiteral("SHOW TABLES")
                                     : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    if (!rows)
        return Error{rows.error()};
    while ((*rows)->next()) {
        if (names.contains((*rows)->text(0).toCaseFolded()))
            return true;
    }
    // A stepping error ends the loop just like the end of the rows, so it is checked before
    // answering false.
    if (!(*rows)->error().isEmpty())
        return Error{(*rows)->error()};
    return false;
}

} // namespace quorix::db
