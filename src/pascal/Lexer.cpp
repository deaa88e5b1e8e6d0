#include "Lexer.h"

#include <QHash>
#include <cmath>

namespace quorix::pascal {

namespace {

// Includes nest at most this deep, so a file that includes itself ends with an error.
constexpr int kMaxIncludeDepth = 16;

// Built once on first use. The keys are upper case, so lookups must use a token's upper form; the
// same table serves tokenName in reverse.
const QHash<QString, Tok>& keywords()
{
    static const QHash<QString, Tok> k = {
        {"AND", Tok::KwAnd}, {"ARRAY", Tok::KwArray}, {"AS", Tok::KwAs}, {"BEGIN", Tok::KwBegin},
        {"CASE", Tok::KwCase}, {"CLASS", Tok::KwClass}, {"CONST", Tok::KwConst},
        {"CONSTRUCTOR", Tok::KwConstructor}, {"DESTRUCTOR", Tok::KwDestructor}, {"DIV", Tok::KwDiv},
        {"DO", Tok::KwDo}, {"DOWNTO", Tok::KwDownto}, {"ELSE", Tok::KwElse}, {"END", Tok::KwEnd},
        {"EXCEPT", Tok::KwExcept}, {"FINALLY", Tok::KwFinally}, {"FOR", Tok::KwFor},
        {"FORWARD", Tok::KwForward}, {"FUNCTION", Tok::KwFunction}, {"IF", Tok::KwIf}, {"IN", Tok::KwIn},
        {"IS", Tok::KwIs}, {"MOD", Tok::KwMod}, {"NIL", Tok::KwNil}, {"NOT", Tok::KwNot}, {"OF", Tok::KwOf},
        {"ON", Tok::KwOn}, {"OR", Tok::KwOr}, {"OUT", Tok::KwOut}, {"PACKED", Tok::KwPacked},
        {"PROCEDURE", Tok::KwProcedure}, {"PROGRAM", Tok::KwProgram}, {"RAISE", Tok::KwRaise},
        {"RECORD", Tok::KwRecord}, {"REPEAT", Tok::KwRepeat}, {"SET", Tok::KwSet}, {"SHL", Tok::KwShl},
        {"SHR", Tok::KwShr}, {"THEN", Tok::KwThen}, {"TO", Tok::KwTo}, {"TRY", Tok::KwTry},
        {"TYPE", Tok::KwType}, {"UNTIL", Tok::KwUntil}, {"USES", Tok::KwUses}, {"VAR", Tok::KwVar},
        {"WHILE", Tok::KwWhile}, {"WITH", Tok::KwWith}, {"XOR", Tok::KwXor}, {"LABEL", Tok::KwLabel},
        {"UNIT", Tok::KwUnit}, {"INTERFACE", Tok::KwInterface}, {"IMPLEMENTATION", Tok::KwImplementation},
        {"INITIALIZATION", Tok::KwInitialization}, {"FINALIZATION", Tok::KwFinalization},
    };
    return k;
}

// QChar::isLetter accepts non-ASCII letters too, so such letters may start and continue
// identifiers; digits may only continue them.
bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

} // namespace

// Int and Float share the word "number". Keywords reach the default branch, which searches the
// keyword table linearly and returns its key lower-cased in quotes: Tok::KwBegin gives 'begin'. A
// kind found in neither place gives the plain word token.
QString tokenName(Tok t)
{
    switch (t) {
    case Tok::Eof: return QStringLiteral("end of file");
    case Tok::Ident: return QStringLiteral("identifier");
    case Tok::Int: case Tok::Float: return QStringLiteral("number");
    case Tok::String: return QStringLiteral("string");
    case Tok::Plus: return QStringLiteral("'+'");
    case Tok::Minus: return QStringLiteral("'-'");
    case Tok::Star: return QStringLiteral("'*'");
    case Tok::Slash: return QStringLiteral("'/'");
    case Tok::Eq: return QStringLiteral("'='");
    case Tok::NotEq: return QStringLiteral("'<>'");
    case Tok::Less: return QStringLiteral("'<'");
    case Tok::LessEq: return QStringLiteral("'<='");
    case Tok::Greater: return QStringLiteral("'>'");
    case Tok::GreaterEq: return QStringLiteral("'>='");
    case Tok::Assign: return QStringLiteral("':='");
    case Tok::Dot: return QStringLiteral("'.'");
    case Tok::DotDot: return QStringLiteral("'..'");
    case Tok::Comma: return QStringLiteral("','");
    case Tok::Semi: return QStringLiteral("';'");
    case Tok::Colon: return QStringLiteral("':'");
    case Tok::LParen: return QStringLiteral("'('");
    case Tok::RParen: return QStringLiteral("')'");
    case Tok::LBracket: return QStringLiteral("'['");
    case Tok::RBracket: return QStringLiteral("']'");
    case Tok::Caret: return QStringLiteral("'^'");
    case Tok::At: return QStringLiteral("'@'");
    case Tok::PlusAssign: return QStringLiteral("'+='");
    case Tok::MinusAssign: return QStringLiteral("'-='");
    case Tok::StarAssign: return QStringLiteral("'*='");
    case Tok::SlashAssign: return QStringLiteral("'/='");
    case Tok::SymDiff: return QStringLiteral("'><'");
    default:
        for (auto it = keywords().begin(); it != keywords().end(); ++it)
            if (it.value() == t) return u'\'' + it.key().toLower() + u'\'';
        return QStringLiteral("token");
    }
}

bool Lexer::run(const QString& source, const QString& fileName, const IncludeLoader& loader,
                std::vector<Token>& out, LexError& error)
{
    // Clearing the table first keeps file index 0 bound to fileName; any tokens already in out are
    // discarded.
    files_.clear();
    files_.append(fileName);
    out.clear();
    // On failure out keeps whatever tokens were read before the error, and no Eof is appended.
    if (!lexFile(source, 0, loader, out, error)) return false;
    Token eof;
    eof.kind = Tok::Eof;
    eof.file = 0;
    // Eof takes the last token's line and the column after that token's start, or 1:1 for empty
    // input; its file is 0 even when the last token came from an include.
    eof.line = out.empty() ? 1 : out.back().line;
    eof.col = out.empty() ? 1 : out.back().col + 1;
    out.push_back(eof);
    return true;
}

// Appends to out without clearing it, so an included file's tokens land exactly where its
// directive stood. Lines and columns are 1-based; a column is the offset from the last newline
// plus one, so a tab counts as one column.
bool Lexer::lexFile(const QString& src, int fileIndex, const IncludeLoader& loader,
                    std::vector<Token>& out, LexError& error, int depth)
{
    const int n = int(src.size());
    int i = 0, line = 1, lineStart = 0;
    // Returns false so that each error site can record and stop in one statement: return
    // fail(...).
    auto fail = [&](const QString& msg, int l, int c) {
        error.message = msg;
        error.line = l;
        error.col = c;
        error.file = fileIndex;
        return false;
    };
    while (i < n) {
        QChar c = src[i];
        // Newlines are handled before the general whitespace test so the line counter advances; a
        // '\r' is skipped as plain whitespace.
        if (c == u'\n') { ++i; ++line; lineStart = i; continue; }
        if (c.isSpace()) { ++i; continue; }
        // The start position is taken before anything is consumed, so tokens and comments spanning
        // lines report where they begin.
        int tokLine = line, tokCol = i - lineStart + 1;
        // comments and directives
        if (c == u'/' && i + 1 < n && src[i + 1] == u'/') {
            while (i < n && src[i] != u'\n') ++i;
            continue;
        }
        // Brace and (* *) comments do not nest: the first closing mark of the same style ends the
        // comment, and the other style's closer is ignored inside it.
        if (c == u'{' || (c == u'(' && i + 1 < n && src[i + 1] == u'*')) {
            bool brace = c == u'{';
            int start = i + (brace ? 1 : 2);
            int j = start;
            while (j < n) {
                if (brace && src[j] == u'}') break;
                if (!brace && src[j] == u'*' && j + 1 < n && src[j + 1] == u')') break;
                // Counting newlines inside the comment keeps the positions of every later token
                // right.
                if (src[j] == u'\n') { ++line; lineStart = j + 1; }
                ++j;
            }
            // An unterminated comment is reported at its opening mark.
            if (j >= n) return fail(QStringLiteral("Unterminated comment"), tokLine, tokCol);
            QString body = src.mid(start, j - start);
            i = j + (brace ? 1 : 2);
            // Only brace comments beginning with '$' are directives, and only include directives
            // act; any other directive, and any (*$ ... *) form, is skipped like a comment.
            if (brace && body.startsWith(u'$')) {
                QString d = body.mid(1).trimmed();
                QString upper = d.toUpper();
                // A space must follow the directive name, so {$I 'x.inc'} matches while {$IFDEF X}
                // does not, because its second character is not a space.
                if (upper.startsWith(QLatin1String("I ")) || upper.startsWith(QLatin1String("INCLUDE "))) {
                    QString name = d.mid(d.indexOf(u' ') + 1).trimmed();
                    // Surrounding single quotes are stripped: 'x.inc' becomes x.inc. The size test
                    // keeps a lone quote character from being stripped.
                    if (name.startsWith(u'\'') && name.endsWith(u'\'') && name.size() >= 2) name = name.mid(1, name.size() - 2);
                    // The depth test comes before loading, so the seventeenth nested level is
                    // refused without calling the loader.
                    if (depth >= kMaxIncludeDepth) return fail(QStringLiteral("Includes nested too deeply: '%1'").arg(name), tokLine, tokCol);
                    QString text, resolved;
                    // An empty loader is treated the same as a file that cannot be found.
                    if (!loader || !loader(name, text, resolved))
                        return fail(QStringLiteral("File not found: '%1'").arg(name), tokLine, tokCol);
                    // Each include gets a new file index, even when the same file is included
                    // twice.
                    int idx = addFile(resolved);
                    if (!lexFile(text, idx, loader, out, error, depth + 1)) return false;
                }
            }
            continue;
        }
        Token t;
        t.line = tokLine;
        t.col = tokCol;
        t.file = fileIndex;
        // The token keeps its spelling in text for messages and its upper-case form for keyword
        // and name lookups.
        if (isIdentStart(c)) {
            int j = i;
            while (j < n && isIdentPart(src[j])) ++j;
            t.text = src.mid(i, j - i);
            t.upper = t.text.toUpper();
            auto it = keywords().find(t.upper);
            t.kind = it == keywords().end() ? Tok::Ident : it.value();
            i = j;
            out.push_back(std::move(t));
            continue;
        }
        // A '$' counts as a hex prefix only when a hex digit follows; otherwise it reaches the
        // operator switch and is an illegal character.
        if (c.isDigit() || (c == u'$' && i + 1 < n && QString(QStringLiteral("0123456789abcdefABCDEF")).contains(src[i + 1]))) {
            int j = i;
            if (c == u'$') {
                ++j;
                while (j < n && QString(QStringLiteral("0123456789abcdefABCDEF")).contains(src[j])) ++j;
                bool ok = false;
                // Read as unsigned 64-bit and then cast, so $FFFFFFFFFFFFFFFF becomes -1; more
                // than sixteen hex digits fail to convert and give "Invalid number".
                t.ival = int64_t(src.mid(i + 1, j - i - 1).toULongLong(&ok, 16));
                if (!ok) return fail(QStringLiteral("Invalid number"), tokLine, tokCol);
                t.kind = Tok::Int;
                i = j;
                out.push_back(std::move(t));
                continue;
            }
            while (j < n && src[j].isDigit()) ++j;
            bool isFloat = false;
            // A dot becomes a fraction only when a digit follows it, so 1..5 lexes as 1, '..', 5,
            // and 3. lexes as 3 followed by a dot.
            if (j + 1 < n && src[j] == u'.' && src[j + 1].isDigit()) {
                isFloat = true;
                ++j;
                while (j < n && src[j].isDigit()) ++j;
            }
            // The exponent is taken only when digits follow it; in 2e the e is left to start an
            // identifier.
            if (j < n && (src[j] == u'e' || src[j] == u'E')) {
                int k = j + 1;
                if (k < n && (src[k] == u'+' || src[k] == u'-')) ++k;
                if (k < n && src[k].isDigit()) {
                    isFloat = true;
                    j = k;
                    while (j < n && src[j].isDigit()) ++j;
                }
            }
            QString num = src.mid(i, j - i);
            bool ok = false;
            if (isFloat) {
                t.kind = Tok::Float;
                t.dval = num.toDouble(&ok);
            } else {
                t.ival = num.toLongLong(&ok);
                t.kind = Tok::Int;
                // A decimal integer too big for 64 bits falls back to Float: 9223372036854775808
                // becomes a Float token.
                if (!ok) { t.kind = Tok::Float; t.dval = num.toDouble(&ok); }
            }
            if (!ok) return fail(QStringLiteral("Invalid number"), tokLine, tokCol);
            i = j;
            out.push_back(std::move(t));
            continue;
        }
        // Quoted pieces and #codes that touch form one token, so 'ab'#13#10'cd' is a single
        // string; a doubled quote inside quotes stands for one quote, and no piece may cross a
        // line end.
        if (c == u'\'' || c == u'#') {
            // A string literal: quoted pieces and #code characters, adjacent.
            QString val;
            while (i < n && (src[i] == u'\'' || src[i] == u'#')) {
                if (src[i] == u'\'') {
                    int j = i + 1;
                    for (;;) {
                        if (j >= n || src[j] == u'\n') return fail(QStringLiteral("Unterminated string"), tokLine, tokCol);
                        if (src[j] == u'\'') {
                            if (j + 1 < n && src[j + 1] == u'\'') { val += u'\''; j += 2; continue; }
                            break;
                        }
                        val += src[j++];
                    }
                    i = j + 1;
                } else {
                    int j = i + 1;
                    int64_t code = 0;
                    // #$41 reads its code in hex and #65 in decimal; a '#' with no digits after it
                    // fails to convert and is reported as an invalid code.
                    if (j < n && src[j] == u'$') {
                        ++j;
                        int s = j;
                        while (j < n && QString(QStringLiteral("0123456789abcdefABCDEF")).contains(src[j])) ++j;
                        bool ok = false;
                        code = src.mid(s, j - s).toLongLong(&ok, 16);
                        if (!ok) return fail(QStringLiteral("Invalid character code"), tokLine, tokCol);
                    } else {
                        int s = j;
                        while (j < n && src[j].isDigit()) ++j;
                        bool ok = false;
                        code = src.mid(s, j - s).toLongLong(&ok);
                        if (!ok) return fail(QStringLiteral("Invalid character code"), tokLine, tokCol);
                    }
                    // Codes are limited to one UTF-16 unit, 0 to 0xFFFF.
                    if (code < 0 || code > 0xFFFF) return fail(QStringLiteral("Invalid character code"), tokLine, tokCol);
                    val += QChar(char16_t(code));
                    i = j;
                }
            }
            t.kind = Tok::String;
            t.text = val;
            out.push_back(std::move(t));
            continue;
        }
        // Two-character operators are found with one character of lookahead, and len says how many
        // characters the token consumes.
        auto two = [&](QChar next) { return i + 1 < n && src[i + 1] == next; };
        // This initial kind is never emitted: every case either sets k or fails.
        Tok k = Tok::Eof;
        int len = 1;
        switch (c.unicode()) {
        case '+': if (two(u'=')) { k = Tok::PlusAssign; len = 2; } else k = Tok::Plus; break;
        case '-': if (two(u'=')) { k = Tok::MinusAssign; len = 2; } else k = Tok::Minus; break;
        case '*': if (two(u'=')) { k = Tok::StarAssign; len = 2; } else k = Tok::Star; break;
        case '/': if (two(u'=')) { k = Tok::SlashAssign; len = 2; } else k = Tok::Slash; break;
        case '=': k = Tok::Eq; break;
        case '<':
            // '<>' is tested before '<=', and neither clashes because each needs a different
            // second character.
            if (two(u'>')) { k = Tok::NotEq; len = 2; }
            else if (two(u'=')) { k = Tok::LessEq; len = 2; }
            else k = Tok::Less;
            break;
        case '>':
            if (two(u'=')) { k = Tok::GreaterEq; len = 2; }
            else if (two(u'<')) { k = Tok::SymDiff; len = 2; }
            else k = Tok::Greater;
            break;
        case ':':
            if (two(u'=')) { k = Tok::Assign; len = 2; } else k = Tok::Colon;
            break;
        case '.':
            if (two(u'.')) { k = Tok::DotDot; len = 2; } else k = Tok::Dot;
            break;
        case ',': k = Tok::Comma; break;
        case ';': k = Tok::Semi; break;
        case '(': k = Tok::LParen; break;
        case ')': k = Tok::RParen; break;
        case '[': k = Tok::LBracket; break;
        case ']': k = Tok::RBracket; break;
        case '^': k = Tok::Caret; break;
        case '@': k = Tok::At; break;
        default:
            // Any character without a case here, such as '"' or '!', ends lexing with an error at
            // its position.
            return fail(QStringLiteral("Illegal character '%1'").arg(c), tokLine, tokCol);
        }
        t.kind = k;
        i += len;
        out.push_back(std::move(t));
    }
    return true;
}

} // namespace quorix::pascal
