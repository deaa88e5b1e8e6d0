// Compiler: calls, intrinsics, casts, members of records and objects, indexing.
#include "Compiler.h"

namespace quorix::pascal {

using namespace ast;

namespace {
// Consulted only in memberAccess, and only when no symbol of that name is declared, so a user
// identifier spelled like a unit shadows it.
bool isUnitName(const QString& up)
{
    return up == "SYSTEM" || up == "SYSUTILS" || up == "CLASSES" || up == "MATH" || up == "STRUTILS"
        || up == "DATEUTILS" || up == "VARIANTS";
}
} // namespace

// Created once on first use and cached in void_, so every procedure call result shares one Void
// type object; callers test its kind.
const Type* Compiler::voidType()
{
    if (!void_) void_ = newType(TypeKind::Void);
    return void_;
}

// Argument i goes into register first + i, so the caller must already have allocated the whole
// block. Surplus arguments fail before any code is emitted. Missing trailing arguments take the
// parameter's default constant or fail. Var and Out parameters receive a reference made by refOf.
// Value and Const parameters receive a converted copy, or, when byRef is set, possibly a reference
// to the caller's own local.
void Compiler::pushArgs(const Signature& sig, std::vector<Expr*>& args, int first, const Pos& p, const QString& name, bool byRef)
{
    if (args.size() > sig.params.size()) fail(QStringLiteral("Too many actual parameters for '%1'").arg(name), p);
    for (size_t i = 0; i < sig.params.size(); ++i) {
        const ParamInfo& pi = sig.params[i];
        int reg = first + int(i);
        if (i >= args.size()) {
            if (!pi.hasDefault) fail(QStringLiteral("Not enough actual parameters for '%1'").arg(name), p);
            loadConst(pi.defaultValue, pi.type, reg);
            continue;
        }
        // Temporaries made while compiling this argument are released at the end of the iteration;
        // the parameter register lies below the mark and stays allocated.
        int mark = fs_->nextReg;
        if (pi.mode == PMode::Var || pi.mode == PMode::Out) {
            const Type* t = nullptr;
            int r = refOf(*args[i], t);
            // Checked only when both types are known. Identity is loosened to allow integers of
            // the same kind, equal kinds other than record and enum, any actual for a Variant
            // formal, records of the same name ignoring case, enums with the same name list, and
            // static or dynamic arrays for an open-array formal.
            if (pi.type && t && pi.type != t) {
                bool ok = (isIntegerType(pi.type) && isIntegerType(t) && pi.type->kind == t->kind)
                    || (pi.type->kind == t->kind && pi.type->kind != TypeKind::Record && pi.type->kind != TypeKind::Enum)
                    || pi.type->kind == TypeKind::Variant
                    || (pi.type->kind == TypeKind::Record && t->name.compare(pi.type->name, Qt::CaseInsensitive) == 0)
                    || (pi.type->kind == TypeKind::Enum && t->enumNames == pi.type->enumNames)
                    || (pi.type->kind == TypeKind::OpenArray && (t->kind == TypeKind::DynArray || t->kind == TypeKind::StaticArray));
                if (!ok) fail(QStringLiteral("Types of actual and formal var parameters must be identical"), args[i]->pos);
            }
            put(Op::Move, reg, r);
        } else if (byRef && passByRef(*args[i], pi.type, reg)) {
            // A native reads its arguments in place: a local variable goes by reference, uncopied.
        } else {
            exprTo(*args[i], pi.type, reg);
        }
        freeTo(mark);
    }
}

// Returns false when no reference is possible, and the caller then compiles a converted copy. A
// string literal is referenced in the constant pool only for a String or Variant parameter. A name
// qualifies only if it is a variable of the current frame (no hops), is not itself a reference,
// has non-negative depth, and has a type equal to the parameter's or sharing one of the listed
// scalar kinds. An Integer local passed to an Int64 parameter differs in kind and is therefore
// copied.
bool Compiler::passByRef(Expr& e, const Type* want, int reg)
{
    if (e.k == EK::Str && want && (want->kind == TypeKind::String || want->kind == TypeKind::Variant)) {
        // A string literal is read where it is stored.
        put(Op::RefK, reg, konst(Value::fromString(e.text)));
        return true;
    }
    if (e.k != EK::Name) return false;
    Found f = lookup(e.upper);
    if (!f.sym || f.sym->k != Sym::Var || f.sym->isRef || f.sym->depth < 0 || f.hops != 0) return false;
    const Type* t = f.sym->type;
    bool same = !want || want->kind == TypeKind::Variant || want == t
        || (t && want->kind == t->kind
            && (t->kind == TypeKind::String || t->kind == TypeKind::Integer || t->kind == TypeKind::Int64
                || t->kind == TypeKind::Double || t->kind == TypeKind::Boolean || t->kind == TypeKind::Char));
    if (!same) return false;
    put(Op::RefL, reg, f.sym->index);
    return true;
}

// Register base receives the result and the arguments follow from base + 1. The Call operand is
// the script function index plus one, matching a compiled program whose first routine is the main
// block. After the call only base stays allocated: a procedure returns it typed Void, and a
// function hands it to resultOf with the declared result type.
Compiler::ER Compiler::callScript(int funcIndex, Expr*, std::vector<Expr*>& args, int target, const Pos& p)
{
    const ScriptFunc& f = funcs_[size_t(funcIndex)];
    Signature sig = f.sig;
    QString name = f.name;
    int base = allocReg(1 + int(sig.params.size()));
    pushArgs(sig, args, base + 1, p, name);
    pos_ = p;
    put(Op::Call, funcIndex + 1, base);
    freeTo(base + 1);
    if (!sig.isFunction) return {base, voidType()};
    return resultOf(ER{base, sig.result}, target);
}

// Register layout is base for the result, then base + 1 for the self value when a self register is
// given or a constructor runs (a constructor without one still reserves the slot), then the
// parameters. The instruction's third operand counts self plus parameters, so a method with two
// parameters gives 3. Only CallN lets pushArgs pass locals by reference.
Compiler::ER Compiler::callCallable(const Callable* c, int imp, int selfReg, std::vector<Expr*>& args, int target, const Pos& p, Op op)
{
    int self = selfReg >= 0 || op == Op::Construct ? 1 : 0;
    int base = allocReg(1 + self + int(c->sig.params.size()));
    if (selfReg >= 0) put(Op::Move, base + 1, selfReg);
    pushArgs(c->sig, args, base + 1 + self, p, c->name, op == Op::CallN);
    pos_ = p;
    put(op, imp, base, self + int(c->sig.params.size()));
    freeTo(base + 1);
    // A constructor's result is left untyped here; memberAccess gives it the class type.
    if (op == Op::Construct) return resultOf(ER{base, nullptr}, target);
    if (!c->sig.isFunction) return {base, voidType()};
    // Host routines hand back variants: convert to the declared type.
    if (!c->fn) return convert(ER{base, nullptr}, c->sig.result, target, p);
    return resultOf(ER{base, c->sig.result}, target);
}

// Calls a registered native by its upper-case name with values that are already compiled, for
// calls the compiler emits itself. The name must exist as a function, which is only asserted. Each
// value lands in base + 1 + i, and the call is recorded as a function import.
Compiler::ER Compiler::callNative(const char* upper, std::initializer_list<ER> args, int target)
{
    const Symbol* s = reg_.find(QLatin1String(upper));
    Q_ASSERT(s && s->kind == SymKind::Func);
    const Callable* c = s->func;
    int base = allocReg(1 + int(args.size()));
    int i = 0;
    for (const ER& a : args) {
        const Type* pt = size_t(i) < c->sig.params.size() ? c->sig.params[size_t(i)].type : nullptr;
        // A register below firstTemp holds a named local rather than a temporary. A String there
        // is referenced instead of copied when the parameter is String, Variant, or untyped (more
        // values than parameters).
        if (a.reg < fs_->firstTemp && a.type && a.type->kind == TypeKind::String && (!pt || pt->kind == TypeKind::String
                                                                                     || pt->kind == TypeKind::Variant))
            put(Op::RefL, base + 1 + i, a.reg);   // a local string goes by reference, uncopied
        else
            convert(a, pt, base + 1 + i, pos_);
        ++i;
    }
    put(Op::CallN, importIndex(ImportKind::Function, QString(), QLatin1String(upper)), base, int(args.size()));
    freeTo(base + 1);
    if (!c->sig.isFunction) return {base, voidType()};
    return resultOf(ER{base, c->sig.result}, target);
}

// A cast to Variant emits no code and only relabels the register. Casts from a number to String
// are rejected, so String(5) fails at compile time; every other cast goes through convert.
Compiler::ER Compiler::castExpr(const Type* to, Expr& arg, int target, const Pos& p)
{
    ER v = expr(arg);
    if (to->kind == TypeKind::Variant) return resultOf(ER{v.reg, to}, target);
    if (to->kind == TypeKind::String && v.type && (isIntegerType(v.type) || isFloatType(v.type)))
        incompatible(to, v.type, p);
    return convert(v, to, target, p, true);
}

// A Call node keeps the callee in kids[0] and the arguments after it. A bare Name arrives with no
// arguments, which is how parameterless routines are called without parentheses. Member callees go
// to memberAccess, and names are dispatched on their symbol kind. wantValue marks expression
// context, where a procedure (Void result) is an error.
Compiler::ER Compiler::callExpr(Expr& e, int target, bool wantValue)
{
    Expr* callee = &e;
    std::vector<Expr*> args;
    if (e.k == EK::Call) {
        callee = e.kids[0].get();
        for (size_t i = 1; i < e.kids.size(); ++i) args.push_back(e.kids[i].get());
    }
    pos_ = e.pos;
    if (callee->k == EK::Member) return memberAccess(*callee, target, nullptr, &args, wantValue);
    if (callee->k != EK::Name) fail(QStringLiteral("Procedure or function expected"), e.pos);
    Found f = lookup(callee->upper);
    if (!f.sym) fail(QStringLiteral("Undeclared identifier: '%1'").arg(callee->text), callee->pos);
    const Sym& s = *f.sym;
    switch (s.k) {
    case Sym::Func: {
        ER r = callScript(s.index, &e, args, target, e.pos);
        if (wantValue && r.type && r.type->kind == TypeKind::Void) fail(QStringLiteral("Expression expected"), e.pos);
        return r;
    }
    case Sym::TypeName:
        if (args.size() != 1) fail(QStringLiteral("Type cast needs one argument"), e.pos);
        return castExpr(s.type, *args[0], target, e.pos);
    case Sym::WithMember:
        return objectMember(ER{s.withReg, s.withClass->type}, callee->upper, callee->text, &args, nullptr, target, e.pos);
    // A variable of procedural type is called indirectly through CallV on the register that holds
    // it. Any other variable with a parenthesised argument list is an error, and without one it is
    // simply read.
    case Sym::Var: {
        ER v = nameExpr(*callee, -1);
        if (v.type && v.type->kind == TypeKind::ProcType) {
            const Signature& sig = *v.type->sig;
            int base = allocReg(1 + int(sig.params.size()));
            pushArgs(sig, args, base + 1, e.pos, callee->text);
            put(Op::CallV, v.reg, base, int(sig.params.size()));
            freeTo(base + 1);
            if (!sig.isFunction) return {base, voidType()};
            return resultOf(ER{base, sig.result}, target);
        }
        if (e.k == EK::Call) fail(QStringLiteral("Procedure or function expected"), e.pos);
        return resultOf(v, target);
    }
    case Sym::Ext: {
        const Symbol& x = *s.ext;
        switch (x.kind) {
        case SymKind::Func: {
            // The argument is compiled speculatively to learn its type, and for a QWord U2S writes
            // the digits unsigned. Otherwise the emitted code and its lines and fileOf entries are
            // cut back to codeMark and registers are released. The ordinary call then compiles the
            // argument again.
            if (callee->upper == QLatin1String("INTTOSTR") && args.size() == 1) {
                // IntToStr of a QWord writes it unsigned.
                size_t codeMark = fn().code.size();
                int mark = fs_->nextReg;
                ER v = expr(*args[0]);
                if (v.type && v.type->kind == TypeKind::QWord) {
                    int r = target >= 0 ? target : allocReg();
                    put(Op::U2S, r, v.reg);
                    return {r, basic("STRING")};
                }
                // All three vectors hold one entry per instruction, so they must be truncated
                // together to stay aligned.
                fn().code.resize(codeMark);
                fn().lines.resize(codeMark);
                fn().fileOf.resize(codeMark);
                freeTo(mark);
            }
            ER r = callCallable(x.func, importIndex(ImportKind::Function, QString(), callee->upper), -1, args, target, e.pos, Op::CallN);
            if (wantValue && r.type && r.type->kind == TypeKind::Void) fail(QStringLiteral("Expression expected"), e.pos);
            return r;
        }
        case SymKind::Intrinsic: return intrinsic(x.intrinsic, e, args, target, wantValue);
        case SymKind::Type:
            if (args.size() != 1) fail(QStringLiteral("Type cast needs one argument"), e.pos);
            return castExpr(x.type, *args[0], target, e.pos);
        default:
            if (e.k == EK::Call) fail(QStringLiteral("Procedure or function expected"), e.pos);
            return nameExpr(*callee, target);
        }
    }
    default:
        if (e.k == EK::Call) fail(QStringLiteral("Procedure or function expected"), e.pos);
        return nameExpr(*callee, target);
    }
}

Compiler::ER Compiler::memberExpr(Expr& e, int target) { return memberAccess(e, target, nullptr, nullptr, true); }

// Resolves base.member in a fixed order. A type-name qualifier is tried first (class routine, enum
// value), then an undeclared unit prefix, then a member of a record, an object or a variant.
// indices are subscripts written after the member and args is its argument list; either may be
// null.
Compiler::ER Compiler::memberAccess(Expr& m, int target, std::vector<Expr*>* indices, std::vector<Expr*>* args, bool wantValue)
{
    Expr& base = *m.kids[0];
    pos_ = m.pos;
    if (base.k == EK::Name) {
        Found f = lookup(base.upper);
        const Type* t = nullptr;
        if (f.sym && f.sym->k == Sym::TypeName) t = f.sym->type;
        if (f.sym && f.sym->k == Sym::Ext && f.sym->ext->kind == SymKind::Type) t = f.sym->ext->type;
        // Reached only when the base name is undeclared. The member is then compiled as if written
        // without the prefix, so SysUtils.IntToStr(5) behaves like IntToStr(5).
        if (!f.sym && isUnitName(base.upper)) {
            // SysUtils.IntToStr: the unit prefix names what is always there.
            Expr n;
            n.k = EK::Name;
            n.pos = m.pos;
            n.text = m.text;
            n.upper = m.upper;
            if (args) {
                Expr call;
                call.k = EK::Call;
                call.pos = m.pos;
                (void)call;
                Found g = lookup(m.upper);
                if (!g.sym) fail(QStringLiteral("Undeclared identifier: '%1'").arg(m.text), m.pos);
                if (g.sym->k == Sym::Ext && g.sym->ext->kind == SymKind::Func)
                    return callCallable(g.sym->ext->func, importIndex(ImportKind::Function, QString(), m.upper), -1, *args, target, m.pos, Op::CallN);
                if (g.sym->k == Sym::Ext && g.sym->ext->kind == SymKind::Intrinsic)
                    return intrinsic(g.sym->ext->intrinsic, n, *args, target, wantValue);
            }
            return nameExpr(n, target);
        }
        // A class-qualified call such as TFoo.Create uses a register loaded with the class import
        // as the self value. Constructors compile to Construct and take the class type as their
        // result; other methods are ordinary CallN calls.
        if (t && t->kind == TypeKind::Class) {
            ClassInfo::Member mem = t->cls->find(m.upper);
            if (!mem.method) fail(QStringLiteral("Undeclared identifier: '%1'").arg(m.text), m.pos);
            std::vector<Expr*> none;
            int b = allocReg(1);
            (void)b;
            freeTo(b);
            // Constructors and class routines receive the class itself in place of an instance.
            int clsReg = allocReg();
            put(Op::LoadImport, clsReg, importIndex(ImportKind::Class, QString(), t->cls->upper));
            ER r = callCallable(mem.method, importIndex(ImportKind::Method, mem.where->upper, m.upper), clsReg,
                                args ? *args : none, target, m.pos, mem.method->isConstructor ? Op::Construct : Op::CallN);
            if (mem.method->isConstructor) r.type = t;
            return r;
        }
        // An enum-qualified name becomes its ordinal constant: for TColor = (Red, Green),
        // TColor.Green loads 1. Matching compares the upper-cased spelling.
        if (t && t->kind == TypeKind::Enum) {
            int idx = -1;
            for (int i = 0; i < t->enumNames.size(); ++i)
                if (t->enumNames[i].toUpper() == m.upper) idx = i;
            if (idx < 0) fail(QStringLiteral("Undeclared identifier: '%1'").arg(m.text), m.pos);
            return loadConst(Value::fromInt(idx), t, target);
        }
        if (t) fail(QStringLiteral("Expression expected but type '%1' found").arg(base.text), base.pos);
    }
    ER o = expr(base);
    const Type* ot = o.type;
    if (ot && ot->kind == TypeKind::Record) {
        for (size_t i = 0; i < ot->fields.size(); ++i) {
            if (ot->fields[i].upper == m.upper) {
                // The field goes to a fresh register when indices follow, which leaves target free
                // for the final indexed value.
                int r = (indices || target < 0) ? allocReg() : target;
                put(Op::Field, r, o.reg, int(i));
                ER v{r, ot->fields[i].type};
                // A procedural field is called when it has arguments or stands as a statement
                // (wantValue false). Read as a value without arguments, it is just the field.
                if (args && (!args->empty() || !wantValue)) {
                    if (v.type && v.type->kind == TypeKind::ProcType) {
                        const Signature& sig = *v.type->sig;
                        int b = allocReg(1 + int(sig.params.size()));
                        pushArgs(sig, *args, b + 1, m.pos, m.text);
                        put(Op::CallV, v.reg, b, int(sig.params.size()));
                        freeTo(b + 1);
                        return sig.isFunction ? resultOf(ER{b, sig.result}, target) : ER{b, voidType()};
                    }
                    if (!args->empty()) fail(QStringLiteral("Procedure or function expected"), m.pos);
                }
                if (indices) return indexValue(v, *indices, 0, target, m.pos);
                return v;
            }
        }
        fail(QStringLiteral("Undeclared identifier: '%1'").arg(m.text), m.pos);
    }
    if (ot && (ot->kind == TypeKind::Class || ot->kind == TypeKind::Nil))
        return objectMember(o, m.upper, m.text, args, indices, target, m.pos);
    // With no static type the member is bound late, by its upper-case name stored as a string
    // constant.
    if (!ot || ot->kind == TypeKind::Variant) {
        // Members of a variant holding an object are found when the statement runs.
        int name = konst(Value::fromString(m.upper));
        // The condition reduces to "arguments given, or statement context". Layout is base for the
        // result, base + 1 for the object, and arguments from base + 2, compiled without a target
        // type; V.Add(1, 2) gives operand 3.
        if (args && (!args->empty() || !wantValue || true) && (args->size() > 0 || !wantValue)) {
            int b = allocReg(2 + int(args->size()));
            put(Op::Move, b + 1, o.reg);
            for (size_t i = 0; i < args->size(); ++i) {
                int mark = fs_->nextReg;
                exprTo(*(*args)[i], nullptr, b + 2 + int(i));
                freeTo(mark);
            }
            put(Op::CallMember, name, b, 1 + int(args->size()));
            freeTo(b + 1);
            return resultOf(ER{b, nullptr}, target);
        }
        // Otherwise the member is read as a plain value, which can still be subscripted at run
        // time.
        int r = allocReg();
        put(Op::GetMember, r, o.reg, name);
        if (indices) return indexValue(ER{r, nullptr}, *indices, 0, target, m.pos);
        return resultOf(ER{r, nullptr}, target);
    }
    fail(QStringLiteral("Record, object or class type required"), m.pos);
}

// obj must carry class information; variant receivers are handled in memberAccess. A member is
// tried as a method, then a component, then a property. Each is recorded as an import owned by the
// class that declares it (m.where).
Compiler::ER Compiler::objectMember(ER obj, const QString& upper, const QString& spelling, std::vector<Expr*>* args,
                                    std::vector<Expr*>* indices, int target, const Pos& p)
{
    const ClassInfo* cls = obj.type ? obj.type->cls : nullptr;
    if (!cls) fail(QStringLiteral("Object required"), p);
    ClassInfo::Member m = cls->find(upper);
    if (!m) fail(QStringLiteral("Undeclared identifier: '%1'").arg(spelling), p);
    std::vector<Expr*> none;
    if (m.method) {
        ER r = callCallable(m.method, importIndex(ImportKind::Method, m.where->upper, upper), obj.reg, args ? *args : none,
                            indices ? -1 : target, p, Op::CallN);
        if (indices) return indexValue(r, *indices, 0, target, p);
        return r;
    }
    if (m.component) {
        int r = target >= 0 && !indices ? target : allocReg();
        put(Op::LoadImport, r, importIndex(ImportKind::Component, m.where->upper, upper));
        // Typed by the class of the component's object when it holds one; otherwise left untyped.
        ER v{r, m.component->object.type == VType::Object && m.component->object.obj.cls ? m.component->object.obj.cls->type : nullptr};
        if (args && !args->empty()) fail(QStringLiteral("Procedure or function expected"), p);
        if (indices) return indexValue(v, *indices, 0, target, p);
        return v;
    }
    const PropInfo* prop = m.prop;
    int imp = importIndex(ImportKind::Prop, m.where->upper, upper);
    // An indexed property consumes as many subscripts as it has index types, and any extras index
    // its value. For a property with one index, obj.Items[i, j] makes GetIProp read Items[i] and
    // indexValue apply j. Registers are base for the result, base + 1 for the object, and index
    // values from base + 2.
    if (!prop->indexTypes.empty()) {
        if (!indices || indices->size() < prop->indexTypes.size())
            fail(QStringLiteral("Not enough actual parameters for '%1'").arg(spelling), p);
        size_t n = prop->indexTypes.size();
        int b = allocReg(2 + int(n));
        put(Op::Move, b + 1, obj.reg);
        for (size_t i = 0; i < n; ++i) {
            int mark = fs_->nextReg;
            exprTo(*(*indices)[i], prop->indexTypes[i], b + 2 + int(i));
            freeTo(mark);
        }
        put(Op::GetIProp, b, imp, 1 + int(n));
        freeTo(b + 1);
        // A property with a getter already yields its declared type; otherwise the variant result
        // is converted.
        ER v = prop->getFn ? ER{b, prop->type} : convert(ER{b, nullptr}, prop->type, -1, p);
        if (indices->size() > n) return indexValue(v, *indices, n, target, p);
        return resultOf(v, target);
    }
    int r = allocReg();
    put(Op::GetProp, r, obj.reg, imp);
    // Events, like properties with a getter, keep their declared type without conversion.
    ER v = prop->getFn || prop->isEvent ? ER{r, prop->type} : convert(ER{r, nullptr}, prop->type, -1, p);
    if (args && !args->empty()) fail(QStringLiteral("Procedure or function expected"), p);
    if (indices) return indexValue(v, *indices, 0, target, p);
    return resultOf(v, target);
}

// Applies the subscripts from idx[from] onward one at a time, each step replacing b with the
// element it yields. A class value uses its default property, which consumes as many subscripts as
// it has index types. Strings yield CHAR, arrays their element type, and variants and array of
// const an untyped value; any other type fails. For s: array of string, s[1][2] is first a string
// and then a Char.
Compiler::ER Compiler::indexValue(ER b, std::vector<Expr*>& idx, size_t from, int target, const Pos& p)
{
    for (size_t i = from; i < idx.size(); ++i) {
        const Type* t = b.type;
        if (t && t->kind == TypeKind::Class) {
            const PropInfo* dp = t->cls->defaultProp();
            if (!dp) fail(QStringLiteral("Class does not have a default property"), p);
            size_t n = dp->indexTypes.size();
            if (idx.size() - i < n) fail(QStringLiteral("Not enough actual parameters"), p);
            int base = allocReg(2 + int(n));
            put(Op::Move, base + 1, b.reg);
            for (size_t k = 0; k < n; ++k) {
                int mark = fs_->nextReg;
                exprTo(*idx[i + k], dp->indexTypes[k], base + 2 + int(k));
                freeTo(mark);
            }
            put(Op::GetIProp, base, importIndex(ImportKind::Prop, dp->owner->upper, dp->upper), 1 + int(n));
            freeTo(base + 1);
            b = dp->getFn ? ER{base, dp->type} : convert(ER{base, nullptr}, dp->type, -1, p);
            // Together with the loop's increment, this skips the n subscripts the default property
            // consumed.
            i += n - 1;
            continue;
        }
        ER ix = expr(*idx[i]);
        if (!isOrdinal(ix.type) && ix.type && ix.type->kind != TypeKind::Variant)
            fail(QStringLiteral("Ordinal type required"), idx[i]->pos);
        // A Char subscript is turned into its ordinal before indexing.
        if (ix.type && ix.type->kind == TypeKind::Char) { int c = allocReg(); put(Op::C2I, c, ix.reg); ix.reg = c; }
        int r = allocReg();
        put(Op::Index, r, b.reg, ix.reg);
        if (t && (t->kind == TypeKind::OpenArray || t->kind == TypeKind::ArrayOfConst)) fn().code.back().x = 1;
        if (!t || t->kind == TypeKind::Variant) b = ER{r, nullptr};
        else if (t->kind == TypeKind::String || t->kind == TypeKind::Char) b = ER{r, basic("CHAR")};
        else if (t->kind == TypeKind::StaticArray || t->kind == TypeKind::DynArray || t->kind == TypeKind::OpenArray) b = ER{r, t->base};
        else if (t->kind == TypeKind::ArrayOfConst) b = ER{r, nullptr};
        else fail(QStringLiteral("Array type required"), p);
    }
    return resultOf(b, target);
}

// Member and with-member bases are routed to the member code so that an indexed or default
// property sees all subscripts at once. Other bases are compiled first and then subscripted.
Compiler::ER Compiler::indexExpr(Expr& e, int target)
{
    std::vector<Expr*> idx;
    for (size_t i = 1; i < e.kids.size(); ++i) idx.push_back(e.kids[i].get());
    Expr& base = *e.kids[0];
    if (base.k == EK::Member) return memberAccess(base, target, &idx, nullptr, true);
    if (base.k == EK::Name) {
        Found f = lookup(base.upper);
        if (f.sym && f.sym->k == Sym::WithMember)
            return objectMember(ER{f.sym->withReg, f.sym->withClass->type}, base.upper, base.text, nullptr, &idx, target, e.pos);
    }
    ER b = expr(base);
    return indexValue(b, idx, 0, target, e.pos);
}

// Finds the static type of an assignment target without emitting code; nullptr means the type
// cannot be decided here. Undeclared names and targets that cannot be assigned fail.
const Type* Compiler::lhsType(Expr& e)
{
    switch (e.k) {
    case EK::Name: {
        Found f = lookup(e.upper);
        if (!f.sym) fail(QStringLiteral("Undeclared identifier: '%1'").arg(e.text), e.pos);
        // Inside a routine, its own name stands for its result, so the enclosing frames are
        // searched outward for one with this name and a result type. Outside such a frame the name
        // falls through to the error below.
        if (f.sym->k == Sym::Func) {
            for (FState* st = fs_; st; st = st->outer)
                if (st->nameUpper == e.upper && st->resultType) return st->resultType;
        }
        if (f.sym->k == Sym::Var || f.sym->k == Sym::WithField) return f.sym->type;
        if (f.sym->k == Sym::Ext && (f.sym->ext->kind == SymKind::Object || f.sym->ext->kind == SymKind::ParentVar)) return f.sym->ext->type;
        if (f.sym->k == Sym::WithMember) {
            ClassInfo::Member m = f.sym->withClass->find(e.upper);
            return m.prop ? m.prop->type : nullptr;
        }
        fail(QStringLiteral("Left side cannot be assigned to"), e.pos);
    }
    case EK::Member: {
        Expr& b = *e.kids[0];
        const Type* bt = nullptr;
        if (b.k == EK::Name || b.k == EK::Member || b.k == EK::Index) {
            if (b.k == EK::Name) {
                Found f = lookup(b.upper);
                if (f.sym && (f.sym->k == Sym::Var || f.sym->k == Sym::WithField)) bt = f.sym->type;
                else if (f.sym && f.sym->k == Sym::Ext && f.sym->ext->kind == SymKind::Object) bt = f.sym->ext->type;
                else if (f.sym && (f.sym->k == Sym::Func || f.sym->k == Sym::WithMember || f.sym->k == Sym::Ext)) return nullptr;
                else if (!f.sym) fail(QStringLiteral("Undeclared identifier: '%1'").arg(b.text), b.pos);
            } else {
                bt = lhsType(b);
            }
        }
        // A base whose type is not known statically, such as a function, a with member or most
        // external symbols, gives nullptr for the whole target.
        if (!bt) return nullptr;
        if (bt->kind == TypeKind::Record) {
            for (auto& f : bt->fields)
                if (f.upper == e.upper) return f.type;
            fail(QStringLiteral("Undeclared identifier: '%1'").arg(e.text), e.pos);
        }
        if (bt->kind == TypeKind::Class) {
            ClassInfo::Member m = bt->cls->find(e.upper);
            // Indexed properties give nullptr here; obj.Prop[i] is typed in the Index case.
            if (m.prop) return m.prop->isEvent ? m.prop->type : m.prop->indexTypes.empty() ? m.prop->type : nullptr;
            if (m.component) return m.component->object.obj.cls ? m.component->object.obj.cls->type : nullptr;
            return nullptr;
        }
        return nullptr;
    }
    case EK::Index: {
        Expr& b = *e.kids[0];
        // obj.Prop[i] is answered directly from the property's type, because the general walk
        // below would treat the property's value as the thing being subscripted.
        if (b.k == EK::Member) {
            // obj.Prop[i]: the indexed property's type.
            Expr& ob = *b.kids[0];
            const Type* ot = nullptr;
            if (ob.k == EK::Name) {
                Found f = lookup(ob.upper);
                if (f.sym && f.sym->k == Sym::Var) ot = f.sym->type;
                else if (f.sym && f.sym->k == Sym::Ext && f.sym->ext->kind == SymKind::Object) ot = f.sym->ext->type;
            }
            if (ot && ot->kind == TypeKind::Class) {
                ClassInfo::Member m = ot->cls->find(b.upper);
                if (m.prop && !m.prop->indexTypes.empty()) return m.prop->type;
                return nullptr;
            }
        }
        const Type* t = nullptr;
        if (b.k == EK::Name || b.k == EK::Member || b.k == EK::Index) {
            if (b.k == EK::Name) {
                Found f = lookup(b.upper);
                if (f.sym && (f.sym->k == Sym::Var || f.sym->k == Sym::WithField)) t = f.sym->type;
                else if (f.sym && f.sym->k == Sym::Func) t = lhsType(b);
                else if (!f.sym) fail(QStringLiteral("Undeclared identifier: '%1'").arg(b.text), b.pos);
            } else {
                t = lhsType(b);
            }
        }
        // Each subscript peels one level. String gives CHAR, a class's default property consumes
        // its index count, Variant and array of const stop with nullptr, and anything else takes
        // its element type. For m: array of array of Integer, m[i, j] walks down to Integer.
        for (size_t i = 1; i < e.kids.size() && t; ++i) {
            if (t->kind == TypeKind::String) t = basic("CHAR");
            else if (t->kind == TypeKind::Class) {
                const PropInfo* dp = t->cls->defaultProp();
                t = dp ? dp->type : nullptr;
                if (dp) i += dp->indexTypes.size() - 1;
            } else if (t->kind == TypeKind::Variant || t->kind == TypeKind::ArrayOfConst) t = nullptr;
            else t = t->base;
        }
        return t;
    }
    default: fail(QStringLiteral("Left side cannot be assigned to"), e.pos);
    }
}

} // namespace quorix::pascal
