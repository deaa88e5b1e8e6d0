// Tokens of the script language. Identifiers are case-insensitive: each carries
// its upper-case form for lookups and its spelling for messages.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace quorix::pascal {

enum class Tok : uint8_t {
    Eof, Ident, Int, Float, String,
    // punctuation
    Plus, Minus, Star, Slash, Eq, NotEq, Less, LessEq, Greater, GreaterEq, Assign,
    Dot, DotDot, Comma, Semi, Colon, LParen, RParen, LBracket, RBracket, Caret, At,
    // keywords
    KwAnd, KwArray, KwAs, KwBegin, KwCase, KwClass, KwConst, KwConstructor, KwDestructor, KwDiv, KwDo,
    KwDownto, KwElse, KwEnd, KwExcept, KwFinally, KwFor, KwForward, KwFunction, KwIf, KwIn, KwIs,
    KwMod, KwNil, KwNot, KwOf, KwOn, KwOr, KwOut, KwPacked, KwProcedure, KwProgram, KwRaise, KwRecord,
    KwRepeat, KwSet, KwShl, KwShr, KwThen, KwTo, KwTry, KwType, KwUntil, KwUses, KwVar, KwWhile,
    KwWith, KwXor, KwLabel, KwUnit, KwInterface, KwImplementation, KwInitialization, KwFinalization,
    // Free Pascal's operators: a += b (and -=, *=, /=) and the symmetric difference of sets
    PlusAssign, MinusAssign, StarAssign, SlashAssign, SymDiff
};

struct Token {
    Tok kind = Tok::Eof;
    int line = 0, col = 0;
    int file = 0;             // index into the lexer's file list
    QString text;             // identifier spelling or string value
    QString upper;            // identifier in upper case
    int64_t ival = 0;
    double dval = 0;
};

struct LexError {
    QString message;
    int line = 0, col = 0;
    int file = 0;
};

// Reads an include file by name; returns false when it cannot be found.
using IncludeLoader = std::function<bool(const QString& name, QString& text, QString& resolvedName)>;

class Lexer {
public:
    // Tokenizes `source`; {$I name} splices in the named file's tokens.
    // Returns false and fills `error` on malformed input.
    bool run(const QString& source, const QString& fileName, const IncludeLoader& loader,
             std::vector<Token>& out, LexError& error);
    const QStringList& files() const { return files_; }
    // Tokenizes one more file into the same file table (for `uses 'x.pas'`).
    int addFile(const QString& name) { files_.append(name); return int(files_.size()) - 1; }
    bool lexFile(const QString& source, int fileIndex, const IncludeLoader& loader,
                 std::vector<Token>& out, LexError& error, int depth = 0);

private:
    QStringList files_;
};

QString tokenName(Tok t);

} // namespace quorix::pascal
