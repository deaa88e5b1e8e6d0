/*
 * Compiles Pascal-style report expressions into Expr trees and evaluates them against an
 * ExprContext. A recursive-descent Parser builds Const, Field, Name, Call, Aggregate, Not, Negate
 * and Binary nodes. Each aggregate call is handed to the registrar, and the node keeps the index
 * it returns for ctx.aggregate. Evaluate walks the tree and asks the context for fields, names,
 * aggregates and functions, falling back to the built-in text, number and date functions.
 * CompileText cuts a report text into literal runs and delimited expressions, so one text can mix
 * both.
 */
#include "report/Expression.h"

#include "report/Formatting.h"

#include "pascal/DateTime.h"

#include <cmath>

namespace quorix::report {

namespace {

// Expression source nests only as deep as a person writes it; a deeper one is refused.
constexpr int MaxNesting = 100;

// Parses a borrowed text by recursive descent. Only the first error is kept, and each level stops
// once failed() is set, so one parse gives at most one message.
class Parser {
public:
    Parser(const QString &text, const AggregateRegistrar &registrar)
        : m_text(text), m_registrar(registrar) {}

    // Anything but blanks after the top expression is an error. For example, "1 2" fails at
    // position 3 with unexpected "2".
    std::unique_ptr<Expr> parse(QString *error)
    {
        auto e = expression();
        skipBlanks();
        if (e && m_pos < m_text.size())
            fail(QStringLiteral("unexpected \"%1\"").arg(m_text.mid(m_pos, 10)));
        // Any error returns null, even one found after a tree was built. error may be null when
        // the caller wants no message.
        if (!m_error.isEmpty()) {
            if (error)
                *error = m_error;
            return nullptr;
        }
        return e;
    }

private:
    // The parser only refers to the text, so the text must outlive it. CompileExpression ensures
    // this by using both within one call.
    const QString &m_text;
    const AggregateRegistrar &m_registrar;
    // Index of the next unread character. Messages report it 1-based.
    int m_pos = 0;
    int m_depth = 0;
    QString m_error;

    // Later failures are often caused by the first one, so only the first message is kept.
    void fail(const QString &what)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1 at position %2").arg(what).arg(m_pos + 1);
    }
    bool failed() const { return !m_error.isEmpty(); }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    // Past the end this returns a null QChar, which fails every digit, letter and symbol test the
    // callers make.
    QChar peek(int ahead = 0) const
    {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : QChar();
    }
    bool accept(QStringView symbol)
    {
        skipBlanks();
        if (QStringView(m_text).mid(m_pos).startsWith(symbol)) {
            m_pos += int(symbol.size());
            return true;
        }
        return false;
    }
    static bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
    static bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

    // A word operator (and, or, div...) at the current position, not followed by a name char.
    bool acceptWord(QLatin1StringView word)
    {
        skipBlanks();
        const int n = int(word.size());
        // The match ignores letter case, so "AND" and "And" are accepted too.
        if (QStringView(m_text).mid(m_pos, n).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        // A following letter, digit or underscore means a longer name, so "order" is not read as
        // the operator "or".
        if (m_pos + n < m_text.size() && isIdentChar(m_text[m_pos + n]))
            return false;
        m_pos += n;
        return true;
    }

    // b may be null when its side failed to parse. The callers' loops then stop on failed().
    static std::unique_ptr<Expr> binary(Expr::Op op, std::unique_ptr<Expr> a, std::unique_ptr<Expr> b)
    {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Binary;
        e->op = op;
        e->args.push_back(std::move(a));
        e->args.push_back(std::move(b));
        return e;
    }

    // expression := simple [relop simple]
    std::unique_ptr<Expr> expression()
    {
        // expression() is the only place depth is counted, and parentheses and call arguments
        // re-enter it. So the top level plus 100 nested parentheses is refused.
        if (++m_depth > MaxNesting) {
            fail(QStringLiteral("expression nested too deeply"));
            return nullptr;
        }
        // Relational operators chain left to right, so "a < b = c" compares the Bool of (a < b)
        // with c.
        auto left = simple();
        for (;;) {
            if (failed() || !left)
                break;
            Expr::Op op;
            // Two-character operators are tried first, so "<=" is not read as "<" followed by "=".
            if (accept(u"<>"))
                op = Expr::Op::Ne;
            else if (accept(u"<="))
                op = Expr::Op::Le;
            else if (accept(u">="))
                op = Expr::Op::Ge;
            else if (accept(u"="))
                op = Expr::Op::Eq;
            else if (accept(u"<"))
                op = Expr::Op::Lt;
            else if (accept(u">"))
                op = Expr::Op::Gt;
            else
                break;
            left = binary(op, std::move(left), simple());
        }
        --m_depth;
        return left;
    }

    // simple := term {(+ | - | or | xor) term}
    std::unique_ptr<Expr> simple()
    {
        // "or" and "xor" sit at the level of "+", looser than "and" in term(). So "a or b and c"
        // parses as a or (b and c).
        auto left = term();
        while (!failed() && left) {
            Expr::Op op;
            // Here "+" and "-" are binary. A sign at the start of an operand is taken by factor()
            // instead.
            if (accept(u"+"))
                op = Expr::Op::Add;
            else if (accept(u"-"))
                op = Expr::Op::Sub;
            else if (acceptWord(QLatin1StringView("or")))
                op = Expr::Op::Or;
            else if (acceptWord(QLatin1StringView("xor")))
                op = Expr::Op::Xor;
            else
                break;
            // Operators of one level fold to the left, so "a - b - c" becomes (a - b) - c.
            left = binary(op, std::move(left), term());
        }
        return left;
    }

    // term := factor {(* | / | div | mod | and) factor}
    std::unique_ptr<Expr> term()
    {
        auto left = factor();
        while (!failed() && left) {
            Expr::Op op;
            // div, mod and and go through acceptWord, so a name such as "divisor" is not split
            // into an operator and a rest.
            if (accept(u"*"))
                op = Expr::Op::Mul;
            else if (accept(u"/"))
                op = Expr::Op::Div;
            else if (acceptWord(QLatin1StringView("div")))
                op = Expr::Op::IntDiv;
            else if (acceptWord(QLatin1StringView("mod")))
                op = Expr::Op::Mod;
            else if (acceptWord(QLatin1StringView("and")))
                op = Expr::Op::And;
            else
                break;
            left = binary(op, std::move(left), factor());
        }
        return left;
    }

    std::unique_ptr<Expr> constant(Value v)
    {
        auto e = std::make_unique<Expr>();
        e->constant = std::move(v);
        return e;
    }

    // A reference "<...>": a field "Dataset."field"" or a name such as Page# or a variable.
    std::unique_ptr<Expr> angleReference()
    {
        // Scans to the first ">" outside double quotes, so in <Data."a>b"> the ">" inside the
        // quotes stays part of the field. Reaching the end of the text is an error.
        const int start = m_pos;
        QChar quote;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"') {
                quote = c;
            } else if (c == u'>') {
                break;
            }
            ++m_pos;
        }
        if (m_pos >= m_text.size()) {
            fail(QStringLiteral("missing \">\""));
            return nullptr;
        }
        // ++m_pos steps over the closing ">" after the inner text has been taken.
        const QString inner = m_text.mid(start, m_pos - start).trimmed();
        ++m_pos;
        return reference(inner);
    }

    // Trims the text, then strips one pair of surrounding double quotes, so ' "Amount" ' gives
    // Amount. A single quote character is left as it is.
    static QString unquote(QString s)
    {
        s = s.trimmed();
        if (s.size() >= 2 && s.startsWith(u'"') && s.endsWith(u'"'))
            return s.mid(1, s.size() - 2);
        return s;
    }

    std::unique_ptr<Expr> reference(const QString &inner)
    {
        auto e = std::make_unique<Expr>();
        int dot = -1;
        QChar quote;
        // Only the first dot outside double quotes splits the text, so a dot inside a quoted
        // dataset name stays part of the name.
        for (int i = 0; i < inner.size(); ++i) {
            if (!quote.isNull()) {
                if (inner[i] == quote)
                    quote = QChar();
            } else if (inner[i] == u'"') {
                quote = inner[i];
            } else if (inner[i] == u'.') {
                dot = i;
                break;
            }
        }
        // A dot at index 0 does not split the text: "<.x>" becomes the Name ".x". For
        // <Orders."Total">, name is Orders and field is Total.
        if (dot > 0) {
            e->kind = Expr::Kind::Field;
            e->name = unquote(inner.left(dot));
            e->field = unquote(inner.mid(dot + 1));
        } else {
            e->kind = Expr::Kind::Name;
            e->name = unquote(inner);
        }
        return e;
    }

    // Joins adjacent quoted runs and #code characters into one text constant, skipping blanks
    // between them. For example, 'a'#65'b' gives "aAb".
    std::unique_ptr<Expr> stringLiteral()
    {
        QString s;
        for (;;) {
            skipBlanks();
            if (peek() == u'\'') {
                ++m_pos;
                for (;;) {
                    if (m_pos >= m_text.size()) {
                        fail(QStringLiteral("unterminated text"));
                        return nullptr;
                    }
                    if (m_text[m_pos] == u'\'') {
                        // Two quotes in a row inside a quoted run stand for one quote, so 'it''s'
                        // gives it's.
                        if (peek(1) == u'\'') {
                            s += u'\'';
                            m_pos += 2;
                            continue;
                        }
                        ++m_pos;
                        break;
                    }
                    s += m_text[m_pos++];
                }
            } else if (peek() == u'#' && peek(1).isDigit()) {
                ++m_pos;
                int code = 0;
                while (peek().isDigit() && code < 0x110000)
                    code = code * 10 + m_text[m_pos++].digitValue();
                s += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
            } else {
                break;
            }
        }
        return constant(Value(s));
    }

    // "$" starts a hexadecimal number, so $FF gives 255. A bare "$", or letters beyond F such as
    // $FG, make the conversion fail and report "bad number".
    std::unique_ptr<Expr> number()
    {
        const int start = m_pos;
        if (peek() == u'$') {
            ++m_pos;
            while (peek().isLetterOrNumber())
                ++m_pos;
            bool ok = false;
            const qint64 v = m_text.mid(start + 1, m_pos - start - 1).toLongLong(&ok, 16);
            if (!ok)
                fail(QStringLiteral("bad number"));
            return constant(Value(v));
        }
        bool isReal = false;
        while (peek().isDigit())
            ++m_pos;
        // A dot is a decimal point only when a digit follows it. In "3." the dot is left unread,
        // and the parse then fails on it.
        if (peek() == u'.' && peek(1).isDigit()) {
            isReal = true;
            ++m_pos;
            while (peek().isDigit())
                ++m_pos;
        }
        // An exponent needs a digit, optionally after a sign. 1e5 and 2E-3 are reals, but in "2e"
        // the e is left unread.
        if ((peek() == u'e' || peek() == u'E')
            && (peek(1).isDigit() || ((peek(1) == u'+' || peek(1) == u'-') && peek(2).isDigit()))) {
            isReal = true;
            // Steps over the 'e' and either its sign or its first digit. The loop below reads the
            // remaining digits.
            m_pos += 2;
            while (peek().isDigit())
                ++m_pos;
        }
        const QString t = m_text.mid(start, m_pos - start);
        // Whole numbers that fit in qint64 stay integers. A larger one, such as
        // 99999999999999999999, falls back to a double.
        if (!isReal) {
            bool ok = false;
            const qint64 v = t.toLongLong(&ok);
            if (ok)
                return constant(Value(v));
        }
        return constant(Value(t.toDouble()));
    }

    std::unique_ptr<Expr> factor()
    {
        skipBlanks();
        if (failed())
            return nullptr;
        const QChar c = peek();
        // A null QChar here means the text ended where an operand was expected, as in "1 +".
        if (c.isNull()) {
            fail(QStringLiteral("expression ends too early"));
            return nullptr;
        }
        if (c == u'(') {
            ++m_pos;
            auto e = expression();
            if (!accept(u")"))
                fail(QStringLiteral("missing \")\""));
            return e;
        }
        if (c == u'<') {
            ++m_pos;
            return angleReference();
        }
        // A text starts with a quote, or with "#" followed by a digit. A lone "#" falls through to
        // the final "unexpected" error.
        if (c == u'\'' || (c == u'#' && peek(1).isDigit()))
            return stringLiteral();
        if (c.isDigit() || c == u'$')
            return number();
        // A sign applies to the next factor only, so "-2*3" is (-2)*3, and "--1" nests two Negate
        // nodes. "+" just returns its operand.
        if (c == u'-' || c == u'+') {
            ++m_pos;
            auto operand = factor();
            if (c == u'+')
                return operand;
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Kind::Negate;
            e->args.push_back(std::move(operand));
            return e;
        }
        // not binds to a single factor, so "not a = b" means (not a) = b.
        if (acceptWord(QLatin1StringView("not"))) {
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Kind::Not;
            e->args.push_back(factor());
            return e;
        }
        if (isIdentStart(c))
            return identifier();
        fail(QStringLiteral("unexpected \"%1\"").arg(c));
        return nullptr;
    }

    std::unique_ptr<Expr> identifier()
    {
        const int start = m_pos;
        while (isIdentChar(peek()))
            ++m_pos;
        if (peek() == u'#')
            ++m_pos; // Page#, TotalPages#, Line#
        const QString name = m_text.mid(start, m_pos - start);
        const QString upper = name.toUpper();
        // These words are constants in any letter case, and they are checked before a dot or a
        // call.
        if (upper == QLatin1String("TRUE"))
            return constant(Value(true));
        if (upper == QLatin1String("FALSE"))
            return constant(Value(false));
        if (upper == QLatin1String("NULL") || upper == QLatin1String("NIL"))
            return constant(Value());
        // Dataset."field" or Dataset.field
        if (peek() == u'.' && (peek(1) == u'"' || isIdentStart(peek(1)))) {
            ++m_pos;
            QString field;
            if (peek() == u'"') {
                // A quoted field name runs to the next double quote, with no escape for quotes. So
                // Orders."Net Total" gives the field "Net Total".
                const int close = int(m_text.indexOf(u'"', m_pos + 1));
                if (close < 0) {
                    fail(QStringLiteral("unterminated field name"));
                    return nullptr;
                }
                field = m_text.mid(m_pos + 1, close - m_pos - 1);
                m_pos = close + 1;
            } else {
                const int fs = m_pos;
                while (isIdentChar(peek()))
                    ++m_pos;
                field = m_text.mid(fs, m_pos - fs);
            }
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Kind::Field;
            e->name = name;
            e->field = field;
            return e;
        }
        // Blanks may separate a name from "(", so "Length ('x')" is still a call. A name without
        // "(" becomes a Name node for the context to resolve.
        skipBlanks();
        if (peek() != u'(') {
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Kind::Name;
            e->name = name;
            return e;
        }
        ++m_pos;
        // The five aggregate names are caught here, so ctx.call never receives SUM, AVG, MIN, MAX
        // or COUNT.
        const bool isAggregate = upper == QLatin1String("SUM") || upper == QLatin1String("AVG")
                                 || upper == QLatin1String("MIN") || upper == QLatin1String("MAX")
                                 || upper == QLatin1String("COUNT");
        if (isAggregate)
            return aggregate(upper);
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Call;
        // The name is stored upper-cased, so Evaluate and Builtin match function names in any
        // letter case.
        e->name = upper;
        skipBlanks();
        // A ")" straight after "(" gives a call with no arguments, as in Now().
        if (!accept(u")")) {
            for (;;) {
                e->args.push_back(expression());
                if (failed())
                    return nullptr;
                if (accept(u","))
                    continue;
                if (accept(u")"))
                    break;
                fail(QStringLiteral("missing \")\" after the arguments of %1").arg(name));
                return nullptr;
            }
        }
        return e;
    }

    // SUM(expr[, Band[, flags]]), COUNT(Band[, flags])
    std::unique_ptr<Expr> aggregate(const QString &upper)
    {
        AggregateDef agg;
        agg.kind = upper == QLatin1String("SUM")   ? AggregateKind::Sum
                    : upper == QLatin1String("AVG") ? AggregateKind::Avg
                    : upper == QLatin1String("MIN") ? AggregateKind::Min
                    : upper == QLatin1String("MAX") ? AggregateKind::Max
                                                    : AggregateKind::Count;
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Aggregate;
        e->name = upper;
        // Reads a bare identifier without checking it. In COUNT(,1) the band name is empty.
        auto bandName = [&]() {
            skipBlanks();
            const int s = m_pos;
            while (isIdentChar(peek()))
                ++m_pos;
            return m_text.mid(s, m_pos - s);
        };
        if (agg.kind == AggregateKind::Count) {
            skipBlanks();
            if (!accept(u")")) {
                agg.dataBand = bandName();
                if (accept(u",")) {
                    auto flags = expression();
                    // Flags count only when they parse to a single constant node. Bit 1 sets
                    // countInvisible and bit 2 sets running, so 3 sets both. A flag written as
                    // "1+2" is a Binary node and is ignored.
                    if (flags && flags->kind == Expr::Kind::Const) {
                        agg.countInvisible = flags->constant.toInt() & 1;
                        agg.running = flags->constant.toInt() & 2;
                    }
                }
                if (!accept(u")"))
                    fail(QStringLiteral("missing \")\" after COUNT"));
            }
        } else {
            // The argument is a full expression, so SUM(<D."Qty"> * <D."Price">, Detail) sums the
            // products.
            e->args.push_back(expression());
            if (accept(u",")) {
                agg.dataBand = bandName();
                if (accept(u",")) {
                    auto flags = expression();
                    if (flags && flags->kind == Expr::Kind::Const) {
                        agg.countInvisible = flags->constant.toInt() & 1;
                        agg.running = flags->constant.toInt() & 2;
                    }
                }
            }
            if (!accept(u")"))
                fail(QStringLiteral("missing \")\" after %1").arg(upper));
            // agg.argument points to a node owned by e->args, so it stays valid as long as the
            // returned node lives.
            agg.argument = e->args.empty() ? nullptr : e->args.front().get();
        }
        if (failed())
            return nullptr;
        // Without a registrar the node keeps -1. Otherwise the index returned by the registrar is
        // what Evaluate later passes to ctx.aggregate.
        e->aggregate = m_registrar ? m_registrar(agg) : -1;
        return e;
    }
};

// Applies one binary operator to two evaluated values. The operand types choose text, integer,
// real, date or boolean handling.
Value Arith(Expr::Op op, const Value &a, const Value &b, ExprContext &ctx)
{
    using T = Value::Type;
    // "+" with a text on either side joins the toText forms of both operands.
    if (op == Expr::Op::Add && (a.isText() || b.isText()))
        return Value(a.toText() + b.toText());
    // Int, Bool and Null operands count as integers. Any other type switches +, - and * to
    // doubles.
    const bool ints = (a.type() == T::Int || a.type() == T::Bool || a.isNull())
                      && (b.type() == T::Int || b.type() == T::Bool || b.isNull());
    const bool date = a.type() == T::Date || b.type() == T::Date;
    switch (op) {
    case Expr::Op::Add:
        if (ints)
            return Value(a.toInt() + b.toInt());
        // A date on either side of "+" makes the result a date serial.
        return date ? Value::date(a.toDouble() + b.toDouble()) : Value(a.toDouble() + b.toDouble());
    case Expr::Op::Sub:
        if (ints)
            return Value(a.toInt() - b.toInt());
        // A date minus a number stays a date. A date minus a date is a plain number, the
        // difference of the two serials.
        if (a.type() == T::Date && b.type() != T::Date)
            return Value::date(a.toDouble() - b.toDouble());
        return Value(a.toDouble() - b.toDouble());
    case Expr::Op::Mul:
        if (ints)
            return Value(a.toInt() * b.toInt());
        return Value(a.toDouble() * b.toDouble());
    case Expr::Op::Div:
        // "/" always gives a real, so 7 / 2 is 3.5. A zero divisor reports an error and gives
        // Null.
        if (b.toDouble() == 0) {
            ctx.error(QStringLiteral("Division by zero"));
            return {};
        }
        return Value(a.toDouble() / b.toDouble());
    case Expr::Op::IntDiv:
    case Expr::Op::Mod: {
        // div and mod truncate toward zero as C++ does, so -7 div 2 is -3 and -7 mod 2 is -1.
        const qint64 d = b.toInt();
        if (d == 0) {
            ctx.error(QStringLiteral("Division by zero"));
            return {};
        }
        return op == Expr::Op::IntDiv ? Value(a.toInt() / d) : Value(a.toInt() % d);
    }
    case Expr::Op::And:
    case Expr::Op::Or:
    case Expr::Op::Xor:
        // Two integers combine bitwise, so 6 and 3 gives 2. Any other pair combines as booleans,
        // with xor meaning "not equal".
        if (a.type() == T::Int && b.type() == T::Int) {
            const qint64 x = a.toInt(), y = b.toInt();
            return Value(op == Expr::Op::And ? (x & y) : op == Expr::Op::Or ? (x | y) : (x ^ y));
        } else {
            const bool x = a.toBool(), y = b.toBool();
            return Value(op == Expr::Op::And ? (x && y) : op == Expr::Op::Or ? (x || y) : (x != y));
        }
    case Expr::Op::Eq: return Value(Value::compare(a, b) == 0);
    case Expr::Op::Ne: return Value(Value::compare(a, b) != 0);
    case Expr::Op::Lt: return Value(Value::compare(a, b) < 0);
    case Expr::Op::Gt: return Value(Value::compare(a, b) > 0);
    case Expr::Op::Le: return Value(Value::compare(a, b) <= 0);
    case Expr::Op::Ge: return Value(Value::compare(a, b) >= 0);
    }
    return {};
}

ReportFormats DefaultFormats()
{
    return ReportFormats();
}

double SerialOf(const Value &v)
{
    if (v.isText()) {
        pascal::FormatSettings fs;
        fs.shortDateFormat = QStringLiteral("yyyy-mm-dd");
        fs.dateSeparator = u'-';
        double out = 0;
        const QString t = v.toText().trimmed();
        if (pascal::datetime::parseDateTime(t, fs, out))
            return out;
        fs.shortDateFormat = QStringLiteral("dd.mm.yyyy");
        fs.dateSeparator = u'.';
        if (pascal::datetime::parseDateTime(t, fs, out))
            return out;
    }
    return v.toDouble();
}

// Returns false only for a name it does not know, so the caller can report that. A known name with
// a wrong argument count returns true with Null, after reporting an error.
bool Builtin(const QString &n, const std::vector<Value> &a, Value &out, ExprContext &ctx)
{
    const auto argc = a.size();
    // lo and hi are inclusive, so need(2, 3) accepts two or three arguments.
    auto need = [&](size_t lo, size_t hi) {
        if (argc < lo || argc > hi) {
            ctx.error(QStringLiteral("%1: wrong number of arguments").arg(n));
            out = Value();
            return false;
        }
        return true;
    };
    const ReportFormats formats = DefaultFormats();
    if (n == QLatin1String("FORMATFLOAT")) {
        if (need(2, 2))
            out = Value(FormatFloatText(a[0].toText(), a[1].toDouble(), formats));
    } else if (n == QLatin1String("FORMATDATETIME")) {
        if (need(2, 2))
            out = Value(FormatDateTimeText(a[0].toText(), SerialOf(a[1]), formats));
    } else if (n == QLatin1String("FORMAT")) {
        if (need(2, 2))
            out = Value(FormatPercentText(a[0].toText(), a[1], formats));
    } else if (n == QLatin1String("COPY")) {
        if (need(2, 3)) {
            const QString s = a[0].toText();
            // COPY counts from 1, so COPY('Report', 2, 3) gives "epo". A start below 1 counts as
            // 1, and without a count the rest of the text is taken.
            const qint64 from = std::max<qint64>(1, a[1].toInt());
            const qint64 count = argc > 2 ? a[2].toInt() : s.size();
            out = Value(count <= 0 ? QString() : s.mid(from - 1, count));
        }
    } else if (n == QLatin1String("POS")) {
        if (need(2, 2))
            out = Value(qint64(a[1].toText().indexOf(a[0].toText()) + 1));
    } else if (n == QLatin1String("LENGTH")) {
        if (need(1, 1))
            out = Value(qint64(a[0].toText().size()));
    } else if (n == QLatin1String("UPPERCASE") || n == QLatin1String("ANSIUPPERCASE")) {
        if (need(1, 1))
            out = Value(a[0].toText().toUpper());
    } else if (n == QLatin1String("LOWERCASE") || n == QLatin1String("ANSILOWERCASE")) {
        if (need(1, 1))
            out = Value(a[0].toText().toLower());
    } else if (n == QLatin1String("TRIM")) {
        if (need(1, 1))
            out = Value(a[0].toText().trimmed());
    } else if (n == QLatin1String("TRIMLEFT") || n == QLatin1String("TRIMRIGHT")) {
        if (need(1, 1)) {
            QString s = a[0].toText();
            if (n == QLatin1String("TRIMLEFT")) {
                int i = 0;
                while (i < s.size() && s[i].isSpace())
                    ++i;
                s = s.mid(i);
            } else {
                while (!s.isEmpty() && s.back().isSpace())
                    s.chop(1);
            }
            out = Value(s);
        }
    } else if (n == QLatin1String("NAMECASE")) {
        if (need(1, 1)) {
            QString s = a[0].toText().toLower();
            // Lower-cases the text, then upper-cases each letter that follows a non-letter. "new
            // YORK-city" gives "New York-City".
            bool start = true;
            for (auto &ch : s) {
                if (start && ch.isLetter())
                    ch = ch.toUpper();
                start = !ch.isLetter();
            }
            out = Value(s);
        }
    } else if (n == QLatin1String("STRINGREPLACE")) {
        // Every occurrence of a[1] is replaced, with case significant.
        if (need(3, 4))
            out = Value(a[0].toText().replace(a[1].toText(), a[2].toText()));
    } else if (n == QLatin1String("INTTOSTR") || n == QLatin1String("FLOATTOSTR")
               || n == QLatin1String("VARTOSTR")) {
        if (need(1, 1))
            out = Value(a[0].toText());
    } else if (n == QLatin1String("STRTOINT")) {
        if (need(1, 1)) {
            bool ok = false;
            // The text is trimmed first, so ' 42 ' converts. Text that does not convert reports an
            // error and gives Null.
            const qint64 v = a[0].toText().trimmed().toLongLong(&ok);
            if (!ok)
                ctx.error(QStringLiteral("'%1' is not a valid integer value").arg(a[0].toText()));
            out = ok ? Value(v) : Value();
        }
    } else if (n == QLatin1String("STRTOFLOAT")) {
        if (need(1, 1)) {
            bool ok = false;
            const double v = a[0].toText().trimmed().toDouble(&ok);
            if (!ok)
                ctx.error(QStringLiteral("'%1' is not a valid floating point value").arg(a[0].toText()));
            out = ok ? Value(v) : Value();
        }
    } else if (n == QLatin1String("DATETOSTR")) {
        if (need(1, 1))
            out = Value(FormatDateTimeText(formats.shortDateFormat, SerialOf(a[0]), formats));
    } else if (n == QLatin1String("TIMETOSTR")) {
        if (need(1, 1))
            out = Value(FormatDateTimeText(formats.longTimeFormat, SerialOf(a[0]), formats));
    } else if (n == QLatin1String("DATETIMETOSTR")) {
        if (need(1, 1))
            out = Value(FormatDateTimeText(QStringLiteral("c"), SerialOf(a[0]), formats));
    } else if (n == QLatin1String("STRTODATE")) {
        if (need(1, 1))
            out = Value::date(SerialOf(a[0]));
    } else if (n == QLatin1String("ROUND")) {
        // llround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
        if (need(1, 1))
            out = Value(qint64(std::llround(a[0].toDouble())));
    } else if (n == QLatin1String("TRUNC") || n == QLatin1String("INT")) {
        if (need(1, 1)) {
            // Both drop the fraction. TRUNC(-3.7) gives the integer -3, and INT(-3.7) gives the
            // real -3.0.
            const double t = std::trunc(a[0].toDouble());
            out = n == QLatin1String("INT") ? Value(t) : Value(qint64(t));
        }
    } else if (n == QLatin1String("FRAC")) {
        if (need(1, 1)) {
            const double d = a[0].toDouble();
            // The fraction keeps the sign, so FRAC(-3.7) gives about -0.7.
            out = Value(d - std::trunc(d));
        }
    } else if (n == QLatin1String("ABS")) {
        if (need(1, 1))
            out = a[0].type() == Value::Type::Int ? Value(std::abs(a[0].toInt()))
                                                  : Value(std::fabs(a[0].toDouble()));
    } else if (n == QLatin1String("CHR")) {
        if (need(1, 1)) {
            // The code is clamped to the range 0 to 0x10FFFF before the character is built.
            const char32_t code = char32_t(std::clamp<qint64>(a[0].toInt(), 0, 0x10FFFF));
            out = Value(QString::fromUcs4(&code, 1));
        }
    } else if (n == QLatin1String("ORD")) {
        if (need(1, 1)) {
            const QString s = a[0].toText();
            // Gives the first UTF-16 unit of the text, and 0 for empty text.
            out = Value(qint64(s.isEmpty() ? 0 : s[0].unicode()));
        }
    } else if (n == QLatin1String("YEAROF") || n == QLatin1String("MONTHOF")
               || n == QLatin1String("DAYOF")) {
        if (need(1, 1)) {
            int y = 0, m = 0, d = 0;
            pascal::datetime::decodeDate(SerialOf(a[0]), y, m, d);
            out = Value(qint64(n == QLatin1String("YEAROF") ? y : n == QLatin1String("MONTHOF") ? m : d));
        }
    } else if (n == QLatin1String("NOW") || n == QLatin1String("DATE") || n == QLatin1String("TIME")) {
        // These take no arguments and are answered by ctx.name with the upper-case function name.
        if (need(0, 0))
            out = ctx.name(n);
    } else {
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<Expr> CompileExpression(const QString &text, const AggregateRegistrar &registrar,
                                        QString *error)
{
    Parser parser(text, registrar);
    return parser.parse(error);
}

Value Evaluate(const Expr &e, ExprContext &ctx)
{
    switch (e.kind) {
    case Expr::Kind::Const: return e.constant;
    case Expr::Kind::Field: return ctx.field(e.name, e.field, e.column);
    case Expr::Kind::Name: return ctx.name(e.name);
    case Expr::Kind::Aggregate: return ctx.aggregate(e.aggregate);
    case Expr::Kind::Not: {
        // not on an integer is the bitwise complement, so not 0 is -1. Any other value is negated
        // as a boolean.
        const Value v = Evaluate(*e.args[0], ctx);
        if (v.type() == Value::Type::Int)
            return Value(~v.toInt());
        return Value(!v.toBool());
    }
    case Expr::Kind::Negate: {
        const Value v = Evaluate(*e.args[0], ctx);
        if (v.type() == Value::Type::Int)
            return Value(-v.toInt());
        return Value(-v.toDouble());
    }
    case Expr::Kind::Binary: {
        // and / or on booleans short-circuit as the script language does.
        const Value a = Evaluate(*e.args[0], ctx);
        // Only a Bool left side stops early. In "false and (1/0 = 1)" the division never runs, but
        // with an integer left side both sides are evaluated.
        if (a.type() == Value::Type::Bool) {
            if (e.op == Expr::Op::And && !a.toBool())
                return Value(false);
            if (e.op == Expr::Op::Or && a.toBool())
                return Value(true);
        }
        return Arith(e.op, a, Evaluate(*e.args[1], ctx), ctx);
    }
    case Expr::Kind::Call: {
        // IIF is handled before its arguments are evaluated, so only the chosen branch runs. IIF(x
        // = 0, 0, 1 / x) therefore never divides by zero.
        if (e.name == QLatin1String("IIF")) {
            if (e.args.size() != 3) {
                ctx.error(QStringLiteral("IIF: wrong number of arguments"));
                return {};
            }
            return Evaluate(*e.args[Evaluate(*e.args[0], ctx).toBool() ? 1 : 2], ctx);
        }
        std::vector<Value> args;
        args.reserve(e.args.size());
        for (const auto &a : e.args)
            args.push_back(Evaluate(*a, ctx));
        Value out;
        // The context is asked first, so it can replace a built-in of the same name. Builtin is
        // tried only when the context declines.
        if (ctx.call(e.name, args, out))
            return out;
        if (Builtin(e.name, args, out, ctx))
            return out;
        ctx.error(QStringLiteral("Unknown function: %1").arg(e.name));
        return {};
    }
    }
    return {};
}

// Empty delimiters fall back to "[" and "]".
TextTemplate CompileText(const QString &text, const QString &open, const QString &close,
                         const AggregateRegistrar &registrar, QStringList *errors)
{
    TextTemplate t;
    const QString o = open.isEmpty() ? QStringLiteral("[") : open;
    const QString c = close.isEmpty() ? QStringLiteral("]") : close;
    int pos = 0;
    QString literal;
    while (pos < text.size()) {
        const int start = int(text.indexOf(o, pos));
        if (start < 0) {
            literal += text.mid(pos);
            break;
        }
        literal += text.mid(pos, start - pos);
        // The matching close delimiter: nested opens and quoted texts are skipped.
        int depth = 1;
        int i = start + int(o.size());
        QChar quote;
        int end = -1;
        while (i < text.size()) {
            const QChar ch = text[i];
            if (!quote.isNull()) {
                if (ch == quote)
                    quote = QChar();
                ++i;
                continue;
            }
            // Quotes inside an expression hide delimiters, so [IIF(a, ']', 'x')] ends at the last
            // "]".
            if (ch == u'\'' || ch == u'"') {
                quote = ch;
                ++i;
                continue;
            }
            // The close delimiter is tested before the open one, so when both are the same string,
            // its second occurrence closes the expression.
            if (QStringView(text).mid(i).startsWith(c)) {
                if (--depth == 0) {
                    end = i;
                    break;
                }
                i += int(c.size());
                continue;
            }
            if (QStringView(text).mid(i).startsWith(o)) {
                ++depth;
                i += int(o.size());
                continue;
            }
            ++i;
        }
        if (end < 0) {
            // An open delimiter without its close is plain text.
            literal += text.mid(start);
            break;
        }
        const QString source = text.mid(start + o.size(), end - start - o.size());
        // Text gathered so far becomes its own literal part before the expression part, which
        // keeps the parts in text order.
        if (!literal.isEmpty()) {
            TextPart part;
            part.literal = literal;
            t.parts.push_back(std::move(part));
            literal.clear();
        }
        TextPart part;
        part.source = source;
        QString error;
        // A failed compile still adds a part with its source and a null expr. The message goes to
        // errors only when a list is given.
        part.expr = CompileExpression(source, registrar, &error);
        if (!part.expr && errors)
            errors->append(QStringLiteral("[%1]: %2").arg(source, error));
        // Found by a plain search of the source in any letter case, so a quoted text that contains
        // TotalPages# also sets this flag.
        if (source.contains(QLatin1String("TotalPages#"), Qt::CaseInsensitive))
            t.usesTotalPages = true;
        t.plain = false;
        t.parts.push_back(std::move(part));
        // Parsing resumes after the close delimiter, so the next search starts in the text that
        // follows.
        pos = end + int(c.size());
    }
    // Text after the last expression, or an open delimiter with no close, ends up as the final
    // literal part.
    if (!literal.isEmpty()) {
        TextPart part;
        part.literal = literal;
        t.parts.push_back(std::move(part));
    }
    return t;
}

} // namespace quorix::report
