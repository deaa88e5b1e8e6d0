// Compiler: constant folding of expressions.
#include "Compiler.h"
#include "CompilerTypes.h"

namespace quorix::pascal {

using namespace ast;
using namespace compile;

// constEval folds e into out and type without emitting any code, and returns false when some part
// is not a compile-time constant or is left unfolded; callers such as expr and setCons then
// compile the expression at run time, so false means a fallback.
bool Compiler::constEval(const Expr& e, Value& out, const Type*& type)
{
    // Recursion is capped at 600 levels of the depthGuard_ counter that expr also uses. Past that,
    // folding gives up with false instead of recursing on. The counter is decremented here by hand
    // because the guard below is not built yet.
    if (++depthGuard_ > 600) { --depthGuard_; return false; }
    // The guard's destructor decrements the counter on every return path that follows.
    struct G { int& d; ~G() { --d; } } guard{depthGuard_};
    switch (e.k) {
    case EK::Int:
        out = Value::fromInt(e.ival);
        // A literal inside the 32-bit range is INTEGER, otherwise INT64; e.g. 2147483647 is
        // INTEGER and 2147483648 is INT64.
        type = e.ival >= INT32_MIN && e.ival <= INT32_MAX ? basic("INTEGER") : basic("INT64");
        return true;
    case EK::Float: out = Value::fromDouble(e.dval); type = basic("DOUBLE"); return true;
    case EK::Str:
        // A one-character string literal folds to CHAR, so 'a' is a Char; exprTo turns it back
        // into a string where a String is wanted.
        if (e.text.size() == 1) { out = Value::fromChar(e.text[0].unicode()); type = basic("CHAR"); }
        else { out = Value::fromString(e.text); type = basic("STRING"); }
        return true;
    case EK::Nil: out = Value::nil(); type = basic("NIL"); return true;
    case EK::Name: {
        // Only constants fold: a declared Const or an external constant symbol. Variables,
        // functions and unknown names give false.
        Found f = lookup(e.upper);
        if (!f.sym) return false;
        if (f.sym->k == Sym::Const) { out = f.sym->value; type = f.sym->type; return true; }
        if (f.sym->k == Sym::Ext && f.sym->ext->kind == SymKind::Const) { out = f.sym->ext->value; type = f.sym->ext->type; return true; }
        return false;
    }
    case EK::Unary: {
        Value a;
        const Type* at = nullptr;
        if (!constEval(*e.kids[0], a, at)) return false;
        Cat c = cat(at);
        if (e.op == Tok::Plus && isNumCat(c)) { out = a; type = at; return true; }
        // Negation runs in unsigned arithmetic so the smallest Int64 wraps instead of overflowing:
        // -(-9223372036854775808) stays -9223372036854775808. The operand's type is kept.
        if (e.op == Tok::Minus && isIntCat(c)) { out = Value::fromInt(int64_t(0 - uint64_t(a.i))); type = at; return true; }
        if (e.op == Tok::Minus && c == CFlt) { out = Value::fromDouble(-a.d); type = at; return true; }
        if (e.op == Tok::KwNot && c == CBool) { out = Value::fromBool(!a.b); type = at; return true; }
        // For the 32-bit INTEGER category the complement is cut to 32 bits and sign-extended, so
        // the result stays in 32-bit range, e.g. not 0 gives -1. Other integer categories keep the
        // full 64-bit complement.
        if (e.op == Tok::KwNot && isIntCat(c)) { out = Value::fromInt(c == CInt ? int64_t(int32_t(~a.i)) : ~a.i); type = at; return true; }
        return false;
    }
    case EK::Binary: {
        Value a, b;
        const Type *at = nullptr, *bt = nullptr;
        if (!constEval(*e.kids[0], a, at) || !constEval(*e.kids[1], b, bt)) return false;
        Cat ca = cat(at), cb = cat(bt);
        // wrapRes picks the result type. Two CInt operands give INTEGER, with the value cut to 32
        // bits and sign-extended, e.g. 2147483647 + 1 folds to -2147483648. Any wider operand
        // gives INT64 with the 64-bit value.
        auto wrapRes = [&](int64_t v) {
            if (ca == CInt && cb == CInt) { out = Value::fromInt(int64_t(int32_t(uint32_t(uint64_t(v))))); type = basic("INTEGER"); }
            else { out = Value::fromInt(v); type = basic("INT64"); }
            return true;
        };
        if (isIntCat(ca) && isIntCat(cb)) {
            // The unsigned copies make +, - and * wrap modulo 2^64 rather than overflow signed
            // arithmetic.
            uint64_t x = uint64_t(a.i), y = uint64_t(b.i);
            switch (e.op) {
            case Tok::Plus: return wrapRes(int64_t(x + y));
            case Tok::Minus: return wrapRes(int64_t(x - y));
            case Tok::Star: return wrapRes(int64_t(x * y));
            // Divisors 0 and -1 are not folded, since the smallest Int64 div -1 overflows. Such
            // expressions compile to run-time division instead.
            case Tok::KwDiv: if (b.i == 0 || b.i == -1) return false; return wrapRes(a.i / b.i);
            case Tok::KwMod: if (b.i == 0 || b.i == -1) return false; return wrapRes(a.i % b.i);
            case Tok::KwAnd: return wrapRes(a.i & b.i);
            case Tok::KwOr: return wrapRes(a.i | b.i);
            case Tok::KwXor: return wrapRes(a.i ^ b.i);
            // The shift count keeps only its low six bits, so shl 64 shifts by 0 and shl 65 by 1.
            case Tok::KwShl: return wrapRes(int64_t(x << (y & 63)));
            // For an INTEGER left operand, shr is logical on the low 32 bits: -1 shr 28 gives 15.
            case Tok::KwShr: return wrapRes(int64_t((ca == CInt ? uint64_t(uint32_t(x)) : x) >> (y & 63)));
            // / on two integers always gives DOUBLE, e.g. 7 / 2 folds to 3.5.
            case Tok::Slash: if (b.i == 0) return false; out = Value::fromDouble(double(a.i) / double(b.i)); type = basic("DOUBLE"); return true;
            default: break;
            }
        }
        // Reached for mixed integer and float operands, and also for integer comparisons, because
        // the integer switch above has no comparison cases. Integers are widened to double before
        // they are compared.
        if (isNumCat(ca) && isNumCat(cb)) {
            double x = ca == CFlt ? a.d : double(a.i), y = cb == CFlt ? b.d : double(b.i);
            switch (e.op) {
            case Tok::Plus: out = Value::fromDouble(x + y); type = basic("DOUBLE"); return true;
            case Tok::Minus: out = Value::fromDouble(x - y); type = basic("DOUBLE"); return true;
            case Tok::Star: out = Value::fromDouble(x * y); type = basic("DOUBLE"); return true;
            case Tok::Slash: if (y == 0) return false; out = Value::fromDouble(x / y); type = basic("DOUBLE"); return true;
            default: break;
            }
            int c = x < y ? -1 : (x > y ? 1 : 0);
            switch (e.op) {
            case Tok::Eq: out = Value::fromBool(c == 0); type = basic("BOOLEAN"); return true;
            case Tok::NotEq: out = Value::fromBool(c != 0); type = basic("BOOLEAN"); return true;
            case Tok::Less: out = Value::fromBool(c < 0); type = basic("BOOLEAN"); return true;
            case Tok::LessEq: out = Value::fromBool(c <= 0); type = basic("BOOLEAN"); return true;
            case Tok::Greater: out = Value::fromBool(c > 0); type = basic("BOOLEAN"); return true;
            case Tok::GreaterEq: out = Value::fromBool(c >= 0); type = basic("BOOLEAN"); return true;
            default: return false;
            }
        }
        if (ca == CStr && cb == CStr && e.op == Tok::Plus) {
            // A Char operand becomes a one-character string, so 'a' + 'b' folds to the STRING
            // 'ab'.
            auto s = [](const Value& v) { return v.type == VType::Char ? QString(QChar(v.ch)) : v.s; };
            out = Value::fromString(s(a) + s(b));
            type = basic("STRING");
            return true;
        }
        if (ca == CBool && cb == CBool) {
            switch (e.op) {
            case Tok::KwAnd: out = Value::fromBool(a.b && b.b); break;
            case Tok::KwOr: out = Value::fromBool(a.b || b.b); break;
            case Tok::KwXor: out = Value::fromBool(a.b != b.b); break;
            default: return false;
            }
            // The result keeps the left operand's boolean type.
            type = at;
            return true;
        }
        return false;
    }
    case EK::Call: {
        // Only a call with the callee name in kids[0] and exactly one argument in kids[1] can
        // fold, and only for CHR and ORD.
        if (e.kids.size() != 2 || e.kids[0]->k != EK::Name) return false;
        const QString& n = e.kids[0]->upper;
        if (n != "CHR" && n != "ORD") return false;
        Found f = lookup(n);
        // The name must still resolve to the external routine; a script routine named Chr or Ord
        // shadows it and stops folding.
        if (!f.sym || f.sym->k != Sym::Ext) return false;
        Value a;
        const Type* at = nullptr;
        if (!constEval(*e.kids[1], a, at)) return false;
        // Chr keeps the low 16 bits as a UTF-16 code unit: Chr(65) is 'A', and Chr(65601) wraps to
        // 'A' as well.
        if (n == "CHR" && isIntCat(cat(at))) { out = Value::fromChar(char16_t(a.i)); type = basic("CHAR"); return true; }
        if (n == "ORD" && isOrdinal(at)) { out = Value::fromInt(ordOf(a)); type = basic("INTEGER"); return true; }
        return false;
    }
    case EK::SetCons: {
        // Constant sets hold ordinals 0..255; an element outside that range makes the whole
        // constructor non-constant.
        std::bitset<256> bits;
        const Type* et = nullptr;
        for (auto& k : e.kids) {
            Value lo, hi;
            const Type* t = nullptr;
            if (k->k == EK::Range) {
                if (!constEval(*k->kids[0], lo, t) || !constEval(*k->kids[1], hi, t)) return false;
            } else {
                if (!constEval(*k, lo, t)) return false;
                hi = lo;
            }
            if (!isOrdinal(t)) return false;
            // The element type is that of the last element evaluated. An empty [] leaves et null,
            // and its base becomes BYTE.
            et = t;
            int64_t a = ordOf(lo), b = ordOf(hi);
            // An element below 0 or above 255 gives false. A reversed range such as [5..3] adds no
            // bits.
            if (a < 0 || b > 255) return false;
            for (int64_t i = a; i <= b; ++i) bits.set(size_t(i));
        }
        out = makeSet(bits);
        // Each folded constructor gets a fresh Set type.
        Type* st = newType(TypeKind::Set);
        st->base = et ? et : basic("BYTE");
        type = st;
        return true;
    }
    default: return false;
    }
}

} // namespace quorix::pascal
