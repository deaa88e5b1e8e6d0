/*
 * Turns one grid value text into an SQL literal by branching on the column's FieldType string, and
 * checks every typed value with the grid text parsers before any of it reaches the statement.
 * Numbers are written again with '.' decimals. Dates and times are rebuilt by SqlDateTimeText and
 * wrapped in the dialect's date quote, and texts go through EscapeSQLString inside single quotes.
 * A COUNTER on insert asks the context callback for a value instead of reading the text. Failures
 * come back as an Error, and only an insert of an unhandled type returns the valueless result.
 */
#include "controls/grid/GridSqlValue.h"

#include "controls/grid/GridColumn.h"
#include "controls/grid/GridText.h"
#include "db/Dialect.h"
#include "db/SqlText.h"

#include <QRegularExpression>

namespace quorix {

namespace {

using Result = Expected<std::optional<QString>>;

// Dates, date-times and times all end up in this one form; a time alone has day part 0, so it is
// written with the date of day zero.
QString quotedDate(double value, const db::Dialect &dialect)
{
    return dialect.dateQuote + gridtext::SqlDateTimeText(value) + dialect.dateQuote;
}

// An integer as the user typed it, checked so that only a number reaches the statement.
Result integerLiteral(const QString &value)
{
    // The trimmed text, not the original, is what goes into the statement. The pattern admits only
    // an optional sign and ASCII digits, so ' +42 ' gives +42, while '4 2' or '4.0' fail. The
    // static pattern is compiled once.
    const QString t = value.trimmed();
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (!integer.match(t).hasMatch())
        return Error{QStringLiteral("'%1' is not a valid integer value").arg(value)};
    return std::optional<QString>(t);
}

} // namespace

Result GridSqlLiteral(const GridColumn &column, const QString &value, bool forInsert,
                      const GridSqlContext &context)
{
    const QString type = column.FieldType;
    const QString null = QStringLiteral("NULL");

    // FK values are indexes into column.Items, not ids. An empty text picks entry 0, and text that
    // does not parse as an integer also falls back to 0. The id stored in that entry is written,
    // with -1 meaning NULL: ' 2' picks Items[2], and with only two entries it is an error.
    if (type == QLatin1String("FK")) {
        bool ok = false;
        int index = value.isEmpty() ? 0 : value.trimmed().toInt(&ok);
        if (!value.isEmpty() && !ok)
            index = 0;
        // This check also catches an empty Items list, where even index 0 is out of bounds.
        if (index < 0 || size_t(index) >= column.Items.size())
            return Error{QStringLiteral("List index out of bounds (%1)").arg(index)};
        const int id = column.Items[size_t(index)].id;
        return std::optional<QString>(id == -1 ? null : QString::number(id));
    }
    // On insert the typed text is ignored. A missing callback, or one that fails, ends in an Error
    // that carries its message. On an edit the text must be a plain integer.
    if (type == QLatin1String("COUNTER")) {
        if (forInsert) {
            if (!context.nextCounterValue)
                return Error{QStringLiteral("No counter source for %1").arg(column.TableName)};
            const Expected<int> next = context.nextCounterValue(column.TableName);
            if (!next)
                return Error{next.error()};
            return std::optional<QString>(QString::number(*next));
        }
        return integerLiteral(value);
    }
    // Empty means no characters at all. A text of only blanks goes on to its type's parser, which
    // fails for numbers, integers and dates, gives NULL for BOOLEAN and is written quoted for
    // TEXT.
    if (value.isEmpty()) {
        if (type == QLatin1String("BOOLEAN") || type == QLatin1String("REAL")
            || type == QLatin1String("CURRENCY") || type == QLatin1String("DATETIME")
            || type == QLatin1String("DATE") || type == QLatin1String("TIME")
            || type == QLatin1String("INTEGER") || type == QLatin1String("TEXT"))
            return std::optional<QString>(null);
    }
    // Anything other than 1 or 2, including 0 or text that is not a number, writes NULL rather
    // than an error.
    if (type == QLatin1String("BOOLEAN")) {
        bool ok = false;
        const int v = value.trimmed().toInt(&ok);
        if (ok && v == 1)
            return std::optional<QString>(QStringLiteral("1"));
        if (ok && v == 2)
            return std::optional<QString>(QStringLiteral("0"));
        return std::optional<QString>(null);
    }
    // The text is parsed with the user's decimal separator and then written with '.', so '3,5'
    // under a comma separator becomes 3.5. Very large or small values come out with an E exponent,
    // such as 1E20.
    if (type == QLatin1String("REAL") || type == QLatin1String("CURRENCY")) {
        const auto number = gridtext::ParseNumber(value, context.format);
        if (!number)
            return Error{QStringLiteral("'%1' is not a valid floating point value").arg(value)};
        return std::optional<QString>(gridtext::FormatGeneral(*number, QLatin1Char('.')));
    }
    // ParseDateTime also accepts a time alone, which then lands on day zero.
    if (type == QLatin1String("DATETIME")) {
        const auto v = gridtext::ParseDateTime(value, context.format, context.currentYear);
        if (!v)
            return Error{QStringLiteral("'%1' is not a valid date and time").arg(value)};
        return std::optional<QString>(quotedDate(*v, context.dialect));
    }
    if (type == QLatin1String("DATE")) {
        const auto v = gridtext::ParseDate(value, context.format, context.currentYear);
        if (!v)
            return Error{QStringLiteral("'%1' is not a valid date").arg(value)};
        return std::optional<QString>(quotedDate(*v, context.dialect));
    }
    if (type == QLatin1String("TIME")) {
        const auto v = gridtext::ParseTime(value, context.format);
        if (!v)
            return Error{QStringLiteral("'%1' is not a valid time").arg(value)};
        return std::optional<QString>(quotedDate(*v, context.dialect));
    }
    if (type == QLatin1String("INTEGER"))
        return integerLiteral(value);
    if (type == QLatin1String("TEXT"))
        return std::optional<QString>(QLatin1Char('\'') + db::EscapeSQLString(value, context.dialect)
                                      + QLatin1Char('\''));
    // Only inserts get the valueless result. An edit of any other FieldType, even with an empty
    // value, is written as quoted text.
    if (forInsert)
        return std::optional<QString>();
    // An edited cell of another kind is written as text, escaped like any other.
    return std::optional<QString>(QLatin1Char('\'') + db::EscapeSQLString(value, context.dialect)
                                  + QLatin1Char('\''));
}

} // namespace quorix
