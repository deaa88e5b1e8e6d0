// Compiler: routines with code of their own (Write, Inc, Length, High, Ord, ...).
#include "Compiler.h"
#include "CompilerTypes.h"

namespace quorix::pascal {

using namespace ast;

// Low/High of a static array, typed as its index: a Char range gives Chars, an enumeration its values.
Compiler::ER Compiler::arrayBound(const Type* arr, bool high, int target)
{
    // The bound comes from the array type's stored lo/hi. The index type, which may be null,
    // decides the result type. For example, High of array['a'..'z'] loads the Char 'z', and High
    // of array[1..5] loads the Integer 5.
    int64_t v = high ? arr->hi : arr->lo;
    const Type* it = arr->index;
    if (it && it->kind == TypeKind::Char) return loadConst(Value::fromChar(char16_t(v)), it, target);
    if (it && it->kind == TypeKind::Boolean) return loadConst(Value::fromBool(v != 0), it, target);
    if (it && it->kind == TypeKind::Enum) return loadConst(Value::fromInt(v), it, target);
    // A null index type, or an index type that is not Char, Boolean or an enumeration, gives a
    // plain INTEGER constant.
    return loadConst(Value::fromInt(v), basic("INTEGER"), target);
}

// SetLength of one level of a dynamic array of arrays, then of each of its elements.
void Compiler::setLengthLevel(int ref, const Type* t, const std::vector<int>& lens, size_t level)
{
    // lens holds one length register per dimension. At the innermost level, new elements get the
    // element type's init kind. At outer levels they start as empty dynamic arrays, so the loop
    // below can size each one.
    bool last = level + 1 == lens.size();
    put(Op::SetLen, ref, lens[level], last ? initKindOf(t->base) : InitDynArray);
    if (last) return;
    // This emits a loop over i from 0 to lens[level]-1. A guard jump comes before the body and a
    // back jump at its end, so a length of 0 skips the body entirely.
    int i = allocReg();
    put(Op::LoadI, i, 0);
    // put returns the position of the guard jump, and patch later points it at the first
    // instruction after the loop.
    int jEnd = put(Op::JGeI, i, lens[level], 0);
    int top = here();
    int row = allocReg();
    // row receives a reference to element i, so the recursive call resizes that element in place.
    // For example, SetLength(a, 2, 3) sizes a to 2 rows, then gives rows 0 and 1 three elements
    // each.
    put(Op::RefIndex, row, ref, i);
    setLengthLevel(row, t->base, lens, level + 1);
    put(Op::AddIK, i, i, 1);
    put(Op::JLtI, i, lens[level], top);
    patch(jEnd, here());
}

// Each case compiles one built-in routine selected by id. If target is non-negative, the result
// goes into that register; otherwise a fresh one is allocated. Procedures return voidType with no
// usable register.
Compiler::ER Compiler::intrinsic(int id, Expr& call, std::vector<Expr*>& args, int target, bool wantValue)
{
    const Pos p = call.pos;
    // need checks the argument count against an inclusive range and reports the error at the
    // call's position.
    auto need = [&](size_t lo, size_t hi) {
        if (args.size() < lo) fail(QStringLiteral("Not enough actual parameters"), p);
        if (args.size() > hi) fail(QStringLiteral("Too many actual parameters"), p);
    };
    const Type* intT = basic("INTEGER");
    const Type* i64T = basic("INT64");
    const Type* dblT = basic("DOUBLE");
    // This resolves an argument written as a bare type name, from a local type symbol or an
    // external one. Anything else gives null, so a variable argument takes the value path.
    auto typeArg = [&](Expr& e) -> const Type* {
        if (e.k != EK::Name) return nullptr;
        Found f = lookup(e.upper);
        if (f.sym && f.sym->k == Sym::TypeName) return f.sym->type;
        if (f.sym && f.sym->k == Sym::Ext && f.sym->ext->kind == SymKind::Type) return f.sym->ext->type;
        return nullptr;
    };
    // These tests accept null, because untyped (Variant-like) expressions carry a null type.
    auto isInt = [](const Type* t) { return t && isIntegerType(t); };
    auto isFlt = [](const Type* t) { return t && isFloatType(t); };
    switch (id) {
    case IWrite: case IWriteLn: {
        for (Expr* a : args) {
            // mark records the first free register, so freeTo can release each argument's
            // temporaries once its Write is emitted.
            int mark = fs_->nextReg;
            // An enumeration value is written as its name.
            auto enumName = [&](ER v) {
                // A QWord is turned into its text with U2S and written as a STRING.
                if (compile::isQWord(v.type)) {
                    int r = allocReg();
                    put(Op::U2S, r, v.reg);
                    return ER{r, basic("STRING")};
                }
                // Values that are not enumerations, and enumerations without names, are returned
                // unchanged.
                if (!v.type || v.type->kind != TypeKind::Enum || v.type->enumNames.isEmpty()) return v;
                // The names array is built once per distinct name list and cached under the names
                // joined by commas. Enumerations with identical names therefore share one
                // constant; for example, RED, GREEN, BLUE gives the key "RED,GREEN,BLUE".
                QString key = v.type->enumNames.join(u',');
                auto it = enumNameConsts_.find(key);
                if (it == enumNameConsts_.end()) {
                    auto* names = new ArrayObj;
                    for (const QString& n : v.type->enumNames) names->items.push_back(Value::fromString(n));
                    it = enumNameConsts_.insert(key, konst(Value::fromHeap(VType::Array, names)));
                }
                // The cached names array is loaded and indexed with the enumeration value, giving
                // its name as a STRING.
                int k = allocReg();
                put(Op::LoadK, k, *it);
                int r = allocReg();
                put(Op::Index, r, k, v.reg);
                return ER{r, basic("STRING")};
            };
            // A WriteArg is the formatted form: kids[0] is the value, kids[1] the width, and an
            // optional kids[2] the decimals. A decimals register of -1 means none was given.
            if (a->k == EK::WriteArg) {
                ER raw = expr(*a->kids[0]);
                // isEnum must be read from raw, because enumName replaces an enumeration's type
                // with STRING.
                bool isEnum = raw.type && raw.type->kind == TypeKind::Enum;
                ER v = enumName(raw);
                ER w = exprTo(*a->kids[1], intT);
                int d = -1;
                if (a->kids.size() > 2) d = exprTo(*a->kids[2], intT).reg;
                put(Op::Write, v.reg, w.reg, d);
                // x = 2: an enumeration name, padded on the right as Free Pascal does.
                fn().code.back().x = isEnum ? 2 : (!v.type || v.type->kind == TypeKind::Variant) ? 1 : 0;
            } else {
                ER v = enumName(expr(*a));
                // A Void type means a procedure call was passed as an argument, which has no value
                // to write.
                if (v.type && v.type->kind == TypeKind::Void) fail(QStringLiteral("Expression expected"), a->pos);
                put(Op::Write, v.reg, -1, -1);
                // A Variant is written as its text, the way Delphi converts it.
                fn().code.back().x = (!v.type || v.type->kind == TypeKind::Variant) ? 1 : 0;
            }
            freeTo(mark);
        }
        // The line end is emitted after all arguments, so WriteLn with no arguments only emits it.
        if (id == IWriteLn) put(Op::WriteLn);
        return {0, voidType()};
    }
    case IInc: case IDec: {
        need(1, 2);
        Expr& x = *args[0];
        // lhsType gives the variable's type up front. Ordinals and Variants are accepted; a null
        // type fails the check.
        const Type* t = lhsType(x);
        if (!isOrdinal(t) && !(t && t->kind == TypeKind::Variant)) fail(QStringLiteral("Ordinal type required"), x.pos);
        Value nv = Value::fromInt(1);
        const Type* nt = intT;
        // constN is true when the step is absent or a compile-time constant. A constant that is
        // not an Int leaves n at 1.
        bool constN = args.size() < 2 || constEval(*args[1], nv, nt);
        int64_t n = nv.type == VType::Int ? nv.i : 1;
        if (id == IDec) n = -n;
        // This is the fast path for a plain local variable of integer type. Such a variable lives
        // in this frame's register (hops 0, not by reference), so one add-immediate updates it.
        // The step must fit the instruction's 32-bit immediate; for example, Dec(i, 3) on an
        // Integer emits AddIK i, i, -3.
        if (x.k == EK::Name && constN && n >= INT32_MIN && n <= INT32_MAX && isInt(t)) {
            Found f = lookup(x.upper);
            if (f.sym && f.sym->k == Sym::Var && f.sym->depth >= 0 && f.hops == 0 && !f.sym->isRef) {
                int r = f.sym->index;
                put(t->kind == TypeKind::Integer ? Op::AddIK : Op::AddLK, r, r, int(n));
                // Integer and Int64 results are left as they are. Narrower or unsigned kinds such
                // as Byte, Word or Cardinal are wrapped back into their own range.
                if (t->kind != TypeKind::Integer && t->kind != TypeKind::Int64) put(Op::Wrap, r, r, int(t->kind));
                return {r, voidType()};
            }
        }
        // On the general path the current value is loaded and the result computed in a new
        // register. storeTo then writes it back through x, which covers fields, elements and
        // by-reference variables.
        ER v = expr(x);
        int r = allocReg();
        ER step = args.size() > 1 ? exprTo(*args[1], i64T) : loadConst(Value::fromInt(1), intT, -1);
        // For untyped or Variant targets, variant arithmetic is used, with x selecting add or
        // subtract.
        if (!t || t->kind == TypeKind::Variant) {
            put(Op::VArith, r, v.reg, step.reg);
            fn().code.back().x = uint8_t(id == IInc ? variant::Add : variant::Sub);
        } else {
            int src = v.reg;
            // Char and Boolean are converted to integers for the add and back afterwards.
            // Enumerations and Int64 are stored without Wrap.
            if (t->kind == TypeKind::Char) { src = allocReg(); put(Op::C2I, src, v.reg); }
            else if (t->kind == TypeKind::Boolean) { src = allocReg(); put(Op::B2I, src, v.reg); }
            put(id == IInc ? Op::AddL : Op::SubL, r, src, step.reg);
            if (t->kind == TypeKind::Char) put(Op::I2C, r, r);
            else if (t->kind == TypeKind::Boolean) put(Op::I2B, r, r);
            else if (t->kind != TypeKind::Int64 && t->kind != TypeKind::Enum) put(Op::Wrap, r, r, int(t->kind));
        }
        storeTo(x, r, t);
        return {r, voidType()};
    }
    case ILength: {
        need(1, 1);
        Value cv;
        const Type* ct = nullptr;
        // A constant string or Char folds to its length at compile time; a Char always counts as
        // 1.
        if (constEval(*args[0], cv, ct) && (cv.type == VType::String || cv.type == VType::Char))
            return loadConst(Value::fromInt(cv.type == VType::Char ? 1 : cv.s.size()), intT, target);
        ER v = expr(*args[0]);
        // A static array's length comes from its bounds: array[1..10] gives 10 - 1 + 1 = 10.
        if (v.type && v.type->kind == TypeKind::StaticArray) return loadConst(Value::fromInt(v.type->hi - v.type->lo + 1), intT, target);
        // A null type passes this check, and the length is then taken at run time.
        if (v.type && !isStringType(v.type) && v.type->kind != TypeKind::Variant && v.type->kind != TypeKind::DynArray
            && v.type->kind != TypeKind::OpenArray && v.type->kind != TypeKind::ArrayOfConst)
            fail(QStringLiteral("Incompatible type for Length"), p);
        int r = target >= 0 ? target : allocReg();
        put(Op::Length, r, v.reg);
        return {r, intT};
    }
    case ISetLength: {
        // The upper limit of 64 arguments allows at most 63 lengths.
        need(2, 64);
        const Type* t = nullptr;
        // refOf returns a reference to the variable, so SetLen resizes it in place, and it sets t
        // to the variable's type.
        int ref = refOf(*args[0], t);
        if (!t || (t->kind != TypeKind::String && t->kind != TypeKind::DynArray && t->kind != TypeKind::Variant))
            fail(QStringLiteral("Incompatible type for SetLength"), p);
        ER n = exprTo(*args[1], i64T);
        if (args.size() > 2) {
            // Several dimensions: every element of one level gets the next length, down to the last.
            std::vector<int> lens{n.reg};
            const Type* lt = t;
            for (size_t d = 2; d < args.size(); ++d) {
                lt = lt ? lt->base : nullptr;
                // Each extra length needs the type one level deeper to be a dynamic array too. For
                // example, array of array of Integer accepts two lengths and rejects a third.
                if (t->kind != TypeKind::DynArray || !lt || lt->kind != TypeKind::DynArray)
                    fail(QStringLiteral("Too many dimensions for SetLength"), p);
                lens.push_back(exprTo(*args[d], i64T).reg);
            }
            setLengthLevel(ref, t, lens, 0);
            return {0, voidType()};
        }
        // Strings pass -1 as the init kind; new dynamic array elements are initialised according
        // to their element type.
        put(Op::SetLen, ref, n.reg, t->kind == TypeKind::String ? -1 : initKindOf(t->base));
        return {0, voidType()};
    }
    case IHigh: case ILow: {
        need(1, 1);
        // With a type name as the argument, every accepted bound is known at compile time and
        // loaded as a constant.
        const Type* t = typeArg(*args[0]);
        bool isHigh = id == IHigh;
        if (t) {
            // Char covers the full 16-bit range, from 0 to 0xFFFF.
            if (t->kind == TypeKind::Char) return loadConst(Value::fromChar(isHigh ? 0xFFFF : 0), t, target);
            if (t->kind == TypeKind::Boolean) return loadConst(Value::fromBool(isHigh), t, target);
            if (isOrdinal(t) || t->kind == TypeKind::StaticArray) {
                int64_t lo = t->lo, hi = t->hi;
                switch (t->kind) {
                // An Integer kind with both stored bounds 0 means the full 32-bit range. Non-zero
                // bounds on it are used as they stand.
                case TypeKind::Integer: if (t->lo == 0 && t->hi == 0) { lo = INT32_MIN; hi = INT32_MAX; } break;
                case TypeKind::Int64: lo = INT64_MIN; hi = INT64_MAX; break;
                case TypeKind::Cardinal: lo = 0; hi = 4294967295LL; break;
                case TypeKind::QWord: lo = 0; hi = -1; break;   // all bits set: 2^64 - 1
                case TypeKind::Byte: lo = 0; hi = 255; break;
                case TypeKind::Word: lo = 0; hi = 65535; break;
                case TypeKind::ShortInt: lo = -128; hi = 127; break;
                case TypeKind::SmallInt: lo = -32768; hi = 32767; break;
                default: break;
                }
                // Static array type names go to arrayBound, so the result takes the index type;
                // the ranges in the switch above do not apply to them.
                if (t->kind == TypeKind::StaticArray) return arrayBound(t, isHigh, target);
                return loadConst(Value::fromInt(isHigh ? hi : lo), t, target);
            }
            fail(QStringLiteral("Ordinal type required"), p);
        }
        // On the value path, static arrays and enumerations fold to constants. Any other ordinal
        // value is rejected, because its bounds need a type name.
        ER v = expr(*args[0]);
        if (v.type && v.type->kind == TypeKind::StaticArray) return arrayBound(v.type, isHigh, target);
        if (v.type && isOrdinal(v.type)) {
            if (v.type->kind == TypeKind::Enum) return loadConst(Value::fromInt(isHigh ? v.type->hi : v.type->lo), v.type, target);
            fail(QStringLiteral("Type identifier expected"), p);
        }
        // The remaining values, such as strings and dynamic or open arrays, are measured at run
        // time. x = 1 flags open arrays and arrays of const.
        int r = target >= 0 ? target : allocReg();
        put(isHigh ? Op::High : Op::Low, r, v.reg);
        if (v.type && (v.type->kind == TypeKind::OpenArray || v.type->kind == TypeKind::ArrayOfConst)) fn().code.back().x = 1;
        return {r, intT};
    }
    case IOrd: {
        need(1, 1);
        ER v = expr(*args[0]);
        int r = target >= 0 ? target : allocReg();
        // Variant, Char and Boolean values are converted to an integer. Other ordinals keep their
        // register and are only retyped as Int64 or Integer.
        if (!v.type || v.type->kind == TypeKind::Variant) { put(Op::V2I, r, v.reg); return {r, intT}; }
        if (v.type->kind == TypeKind::Char) { put(Op::C2I, r, v.reg); return {r, intT}; }
        if (v.type->kind == TypeKind::Boolean) { put(Op::B2I, r, v.reg); return {r, intT}; }
        if (!isOrdinal(v.type)) fail(QStringLiteral("Ordinal type required"), p);
        return resultOf(ER{v.reg, v.type->kind == TypeKind::Int64 ? i64T : intT}, target);
    }
    case IChr: {
        need(1, 1);
        // The argument is widened to Int64, and I2C turns it into a Char.
        ER v = exprTo(*args[0], i64T);
        int r = target >= 0 ? target : allocReg();
        put(Op::I2C, r, v.reg);
        return {r, basic("CHAR")};
    }
    case ISucc: case IPred: {
        need(1, 1);
        ER v = expr(*args[0]);
        if (!isOrdinal(v.type)) fail(QStringLiteral("Ordinal type required"), p);
        int r = target >= 0 ? target : allocReg();
        int src = v.reg;
        if (v.type->kind == TypeKind::Char) { src = allocReg(); put(Op::C2I, src, v.reg); }
        else if (v.type->kind == TypeKind::Boolean) { src = allocReg(); put(Op::B2I, src, v.reg); }
        // Succ and Pred use the general Inc shape with a fixed step of +1 or -1. The result keeps
        // the argument's type.
        put(Op::AddLK, r, src, id == ISucc ? 1 : -1);
        if (v.type->kind == TypeKind::Char) put(Op::I2C, r, r);
        else if (v.type->kind == TypeKind::Boolean) put(Op::I2B, r, r);
        else if (v.type->kind != TypeKind::Int64 && v.type->kind != TypeKind::Enum) put(Op::Wrap, r, r, int(v.type->kind));
        return {r, v.type};
    }
    case IInclude: case IExclude: {
        need(2, 2);
        const Type* t = lhsType(*args[0]);
        if (!t || t->kind != TypeKind::Set) fail(QStringLiteral("Set type required"), p);
        ER s = expr(*args[0]);
        ER e = expr(*args[1]);
        // A one-element set is built from the element and then merged or removed. For example,
        // Include(s, 3) computes s + [3] and stores it back into s.
        int one = allocReg();
        put(Op::SetNew, one);
        put(Op::SetAdd, one, e.reg);
        int r = allocReg();
        put(id == IInclude ? Op::SetUnion : Op::SetDiff, r, s.reg, one);
        storeTo(*args[0], r, t);
        return {r, voidType()};
    }
    case IAssigned: {
        need(1, 1);
        ER v = expr(*args[0]);
        int n = allocReg();
        put(Op::LoadNil, n);
        int r = target >= 0 ? target : allocReg();
        // The value is compared with nil using variant inequality, so any non-nil value gives
        // True.
        put(Op::VNe, r, v.reg, n);
        return {r, basic("BOOLEAN")};
    }
    case ICopy: {
        need(1, 3);
        ER s = expr(*args[0]);
        // The defaults are start 1 and count INT32_MAX, so Copy(s) returns the whole string.
        ER i = args.size() > 1 ? exprTo(*args[1], i64T) : loadConst(Value::fromInt(1), i64T, -1);
        ER n = args.size() > 2 ? exprTo(*args[2], i64T) : loadConst(Value::fromInt(INT32_MAX), i64T, -1);
        if (s.type && (s.type->kind == TypeKind::DynArray || s.type->kind == TypeKind::StaticArray || s.type->kind == TypeKind::OpenArray)) {
            // For arrays with only the source given, the start becomes 0. The result is always
            // typed as a new dynamic array of the same element type, even when the source is a
            // static array.
            if (args.size() == 1) { i = loadConst(Value::fromInt(0), i64T, -1); }
            ER r = callNative("QX_COPYARRAY", {s, i, n}, target);
            Type* at = newType(TypeKind::DynArray);
            at->base = s.type->base;
            r.type = at;
            return r;
        }
        return callNative("QX_COPYSTR", {s, i, n}, target);
    }
    case IAbs: {
        need(1, 1);
        ER v = expr(*args[0]);
        // An integer result is typed Int64 only for an Int64 argument; every other integer kind is
        // typed Integer.
        if (isInt(v.type)) { ER r = callNative("QX_ABSI", {v}, target); r.type = v.type->kind == TypeKind::Int64 ? i64T : intT; return r; }
        if (compile::isCurrency(v.type)) {
            ER r = callNative("QX_ABSV", {v}, target);
            // Currency goes through the variant Abs, and ToCur turns the result back into
            // Currency.
            put(Op::ToCur, r.reg, r.reg);
            return {r.reg, v.type};
        }
        if (isFlt(v.type)) return callNative("QX_ABSD", {v}, target);
        if (!v.type || v.type->kind == TypeKind::Variant) return callNative("QX_ABSV", {v}, target);
        fail(QStringLiteral("Incompatible type for Abs"), p);
    }
    case ISqr: {
        need(1, 1);
        ER v = expr(*args[0]);
        int r = target >= 0 ? target : allocReg();
        if (isInt(v.type)) {
            // Int64 and Cardinal squares are computed in 64 bits and typed Int64; other integers
            // use a 32-bit multiply typed Integer.
            bool i32 = v.type->kind != TypeKind::Int64 && v.type->kind != TypeKind::Cardinal;
            put(i32 ? Op::MulI : Op::MulL, r, v.reg, v.reg);
            return {r, i32 ? intT : i64T};
        }
        if (compile::isCurrency(v.type)) {
            put(Op::VArith, r, v.reg, v.reg);
            fn().code.back().x = uint8_t(variant::Mul);
            return {r, v.type};
        }
        if (isFlt(v.type)) { put(Op::MulD, r, v.reg, v.reg); return {r, dblT}; }
        // Anything else, including untyped values, is squared with variant multiplication and left
        // untyped.
        put(Op::VArith, r, v.reg, v.reg);
        fn().code.back().x = uint8_t(variant::Mul);
        return {r, nullptr};
    }
    case IMin: case IMax: {
        need(2, 2);
        ER a = expr(*args[0]);
        ER b = expr(*args[1]);
        if (isInt(a.type) && isInt(b.type)) {
            ER r = callNative(id == IMin ? "QX_MINI" : "QX_MAXI", {a, b}, target);
            // The integer result is typed Int64 if either side is Int64 or Cardinal, and Integer
            // otherwise.
            bool i32 = a.type->kind != TypeKind::Int64 && b.type->kind != TypeKind::Int64 && a.type->kind != TypeKind::Cardinal && b.type->kind != TypeKind::Cardinal;
            r.type = i32 ? intT : i64T;
            return r;
        }
        if ((isInt(a.type) || isFlt(a.type) || !a.type || a.type->kind == TypeKind::Variant)
            && (isInt(b.type) || isFlt(b.type) || !b.type || b.type->kind == TypeKind::Variant)) {
            // Mixed numeric or Variant operands are compared as Doubles. For example, Min(1, 2.5)
            // converts 1 to 1.0 and calls QX_MIND.
            a = convert(a, dblT, -1, p);
            b = convert(b, dblT, -1, p);
            return callNative(id == IMin ? "QX_MIND" : "QX_MAXD", {a, b}, target);
        }
        fail(QStringLiteral("Incompatible types for Min/Max"), p);
    }
    case IRound: case ITrunc: {
        need(1, 1);
        ER v = expr(*args[0]);
        // Rounding an integer does nothing; the value is only retyped as Int64.
        if (isInt(v.type)) return resultOf(ER{v.reg, i64T}, target);
        v = convert(v, dblT, -1, p);
        return callNative(id == IRound ? "QX_ROUND" : "QX_TRUNC", {v}, target);
    }
    case IRandom: {
        need(0, 1);
        // Random with no argument gives a float, while Random(n) gives a value typed Integer.
        if (args.empty()) return callNative("QX_RANDOMF", {}, target);
        ER v = exprTo(*args[0], i64T);
        ER r = callNative("QX_RANDOMI", {v}, target);
        r.type = intT;
        return r;
    }
    case IFreeAndNil: {
        need(1, 1);
        const Type* t = lhsType(*args[0]);
        ER v = expr(*args[0]);
        // Two consecutive registers are allocated: b+1 holds the object passed to its FREE member.
        // Then b is set to nil and stored back into the variable.
        int b = allocReg(2);
        put(Op::Move, b + 1, v.reg);
        put(Op::CallMember, konst(Value::fromString(QStringLiteral("FREE"))), b, 1);
        put(Op::LoadNil, b);
        storeTo(*args[0], b, t);
        return {b, voidType()};
    }
    case ISizeOf: {
        need(1, 1);
        const Type* t = typeArg(*args[0]);
        if (!t) t = expr(*args[0]).type;
        // Kinds not listed count 8 bytes. Nested static arrays multiply their element counts; for
        // example, array[1..3] of array[0..1] of Word gives 3 * 2 elements of 2 bytes, so 12.
        int64_t sz = 8;
        int64_t count = 1;
        // A static array of simple values: its element count times the element size.
        while (t && t->kind == TypeKind::StaticArray && t->base) {
            count *= t->hi - t->lo + 1;
            t = t->base;
        }
        if (t) {
            switch (t->kind) {
            case TypeKind::Byte: case TypeKind::ShortInt: case TypeKind::Boolean: sz = 1; break;
            case TypeKind::Word: case TypeKind::SmallInt: case TypeKind::Char: sz = 2; break;
            case TypeKind::Integer: case TypeKind::Cardinal: case TypeKind::Enum: sz = 4; break;
            case TypeKind::Variant: sz = 16; break;
            case TypeKind::Currency: case TypeKind::Double: case TypeKind::Int64: case TypeKind::QWord: sz = 8; break;
            default: sz = 8;
            }
        }
        return loadConst(Value::fromInt(sz * count), intT, target);
    }
    case IOdd: {
        need(1, 1);
        ER v = exprTo(*args[0], i64T);
        return callNative("QX_ODD", {v}, target);
    }
    case IConcat: {
        need(1, 1000);
        ER acc = exprTo(*args[0], basic("STRING"));
        // The first argument is copied into a fresh register, so the in-place Concat appends below
        // do not change that argument's own register.
        int r = allocReg();
        put(Op::Move, r, acc.reg);
        for (size_t i = 1; i < args.size(); ++i) {
            ER v = exprTo(*args[i], basic("STRING"));
            put(Op::Concat, r, r, v.reg);
        }
        return resultOf(ER{r, basic("STRING")}, target);
    }
    case IVarArrayOf: {
        need(1, 1);
        Type* at = newType(TypeKind::ArrayOfConst);
        // The argument is compiled as an array of const, and the result is left untyped.
        ER v = exprTo(*args[0], at, target);
        return {v.reg, nullptr};
    }
    case IExceptionMessage: return callNative("QX_EXCMSG", {}, target);
    case IAssert: {
        // Assert(Cond [, Msg]) raises EAssertionFailed with the message and the source position.
        need(1, 2);
        const Type* strT = basic("STRING");
        ER c = exprTo(*args[0], basic("BOOLEAN"));
        // JT jumps over the failure code when the condition is true; patch later points it past
        // the QX_ASSERTFAIL call.
        int skip = put(Op::JT, c.reg, 0);
        QString file = p.file >= 0 && p.file < files_.size() ? files_[p.file] : QString();
        file = file.mid(file.lastIndexOf(u'/') + 1);
        QString where = QStringLiteral(" (%1, line %2)").arg(file).arg(p.line);
        int m = allocReg();
        if (args.size() > 1) {
            ER msg = exprTo(*args[1], strT);
            ER w = loadConst(Value::fromString(where), strT, -1);
            put(Op::Concat, m, msg.reg, w.reg);
        } else {
            loadConst(Value::fromString(QStringLiteral("Assertion failed") + where), strT, m);
        }
        callNative("QX_ASSERTFAIL", {ER{m, strT}}, -1);
        patch(skip, here());
        return {0, voidType()};
    }
    case IFillChar: {
        // FillChar(var X; Count; Value): whole elements of an array of simple values, or a string's characters.
        need(3, 3);
        const Type* t = nullptr;
        int ref = refOf(*args[0], t);
        // The element kind sent to QX_FILLCHAR tells it what to write: Chars for a string,
        // otherwise the array's element kind.
        TypeKind k = TypeKind::Integer;
        if (t && t->kind == TypeKind::String) k = TypeKind::Char;
        else if (t && (t->kind == TypeKind::StaticArray || t->kind == TypeKind::DynArray) && t->base
                 && (isOrdinal(t->base) || t->base->kind == TypeKind::Double))
            k = t->base->kind;
        else fail(QStringLiteral("FillChar needs an array of simple values or a string"), p);
        ER n = exprTo(*args[1], i64T);
        ER v = expr(*args[2]);
        // The fill value is passed as an integer: Char and Boolean are converted directly, and
        // anything else goes to Int64.
        if (v.type && v.type->kind == TypeKind::Char) { int t2 = allocReg(); put(Op::C2I, t2, v.reg); v = {t2, intT}; }
        else if (v.type && v.type->kind == TypeKind::Boolean) { int t2 = allocReg(); put(Op::B2I, t2, v.reg); v = {t2, intT}; }
        else v = convert(v, i64T, -1, p);
        ER kind = loadConst(Value::fromInt(int64_t(k)), i64T, -1);
        callNative("QX_FILLCHAR", {ER{ref, nullptr}, n, v, kind}, -1);
        return {0, voidType()};
    }
    case IMove: {
        // Move(Source, Dest, Count): elements between arrays; A[i] names the starting element.
        need(3, 3);
        // A Place gives the array reference, the start index, whether the array is not static, and
        // the element kind.
        struct Place { int ref; ER index; ER open; TypeKind kind; };
        auto place = [&](Expr& e) {
            const Type* t = nullptr;
            Place pl;
            if (e.k == EK::Index && e.kids.size() == 2) {
                pl.ref = refOf(*e.kids[0], t);
                if (!t || compile::cat(t) != compile::CArr) fail(QStringLiteral("Move needs arrays"), e.pos);
                ER ix = expr(*e.kids[1]);
                if (ix.type && ix.type->kind == TypeKind::Char) { int t2 = allocReg(); put(Op::C2I, t2, ix.reg); ix = {t2, intT}; }
                pl.index = convert(ix, i64T, -1, p);
            } else {
                pl.ref = refOf(e, t);
                if (!t || compile::cat(t) != compile::CArr) fail(QStringLiteral("Move needs arrays"), e.pos);
                // For a whole array, the start is its first element: lo for a static array, 0
                // otherwise.
                pl.index = loadConst(Value::fromInt(t->kind == TypeKind::StaticArray ? t->lo : 0), i64T, -1);
            }
            bool open = t->kind != TypeKind::StaticArray;
            pl.open = loadConst(Value::fromBool(open), basic("BOOLEAN"), -1);
            if (!t->base || !(isOrdinal(t->base) || t->base->kind == TypeKind::Double))
                fail(QStringLiteral("Move needs arrays of simple values"), e.pos);
            pl.kind = t->base->kind;
            return pl;
        };
        Place src = place(*args[0]);
        Place dst = place(*args[1]);
        ER n = exprTo(*args[2], i64T);
        // Only the source's element kind is passed; the destination's kind is checked but not
        // sent.
        ER kind = loadConst(Value::fromInt(int64_t(src.kind)), i64T, -1);
        callNative("QX_MOVE", {ER{src.ref, nullptr}, src.index, src.open, ER{dst.ref, nullptr}, dst.index, dst.open, n, kind}, -1);
        return {0, voidType()};
    }
    }
    (void)wantValue;
    // Any id without a case above ends here.
    fail(QStringLiteral("Unknown routine"), p);
}

} // namespace quorix::pascal
