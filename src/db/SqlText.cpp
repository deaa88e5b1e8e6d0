/*
 * Implements the shared SQL text helpers: escaping string literals, quoting and splitting dotted
 * names, deriving a table name from a control name, and choosing date and time patterns for
 * SQLite's strftime or MySQL's DATE_FORMAT. The overloads without a dialect or format read them
 * from the current engine through two local helpers. The pattern work goes through one table of
 * display formats that both dialects share.
 */
#include "db/SqlText.h"

#include "core/Engine.h"

#include <array>

namespace quorix::db {

namespace {

// With no current engine the flag tested is false, so the SQLite dialect is used.
const Dialect &currentDialect()
{
    const Engine *engine = Engine::Current();
    return Dialect::of(engine && engine->UseMySQL);
}

FormatSettings currentFormat()
{
    const Engine *engine = Engine::Current();
    return engine ? engine->Format : FormatSettings::invariant();
}

// One display format and its pattern per dialect: three pieces joined by the date or the time
// separator.
struct PatternRow {
    const char *displayFormat;
    bool time; // joined by the time separator
    std::array<const char *, 3> sqlite;
    std::array<const char *, 3> mysql;
};

// The SQLite columns always keep numeric day, month and four-digit year, and only their order
// changes, while the MySQL columns follow the display form. For example "d/m/yy" with "/" as date
// separator gives "%d/%m/%Y" for SQLite and "%e/%c/%y" for MySQL.
constexpr PatternRow kPatterns[] = {
    {"dd/mm/yyyy", false, {"%d", "%m", "%Y"}, {"%d", "%m", "%Y"}},
    {"dd/mm/yy", false, {"%d", "%m", "%Y"}, {"%d", "%m", "%y"}},
    {"d/m/yy", false, {"%d", "%m", "%Y"}, {"%e", "%c", "%y"}},
    {"d/m/yyyy", false, {"%d", "%m", "%Y"}, {"%e", "%c", "%Y"}},
    {"d/mm/yy", false, {"%d", "%m", "%Y"}, {"%e", "%m", "%y"}},
    {"dd/mmm/yy", false, {"%d", "%m", "%Y"}, {"%d", "%b", "%y"}},
    {"dd/mmm/yyyy", false, {"%d", "%m", "%Y"}, {"%d", "%b", "%Y"}},
    {"dd/mmmm/yyyy", false, {"%d", "%m", "%Y"}, {"%d", "%M", "%Y"}},
    {"yyyy/mm/dd", false, {"%Y", "%m", "%d"}, {"%Y", "%m", "%d"}},
    {"yy/mm/dd", false, {"%Y", "%m", "%d"}, {"%y", "%m", "%d"}},
    {"m/d/yyyy", false, {"%m", "%d", "%Y"}, {"%c", "%e", "%Y"}},
    {"m/d/yy", false, {"%m", "%d", "%Y"}, {"%c", "%e", "%y"}},
    {"mm/dd/yy", false, {"%m", "%d", "%Y"}, {"%m", "%d", "%y"}},
    {"mm/dd/yyyy", false, {"%m", "%d", "%Y"}, {"%m", "%d", "%Y"}},
    {"h:mm:ss", true, {"%H", "%M", "%S"}, {"%k", "%i", "%S"}},
    {"hh:mm:ss", true, {"%H", "%M", "%S"}, {"%H", "%i", "%S"}},
    {"h:mm:ss ampm", true, {"%H", "%M", "%S"}, {"%l", "%i", "%S %p"}},
    {"hh:mm:ss ampm", true, {"%H", "%M", "%S"}, {"%h", "%i", "%S %p"}},
};

QString join(const std::array<const char *, 3> &pieces, QChar separator)
{
    return QLatin1String(pieces[0]) + separator + QLatin1String(pieces[1]) + separator
        + QLatin1String(pieces[2]);
}

QString datePattern(const QString &displayFormat, const QString &fieldType,
                    const FormatSettings &format, bool mysql)
{
    const QChar ds = format.DateSeparator;
    const QChar ts = format.TimeSeparator;
    // Later matches overwrite earlier ones, so a display format found in the table wins over the
    // field-type default. A type other than DATE or TIME with an unknown format gives an empty
    // pattern.
    QString result;
    if (fieldType == QLatin1String("DATE"))
        result = join({"%m", "%d", "%Y"}, ds);
    if (fieldType == QLatin1String("TIME"))
        result = mysql ? join({"%H", "%i", "%s"}, ts) : join({"%H", "%M", "%S"}, ts);
    // Lower-cased so that "DD/MM/YYYY" matches the row "dd/mm/yyyy".
    const QString wanted = displayFormat.toLower();
    for (const PatternRow &row : kPatterns) {
        if (wanted == QLatin1String(row.displayFormat))
            result = join(mysql ? row.mysql : row.sqlite, row.time ? ts : ds);
    }
    return result;
}

} // namespace

QString EscapeSQLString(const QString &text, const Dialect &dialect)
{
    QString out = text;
    // For example a\b'c becomes a\\b''c under backslash escaping. The doubled quotes hold no
    // backslash, so the later replacements leave them alone.
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (dialect.backslashEscapes) {
        out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        out.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    }
    return out;
}

QString EscapeSQLString(const QString &text)
{
    return EscapeSQLString(text, currentDialect());
}

QString QuoteQualifiedName(const QString &name, const Dialect &dialect)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return dialect.quote(name);
    return dialect.quote(name.left(dot)) + QLatin1Char('.') + dialect.quote(name.mid(dot + 1));
}

QString QuoteQualifiedName(const QString &name)
{
    return QuoteQualifiedName(name, currentDialect());
}

QString StripTablePrefix(const QString &name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

std::pair<QString, QString> SplitQualifiedName(const QString &name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return {QString(), name};
    return {name.left(dot), name.mid(dot + 1)};
}

QString TableNameFromControlName(const QString &text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return text;
    // The mid(3) drops the kind prefix, so "frmMain.edtOrders2" gives "Orders2", and the loop then
    // chops the 2 to leave "Orders". A 0 stops the loop, so "edtOrders10" stays "Orders10".
    QString name = text.mid(dot + 1).mid(3);
    // a control's number suffix: at most two digits, each 1 to 9, the last one first
    for (int i = 0; i < 2; ++i) {
        if (!name.isEmpty() && name.back() >= QLatin1Char('1') && name.back() <= QLatin1Char('9'))
            name.chop(1);
    }
    return name;
}

QString SQLiteDatePattern(const QString &displayFormat, const QString &fieldType,
                          const FormatSettings &format)
{
    return datePattern(displayFormat, fieldType, format, false);
}

QString SQLiteDatePattern(const QString &displayFormat, const QString &fieldType)
{
    return SQLiteDatePattern(displayFormat, fieldType, currentFormat());
}

QString MySQLDatePattern(const QString &displayFormat, const QString &fieldType,
                         const FormatSettings &format)
{
    return datePattern(displayFormat, fieldType, format, true);
}

QString MySQLDatePattern(const QString &displayFormat, const QString &fieldType)
{
    return MySQLDatePattern(displayFormat, fieldType, currentFormat());
}

} // namespace quorix::db
