/*
 * Builds the syntax tree of a script from a token vector by recursive descent, with one method per
 * construct, all reading through the shared cursor pos_ into toks_. A syntax error is stored in
 * err_ and thrown as Fail, which unwinds the whole descent; the public entry points parseProgram,
 * parseHeading and parseTypeOnly catch it and copy err_ out, so a caller never receives a partial
 * tree with a success result. Recursive methods call enter on the way in and leave on the way out,
 * which bounds depth_ by kMaxDepth. Units named by a string in a uses clause are parsed by a child
 * Parser from tokens the uses_ callback supplies; their declarations are added to the program's,
 * and their bodies run ahead of the main body.
 */
#include "Parser.h"

namespace quorix::pascal {

using namespace ast;

namespace {
// Nesting deeper than this is refused: it bounds the parser's own recursion.
constexpr int kMaxDepth = 400;

// Returns a fresh node carrying only its kind and position; callers fill in every other field.
ExprP makeExpr(EK k, Pos p)
{
    auto e = std::make_unique<Expr>();
    e->k = k;
    e->pos = p;
    return e;
}
} // namespace

// Reports at the current token, which is usually the one that did not fit.
void Parser::fail(const QString& msg) { failAt(msg, cur()); }

// Never returns normally: after filling err_ it throws Fail, so code after a failing call does not
// run.
void Parser::failAt(const QString& msg, const Token& t)
{
    err_.message = msg;
    err_.line = t.line;
    err_.col = t.col;
    err_.file = t.file;
    throw Fail{};
}

// One level of source nesting uses several counts, since parseExpr, parseSimple and parseFactor
// each enter; a parenthesized expression therefore costs at least three.
void Parser::enter()
{
    if (++depth_ > kMaxDepth) fail(QStringLiteral("Program nested too deeply"));
}

// The message quotes an identifier's own spelling, as in "';' expected but 'foo' found".
void Parser::expect(Tok t)
{
    if (!accept(t)) {
        QString found = cur().kind == Tok::Ident ? u'\'' + cur().text + u'\'' : tokenName(cur().kind);
        fail(QStringLiteral("%1 expected but %2 found").arg(tokenName(t), found));
    }
}

// Keywords are never accepted as identifiers. The original spelling is returned rather than the
// upper-case form.
QString Parser::expectIdent()
{
    if (!is(Tok::Ident)) fail(QStringLiteral("Identifier expected but %1 found").arg(tokenName(cur().kind)));
    return toks_[pos_++].text;
}

bool Parser::parseProgram(Program& out, ParseError& error)
{
    try {
        // The program header is optional. Its parenthesized parameter list is skipped token by
        // token up to ')'; reaching Eof first makes the expect fail.
        if (accept(Tok::KwProgram)) {
            out.name = expectIdent();
            if (accept(Tok::LParen)) { while (!is(Tok::RParen) && !is(Tok::Eof)) ++pos_; expect(Tok::RParen); }
            expect(Tok::Semi);
        }
        parseUses(out);
        parseDecls(out.decls, true);
        if (is(Tok::KwBegin)) {
            out.body = parseCompound();
            expect(Tok::Dot);
        } else if (accept(Tok::KwEnd)) {
            expect(Tok::Dot);
        } else if (!is(Tok::Eof)) {
            fail(QStringLiteral("'begin' expected but %1 found").arg(cur().kind == Tok::Ident ? u'\'' + cur().text + u'\'' : tokenName(cur().kind)));
        }
        // The bodies of used units are wrapped with the main body in one compound, units first and
        // in the order they were used.
        if (!usedBodies_.empty()) {
            auto c = std::make_unique<Stmt>();
            c->k = SK::Compound;
            for (auto& b : usedBodies_) c->body.push_back(std::move(b));
            if (out.body) c->body.push_back(std::move(out.body));
            out.body = std::move(c);
        }
        return true;
    } catch (Fail&) {
        error = err_;
        return false;
    }
}

// Parses one standalone routine heading, and it must be the whole token stream. A constructor is
// read as a procedure heading; a ': Type' result still marks it as a function.
bool Parser::parseHeading(ProcHeading& out, ParseError& error)
{
    try {
        bool fn = is(Tok::KwFunction);
        if (!accept(Tok::KwFunction) && !accept(Tok::KwProcedure)) {
            if (!accept(Tok::KwConstructor)) fail(QStringLiteral("'procedure' or 'function' expected"));
        }
        parseHeadingInto(out, fn, true);
        accept(Tok::Semi);
        // Some registered texts carry a stray ')' or ';' after the heading; ignore it.
        while (accept(Tok::RParen) || accept(Tok::Semi)) {}
        if (!is(Tok::Eof)) fail(QStringLiteral("Unexpected %1 after declaration").arg(tokenName(cur().kind)));
        return true;
    } catch (Fail&) {
        error = err_;
        return false;
    }
}

// Parses exactly one type; an optional ';' may follow it, and then only Eof.
bool Parser::parseTypeOnly(TypeP& out, ParseError& error)
{
    try {
        out = parseType();
        accept(Tok::Semi);
        if (!is(Tok::Eof)) fail(QStringLiteral("Unexpected %1 after type").arg(tokenName(cur().kind)));
        return true;
    } catch (Fail&) {
        error = err_;
        return false;
    }
}

// Only units named by a string are loaded. Identifier names, dotted or with an 'in' path, are
// checked for form and discarded.
void Parser::parseUses(Program& prog)
{
    while (accept(Tok::KwUses)) {
        do {
            if (is(Tok::String)) {
                Token nameTok = cur();
                ++pos_;
                std::vector<Token> toks;
                ParseError e;
                // When the callback is empty or fails without a message, a generic "File not
                // found" is reported at the name token; otherwise the callback's own error is
                // passed through.
                if (!uses_ || !uses_(nameTok.text, toks, e)) {
                    if (e.message.isEmpty()) failAt(QStringLiteral("File not found: '%1'").arg(nameTok.text), nameTok);
                    err_ = e;
                    throw Fail{};
                }
                // No uses clause is read inside an enter, so the parent's depth_ here equals the
                // count of enclosing units. More than sixteen levels is refused, and the child's
                // nesting budget starts from that count.
                Parser sub(std::move(toks), uses_);
                sub.depth_ = depth_ + 1;
                if (sub.depth_ > 16) failAt(QStringLiteral("Units used too deeply: '%1'").arg(nameTok.text), nameTok);
                Program unit;
                // The child's error is passed on unchanged, so its position refers to the unit's
                // tokens.
                if (!sub.parseProgram(unit, e)) { err_ = e; throw Fail{}; }
                // The unit's declarations are appended in order, ahead of any declarations the
                // program makes later.
                for (auto& d : unit.decls) prog.decls.push_back(std::move(d));
                if (unit.body) usedBodies_.push_back(std::move(unit.body));
            } else {
                expectIdent();
                while (accept(Tok::Dot)) expectIdent();
                if (accept(Tok::KwIn)) expect(Tok::String);
            }
        } while (accept(Tok::Comma));
        expect(Tok::Semi);
    }
}

// Sections may come in any order and repeat until another token appears. A top-level uses clause
// adds its declarations directly to out, while its unit bodies still go to this parser's
// usedBodies_. Label declarations are read and discarded.
void Parser::parseDecls(std::vector<DeclP>& out, bool topLevel)
{
    for (;;) {
        if (is(Tok::KwConst)) { ++pos_; parseConstSection(out); }
        else if (is(Tok::KwVar)) { ++pos_; parseVarSection(out); }
        else if (is(Tok::KwType)) { ++pos_; parseTypeSection(out); }
        else if (is(Tok::KwProcedure) || is(Tok::KwFunction)) out.push_back(parseProc());
        else if (topLevel && is(Tok::KwUses)) { Program tmp; parseUses(tmp); for (auto& d : tmp.decls) out.push_back(std::move(d)); }
        else if (accept(Tok::KwLabel)) { do expectIdent(); while (accept(Tok::Comma)); expect(Tok::Semi); }
        else break;
    }
}

// One name per constant. A typed constant (name: T = value) goes through parseConstValue, which
// allows parenthesized array and record forms; an untyped one is an ordinary expression.
void Parser::parseConstSection(std::vector<DeclP>& out)
{
    while (is(Tok::Ident)) {
        auto d = std::make_unique<Decl>();
        d->k = DK::Const;
        d->pos = here();
        d->names << expectIdent();
        if (accept(Tok::Colon)) d->type = parseType();
        expect(Tok::Eq);
        d->value = d->type ? parseConstValue() : parseExpr();
        expect(Tok::Semi);
        out.push_back(std::move(d));
    }
}

// Several names declared together share one Decl, type and optional initializer.
void Parser::parseVarSection(std::vector<DeclP>& out)
{
    while (is(Tok::Ident)) {
        auto d = std::make_unique<Decl>();
        d->k = DK::Var;
        d->pos = here();
        do d->names << expectIdent(); while (accept(Tok::Comma));
        expect(Tok::Colon);
        d->type = parseType();
        if (accept(Tok::Eq)) d->value = parseConstValue();
        expect(Tok::Semi);
        out.push_back(std::move(d));
    }
}

void Parser::parseTypeSection(std::vector<DeclP>& out)
{
    while (is(Tok::Ident)) {
        auto d = std::make_unique<Decl>();
        d->k = DK::Type;
        d->pos = here();
        d->names << expectIdent();
        expect(Tok::Eq);
        // In type T = type X the second 'type' is skipped, so T is read as a plain alias of X.
        accept(Tok::KwType);
        d->type = parseType();
        expect(Tok::Semi);
        out.push_back(std::move(d));
    }
}

// Reads a constant as a record form (f: v; g: w), an array form (a, b, c), or an ordinary
// expression. A record form is detected by an identifier followed by ':' right after '('. Field
// names are stored upper case, and a ';' may come before the closing ')'.
ExprP Parser::parseConstValue()
{
    enter();
    if (!is(Tok::LParen)) { auto e = parseExpr(); leave(); return e; }
    Pos p = here();
    if (peek().kind == Tok::Ident && peek(2).kind == Tok::Colon) {
        ++pos_;
        auto rc = makeExpr(EK::RecordConst, p);
        while (!is(Tok::RParen)) {
            rc->names << expectIdent().toUpper();
            expect(Tok::Colon);
            rc->kids.push_back(parseConstValue());
            if (!accept(Tok::Semi)) break;
        }
        expect(Tok::RParen);
        leave();
        return rc;
    }
    // Either an array constant or a parenthesized expression.
    size_t save = pos_;
    ++pos_;
    auto first = parseConstValue();
    if (is(Tok::RParen) && first->k != EK::Tuple && first->k != EK::RecordConst) {
        // A parenthesized expression: re-read it as one so operators after ')' apply.
        pos_ = save;
        auto e = parseExpr();
        leave();
        return e;
    }
    auto t = makeExpr(EK::Tuple, p);
    t->kids.push_back(std::move(first));
    while (accept(Tok::Comma)) t->kids.push_back(parseConstValue());
    expect(Tok::RParen);
    leave();
    return t;
}

// No parentheses, or an empty (), leaves out empty. Groups are separated by ';', and each has an
// optional mode, one or more names, an optional type and an optional default; a group without ':'
// has no type.
void Parser::parseParams(std::vector<Param>& out)
{
    if (!accept(Tok::LParen)) return;
    if (accept(Tok::RParen)) return;
    do {
        Param p;
        p.pos = here();
        if (accept(Tok::KwVar)) p.mode = ParamMode::Var;
        else if (accept(Tok::KwConst)) p.mode = ParamMode::Const;
        else if (accept(Tok::KwOut)) p.mode = ParamMode::Out;
        do p.names << expectIdent(); while (accept(Tok::Comma));
        if (accept(Tok::Colon)) {
            // A bare 'array' followed by anything but 'of' or '[' is read like array of const. An
            // 'array[...]' parameter goes through parseType.
            if (is(Tok::KwArray) && peek().kind != Tok::KwOf && peek().kind != Tok::LBracket) {
                // A bare `array` parameter takes any array, like array of const.
                auto t = std::make_unique<TypeExpr>();
                t->pos = here();
                t->k = TK::ArrayOfConst;
                ++pos_;
                p.type = std::move(t);
            } else if (is(Tok::KwArray) && peek().kind == Tok::KwOf) {
                Pos tp = here();
                pos_ += 2;
                auto t = std::make_unique<TypeExpr>();
                t->pos = tp;
                if (accept(Tok::KwConst)) t->k = TK::ArrayOfConst;
                else { t->k = TK::OpenArray; t->elem = parseType(); }
                p.type = std::move(t);
            } else {
                p.type = parseType();
            }
        }
        // One default value applies to every name in the group.
        if (accept(Tok::Eq)) p.defaultValue = parseExpr();
        out.push_back(std::move(p));
    } while (accept(Tok::Semi));
    expect(Tok::RParen);
}

// nameRequired is false only for procedural types. A dotted name keeps its last part, so
// TForm.Click is recorded as Click. A result type sets isFunction whatever keyword came first.
void Parser::parseHeadingInto(ProcHeading& h, bool isFunction, bool nameRequired)
{
    h.pos = here();
    h.isFunction = isFunction;
    if (nameRequired) {
        h.name = expectIdent();
        // Methods written as Class.Name: keep the last part.
        while (accept(Tok::Dot)) h.name = expectIdent();
    }
    parseParams(h.params);
    if (accept(Tok::Colon)) {
        h.result = parseType();
        h.isFunction = true;
    }
}

DeclP Parser::parseProc()
{
    // A forward declaration gets no declarations and no body. Each accepted directive must be
    // followed by ';'.
    enter();
    auto d = std::make_unique<Decl>();
    d->k = DK::Proc;
    d->pos = here();
    bool fn = is(Tok::KwFunction);
    ++pos_;
    parseHeadingInto(d->heading, fn, true);
    expect(Tok::Semi);
    // Calling-convention and similar directives are accepted and ignored.
    for (;;) {
        if (accept(Tok::KwForward)) { d->forward = true; expect(Tok::Semi); continue; }
        if (is(Tok::Ident) && (cur().upper == "OVERLOAD" || cur().upper == "STDCALL" || cur().upper == "REGISTER"
                               || cur().upper == "CDECL" || cur().upper == "INLINE")) { ++pos_; expect(Tok::Semi); continue; }
        break;
    }
    if (!d->forward) {
        // Local declarations allow nested routines but not uses clauses. The routine's body must
        // be a begin block and must be followed by ';'.
        parseDecls(d->decls, false);
        if (!is(Tok::KwBegin)) fail(QStringLiteral("'begin' expected but %1 found").arg(cur().kind == Tok::Ident ? u'\'' + cur().text + u'\'' : tokenName(cur().kind)));
        d->body = parseCompound();
        expect(Tok::Semi);
    }
    leave();
    return d;
}

TypeP Parser::parseType()
{
    // 'packed' is accepted and has no effect.
    enter();
    auto t = std::make_unique<TypeExpr>();
    t->pos = here();
    accept(Tok::KwPacked);
    if (accept(Tok::KwArray)) {
        if (accept(Tok::LBracket)) {
            t->k = TK::Array;
            // ranges and indexTypes grow together, one entry per dimension, with null on the
            // unused side: array[1..3, Boolean] of Integer gives ranges {(1,3),(null,null)} and
            // indexTypes {null, Boolean}.
            do {
                // An index is a range lo..hi or an ordinal type name.
                if (is(Tok::Ident) && (peek().kind == Tok::Comma || peek().kind == Tok::RBracket)) {
                    auto it = std::make_unique<TypeExpr>();
                    it->pos = here();
                    it->name = expectIdent();
                    t->ranges.emplace_back(nullptr, nullptr);
                    t->indexTypes.push_back(std::move(it));
                } else {
                    auto lo = parseExpr();
                    expect(Tok::DotDot);
                    auto hi = parseExpr();
                    t->ranges.emplace_back(std::move(lo), std::move(hi));
                    t->indexTypes.push_back(nullptr);
                }
            } while (accept(Tok::Comma));
            expect(Tok::RBracket);
        } else {
            t->k = TK::DynArray;
        }
        expect(Tok::KwOf);
        // 'array of const' is recognized only in the dynamic form; with bounds, 'const' would
        // reach parseType and fail.
        if (t->k == TK::DynArray && accept(Tok::KwConst)) t->k = TK::ArrayOfConst;
        else t->elem = parseType();
    } else if (accept(Tok::KwRecord)) {
        t->k = TK::Record;
        // The last field's ';' is optional, and an empty record is allowed.
        while (!is(Tok::KwEnd)) {
            if (is(Tok::KwCase)) fail(QStringLiteral("Variant records are not supported"));
            Field f;
            f.pos = here();
            do f.names << expectIdent(); while (accept(Tok::Comma));
            expect(Tok::Colon);
            f.type = parseType();
            t->fields.push_back(std::move(f));
            if (!accept(Tok::Semi)) break;
        }
        expect(Tok::KwEnd);
    } else if (accept(Tok::KwSet)) {
        t->k = TK::Set;
        expect(Tok::KwOf);
        t->elem = parseType();
    } else if (is(Tok::KwProcedure) || is(Tok::KwFunction)) {
        t->k = TK::ProcType;
        bool fn = is(Tok::KwFunction);
        ++pos_;
        ProcHeading h;
        parseHeadingInto(h, fn, false);
        t->params = std::move(h.params);
        t->result = std::move(h.result);
        t->isFunction = h.isFunction;
        if (accept(Tok::KwOf)) {
            if (!is(Tok::Ident) || cur().upper != "OBJECT") fail(QStringLiteral("'object' expected"));
            ++pos_;
            t->ofObject = true;
        }
    } else if (accept(Tok::LParen)) {
        t->k = TK::Enum;
        do t->enumNames << expectIdent(); while (accept(Tok::Comma));
        expect(Tok::RParen);
    } else if (is(Tok::Ident) && peek().kind != Tok::DotDot) {
        t->k = TK::Named;
        t->name = expectIdent();
        // `string[20]` short strings are plain strings here.
        if (t->name.compare(QLatin1String("string"), Qt::CaseInsensitive) == 0 && accept(Tok::LBracket)) {
            parseExpr();
            expect(Tok::RBracket);
        }
    } else {
        t->k = TK::Subrange;
        // Subrange bounds use parseSimple so that a relational operator is never taken into a
        // bound; -5..5 reads as a Unary minus and 5.
        auto lo = parseSimple();
        expect(Tok::DotDot);
        auto hi = parseSimple();
        t->ranges.emplace_back(std::move(lo), std::move(hi));
    }
    leave();
    return t;
}

// ---- statements ----

StmtP Parser::parseCompound()
{
    // Reads begin, a statement list and end; the list stops at the end without consuming it.
    auto s = std::make_unique<Stmt>();
    s->k = SK::Compound;
    s->pos = here();
    expect(Tok::KwBegin);
    parseStatementList(s->body, Tok::KwEnd);
    expect(Tok::KwEnd);
    return s;
}

// The list stops before any of up to three terminators and does not consume it. Statements are
// separated by ';'; an empty statement is allowed, so 'begin ; end' is valid.
void Parser::parseStatementList(std::vector<StmtP>& out, Tok end1, Tok end2, Tok end3)
{
    for (;;) {
        if (is(end1) || is(end2) || is(end3)) return;
        out.push_back(parseStatement());
        if (is(end1) || is(end2) || is(end3)) return;
        if (!accept(Tok::Semi)) {
            QString found = cur().kind == Tok::Ident ? u'\'' + cur().text + u'\'' : tokenName(cur().kind);
            fail(QStringLiteral("';' expected but %1 found").arg(found));
        }
    }
}

// Dispatches on the first token. For kinds handled by their own method, the node made here is
// replaced by that method's result.
StmtP Parser::parseStatement()
{
    enter();
    auto s = std::make_unique<Stmt>();
    s->pos = here();
    switch (cur().kind) {
    case Tok::KwBegin: s = parseCompound(); break;
    case Tok::KwIf: s = parseIf(); break;
    case Tok::KwCase: s = parseCase(); break;
    case Tok::KwFor: s = parseFor(); break;
    case Tok::KwTry: s = parseTry(); break;
    case Tok::KwWhile:
        ++pos_;
        s->k = SK::While;
        s->e1 = parseExpr();
        expect(Tok::KwDo);
        s->s1 = parseStatement();
        break;
    case Tok::KwRepeat:
        ++pos_;
        s->k = SK::Repeat;
        parseStatementList(s->body, Tok::KwUntil);
        expect(Tok::KwUntil);
        s->e1 = parseExpr();
        break;
    case Tok::KwWith:
        ++pos_;
        s->k = SK::With;
        do s->withs.push_back(parseExpr()); while (accept(Tok::Comma));
        expect(Tok::KwDo);
        s->s1 = parseStatement();
        break;
    case Tok::KwRaise:
        ++pos_;
        s->k = SK::Raise;
        // With no expression before a terminator, raise is stored without e1.
        if (!is(Tok::Semi) && !is(Tok::KwEnd) && !is(Tok::KwElse) && !is(Tok::KwUntil) && !is(Tok::KwExcept) && !is(Tok::KwFinally))
            s->e1 = parseExpr();
        break;
    // An empty statement consumes nothing and leaves the terminator for the caller.
    case Tok::Semi: case Tok::KwEnd: case Tok::KwUntil: case Tok::KwElse: case Tok::KwExcept: case Tok::KwFinally:
        s->k = SK::Empty;
        break;
    default: {
        // Break and Continue are ordinary identifiers, recognized only when not followed by ':='
        // or '(', so a variable named Break can still be assigned.
        if (is(Tok::Ident) && (cur().upper == "BREAK" || cur().upper == "CONTINUE") && peek().kind != Tok::Assign && peek().kind != Tok::LParen) {
            s->k = cur().upper == "BREAK" ? SK::Break : SK::Continue;
            ++pos_;
            break;
        }
        // Exit may carry a value in parentheses, and Exit() is allowed; Exit := x is an ordinary
        // assignment.
        if (is(Tok::Ident) && cur().upper == "EXIT" && peek().kind != Tok::Assign) {
            s->k = SK::Exit;
            ++pos_;
            if (accept(Tok::LParen)) {
                if (!is(Tok::RParen)) s->e1 = parseExpr();
                expect(Tok::RParen);
            }
            break;
        }
        // Anything else is read as an expression first, and the next token decides between
        // assignment, compound assignment and call.
        auto e = parseExpr();
        if (accept(Tok::Assign)) {
            s->k = SK::Assign;
            s->e1 = std::move(e);
            s->e2 = parseExpr();
        } else if (is(Tok::PlusAssign) || is(Tok::MinusAssign) || is(Tok::StarAssign) || is(Tok::SlashAssign)) {
            // a += b is a := a + b.
            Tok k = cur().kind;
            auto b = makeExpr(EK::Binary, here());
            b->op = k == Tok::PlusAssign ? Tok::Plus : k == Tok::MinusAssign ? Tok::Minus : k == Tok::StarAssign ? Tok::Star : Tok::Slash;
            ++pos_;
            b->kids.push_back(cloneExpr(*e));
            b->kids.push_back(parseExpr());
            s->k = SK::Assign;
            s->e1 = std::move(e);
            s->e2 = std::move(b);
        } else {
            // A bare expression statement must be a name, call, member or index; x + 1; is refused
            // at the last token it consumed.
            if (e->k != EK::Name && e->k != EK::Call && e->k != EK::Member && e->k != EK::Index)
                failAt(QStringLiteral("Statement expected"), toks_[pos_ > 0 ? pos_ - 1 : 0]);
            s->k = SK::Call;
            s->e1 = std::move(e);
        }
    }
    }
    leave();
    return s;
}

// A following else binds to the nearest if, because the inner parseStatement accepts it first.
StmtP Parser::parseIf()
{
    auto s = std::make_unique<Stmt>();
    s->k = SK::If;
    s->pos = here();
    expect(Tok::KwIf);
    s->e1 = parseExpr();
    expect(Tok::KwThen);
    s->s1 = parseStatement();
    if (accept(Tok::KwElse)) s->s2 = parseStatement();
    return s;
}

// Each branch has values or lo..hi ranges separated by commas. A ';' may come before else or end,
// since the loop rechecks its stop condition. otherwise is an identifier that works like else, and
// the else part is a statement list.
StmtP Parser::parseCase()
{
    auto s = std::make_unique<Stmt>();
    s->k = SK::Case;
    s->pos = here();
    expect(Tok::KwCase);
    s->e1 = parseExpr();
    expect(Tok::KwOf);
    while (!is(Tok::KwEnd) && !is(Tok::KwElse) && !(is(Tok::Ident) && cur().upper == "OTHERWISE")) {
        CaseBranch b;
        do {
            auto lo = parseExpr();
            if (is(Tok::DotDot)) {
                auto r = makeExpr(EK::Range, here());
                ++pos_;
                r->kids.push_back(std::move(lo));
                r->kids.push_back(parseExpr());
                b.labels.push_back(std::move(r));
            } else {
                b.labels.push_back(std::move(lo));
            }
        } while (accept(Tok::Comma));
        expect(Tok::Colon);
        b.body = parseStatement();
        s->branches.push_back(std::move(b));
        if (!accept(Tok::Semi)) break;
    }
    // The comma expression consumes OTHERWISE only after it has been matched.
    if (accept(Tok::KwElse) || (is(Tok::Ident) && cur().upper == "OTHERWISE" && (++pos_, true)))
        parseStatementList(s->elseList, Tok::KwEnd);
    expect(Tok::KwEnd);
    return s;
}

// The loop variable must be a plain identifier. for x in e stores the collection in e2; a counting
// loop stores its start in e2, its limit in e3 and its direction in down.
StmtP Parser::parseFor()
{
    auto s = std::make_unique<Stmt>();
    s->pos = here();
    expect(Tok::KwFor);
    Pos vp = here();
    auto v = makeExpr(EK::Name, vp);
    v->text = expectIdent();
    v->upper = v->text.toUpper();
    s->e1 = std::move(v);
    if (accept(Tok::KwIn)) {
        s->k = SK::ForIn;
        s->e2 = parseExpr();
    } else {
        s->k = SK::For;
        expect(Tok::Assign);
        s->e2 = parseExpr();
        if (accept(Tok::KwDownto)) s->down = true;
        else expect(Tok::KwTo);
        s->e3 = parseExpr();
    }
    expect(Tok::KwDo);
    s->s1 = parseStatement();
    return s;
}

// In try..finally the finally statements are kept in elseList. In try..except each 'on [Name:]
// Class do stmt' becomes a handler with upper-cased names, varSpelling keeping the original; an
// else after the handlers, or an except part with no 'on' at all, becomes the catch-all list with
// hasElseHandler set.
StmtP Parser::parseTry()
{
    auto s = std::make_unique<Stmt>();
    s->pos = here();
    expect(Tok::KwTry);
    parseStatementList(s->body, Tok::KwExcept, Tok::KwFinally);
    if (accept(Tok::KwFinally)) {
        s->k = SK::TryFinally;
        parseStatementList(s->elseList, Tok::KwEnd);
        expect(Tok::KwEnd);
        return s;
    }
    expect(Tok::KwExcept);
    s->k = SK::TryExcept;
    if (is(Tok::KwOn)) {
        while (accept(Tok::KwOn)) {
            ExceptHandler h;
            h.pos = here();
            QString first = expectIdent();
            if (accept(Tok::Colon)) {
                h.varSpelling = first;
                h.varName = first.toUpper();
                h.className = expectIdent().toUpper();
            } else {
                h.className = first.toUpper();
            }
            expect(Tok::KwDo);
            h.body = parseStatement();
            s->handlers.push_back(std::move(h));
            // The ';' between handlers is optional.
            accept(Tok::Semi);
        }
        if (accept(Tok::KwElse)) {
            s->hasElseHandler = true;
            parseStatementList(s->elseList, Tok::KwEnd);
        }
    } else {
        s->hasElseHandler = true;
        parseStatementList(s->elseList, Tok::KwEnd);
    }
    expect(Tok::KwEnd);
    return s;
}

// ---- expressions ----

ExprP Parser::parseExpr()
{
    // Relational operators, together with in and is, bind loosest and chain to the left: a = b = c
    // parses as (a = b) = c. Tighter levels are handled by parseSimple and parseTerm.
    enter();
    auto l = parseSimple();
    while (is(Tok::Eq) || is(Tok::NotEq) || is(Tok::Less) || is(Tok::LessEq) || is(Tok::Greater)
           || is(Tok::GreaterEq) || is(Tok::KwIn) || is(Tok::KwIs)) {
        auto b = makeExpr(EK::Binary, here());
        b->op = cur().kind;
        ++pos_;
        b->kids.push_back(std::move(l));
        b->kids.push_back(parseSimple());
        l = std::move(b);
    }
    leave();
    return l;
}

ExprP Parser::parseSimple()
{
    enter();
    ExprP l;
    // A leading sign wraps the whole first term, so -2 * 3 parses as -(2 * 3); later additive
    // operators then follow.
    if (is(Tok::Minus) || is(Tok::Plus)) {
        auto u = makeExpr(EK::Unary, here());
        u->op = cur().kind;
        ++pos_;
        u->kids.push_back(parseTerm());
        l = std::move(u);
    } else {
        l = parseTerm();
    }
    // '><' binds at the same level as '+' and 'or'.
    while (is(Tok::Plus) || is(Tok::Minus) || is(Tok::KwOr) || is(Tok::KwXor) || is(Tok::SymDiff)) {
        auto b = makeExpr(EK::Binary, here());
        b->op = cur().kind;
        ++pos_;
        b->kids.push_back(std::move(l));
        b->kids.push_back(parseTerm());
        l = std::move(b);
    }
    leave();
    return l;
}

// Deep copy: the scalar fields and the names list are copied, and every child is cloned
// recursively.
ExprP Parser::cloneExpr(const Expr& e)
{
    auto c = std::make_unique<Expr>();
    c->k = e.k;
    c->pos = e.pos;
    c->ival = e.ival;
    c->dval = e.dval;
    c->text = e.text;
    c->upper = e.upper;
    c->op = e.op;
    c->parens = e.parens;
    c->names = e.names;
    for (const auto& k : e.kids) c->kids.push_back(cloneExpr(*k));
    return c;
}

// 'as' binds with the multiplicative operators, so a as T * b parses as (a as T) * b. Depth here
// is counted by parseFactor.
ExprP Parser::parseTerm()
{
    auto l = parseFactor();
    while (is(Tok::Star) || is(Tok::Slash) || is(Tok::KwDiv) || is(Tok::KwMod) || is(Tok::KwAnd)
           || is(Tok::KwShl) || is(Tok::KwShr) || is(Tok::KwAs)) {
        auto b = makeExpr(EK::Binary, here());
        b->op = cur().kind;
        ++pos_;
        b->kids.push_back(std::move(l));
        b->kids.push_back(parseFactor());
        l = std::move(b);
    }
    return l;
}

ExprP Parser::parseFactor()
{
    // 'not' and a sign apply to one factor only: not a = b parses as (not a) = b, and a * -b
    // reaches the sign case here. String literals take postfix selectors, as in 'abc'[1]; number
    // literals do not.
    enter();
    Pos p = here();
    ExprP e;
    switch (cur().kind) {
    case Tok::Int: e = makeExpr(EK::Int, p); e->ival = cur().ival; ++pos_; break;
    case Tok::Float: e = makeExpr(EK::Float, p); e->dval = cur().dval; ++pos_; break;
    case Tok::String: e = makeExpr(EK::Str, p); e->text = cur().text; ++pos_; e = parsePostfix(std::move(e)); break;
    case Tok::KwNil: e = makeExpr(EK::Nil, p); ++pos_; break;
    case Tok::KwNot: case Tok::Minus: case Tok::Plus: {
        e = makeExpr(EK::Unary, p);
        e->op = cur().kind;
        ++pos_;
        e->kids.push_back(parseFactor());
        break;
    }
    case Tok::At: {
        ++pos_;
        e = makeExpr(EK::AddrOf, p);
        // '@' must be followed by an identifier, which may carry a postfix chain such as
        // @Obj.Method.
        e->kids.push_back(parsePostfix([&] { auto n = makeExpr(EK::Name, here()); n->text = expectIdent(); n->upper = n->text.toUpper(); return n; }()));
        break;
    }
    // Parentheses add no node of their own, and selectors may follow them, as in (a).b.
    case Tok::LParen: {
        ++pos_;
        e = parseExpr();
        expect(Tok::RParen);
        e = parsePostfix(std::move(e));
        break;
    }
    case Tok::LBracket: e = parseSetCons(); break;
    case Tok::Ident: {
        e = makeExpr(EK::Name, p);
        e->text = cur().text;
        e->upper = cur().upper;
        ++pos_;
        e = parsePostfix(std::move(e));
        break;
    }
    default: {
        QString found = tokenName(cur().kind);
        fail(QStringLiteral("Expression expected but %1 found").arg(found));
    }
    }
    leave();
    return e;
}

// Selectors apply left to right: a.b[1](x) becomes Call(Index(Member(a, b), 1), x).
ExprP Parser::parsePostfix(ExprP e)
{
    for (;;) {
        Pos p = here();
        if (accept(Tok::Dot)) {
            // Errors about a member point at its name.
            auto m = makeExpr(EK::Member, here());
            m->text = expectIdent();
            m->upper = m->text.toUpper();
            m->kids.push_back(std::move(e));
            e = std::move(m);
        } else if (accept(Tok::LBracket)) {
            auto ix = makeExpr(EK::Index, p);
            ix->kids.push_back(std::move(e));
            do ix->kids.push_back(parseExpr()); while (accept(Tok::Comma));
            expect(Tok::RBracket);
            e = std::move(ix);
        } else if (accept(Tok::LParen)) {
            // A call is reported where its routine's name is.
            auto c = makeExpr(EK::Call, e->pos);
            c->parens = true;
            c->kids.push_back(std::move(e));
            parseArgs(*c, Tok::RParen);
            e = std::move(c);
        } else if (accept(Tok::Caret)) {
            // Pointer dereference is not part of the language; object references need none.
        } else {
            return e;
        }
    }
}

// Arguments in write-style form, x:10 or x:10:2, are wrapped in a WriteArg node with two or three
// children.
void Parser::parseArgs(Expr& call, Tok close)
{
    if (accept(close)) return;
    do {
        auto a = parseExpr();
        if (is(Tok::Colon)) {
            auto w = makeExpr(EK::WriteArg, here());
            w->kids.push_back(std::move(a));
            ++pos_;
            w->kids.push_back(parseExpr());
            if (accept(Tok::Colon)) w->kids.push_back(parseExpr());
            a = std::move(w);
        }
        call.kids.push_back(std::move(a));
    } while (accept(Tok::Comma));
    expect(close);
}

// [] gives an empty set; elements may be single values or ranges, as in [1, 3..5].
ExprP Parser::parseSetCons()
{
    auto s = makeExpr(EK::SetCons, here());
    expect(Tok::LBracket);
    if (accept(Tok::RBracket)) return s;
    do {
        auto lo = parseExpr();
        if (is(Tok::DotDot)) {
            auto r = makeExpr(EK::Range, here());
            ++pos_;
            r->kids.push_back(std::move(lo));
            r->kids.push_back(parseExpr());
            s->kids.push_back(std::move(r));
        } else {
            s->kids.push_back(std::move(lo));
        }
    } while (accept(Tok::Comma));
    expect(Tok::RBracket);
    return s;
}

} // namespace quorix::pascal
