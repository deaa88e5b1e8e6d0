// Syntax tree produced by the Parser and consumed by the Compiler.
#pragma once

#include "Lexer.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace quorix::pascal::ast {

struct Pos {
    int line = 0, col = 0, file = 0;
};

struct Expr;
struct Stmt;
struct TypeExpr;
struct Decl;
using ExprP = std::unique_ptr<Expr>;
using StmtP = std::unique_ptr<Stmt>;
using TypeP = std::unique_ptr<TypeExpr>;
using DeclP = std::unique_ptr<Decl>;

enum class EK {
    Int, Float, Str, Nil, Name, Member, Index, Call, Unary, Binary, SetCons, Range,
    Tuple,        // (a, b, c): array constant
    RecordConst,  // (x: 1; y: 2): names in `names`, values in kids
    AddrOf,       // @Proc
    WriteArg      // value:width[:decimals] in Write/WriteLn
};

struct Expr {
    EK k = EK::Int;
    Pos pos;
    int64_t ival = 0;
    double dval = 0;
    QString text;    // name / member spelling / string value
    QString upper;   // name in upper case
    Tok op = Tok::Eof;
    bool parens = false;  // a call written with parentheses
    std::vector<ExprP> kids;
    QStringList names;    // RecordConst field names (upper case)
};

enum class ParamMode { Value, Var, Const, Out };

struct Param {
    QStringList names;   // spelling
    TypeP type;          // null: untyped
    ParamMode mode = ParamMode::Value;
    ExprP defaultValue;
    Pos pos;
};

enum class TK { Named, Array, DynArray, OpenArray, ArrayOfConst, Record, Enum, Set, Subrange, ProcType };

struct Field {
    QStringList names;
    TypeP type;
    Pos pos;
};

struct TypeExpr {
    TK k = TK::Named;
    Pos pos;
    QString name;   // Named: spelling
    std::vector<std::pair<ExprP, ExprP>> ranges;  // Array dims; Subrange bounds in ranges[0]
    std::vector<TypeP> indexTypes;                // Array dims given as ordinal type names
    TypeP elem;                                   // Array element; Set base
    std::vector<Field> fields;
    QStringList enumNames;
    std::vector<Param> params;
    TypeP result;
    bool isFunction = false;
    bool ofObject = false;
};

enum class SK {
    Compound, Assign, Call, If, Case, For, ForIn, While, Repeat, Break, Continue, Exit, With,
    TryExcept, TryFinally, Raise, Empty
};

struct CaseBranch {
    std::vector<ExprP> labels;   // value or Range
    StmtP body;
};

struct ExceptHandler {
    QString varName;     // upper case, may be empty
    QString varSpelling;
    QString className;   // upper case, empty for a bare `else`
    Pos pos;
    StmtP body;
};

struct Stmt {
    SK k = SK::Empty;
    Pos pos;
    ExprP e1, e2, e3;
    bool down = false;
    std::vector<StmtP> body;       // Compound list, Repeat list, TryExcept/TryFinally protected list
    StmtP s1, s2;                  // If then/else; loop body; With body
    std::vector<CaseBranch> branches;
    std::vector<StmtP> elseList;   // Case else, TryFinally finally list, TryExcept bare handler
    std::vector<ExceptHandler> handlers;
    bool hasElseHandler = false;
    std::vector<ExprP> withs;
};

enum class DK { Const, Var, Type, Proc };

struct ProcHeading {
    QString name;      // spelling
    bool isFunction = false;
    std::vector<Param> params;
    TypeP result;
    Pos pos;
};

struct Decl {
    DK k = DK::Var;
    Pos pos;
    QStringList names;   // Var: several names; Const/Type: one
    TypeP type;
    ExprP value;         // Const value / Var initializer
    // Proc
    ProcHeading heading;
    bool forward = false;
    std::vector<DeclP> decls;
    StmtP body;
};

struct Program {
    QString name;
    std::vector<DeclP> decls;
    StmtP body;   // may be null for an included unit without a main block
};

} // namespace quorix::pascal::ast
