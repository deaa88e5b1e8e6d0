// Compiler: checks types and names on the syntax tree and emits register code.
// Every variable gets a fixed slot (a frame register or a global index);
// operations on statically known types get typed instructions, Variant
// operands take the generic ones.
#pragma once

#include "Ast.h"
#include "Bytecode.h"
#include "Registry.h"

#include <QHash>
#include <map>
#include <memory>
#include <vector>

namespace quorix::pascal {

// Filled by fail. line and col are 0 and file is empty when no position is known.
struct CompileError {
    QString message;
    int line = 0, col = 0;
    QString file;
};

class Compiler {
public:
    // Emits directly into out. The registry supplies basic types and external symbols.
    Compiler(const Registry& registry, Program& out) : reg_(registry), prog_(out) {}
    // Returns false and fills error at the first failure; out then holds partial code.
    bool compile(ast::Program& program, const QStringList& files, CompileError& error);

private:
    // Thrown by fail and caught only in compile.
    struct Fail {};
    // One named entry. Which fields matter depends on k.
    struct Sym {
        enum K { Var, Const, TypeName, Func, Ext, WithField, WithMember } k = Var;
        const Type* type = nullptr;
        int index = 0;        // global index, register, function index
        int depth = -1;       // depth of the owning routine; -1 = global
        bool isRef = false;   // the register holds a reference (var parameter)
        // The folded value of a Const, or a copy of the registry symbol's value for Ext.
        Value value;
        const Symbol* ext = nullptr;
        int withReg = -1;     // With: register holding the record reference / object
        const ClassInfo* withClass = nullptr;
    };
    // A script routine. Its position i in funcs_ matches prog_.funcs[i + 1].
    struct ScriptFunc {
        QString name;
        Signature sig;
        int depth = 0;
        // Set when the body is compiled. Any routine still false when compilation ends causes an
        // error.
        bool defined = false;
        ast::Decl* decl = nullptr;
    };
    struct Loop {
        // Jump lists collected inside a loop for later patching.
        std::vector<int> breaks, continues;
        size_t handlerDepth = 0;
    };
    struct Handler {
        enum Kind { Except, Finally, HandlerBody } kind = Except;
        int pendReg = -1;
        std::vector<int> toFinally;   // jumps to patch with the finally block's start
    };
    // Per-routine compile state. It lives on the stack of compile or compileProcBody, and fs_
    // points at it.
    struct FState {
        int func = 0;
        int depth = 0;
        // The innermost scope is last; declare inserts into the back one.
        std::vector<QHash<QString, Sym>> scopes;
        // Bump allocation and its high-water mark. Counting starts at 1 because register 0 is kept
        // for Result.
        int nextReg = 1, maxReg = 1;
        int firstTemp = 1;   // registers below hold parameters and local variables
        std::vector<bool> named;   // temporaries that a name refers to (exception variables)
        const Type* resultType = nullptr;
        QString nameUpper;
        std::vector<Loop> loops;
        std::vector<Handler> handlers;
        // Exit jumps, patched to the routine's final Ret.
        std::vector<int> exitJumps;
        // Set only for nested routines, so lookup can reach the enclosing routine's names.
        FState* outer = nullptr;
    };
    // The register that holds an expression's value, with its static type.
    struct ER {
        int reg = 0;
        const Type* type = nullptr;
    };
    struct Found {
        // Null when the name is not found.
        const Sym* sym = nullptr;
        int hops = 0;   // routines between the use and the owner (locals of outer routines)
    };

    // errors and positions
    [[noreturn]] void fail(const QString& msg, const ast::Pos& p);
    // Reports at the last position recorded in pos_.
    [[noreturn]] void fail(const QString& msg) { fail(msg, pos_); }
    [[noreturn]] void incompatible(const Type* a, const Type* b, const ast::Pos& p);

    // emission
    int put(Op op, int a = 0, int b = 0, int c = 0);
    int here() const;
    void patch(int at, int target);
    void patchAll(const std::vector<int>& list, int target);
    FuncInfo& fn() { return prog_.funcs[size_t(fs_->func)]; }
    int allocReg(int n = 1);
    // Frees temporaries by resetting to an earlier mark; maxReg keeps its peak.
    void freeTo(int mark) { fs_->nextReg = mark; }
    int konst(const Value& v);
    int importIndex(ImportKind kind, const QString& owner, const QString& name);

    // types
    Type* newType(TypeKind k, const QString& name = {});
    const Type* basic(const char* upperName) const;
    const Type* resolveType(const ast::TypeExpr& tx, const QString& name = {});
    int initKindOf(const Type* t);
    Value constValueFor(const ast::Expr& e, const Type* t);

    // scopes and names
    void declare(const QString& name, Sym sym, const ast::Pos& p);
    Found lookup(const QString& upper) const;
    // True inside any routine; function 0 at depth 0 is the main block.
    bool isLocalScope() const { return fs_->depth > 0 || fs_->func != 0; }

    // declarations
    void declarations(std::vector<ast::DeclP>& decls);
    void declareProc(ast::Decl& d);
    void compileProcBody(int funcIndex);
    void putInit(int reg, const Type* t);

    // statements
    void stmt(ast::Stmt& s);
    void stmts(std::vector<ast::StmtP>& list) { for (auto& s : list) stmt(*s); }
    void assign(ast::Expr& lhs, ast::Expr& rhs);
    void storeTo(ast::Expr& lhs, int valueReg, const Type* valueType);
    void ifStmt(ast::Stmt& s);
    void caseStmt(ast::Stmt& s);
    void forStmt(ast::Stmt& s);
    void forInStmt(ast::Stmt& s);
    void whileStmt(ast::Stmt& s);
    void repeatStmt(ast::Stmt& s);
    void breakStmt(bool isContinue, const ast::Pos& p);
    void exitStmt(ast::Stmt& s);
    void leaveHandlers(size_t downTo);
    void tryExcept(ast::Stmt& s);
    void tryFinally(ast::Stmt& s);
    void withStmt(ast::Stmt& s);
    void raiseStmt(ast::Stmt& s);

    // expressions
    ER expr(ast::Expr& e, int target = -1);
    ER exprTo(ast::Expr& e, const Type* want, int target = -1);
    ER convert(ER v, const Type* to, int target, const ast::Pos& p, bool explicitCast = false);
    bool constEval(const ast::Expr& e, Value& out, const Type*& type);
    ER loadConst(const Value& v, const Type* t, int target);
    ER nameExpr(ast::Expr& e, int target);
    ER binary(ast::Expr& e, int target);
    ER unary(ast::Expr& e, int target);
    ER compare(Tok op, ER l, ER r, int target, const ast::Pos& p);
    ER setCons(ast::Expr& e, const Type* want, int target);
    ER indexExpr(ast::Expr& e, int target);
    ER memberExpr(ast::Expr& e, int target);
    ER callExpr(ast::Expr& e, int target, bool wantValue);
    ER callScript(int funcIndex, ast::Expr* callNode, std::vector<ast::Expr*>& args, int target, const ast::Pos& p);
    ER callCallable(const Callable* c, int importIdx, int selfReg, std::vector<ast::Expr*>& args, int target, const ast::Pos& p, Op op);
    void pushArgs(const Signature& sig, std::vector<ast::Expr*>& args, int base, const ast::Pos& p, const QString& name,
                  bool byRef = false);
    bool passByRef(ast::Expr& e, const Type* want, int reg);
    ER intrinsic(int id, ast::Expr& call, std::vector<ast::Expr*>& args, int target, bool wantValue);
    ER castExpr(const Type* to, ast::Expr& arg, int target, const ast::Pos& p);
    ER objectMember(ER obj, const QString& upper, const QString& spelling, std::vector<ast::Expr*>* args,
                    std::vector<ast::Expr*>* indices, int target, const ast::Pos& p);
    ER memberAccess(ast::Expr& m, int target, std::vector<ast::Expr*>* indices, std::vector<ast::Expr*>* args, bool wantValue);
    ER indexValue(ER base, std::vector<ast::Expr*>& idx, size_t from, int target, const ast::Pos& p);
    ER callNative(const char* upper, std::initializer_list<ER> args, int target);
    ER arrayBound(const Type* arr, bool high, int target);
    void setLengthLevel(int ref, const Type* t, const std::vector<int>& lens, size_t level);
    const Type* lhsType(ast::Expr& e);
    const Type* voidType();
    ER procValue(int funcIndex, int target);
    int refOf(ast::Expr& e, const Type*& type);
    void condJump(ast::Expr& e, bool jumpIf, std::vector<int>& jumps);
    ER resultOf(ER r, int target);
    const Type* elementType(const Type* t) const;
    ER arrayConst(const ast::Expr& e, const Type* t, int target);

    const Registry& reg_;
    Program& prog_;
    // Owns every Type made by newType, so those pointers stay valid for the Compiler's lifetime.
    std::vector<std::unique_ptr<Type>> types_;
    std::vector<ScriptFunc> funcs_;
    QHash<QString, Sym> globals_;
    FState* fs_ = nullptr;
    ast::Pos pos_;
    CompileError err_;
    QStringList files_;
    QHash<QString, int> importMap_;
    QHash<QString, int> enumNameConsts_;   // enumeration names as a constant array, for Write
    // Mutable so that the const lookup can fill it. It holds one wrapper per registry symbol.
    mutable std::map<const Symbol*, std::unique_ptr<Sym>> extCache_;
    // Current resolveType recursion depth; more than 200 fails.
    int depthGuard_ = 0;
    Type* void_ = nullptr;
};

} // namespace quorix::pascal
