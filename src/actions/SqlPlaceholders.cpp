/*
 * Puts placeholder values into designer-written SQL. Both functions scan the text once, with
 * Context tracking whether each character lies outside, in a quoted text or name, or in a comment.
 * A "{name}" matching a value (ignoring case) is replaced; unknown names and anything inside
 * comments stay as written. "$id" becomes the id unless it is -1. FillPlaceholders writes values
 * as text suited to their context, while BindPlaceholders turns them into named parameters and
 * splices those inside text literals in by concatenation.
 */
#include "actions/SqlPlaceholders.h"

#include "db/Dialect.h"
#include "db/SqlText.h"

#include <QRegularExpression>

namespace quorix::record {

namespace {

enum class Context { Outside, SingleQuoted, DoubleQuoted, BackQuoted, LineComment, BlockComment };

bool isNumberOrNull(const QString &text)
{
    // Accepts forms such as "12", "-3.5", ".5" and "1e9", and NULL in any case.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    return number.match(text).hasMatch() || text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
}

// Puts a backslash before each backslash and quote, e.g. it's becomes it\'s.
QString backslashEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('\''))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString doubled(const QString &text, QChar quote)
{
    QString out = text;
    out.replace(quote, QString(2, quote));
    return out;
}

// The value written into the statement at a placeholder standing in the given context.
Expected<QString> valueFor(const PlaceholderValue &value, Context context,
                           const db::Dialect &dialect)
{
    // Inside quotes the value is escaped for that quote kind and never fails; comments never reach
    // here because both scanners copy them through first.
    switch (context) {
    case Context::SingleQuoted:
        return db::EscapeSQLString(value.text, dialect);
    case Context::DoubleQuoted:
        // MySQL reads "..." as a text literal, SQLite as a name.
        return dialect.isMySQL() ? backslashEscaped(value.text) : doubled(value.text, QLatin1Char('"'));
    case Context::BackQuoted:
        return doubled(value.text, QLatin1Char('`'));
    default:
        break;
    }
    // Outside quotes a Literal is written untouched. Any other value must trim to a number or
    // NULL, so " 12 " gives 12 and "abc" stops the whole statement.
    if (value.kind == PlaceholderValue::Kind::Literal)
        return value.text;
    const QString trimmed = value.text.trimmed();
    if (isNumberOrNull(trimmed))
        return trimmed;
    return Error{QStringLiteral("The statement was not run: the value of %1 stands outside quotes "
                                "in it and is neither a number nor NULL.")
                     .arg(value.name)};
}

// The name is compared exactly as written between the braces, so "{ name }" does not match "name".
const PlaceholderValue *findValue(const std::vector<PlaceholderValue> &values, QStringView name)
{
    for (const PlaceholderValue &v : values) {
        if (name.compare(v.name, Qt::CaseInsensitive) == 0)
            return &v;
    }
    return nullptr;
}

} // namespace

Expected<QString> FillPlaceholders(const QString &sql, const std::vector<PlaceholderValue> &values,
                                   int id, const db::Dialect &dialect)
{
    QString out;
    out.reserve(sql.size());
    Context context = Context::Outside;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();

        // Comment text is copied unchanged; a line comment ends at the newline, which is itself
        // copied.
        if (context == Context::LineComment || context == Context::BlockComment) {
            if (context == Context::LineComment && c == QLatin1Char('\n'))
                context = Context::Outside;
            if (context == Context::BlockComment && c == QLatin1Char('*') && next == QLatin1Char('/')) {
                out += QStringLiteral("*/");
                i += 2;
                context = Context::Outside;
                continue;
            }
            out += c;
            ++i;
            continue;
        }

        if (c == QLatin1Char('{')) {
            const qsizetype close = sql.indexOf(QLatin1Char('}'), i + 1);
            // indexOf gives -1 when no closing brace follows, so close > i fails and the brace is
            // copied like any other character, as is one whose name has no value.
            if (close > i) {
                const QStringView name = QStringView(sql).mid(i + 1, close - i - 1);
                if (const PlaceholderValue *value = findValue(values, name)) {
                    Expected<QString> text = valueFor(*value, context, dialect);
                    // The first unusable value stops the fill and its error is returned.
                    if (!text)
                        return Error{text.error()};
                    out += *text;
                    i = close + 1;
                    continue;
                }
            }
        }
        if (id != -1 && c == QLatin1Char('$')
            && QStringView(sql).mid(i, 3).compare(QLatin1String("$id"), Qt::CaseInsensitive) == 0) {
            out += QString::number(id);
            i += 3;
            continue;
        }

        out += c;
        ++i;
        switch (context) {
        case Context::Outside:
            if (c == QLatin1Char('\''))
                context = Context::SingleQuoted;
            else if (c == QLatin1Char('"'))
                context = Context::DoubleQuoted;
            else if (c == QLatin1Char('`') && dialect.isMySQL())
                context = Context::BackQuoted;
            else if (c == QLatin1Char('-') && next == QLatin1Char('-'))
                context = Context::LineComment;
            else if (c == QLatin1Char('#') && dialect.isMySQL())
                context = Context::LineComment;
            else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                out += next;
                ++i;
                context = Context::BlockComment;
            }
            break;
        case Context::SingleQuoted:
        case Context::DoubleQuoted:
            // i already points past the backslash; the i < n test keeps a trailing backslash from
            // reading beyond the text.
            if (dialect.backslashEscapes && c == QLatin1Char('\\') && i < n) {
                out += sql.at(i); // the escaped character never ends the literal
                ++i;
            } else if ((context == Context::SingleQuoted && c == QLatin1Char('\''))
                       || (context == Context::DoubleQuoted && c == QLatin1Char('"'))) {
                context = Context::Outside; // a doubled quote closes and opens again
            }
            break;
        case Context::BackQuoted:
            if (c == QLatin1Char('`'))
                context = Context::Outside;
            break;
        default:
            break;
        }
    }
    return out;
}

namespace {

// The value a placeholder binds: numbers as numbers, NULL and empty as null, else the text; an
// engine literal in quotes gives the text between them.
db::SqlValue boundValue(const PlaceholderValue &value)
{
    // Literal values keep their spaces; all others are trimmed first.
    QString text = value.kind == PlaceholderValue::Kind::Literal ? value.text : value.text.trimmed();
    // A Literal wrapped in matching quotes is unwrapped and its doubled quotes made single, so
    // 'it''s' binds it's.
    if (value.kind == PlaceholderValue::Kind::Literal && text.size() >= 2
        && (text.front() == QLatin1Char('\'') || text.front() == QLatin1Char('"'))
        && text.back() == text.front()) {
        const QChar quote = text.front();
        text = text.mid(1, text.size() - 2);
        text.replace(QString(2, quote), QString(quote));
        return text;
    }
    if (text.isEmpty() || text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return std::monostate{};
    // Up to 18 digits always fit a 64-bit integer; longer or fractional numbers bind as double. So
    // "42" binds 42 and "2.5" binds 2.5, while other text binds the untrimmed original.
    static const QRegularExpression integer(QStringLiteral("^[+-]?\\d{1,18}$"));
    if (integer.match(text).hasMatch())
        return text.toLongLong();
    if (isNumberOrNull(text))
        return text.toDouble();
    return value.text;
}

} // namespace

// Placeholders become parameters named qxp1, qxp2 and so on, in order of appearance, with each
// occurrence its own parameter. Outside quotes the bound value is used directly. Inside a text
// literal (single quotes, and double quotes on MySQL) the literal is split around the parameter
// and rebuilt as a concatenation. In a quoted name the value is written escaped, or as nothing
// when valueFor fails.
BoundStatement BindPlaceholders(const QString &sql, const std::vector<PlaceholderValue> &values,
                                int id, const db::Dialect &dialect)
{
    BoundStatement out;
    Context context = Context::Outside;
    // A text literal is collected in pieces: the literal texts between placeholders, and the
    // parameters. One without placeholders is written back as it was.
    QChar literalQuote;
    QString literalRaw;                 // the whole literal as written, quotes included
    QStringList pieces;                 // parts in order; a parameter is marked by a leading \1
    QString piece;
    bool literalHasParameter = false;
    auto addParameter = [&](const db::SqlValue &v) {
        const QString name = QStringLiteral("qxp%1").arg(out.parameters.size() + 1);
        out.parameters.push_back({name, v});
        // Returns the parameter's reference, ':' followed by its name, for the caller to write.
        return u':' + name;
    };
    // On SQLite, 'Hello {name}!' becomes ('Hello ' || :qxp1 || '!'), and on MySQL CONCAT('Hello ',
    // :qxp1, '!'). A literal that is only '{name}' becomes :qxp1 alone.
    auto closeLiteral = [&] {
        if (!literalHasParameter) {
            out.sql += literalRaw;
            return;
        }
        if (!piece.isEmpty())
            pieces << piece;
        QStringList parts;
        for (const QString &p : pieces)
            parts << (p.startsWith(QChar(1)) ? p.mid(1) : literalQuote + p + literalQuote);
        if (parts.size() == 1)
            out.sql += parts.front();
        else if (dialect.isMySQL())
            out.sql += QStringLiteral("CONCAT(") + parts.join(QStringLiteral(", ")) + u')';
        else
            out.sql += u'(' + parts.join(QStringLiteral(" || ")) + u')';
    };
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        const bool inLiteral = context == Context::SingleQuoted
                               || (context == Context::DoubleQuoted && dialect.isMySQL());

        if (context == Context::LineComment || context == Context::BlockComment) {
            if (context == Context::LineComment && c == QLatin1Char('\n'))
                context = Context::Outside;
            if (context == Context::BlockComment && c == QLatin1Char('*') && next == QLatin1Char('/')) {
                out.sql += QStringLiteral("*/");
                i += 2;
                context = Context::Outside;
                continue;
            }
            out.sql += c;
            ++i;
            continue;
        }

        if (c == QLatin1Char('{')) {
            const qsizetype close = sql.indexOf(QLatin1Char('}'), i + 1);
            if (close > i) {
                const QStringView name = QStringView(sql).mid(i + 1, close - i - 1);
                if (const PlaceholderValue *value = findValue(values, name)) {
                    i = close + 1;
                    if (inLiteral) {
                        if (!piece.isEmpty())
                            pieces << piece;
                        piece.clear();
                        db::SqlValue v = boundValue(*value);
                        // Inside a text the parameter must be text: null becomes an empty string
                        // and a number goes back to its trimmed text.
                        if (std::holds_alternative<std::monostate>(v))
                            v = QString(); // inside a text, nothing stays nothing
                        else if (!std::holds_alternative<QString>(v))
                            v = value->text.trimmed();
                        pieces << QChar(1) + addParameter(v);
                        literalHasParameter = true;
                        literalRaw += value->text;
                    } else if (context == Context::Outside) {
                        out.sql += addParameter(boundValue(*value));
                    } else {
                        const Expected<QString> text = valueFor(*value, context, dialect);
                        out.sql += text ? *text : QString();
                    }
                    continue;
                }
            }
        }
        if (id != -1 && c == QLatin1Char('$')
            && QStringView(sql).mid(i, 3).compare(QLatin1String("$id"), Qt::CaseInsensitive) == 0) {
            const QString number = QString::number(id);
            if (inLiteral) {
                piece += number;
                literalRaw += number;
            } else {
                out.sql += number;
            }
            i += 3;
            continue;
        }

        ++i;
        switch (context) {
        case Context::Outside:
            // The opening quote is held back rather than written, since closeLiteral writes the
            // whole literal at once.
            if (c == QLatin1Char('\'') || (c == QLatin1Char('"') && dialect.isMySQL())) {
                context = c == QLatin1Char('\'') ? Context::SingleQuoted : Context::DoubleQuoted;
                literalQuote = c;
                literalRaw = c;
                pieces.clear();
                piece.clear();
                literalHasParameter = false;
                continue;
            }
            out.sql += c;
            if (c == QLatin1Char('"'))
                context = Context::DoubleQuoted;
            else if (c == QLatin1Char('`') && dialect.isMySQL())
                context = Context::BackQuoted;
            else if (c == QLatin1Char('-') && next == QLatin1Char('-'))
                context = Context::LineComment;
            else if (c == QLatin1Char('#') && dialect.isMySQL())
                context = Context::LineComment;
            else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                out.sql += next;
                ++i;
                context = Context::BlockComment;
            }
            break;
        case Context::SingleQuoted:
        case Context::DoubleQuoted:
            if (!inLiteral) {
                // a quoted identifier on SQLite
                out.sql += c;
                if (c == QLatin1Char('"'))
                    context = Context::Outside;
                break;
            }
            // Escapes and doubled quotes stay in the piece as written, so the piece remains valid
            // when closeLiteral wraps it in the same quote again.
            if (dialect.backslashEscapes && c == QLatin1Char('\\') && i < n) {
                piece += c;
                piece += sql.at(i);
                literalRaw += c;
                literalRaw += sql.at(i);
                ++i;
            } else if (c == literalQuote) {
                if (next == literalQuote) {
                    // a doubled quote stays inside the literal
                    piece += QString(2, c);
                    literalRaw += QString(2, c);
                    ++i;
                } else {
                    literalRaw += c;
                    context = Context::Outside;
                    closeLiteral();
                }
            } else {
                piece += c;
                literalRaw += c;
            }
            break;
        case Context::BackQuoted:
            out.sql += c;
            if (c == QLatin1Char('`'))
                context = Context::Outside;
            break;
        default:
            out.sql += c;
            break;
        }
    }
    if (context == Context::SingleQuoted || (context == Context::DoubleQuoted && dialect.isMySQL())) {
        // an unclosed literal is written back as it was; the database reports it
        out.sql += literalRaw;
    }
    return out;
}

} // namespace quorix::record
