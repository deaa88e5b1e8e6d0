#include "db/Connection.h"

namespace quorix::db {

PositionalSql ToPositionalParameters(const QString &sql)
{
    PositionalSql out;
    out.sql.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // quoted text or identifier; a doubled quote stays inside, a backslash escapes
            // inside MySQL strings
            int j = i + 1;
            while (j < n) {
                const QChar d = sql.at(j);
                // A backslash skips the next character only inside ' and " quotes; backtick
                // identifiers have no backslash escape.
                if (d == QLatin1Char('\\') && c != QLatin1Char('`') && j + 1 < n) {
                    j += 2;
                    continue;
                }
                if (d == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unterminated quote runs to the end of the text and is copied whole.
            j = qMin(j + 1, n);
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // The copy stops before the newline, which the plain-character branch then copies on
            // the next step.
            int j = int(sql.indexOf(QLatin1Char('\n'), i));
            j = j < 0 ? n : j;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            int j = int(sql.indexOf(QStringLiteral("*/"), i + 2));
            j = j < 0 ? n : j + 2;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql.at(i + 1))
                   && !(i > 0 && sql.at(i - 1) == QLatin1Char(':'))
                   && !(i + 1 < n && sql.at(i + 1) == QLatin1Char(':'))) {
            // The conditions keep "x::int" casts unchanged: the first colon is followed by ':' and
            // the second is preceded by ':'. A name is letters, digits and underscores. A repeated
            // name gets one "?" and one entry each time it appears.
            int j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            out.names.push_back(sql.mid(i + 1, j - i - 1));
            // The position is taken before the "?" is appended, so it is the index of that "?".
            // For example, "WHERE x = :v" becomes "WHERE x = ?" with position 10.
            out.positions.push_back(int(out.sql.size()));
            out.sql += QLatin1Char('?');
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

} // namespace quorix::db
