#pragma once

#include "report/Value.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace quorix::report {

// Aggregate functions of report expressions: SUM, AVG, MIN, MAX, COUNT over the rows of a
// data band, within the scope of the band that shows them.
enum class AggregateKind { Sum, Avg, Min, Max, Count };

struct Expr;

struct AggregateDef {
    AggregateKind kind = AggregateKind::Sum;
    const Expr *argument = nullptr; // null for COUNT
    QString dataBand;               // empty: the report's master data band
    bool countInvisible = false;    // flags bit 1
    bool running = false;           // flags bit 2: never reset by the scope
};

// The node of a compiled expression.
struct Expr {
    enum class Kind { Const, Field, Name, Not, Negate, Binary, Call, Aggregate };
    enum class Op { Add, Sub, Mul, Div, IntDiv, Mod, And, Or, Xor, Eq, Ne, Lt, Gt, Le, Ge };

    Kind kind = Kind::Const;
    Op op = Op::Add;
    Value constant;
    QString name;    // field: dataset name; name: variable; call: upper-case function name
    QString field;   // field: field name
    std::vector<std::unique_ptr<Expr>> args;
    int aggregate = -1;       // index given by the aggregate registrar
    mutable int column = -2;  // field: resolved column, -2 before the first look-up
};

// What an expression reaches while it is evaluated.
class ExprContext {
public:
    virtual ~ExprContext() = default;
    // A dataset field; `column` caches the resolved column between rows.
    virtual Value field(const QString &dataset, const QString &field, int &column) = 0;
    // Page#, TotalPages#, Line#, Date, Time and the report's variables.
    virtual Value name(const QString &name) = 0;
    virtual Value aggregate(int index) = 0;
    // Functions beyond the built-in ones (the engine's user functions); false when unknown.
    virtual bool call(const QString &upperName, const std::vector<Value> &args, Value &result) = 0;
    // An evaluation error: the value becomes empty and the error is listed once.
    virtual void error(const QString &message) = 0;
};

// Registers an aggregate met while compiling; returns its index.
using AggregateRegistrar = std::function<int(const AggregateDef &)>;

// Compiles one expression (the text between the brackets of a memo, a group condition).
// nullptr and a message on a syntax error.
std::unique_ptr<Expr> CompileExpression(const QString &text, const AggregateRegistrar &registrar,
                                        QString *error);

Value Evaluate(const Expr &expr, ExprContext &context);

// A memo text: literal runs and bracketed expressions.
struct TextPart {
    QString literal;
    std::unique_ptr<Expr> expr; // null for a literal run
    QString source;             // the expression's text
};

struct TextTemplate {
    std::vector<TextPart> parts;
    bool plain = true;          // no expression at all
    bool usesTotalPages = false;
};

// Splits a memo text at the expression delimiters (default "[" and "]"; nested brackets and
// quoted texts inside an expression are kept). Expressions that do not compile are listed in
// `errors` and show as empty text.
TextTemplate CompileText(const QString &text, const QString &open, const QString &close,
                         const AggregateRegistrar &registrar, QStringList *errors);

} // namespace quorix::report
