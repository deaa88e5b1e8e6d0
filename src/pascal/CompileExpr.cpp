// Compiler: expressions, conversions, constant folding, conditions, references.
#include "Compiler.h"
#include "CompilerTypes.h"

#include <cmath>

namespace quorix::pascal {

using namespace ast;
using namespace compile;


// resultOf places r in target when a target register is given and differs from r.reg; with target
// < 0 the value stays where it is. Registers below firstTemp, or marked in fs_->named, hold
// variables and are copied with Move. Other registers are temporaries and are handed over with
// Take.
Compiler::ER Compiler::resultOf(ER r, int target)
{
    if (target >= 0 && r.reg != target) {
        // A temporary is dead once its value has moved on: take it rather than copy it.
        bool named = size_t(r.reg) < fs_->named.size() && fs_->named[size_t(r.reg)];
        put(r.reg >= fs_->firstTemp && !named ? Op::Take : Op::Move, target, r.reg);
        r.reg = target;
    }
    return r;
}

// Integers within 32 bits load as an immediate through LoadI, and a null object loads through
// LoadNil. Everything else goes through konst to the constant table; e.g. 5 gives LoadI, while
// 5000000000 gives LoadK.
Compiler::ER Compiler::loadConst(const Value& v, const Type* t, int target)
{
    int r = target >= 0 ? target : allocReg();
    if (v.type == VType::Int && v.i >= INT32_MIN && v.i <= INT32_MAX) put(Op::LoadI, r, int(v.i));
    else if (v.type == VType::Object && !v.obj.ptr) put(Op::LoadNil, r);
    else put(Op::LoadK, r, konst(v));
    return {r, t};
}

// convert emits the few ops needed to turn v into type to. The result goes into target when one is
// given, and otherwise mostly overwrites v.reg. Incompatible pairs go to incompatible.
// explicitCast opens the narrowing and reinterpreting cases near the end, which implicit
// conversion refuses.
Compiler::ER Compiler::convert(ER v, const Type* to, int target, const Pos& p, bool explicitCast)
{
    const Type* from = v.type;
    int dst = target >= 0 ? target : v.reg;
    auto same = [&]() { return resultOf(ER{v.reg, to ? to : from}, target); };
    // A null or Variant target accepts any value unchanged; only a Void operand is refused.
    if (!to || to->kind == TypeKind::Variant) {
        if (from && (from->kind == TypeKind::Void)) fail(QStringLiteral("Expression expected"), p);
        return resultOf(ER{v.reg, to}, target);
    }
    // Identical type pointers need no code beyond placing the value.
    if (from == to) return same();
    Cat cf = cat(from), ct = cat(to);
    if (from && from->kind == TypeKind::Void) fail(QStringLiteral("Expression expected"), p);
    if (cf == CVar) {
        // The variant's value decides; these follow Delphi's variant conversions.
        int tmp = target >= 0 ? target : allocReg();
        switch (to->kind) {
        case TypeKind::Integer: case TypeKind::Byte: case TypeKind::Word: case TypeKind::ShortInt:
        case TypeKind::SmallInt: case TypeKind::Cardinal:
            put(Op::V2I, tmp, v.reg);
            // V2I yields a 64-bit integer; Wrap then cuts it to the range of the narrower kind.
            put(Op::Wrap, tmp, tmp, int(to->kind));
            return {tmp, to};
        case TypeKind::Int64: case TypeKind::QWord: case TypeKind::Enum: put(Op::V2I, tmp, v.reg); return {tmp, to};
        case TypeKind::Double: put(Op::V2D, tmp, v.reg); return {tmp, to};
        case TypeKind::Currency: put(Op::V2D, tmp, v.reg); put(Op::ToCur, tmp, tmp); return {tmp, to};
        case TypeKind::DateTime: put(Op::V2D, tmp, v.reg); put(Op::ToDate, tmp, tmp); return {tmp, to};
        case TypeKind::String: put(Op::V2S, tmp, v.reg); return {tmp, to};
        case TypeKind::Char: put(Op::V2C, tmp, v.reg); return {tmp, to};
        case TypeKind::Boolean: put(Op::V2B, tmp, v.reg); return {tmp, to};
        default: return resultOf(ER{v.reg, to}, target);
        }
    }
    if (isIntCat(cf) && isIntCat(ct)) {
        // Wrap is skipped for 64-bit targets, for INTEGER from a CInt value, and between equal
        // kinds. E.g. Integer to Byte emits Wrap; Integer to Int64 does not.
        bool needWrap = to->kind != TypeKind::Int64 && to->kind != TypeKind::QWord
            && !(to->kind == TypeKind::Integer && cf == CInt)
            && !(from->kind == to->kind);
        if (!needWrap) return resultOf(ER{v.reg, to}, target);
        put(Op::Wrap, dst, v.reg, int(to->kind));
        return {dst, to};
    }
    if (isIntCat(cf) && ct == CFlt) {
        // QWord sources use the unsigned conversion, so values above 2^63 stay positive.
        put(isQWord(from) ? Op::U2D : Op::I2D, dst, v.reg);
        if (to->kind == TypeKind::DateTime) put(Op::ToDate, dst, dst);
        else if (to->kind == TypeKind::Currency) put(Op::ToCur, dst, dst);
        return {dst, to};
    }
    if (cf == CFlt && ct == CFlt) {
        if (from->kind == to->kind) return resultOf(ER{v.reg, to}, target);
        // Between float kinds, DateTime and Currency are retagged with ToDate or ToCur; any other
        // float target gets ToDbl.
        put(to->kind == TypeKind::DateTime ? Op::ToDate : to->kind == TypeKind::Currency ? Op::ToCur : Op::ToDbl, dst, v.reg);
        return {dst, to};
    }
    if (cf == CStr && ct == CStr) {
        if (to->kind == TypeKind::String) {
            // Char to String needs C2S; any other string-category value passes to String
            // unchanged.
            if (from->kind == TypeKind::Char) { put(Op::C2S, dst, v.reg); return {dst, to}; }
            return resultOf(ER{v.reg, to}, target);
        }
        if (from->kind == TypeKind::Char) return resultOf(ER{v.reg, to}, target);
        // A String where a Char is wanted is accepted only under an explicit cast, through V2C.
        if (explicitCast) { put(Op::V2C, dst, v.reg); return {dst, to}; }
        incompatible(to, from, p);
    }
    if (cf == CBool && ct == CBool) return resultOf(ER{v.reg, to}, target);
    if (cf == CEnum && ct == CEnum) {
        // Enums with different name lists mix only under an explicit cast.
        if (!explicitCast && from->enumNames != to->enumNames) incompatible(to, from, p);
        return resultOf(ER{v.reg, to}, target);
    }
    if (cf == CSet && ct == CSet) return resultOf(ER{v.reg, to}, target);
    if (cf == CObj && ct == CObj) {
        // A class value converts implicitly only to its own class or an ancestor; explicit casts
        // skip this check.
        if (!explicitCast && from->kind == TypeKind::Class && to->cls && from->cls && !from->cls->inherits(to->cls))
            incompatible(to, from, p);
        return resultOf(ER{v.reg, to}, target);
    }
    // nil for a dynamic array becomes an empty array through Init; nil for a procedural type
    // passes unchanged.
    if (from && from->kind == TypeKind::Nil && (ct == CArr || ct == CProc)) {
        if (ct == CArr) { put(Op::Init, dst, InitDynArray); return {dst, to}; }
        return resultOf(ER{v.reg, to}, target);
    }
    if (cf == CArr && ct == CArr) {
        // Arrays are compatible when the target is an open array or array of const, the source is
        // array of const, or the types are identical. They are also compatible when both have the
        // same kind and element category, with static arrays also matching bounds, e.g. two
        // array[1..3] of Integer.
        if (to->kind == TypeKind::ArrayOfConst || to->kind == TypeKind::OpenArray || from->kind == TypeKind::ArrayOfConst
            || from == to || (from->base && to->base && cat(from->base) == cat(to->base) && from->kind == to->kind
                              && (from->kind != TypeKind::StaticArray || (from->lo == to->lo && from->hi == to->hi))))
            return resultOf(ER{v.reg, to}, target);
        incompatible(to, from, p);
    }
    if (cf == CRec && ct == CRec) {
        // Records match by identity or by a non-empty name compared case-insensitively.
        if (from != to && !(from->name.compare(to->name, Qt::CaseInsensitive) == 0 && !from->name.isEmpty())) incompatible(to, from, p);
        return resultOf(ER{v.reg, to}, target);
    }
    if (cf == CProc && ct == CProc) return resultOf(ER{v.reg, to}, target);
    if (explicitCast) {
        if (ct == CInt || ct == CI64 || ct == CEnum) {
            // Char to an ordinal goes through C2I to INTEGER, and convert then recurses to reach
            // the exact target kind.
            if (cf == CStr && from->kind == TypeKind::Char) { put(Op::C2I, dst, v.reg); return convert(ER{dst, basic("INTEGER")}, to, dst, p); }
            if (cf == CBool) { put(Op::B2I, dst, v.reg); return {dst, to}; }
            if (isIntCat(cf) || cf == CEnum) {
                // Casts to narrower integer kinds wrap, e.g. Byte(300) gives 44.
                if (ct == CInt && to->kind != TypeKind::Integer) { put(Op::Wrap, dst, v.reg, int(to->kind)); return {dst, to}; }
                return resultOf(ER{v.reg, to}, target);
            }
            // Casting an object to an integer reads the reference through V2I.
            if (cf == CObj) { put(Op::V2I, dst, v.reg); return {dst, to}; }
        }
        if (to->kind == TypeKind::Char && (isIntCat(cf) || cf == CEnum)) { put(Op::I2C, dst, v.reg); return {dst, to}; }
        if (ct == CBool && (isIntCat(cf) || cf == CEnum)) { put(Op::I2B, dst, v.reg); return {dst, to}; }
    }
    incompatible(to, from, p);
}

// exprTo compiles e to the wanted type. It tries the constant special cases first, then array and
// set constructors and routine values, and finally falls back to expr followed by convert.
Compiler::ER Compiler::exprTo(Expr& e, const Type* want, int target)
{
    // Names are folded here only when no procedural type is wanted; a routine name in that case
    // means the routine itself, which is handled below.
    if (want && (e.k == EK::Str || e.k == EK::Int || (e.k == EK::Name && want->kind != TypeKind::ProcType))) {
        // Constants convert while compiling: a one-character literal given for a String stays a string.
        Value v;
        const Type* t = nullptr;
        if (constEval(e, v, t)) {
            if (want->kind == TypeKind::String && v.type == VType::Char)
                return loadConst(Value::fromString(QString(QChar(v.ch))), want, target);
            // An integer constant given for a Double is stored as a double constant, so no I2D
            // runs at run time.
            if (isFloatType(want) && v.type == VType::Int && want->kind == TypeKind::Double)
                return loadConst(Value::fromDouble(double(v.i)), want, target);
        }
    }
    // A [...] constructor meets an array parameter. The elements are compiled into n consecutive
    // registers, each converted to the element type (none for array of const), and NewArray
    // gathers them.
    if (want && e.k == EK::SetCons && (want->kind == TypeKind::OpenArray || want->kind == TypeKind::ArrayOfConst || want->kind == TypeKind::DynArray)) {
        // [a, b, c] given for an array parameter: an array built in place.
        const Type* et = want->kind == TypeKind::ArrayOfConst ? nullptr : want->base;
        int n = int(e.kids.size());
        // At least one register is reserved, so base is valid even for an empty [].
        int base = allocReg(std::max(n, 1));
        for (int i = 0; i < n; ++i) {
            if (e.kids[size_t(i)]->k == EK::Range) fail(QStringLiteral("Ranges are not allowed in an array"), e.pos);
            exprTo(*e.kids[size_t(i)], et, base + i);
        }
        int r = target >= 0 ? target : base;
        put(Op::NewArray, r, base, n);
        // Registers above the result are released; the result stays in base when no target was
        // given.
        freeTo(std::max(base + 1, r + 1));
        return {r, want};
    }
    if (want && want->kind == TypeKind::Set && e.k == EK::SetCons) return setCons(e, want, target);
    if (want && want->kind == TypeKind::ProcType) {
        // When a procedural type is wanted, both @Proc and a bare Proc yield the routine as a
        // value instead of calling it.
        Expr* n = e.k == EK::AddrOf ? e.kids[0].get() : &e;
        if (n->k == EK::Name) {
            Found f = lookup(n->upper);
            if (f.sym && f.sym->k == Sym::Func) return procValue(f.sym->index, target);
        }
    }
    ER r = expr(e, target);
    return convert(r, want, target, e.pos);
}

Compiler::ER Compiler::procValue(int funcIndex, int target)
{
    // Only routines at depth 0 can become values. LoadProc receives funcIndex + 1.
    if (funcs_[size_t(funcIndex)].depth > 0) fail(QStringLiteral("Local procedure cannot be used as a value"));
    int r = target >= 0 ? target : allocReg();
    put(Op::LoadProc, r, funcIndex + 1);
    // Each value gets a fresh ProcType holding a copy of the routine's signature.
    Type* t = newType(TypeKind::ProcType);
    t->sig = std::make_shared<Signature>(funcs_[size_t(funcIndex)].sig);
    return {r, t};
}

// expr compiles e into target, or into a register of its own choosing when target < 0. It returns
// that register with the static type; Variant operations return a null type.
Compiler::ER Compiler::expr(Expr& e, int target)
{
    // pos_ is set for the duration so errors raised by nested calls report this node's position;
    // the guard restores pos_ and the depth counter on exit.
    Pos saved = pos_;
    pos_ = e.pos;
    // The 600-level limit is shared with constEval, but here exceeding it is an error.
    if (++depthGuard_ > 600) fail(QStringLiteral("Expression nested too deeply"), e.pos);
    struct G { int& d; Pos& p; Pos s; ~G() { --d; p = s; } } guard{depthGuard_, pos_, saved};
    switch (e.k) {
    case EK::Int: case EK::Float: case EK::Str: case EK::Nil: {
        Value v;
        const Type* t = nullptr;
        // Literals always fold, so the result of constEval is not checked.
        constEval(e, v, t);
        return loadConst(v, t, target);
    }
    case EK::Name: return nameExpr(e, target);
    case EK::Member: return memberExpr(e, target);
    case EK::Index: return indexExpr(e, target);
    case EK::Call: return callExpr(e, target, true);
    case EK::Unary: case EK::Binary: {
        Value v;
        const Type* t = nullptr;
        // Operator expressions with constant operands are folded first, e.g. 2 * 3 + 1 loads the
        // single constant 7.
        if (constEval(e, v, t)) return loadConst(v, t, target);
        return e.k == EK::Unary ? unary(e, target) : binary(e, target);
    }
    case EK::SetCons: return setCons(e, nullptr, target);
    case EK::AddrOf: {
        Expr& n = *e.kids[0];
        if (n.k == EK::Name) {
            Found f = lookup(n.upper);
            if (f.sym && f.sym->k == Sym::Func) return procValue(f.sym->index, target);
        }
        fail(QStringLiteral("Procedure name expected after '@'"), e.pos);
    }
    case EK::WriteArg: fail(QStringLiteral("A width or decimals are allowed only in Write and WriteLn"), e.pos);
    default: fail(QStringLiteral("Illegal expression"), e.pos);
    }
}

Compiler::ER Compiler::nameExpr(Expr& e, int target)
{
    Found f = lookup(e.upper);
    if (!f.sym) {
        fail(QStringLiteral("Undeclared identifier: '%1'").arg(e.text), e.pos);
    }
    const Sym& s = *f.sym;
    switch (s.k) {
    case Sym::Var: {
        // depth < 0 marks a global, read through LoadG. Locals of the current routine already live
        // in register s.index and are only moved if a target asks. Var parameters (isRef) hold a
        // reference that is read through LoadRef.
        if (s.depth < 0) {
            int r = target >= 0 ? target : allocReg();
            put(Op::LoadG, r, s.index);
            return {r, s.type};
        }
        if (f.hops == 0) {
            if (s.isRef) {
                int r = target >= 0 ? target : allocReg();
                put(Op::LoadRef, r, s.index);
                return {r, s.type};
            }
            return resultOf(ER{s.index, s.type}, target);
        }
        int r = target >= 0 ? target : allocReg();
        // A variable of an enclosing routine is fetched f.hops frames up with LoadUp, then
        // dereferenced if it is a var parameter.
        put(Op::LoadUp, r, f.hops, s.index);
        if (s.isRef) put(Op::LoadRef, r, r);
        return {r, s.type};
    }
    case Sym::Const: return loadConst(s.value, s.type, target);
    case Sym::Func: {
        // A bare function name is a call with no arguments.
        std::vector<Expr*> none;
        return callScript(s.index, nullptr, none, target, e.pos);
    }
    // Inside a with block, a record field is read from the with register by field index; a class
    // member goes through objectMember instead.
    case Sym::WithField: {
        int r = target >= 0 ? target : allocReg();
        put(Op::Field, r, s.withReg, s.index);
        return {r, s.type};
    }
    case Sym::WithMember:
        return objectMember(ER{s.withReg, s.withClass->type}, e.upper, e.text, nullptr, nullptr, target, e.pos);
    case Sym::TypeName: fail(QStringLiteral("Expression expected but type '%1' found").arg(e.text), e.pos);
    case Sym::Ext: {
        const Symbol& x = *s.ext;
        switch (x.kind) {
        case SymKind::Const: return loadConst(x.value, x.type, target);
        case SymKind::Func: {
            std::vector<Expr*> none;
            // External functions, objects and parent variables are reached through import slots
            // that importIndex numbers by the upper-cased name.
            return callCallable(x.func, importIndex(ImportKind::Function, QString(), e.upper), -1, none, target, e.pos, Op::CallN);
        }
        case SymKind::Object: {
            int r = target >= 0 ? target : allocReg();
            put(Op::LoadImport, r, importIndex(ImportKind::Object, QString(), e.upper));
            return {r, x.type};
        }
        case SymKind::ParentVar: {
            int r = target >= 0 ? target : allocReg();
            put(Op::LoadPG, r, importIndex(ImportKind::ParentVar, QString(), e.upper));
            return {r, x.type};
        }
        case SymKind::Intrinsic: {
            std::vector<Expr*> none;
            return intrinsic(x.intrinsic, e, none, target, true);
        }
        case SymKind::Type: fail(QStringLiteral("Expression expected but type '%1' found").arg(e.text), e.pos);
        }
    }
    }
    fail(QStringLiteral("Undeclared identifier: '%1'").arg(e.text), e.pos);
}

Compiler::ER Compiler::unary(Expr& e, int target)
{
    // The operand gets its own register. r is allocated up front even for unary plus, which then
    // returns v itself.
    ER v = expr(*e.kids[0]);
    Cat c = cat(v.type);
    int r = target >= 0 ? target : allocReg();
    if (e.op == Tok::Plus) {
        if (!isNumCat(c) && c != CVar) fail(QStringLiteral("Operator not applicable to this operand type"), e.pos);
        return resultOf(v, target);
    }
    if (e.op == Tok::Minus) {
        switch (c) {
        // Integer negation widens the result type to INTEGER or INT64 instead of keeping a
        // narrower kind; floats keep their own kind.
        case CInt: put(Op::NegI, r, v.reg); return {r, basic("INTEGER")};
        case CI64: put(Op::NegL, r, v.reg); return {r, basic("INT64")};
        case CFlt: put(Op::NegD, r, v.reg); return {r, v.type};
        case CVar: put(Op::VNeg, r, v.reg); return {r, nullptr};
        default: fail(QStringLiteral("Operator not applicable to this operand type"), e.pos);
        }
    }
    switch (c) {
    case CBool: put(Op::NotB, r, v.reg); return {r, v.type};
    case CInt: case CI64:
        put(Op::NotI, r, v.reg);
        // not on a narrower integer kind, such as Byte, is wrapped back into its range, so not of
        // a Byte 0 gives 255 rather than -1.
        if (v.type->kind != TypeKind::Int64 && v.type->kind != TypeKind::Integer) put(Op::Wrap, r, r, int(v.type->kind));
        return {r, v.type};
    case CVar: put(Op::VNot, r, v.reg); return {r, nullptr};
    default: fail(QStringLiteral("Operator not applicable to this operand type"), e.pos);
    }
}

// compare emits one comparison op into a BOOLEAN register. idx numbers the relations Eq, NotEq,
// Less, LessEq, Greater, GreaterEq from 0 to 5, and each op family is chosen as its Eq op plus
// idx, so every family must be laid out in that order in Op. Any other token maps to 5.
Compiler::ER Compiler::compare(Tok op, ER l, ER r, int target, const Pos& p)
{
    Cat a = cat(l.type), b = cat(r.type);
    const Type* boolT = basic("BOOLEAN");
    int idx = 0;
    switch (op) {
    case Tok::Eq: idx = 0; break;
    case Tok::NotEq: idx = 1; break;
    case Tok::Less: idx = 2; break;
    case Tok::LessEq: idx = 3; break;
    case Tok::Greater: idx = 4; break;
    default: idx = 5; break;
    }
    // Sets support equality and inclusion only. >= is SetLe with the operands swapped, and <> is
    // SetEq followed by NotB.
    if (a == CSet && b == CSet) {
        int res = target >= 0 ? target : allocReg();
        switch (op) {
        case Tok::Eq: put(Op::SetEq, res, l.reg, r.reg); break;
        case Tok::NotEq: put(Op::SetEq, res, l.reg, r.reg); put(Op::NotB, res, res); break;
        case Tok::LessEq: put(Op::SetLe, res, l.reg, r.reg); break;
        case Tok::GreaterEq: put(Op::SetLe, res, r.reg, l.reg); break;
        default: fail(QStringLiteral("Operator not applicable to this operand type"), p);
        }
        return {res, boolT};
    }
    Op ops;
    // An ordered comparison with a QWord side uses CmpU, whose x field carries idx - 2 (0 for Less
    // up to 3 for GreaterEq); equality needs no unsigned form.
    if (isIntCat(a) && isIntCat(b) && idx >= 2 && (isQWord(l.type) || isQWord(r.type))) {
        int res = target >= 0 ? target : allocReg();
        put(Op::CmpU, res, l.reg, r.reg);
        fn().code.back().x = uint8_t(idx - 2);
        return {res, boolT};
    }
    if ((isIntCat(a) && isIntCat(b)) || (a == CEnum && b == CEnum)) {
        ops = Op(int(Op::EqI) + idx);
    } else if (isNumCat(a) && isNumCat(b) && (isCurrency(l.type) || isCurrency(r.type))) {
        ops = Op(int(Op::VEq) + idx);   // exact for Currency against Currency or an integer
    } else if (isNumCat(a) && isNumCat(b)) {
        // In a mixed comparison, integer operands are first converted to double in fresh
        // registers.
        if (a != CFlt) { int t = allocReg(); put(isQWord(l.type) ? Op::U2D : Op::I2D, t, l.reg); l.reg = t; }
        if (b != CFlt) { int t = allocReg(); put(isQWord(r.type) ? Op::U2D : Op::I2D, t, r.reg); r.reg = t; }
        ops = Op(int(Op::EqD) + idx);
    } else if (a == CStr && b == CStr) {
        // Two Chars compare with the variant ops; any pair involving a String uses the string ops.
        if (l.type->kind == TypeKind::Char && r.type->kind == TypeKind::Char) ops = Op(int(Op::VEq) + idx);
        else ops = Op(int(Op::EqS) + idx);
    } else if (a == CVar || b == CVar || (a == b && (a == CBool || a == CObj || a == CProc)) || (a == CObj && b == CProc)
               || (a == CProc && b == CObj) || (a == CArr && b == CObj) || (a == CObj && b == CArr)) {
        // Objects and procedural values allow only = and <>, unless a Variant is involved.
        if ((a == CObj || b == CObj || a == CProc || b == CProc) && idx > 1 && a != CVar && b != CVar)
            fail(QStringLiteral("Operator not applicable to this operand type"), p);
        ops = Op(int(Op::VEq) + idx);
    } else {
        incompatible(l.type, r.type, p);
    }
    int res = target >= 0 ? target : allocReg();
    put(ops, res, l.reg, r.reg);
    return {res, boolT};
}

// binary compiles every binary operator that expr could not fold: and/or with short circuit,
// comparisons, in, is/as, string sums of three or more pieces, and an arithmetic table at the end
// that picks ops by operand category.
Compiler::ER Compiler::binary(Expr& e, int target)
{
    const Pos& p = e.pos;
    Tok op = e.op;
    if (op == Tok::KwAnd || op == Tok::KwOr) {
        // Booleans short-circuit; integers combine bitwise.
        int mark = fs_->nextReg;
        ER l = expr(*e.kids[0]);
        if (cat(l.type) == CBool) {
            // Build the value in a fresh register: the target may be read by the right operand.
            int r = l.reg >= mark ? l.reg : allocReg();
            if (r != l.reg) put(Op::Move, r, l.reg);
            // The jump skips the right operand when the left side already decides: on false for
            // and, on true for or. The right side writes into r, so r holds the final value on
            // both paths.
            int j = put(op == Tok::KwAnd ? Op::JF : Op::JT, r, 0);
            exprTo(*e.kids[1], basic("BOOLEAN"), r);
            patch(j, here());
            return resultOf(ER{r, basic("BOOLEAN")}, target);
        }
        // When the left operand is not Boolean, and/or evaluate both sides with no short circuit.
        ER r = expr(*e.kids[1]);
        Cat a = cat(l.type), b = cat(r.type);
        int res = target >= 0 ? target : allocReg();
        if (isIntCat(a) && isIntCat(b)) {
            put(op == Tok::KwAnd ? Op::AndI : Op::OrI, res, l.reg, r.reg);
            return {res, a == CInt && b == CInt ? basic("INTEGER") : basic("INT64")};
        }
        if (a == CVar || b == CVar) {
            put(Op::VArith, res, l.reg, r.reg);
            fn().code.back().x = uint8_t(op == Tok::KwAnd ? variant::And : variant::Or);
            return {res, nullptr};
        }
        fail(QStringLiteral("Operator not applicable to this operand type"), p);
    }
    if (op == Tok::Eq || op == Tok::NotEq || op == Tok::Less || op == Tok::LessEq || op == Tok::Greater || op == Tok::GreaterEq) {
        ER l = expr(*e.kids[0]);
        ER r = expr(*e.kids[1]);
        // Comparing a set with a [...] literal converts the literal to the left set's type.
        if (cat(l.type) == CSet && e.kids[1]->k == EK::SetCons) r = convert(r, l.type, -1, p);
        return compare(op, l, r, target, p);
    }
    if (op == Tok::KwIn) {
        ER l = expr(*e.kids[0]);
        const Type* want = nullptr;
        // A literal set on the right of in is built with no wanted type.
        ER r = e.kids[1]->k == EK::SetCons ? setCons(*e.kids[1], nullptr, -1) : expr(*e.kids[1]);
        (void)want;
        if (cat(r.type) != CSet && cat(r.type) != CVar) fail(QStringLiteral("Set type required"), p);
        if (!isOrdinal(l.type) && cat(l.type) != CVar) fail(QStringLiteral("Ordinal type required"), p);
        int res = target >= 0 ? target : allocReg();
        put(Op::SetIn, res, l.reg, r.reg);
        return {res, basic("BOOLEAN")};
    }
    if (op == Tok::KwIs || op == Tok::KwAs) {
        ER l = expr(*e.kids[0]);
        const Expr& cn = *e.kids[1];
        const ClassInfo* cls = nullptr;
        if (cn.k == EK::Name) {
            Found f = lookup(cn.upper);
            // The right side of is/as must name an external class type; as returns the value typed
            // as that class.
            if (f.sym && f.sym->k == Sym::Ext && f.sym->ext->kind == SymKind::Type && f.sym->ext->type->cls) cls = f.sym->ext->type->cls;
        }
        if (!cls) fail(QStringLiteral("Class type required"), cn.pos);
        if (cat(l.type) != CObj && cat(l.type) != CVar) fail(QStringLiteral("Object required"), p);
        int res = target >= 0 ? target : allocReg();
        int imp = importIndex(ImportKind::Class, QString(), cls->upper);
        if (op == Tok::KwIs) {
            put(Op::IsClass, res, l.reg, imp);
            return {res, basic("BOOLEAN")};
        }
        put(Op::AsClass, res, l.reg, imp);
        return {res, cls->type};
    }
    if (op == Tok::Plus) {
        // a + b + c + ...: strings are joined in one step, with one allocation.
        std::vector<Expr*> pieces;
        // Walks down the left spine of the + chain, collecting right operands, so a + b + c + d
        // gathers d, c, b and then a before the reverse.
        Expr* x = &e;
        while (x->k == EK::Binary && x->op == Tok::Plus) {
            pieces.push_back(x->kids[1].get());
            x = x->kids[0].get();
        }
        pieces.push_back(x);
        // Only chains of three or more pieces try ConcatN; two pieces take the pairwise path
        // below.
        if (pieces.size() >= 3) {
            std::reverse(pieces.begin(), pieces.end());
            int n = int(pieces.size());
            size_t codeMark = fn().code.size();
            int base = allocReg(n);
            // Pieces go into n consecutive registers from base, the layout ConcatN reads.
            ER first = expr(*pieces[0], base);
            if (cat(first.type) == CStr) {
                bool allStr = true;
                for (int k = 1; k < n; ++k) {
                    ER v = expr(*pieces[size_t(k)], base + k);
                    if (cat(v.type) != CStr) allStr = false;
                    // Once the first piece is a string, every later piece must be a string or a
                    // Variant.
                    if (cat(v.type) != CStr && cat(v.type) != CVar) incompatible(first.type, v.type, pieces[size_t(k)]->pos);
                }
                int res = target >= 0 ? target : allocReg();
                if (allStr) {
                    put(Op::ConcatN, res, base, n);
                    return {res, basic("STRING")};
                }
                // A Variant among the pieces: add them one by one with the variant rules.
                put(Op::Move, res, base);
                for (int k = 1; k < n; ++k) {
                    put(Op::VArith, res, res, base + k);
                    fn().code.back().x = uint8_t(variant::Add);
                }
                return {res, nullptr};
            }
            // Not a string sum: drop the code of the first piece and compile the sum pairwise.
            fn().code.resize(codeMark);
            fn().lines.resize(codeMark);
            fn().fileOf.resize(codeMark);
            freeTo(base);
        }
    }
    int mark = fs_->nextReg;
    ER l = expr(*e.kids[0]);
    if ((op == Tok::Plus || op == Tok::Minus) && isIntCat(cat(l.type))) {
        Value kv;
        const Type* kt = nullptr;
        // Adding or subtracting an integer constant under 10^9 in magnitude emits AddIK or AddLK
        // with an immediate. Subtraction adds the negated constant, so x - 3 becomes AddIK with
        // -3.
        if (constEval(*e.kids[1], kv, kt) && isIntCat(cat(kt)) && kv.i > -1000000000 && kv.i < 1000000000) {
            int res = target >= 0 ? target : allocReg();
            int k = int(op == Tok::Plus ? kv.i : -kv.i);
            bool i32 = cat(l.type) == CInt && cat(kt) == CInt;
            put(i32 ? Op::AddIK : Op::AddLK, res, l.reg, k);
            // AddLK keeps a QWord left type; otherwise the result is INT64.
            return {res, i32 ? basic("INTEGER") : isQWord(l.type) ? l.type : basic("INT64")};
        }
    }
    // A [...] on the right of a set operator is built with the left set's type.
    ER r = e.kids[1]->k == EK::SetCons && cat(l.type) == CSet ? setCons(*e.kids[1], l.type, -1) : expr(*e.kids[1]);
    if (cat(l.type) == CSet && cat(r.type) != CSet && e.kids[0]->k == EK::SetCons) {}
    Cat a = cat(l.type), b = cat(r.type);
    (void)mark;
    int res = target >= 0 ? target : allocReg();
    auto vop = [&](int code) {
        put(Op::VArith, res, l.reg, r.reg);
        fn().code.back().x = uint8_t(code);
        return ER{res, nullptr};
    };
    switch (op) {
    case Tok::Plus: case Tok::Minus: case Tok::Star: {
        if (a == CVar || b == CVar) return vop(op == Tok::Plus ? variant::Add : op == Tok::Minus ? variant::Sub : variant::Mul);
        // Two CInt operands use 32-bit ops and give INTEGER. Other integer pairs use 64-bit ops,
        // typed QWORD when either side is a QWord.
        if (a == CInt && b == CInt) {
            put(op == Tok::Plus ? Op::AddI : op == Tok::Minus ? Op::SubI : Op::MulI, res, l.reg, r.reg);
            return {res, basic("INTEGER")};
        }
        if (isIntCat(a) && isIntCat(b)) {
            put(op == Tok::Plus ? Op::AddL : op == Tok::Minus ? Op::SubL : Op::MulL, res, l.reg, r.reg);
            return {res, isQWord(l.type) || isQWord(r.type) ? basic("QWORD") : basic("INT64")};
        }
        if (isNumCat(a) && isNumCat(b) && (isCurrency(l.type) || isCurrency(r.type))) {
            // Currency is fixed point: the variant rules add and multiply it exactly.
            vop(op == Tok::Plus ? variant::Add : op == Tok::Minus ? variant::Sub : variant::Mul);
            put(Op::ToCur, res, res);
            return {res, basic("CURRENCY")};
        }
        if (isNumCat(a) && isNumCat(b)) {
            int x = l.reg, y = r.reg;
            if (a != CFlt) { x = allocReg(); put(isQWord(l.type) ? Op::U2D : Op::I2D, x, l.reg); }
            if (b != CFlt) { y = allocReg(); put(isQWord(r.type) ? Op::U2D : Op::I2D, y, r.reg); }
            put(op == Tok::Plus ? Op::AddD : op == Tok::Minus ? Op::SubD : Op::MulD, res, x, y);
            const Type* rt = basic("DOUBLE");
            // The result stays DateTime when a DateTime is on the left of + or -, or on the right
            // of +. Multiplication and number - DateTime give DOUBLE, and Currency otherwise gives
            // CURRENCY.
            if (op != Tok::Star && ((l.type->kind == TypeKind::DateTime) || (r.type->kind == TypeKind::DateTime && op == Tok::Plus))) {
                rt = basic("TDATETIME");
                put(Op::ToDate, res, res);
            } else if (l.type->kind == TypeKind::Currency || r.type->kind == TypeKind::Currency) {
                rt = basic("CURRENCY");
                put(Op::ToCur, res, res);
            }
            return {res, rt};
        }
        if (a == CStr && b == CStr && op == Tok::Plus) {
            put(Op::Concat, res, l.reg, r.reg);
            return {res, basic("STRING")};
        }
        if (a == CSet && b == CSet) {
            put(op == Tok::Plus ? Op::SetUnion : op == Tok::Minus ? Op::SetDiff : Op::SetInter, res, l.reg, r.reg);
            return {res, l.type};
        }
        break;
    }
    case Tok::SymDiff: {
        // a >< b = (a - b) + (b - a)
        if (a == CSet && b == CSet) {
            int t = allocReg();
            put(Op::SetDiff, t, l.reg, r.reg);
            put(Op::SetDiff, res, r.reg, l.reg);
            put(Op::SetUnion, res, res, t);
            return {res, l.type};
        }
        break;
    }
    case Tok::Slash: {
        if (a == CVar || b == CVar) return vop(variant::FDiv);
        if (isNumCat(a) && isNumCat(b)) {
            int x = l.reg, y = r.reg;
            // Integers are widened and Currency is converted through ToDbl before dividing. /
            // always gives DOUBLE here, e.g. 7 / 2 is 3.5.
            if (a != CFlt) { x = allocReg(); put(isQWord(l.type) ? Op::U2D : Op::I2D, x, l.reg); }
            else if (isCurrency(l.type)) { x = allocReg(); put(Op::ToDbl, x, l.reg); }
            if (b != CFlt) { y = allocReg(); put(isQWord(r.type) ? Op::U2D : Op::I2D, y, r.reg); }
            else if (isCurrency(r.type)) { y = allocReg(); put(Op::ToDbl, y, r.reg); }
            put(Op::DivD, res, x, y);
            return {res, basic("DOUBLE")};
        }
        break;
    }
    case Tok::KwDiv: case Tok::KwMod: {
        if (a == CVar || b == CVar) return vop(op == Tok::KwDiv ? variant::IDiv : variant::Mod);
        if (a == CInt && b == CInt) { put(op == Tok::KwDiv ? Op::DivI : Op::ModI, res, l.reg, r.reg); return {res, basic("INTEGER")}; }
        // div and mod with a QWord side use the unsigned ops and give QWORD.
        if (isIntCat(a) && isIntCat(b) && (isQWord(l.type) || isQWord(r.type))) {
            put(op == Tok::KwDiv ? Op::DivU : Op::ModU, res, l.reg, r.reg);
            return {res, basic("QWORD")};
        }
        if (isIntCat(a) && isIntCat(b)) { put(op == Tok::KwDiv ? Op::DivL : Op::ModL, res, l.reg, r.reg); return {res, basic("INT64")}; }
        break;
    }
    case Tok::KwXor: {
        if (a == CBool && b == CBool) { put(Op::XorB, res, l.reg, r.reg); return {res, l.type}; }
        if (a == CVar || b == CVar) return vop(variant::Xor);
        if (isIntCat(a) && isIntCat(b)) { put(Op::XorI, res, l.reg, r.reg); return {res, a == CInt && b == CInt ? basic("INTEGER") : basic("INT64")}; }
        break;
    }
    case Tok::KwShl: case Tok::KwShr: {
        if (a == CVar || b == CVar) return vop(op == Tok::KwShl ? variant::Shl : variant::Shr);
        if (isIntCat(a) && isIntCat(b)) {
            put(op == Tok::KwShl ? Op::Shl : Op::Shr, res, l.reg, r.reg);
            // The x field gives the shift width: 32 for a CInt left operand, 64 otherwise. The
            // result type follows only the left operand.
            fn().code.back().x = uint8_t(a == CInt ? 32 : 64);
            return {res, a == CInt ? basic("INTEGER") : basic("INT64")};
        }
        break;
    }
    default: break;
    }
    fail(QStringLiteral("Operator not applicable to this operand type"), p);
}

// setCons builds a set at run time with SetNew, SetAdd and SetAddRange. A constructor whose
// elements are all constant is folded instead and loaded as one constant.
Compiler::ER Compiler::setCons(Expr& e, const Type* want, int target)
{
    Value cv;
    const Type* ct = nullptr;
    // A folded set takes the wanted type when one is given.
    if (constEval(e, cv, ct)) return loadConst(cv, want ? want : ct, target);
    int r = target >= 0 ? target : allocReg();
    int mark = fs_->nextReg;
    put(Op::SetNew, r);
    // The element type comes from want, and otherwise from the first element.
    const Type* et = want ? want->base : nullptr;
    for (auto& k : e.kids) {
        if (k->k == EK::Range) {
            ER lo = expr(*k->kids[0]);
            ER hi = expr(*k->kids[1]);
            if (!isOrdinal(lo.type) || !isOrdinal(hi.type)) fail(QStringLiteral("Ordinal type required"), k->pos);
            et = et ? et : lo.type;
            put(Op::SetAddRange, r, lo.reg, hi.reg);
        } else {
            ER v = expr(*k);
            if (!isOrdinal(v.type) && cat(v.type) != CVar) fail(QStringLiteral("Ordinal type required"), k->pos);
            et = et ? et : v.type;
            put(Op::SetAdd, r, v.reg);
        }
        // Element registers are released after each element, so a long constructor needs no more
        // registers than its largest element.
        freeTo(mark);
    }
    if (want) return {r, want};
    Type* st = newType(TypeKind::Set);
    // Without want, a fresh Set type is made; an empty [] gets BYTE elements.
    st->base = et ? et : basic("BYTE");
    return {r, st};
}

// elementType gives the type of one indexed element: CHAR for strings, the base type for arrays,
// and null for any other type or a null type.
const Type* Compiler::elementType(const Type* t) const
{
    if (!t) return nullptr;
    switch (t->kind) {
    case TypeKind::String: return basic("CHAR");
    case TypeKind::StaticArray: case TypeKind::DynArray: case TypeKind::OpenArray: return t->base;
    default: return nullptr;
    }
}

} // namespace quorix::pascal
