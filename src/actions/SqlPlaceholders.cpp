#include "actions/SqlPlaceholders.h"

#include "db/Dialect.h"
#include "db/SqlText.h"

#include <QRegularExpression>

namespace quorix::record {

namespace {

enum class Context { Outside, SingleQuoted, DoubleQuoted, BackQuoted, LineComment, BlockComment };

bool isNumberOrNull(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    return number.match(text).hasMatch() || text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
}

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
    if (value.kind == PlaceholderValue::Kind::Literal)
        return value.text;
    const QString trimmed = value.text.trimmed();
    if (isNumberOrNull(trimmed))
        return trimmed;
    return Error{QStringLiteral("The statement was not run: the value of %1 stands outside quotes "
                                "in it and is neither a number nor NULL.")
                     .arg(value.name)};
}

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
            if (close > i) {
                const QStringView name = QStringView(sql).mid(i + 1, close - i - 1);
                if (const PlaceholderValue *value = findValue(values, name)) {
                    Expected<QString> text = valueFor(*value, context, dialect);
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

} // namespace quorix::record
