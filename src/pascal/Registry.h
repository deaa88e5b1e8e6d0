// Names bound from outside a script: the standard library (the root), the
// host's registrations, the forms. Registries chain to a parent; a name found
// nearer hides the same name further up.
#pragma once

#include "Ast.h"
#include "Types.h"

#include <QHash>
#include <memory>
#include <vector>

namespace quorix::pascal {

// ParentVar: a global variable of the parent engine's script; `value` refers to it.
enum class SymKind : uint8_t { Type, Const, Func, Object, Intrinsic, ParentVar };

struct Symbol {
    SymKind kind = SymKind::Const;
    const Type* type = nullptr;
    Value value;                       // Const value; Object reference
    const Callable* func = nullptr;
    int intrinsic = 0;
};

class Registry {
public:
    explicit Registry(const Registry* parent = nullptr) : parent_(parent) {}
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The standard library's registry: basic types, classes, routines. Built once.
    static const Registry& root();

    const Registry* parent() const { return parent_; }
    void setParent(const Registry* p) { parent_ = p; }
    const Symbol* find(const QString& upper) const;
    const ClassInfo* findClass(const QString& upper) const;
    const Type* findType(const QString& upper) const;

    Type* newType(TypeKind kind, const QString& name = {});
    void addType(const QString& name, const Type* t);
    ClassInfo* addClass(const QString& name, const ClassInfo* parent);
    // Parses `decl` ("function F(a: Integer; var b: String = ''): Variant").
    Callable* addFunction(const QString& decl, NativeFn fn, HostMethod host, QString* error);
    Callable* addCallable(std::unique_ptr<Callable> c);
    bool parseDecl(const QString& decl, Callable& out, QString* error);
    void addIntrinsic(const QString& name, int id);
    void addConst(const QString& name, const Type* type, const Value& v);
    void addObject(const QString& name, const Value& object, const Type* type);
    void addParentVar(const QString& name, Value* variable, const Type* type);
    const Type* enumType(const QString& name, const QStringList& values);
    const Type* setType(const QString& name, const Type* base);
    const Type* resolve(const ast::TypeExpr& tx, QString* error);
    const Type* typeFromText(const QString& text, QString* error);
    void clear();

    const QHash<QString, Symbol>& symbols() const { return syms_; }

private:
    const Registry* parent_ = nullptr;
    QHash<QString, Symbol> syms_;
    QHash<QString, ClassInfo*> classes_;
    std::vector<std::unique_ptr<Type>> types_;
    std::vector<std::unique_ptr<ClassInfo>> classStore_;
    std::vector<std::unique_ptr<Callable>> funcs_;
};

// Intrinsics: routines the compiler generates code for itself.
enum Intrinsic : int {
    IWrite = 1, IWriteLn, IInc, IDec, ILength, ISetLength, IHigh, ILow, IOrd, IChr, ISucc, IPred,
    IInclude, IExclude, IAssigned, ICopy, IAbs, ISqr, IMin, IMax, IRound, ITrunc, IRandom, IFreeAndNil,
    ISizeOf, IOdd, IConcat, IVarArrayOf, IExceptionMessage, IAssert, IFillChar, IMove
};

} // namespace quorix::pascal
