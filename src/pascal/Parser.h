// Recursive-descent parser: tokens to the syntax tree.
#pragma once

#include "Ast.h"
#include "Lexer.h"

namespace quorix::pascal {

// Source position of the failure plus its message; line, col and file stay 0 unless a parse step
// fills them in.
struct ParseError {
    QString message;
    int line = 0, col = 0, file = 0;
};

// Loads the source of `uses 'file.pas'` and returns its tokens (already lexed).
using UsesLoader = std::function<bool(const QString& name, std::vector<Token>& tokens, ParseError& error)>;

class Parser {
public:
    // Takes the token vector by value and moves it in; with no loader given, `uses_` stays an
    // empty std::function.
    explicit Parser(std::vector<Token> tokens, UsesLoader uses = {}) : toks_(std::move(tokens)), uses_(std::move(uses)) {}

    bool parseProgram(ast::Program& out, ParseError& error);
    // A routine heading as the host registers it: "function Name(a: T; var b: U = 1): R".
    bool parseHeading(ast::ProcHeading& out, ParseError& error);
    // A type expression alone ("procedure(Sender: TObject)", "array of Integer").
    bool parseTypeOnly(ast::TypeP& out, ParseError& error);

private:
    struct Fail {};
    // No bounds check: pos_ must stay inside toks_, so the token list needs a final token that
    // parsing never moves past.
    const Token& cur() const { return toks_[pos_]; }
    // A look-ahead past the end yields the last token instead of reading out of range; this needs
    // toks_ to be non-empty.
    const Token& peek(int k = 1) const { size_t p = pos_ + k; return p < toks_.size() ? toks_[p] : toks_.back(); }
    bool is(Tok t) const { return cur().kind == t; }
    // Advances pos_ only when the current token matches, so a failed accept leaves the position
    // unchanged for the next alternative.
    bool accept(Tok t) { if (is(t)) { ++pos_; return true; } return false; }
    void expect(Tok t);
    QString expectIdent();
    // Both fail helpers are [[noreturn]], so callers need no code path after them.
    [[noreturn]] void fail(const QString& msg);
    [[noreturn]] void failAt(const QString& msg, const Token& t);
    ast::Pos here() const { return {cur().line, cur().col, cur().file}; }
    void enter();
    // Undoes enter(); each enter() must be matched by one leave() so that depth_ reflects the
    // current nesting.
    void leave() { --depth_; }

    void parseUses(ast::Program& prog);
    void parseDecls(std::vector<ast::DeclP>& out, bool topLevel);
    void parseConstSection(std::vector<ast::DeclP>& out);
    void parseVarSection(std::vector<ast::DeclP>& out);
    void parseTypeSection(std::vector<ast::DeclP>& out);
    ast::DeclP parseProc();
    void parseHeadingInto(ast::ProcHeading& h, bool isFunction, bool nameRequired);
    void parseParams(std::vector<ast::Param>& out);
    ast::TypeP parseType();
    ast::ExprP parseConstValue();

    ast::StmtP parseStatement();
    ast::StmtP parseCompound();
    // Unused end tokens default to Tok::Eof, so reaching the end of input also ends the list.
    void parseStatementList(std::vector<ast::StmtP>& out, Tok end1, Tok end2 = Tok::Eof, Tok end3 = Tok::Eof);
    ast::StmtP parseIf();
    ast::StmtP parseCase();
    ast::StmtP parseFor();
    ast::StmtP parseTry();

    ast::ExprP parseExpr();
    ast::ExprP parseSimple();
    ast::ExprP parseTerm();
    static ast::ExprP cloneExpr(const ast::Expr& e);
    ast::ExprP parseFactor();
    ast::ExprP parsePostfix(ast::ExprP e);
    ast::ExprP parseSetCons();
    void parseArgs(ast::Expr& call, Tok close);

    std::vector<Token> toks_;
    size_t pos_ = 0;
    // Nesting counter raised by enter() and lowered by leave().
    int depth_ = 0;
    UsesLoader uses_;
    ParseError err_;
    std::vector<ast::StmtP> usedBodies_;
};

} // namespace quorix::pascal
