// Compiler: conditions as jumps, and references to variables and their parts.
#include "Compiler.h"
#include "CompilerTypes.h"

namespace quorix::pascal {

using namespace ast;
using namespace compile;

void Compiler::condJump(Expr& e, bool jumpIf, std::vector<int>& jumps)
{
    Pos saved = pos_;
    pos_ = e.pos;
    // `jumps` collects the placeholder jumps this call emits; each is taken when `e` evaluates to
    // `jumpIf`, and otherwise control falls through. The caller patches their targets. `pos_` is
    // restored on every return so that errors inside operands report their own position.
    if (e.k == EK::Unary && e.op == Tok::KwNot) {
        int mark = fs_->nextReg;
        // Only a Boolean `not` inverts the jump; an integer one is a value.
        Value v;
        const Type* t = nullptr;
        if (!constEval(e, v, t)) {
            // If the `not` operand does not fold to a constant, it is compiled with the jump sense
            // flipped. For example, `not (a < b)` with jumpIf=false becomes jump-if-true on `a <
            // b`. If it does fold, control falls through to the value path at the end.
            condJump(*e.kids[0], !jumpIf, jumps);
            freeTo(mark);
            pos_ = saved;
            return;
        }
    }
    if (e.k == EK::Binary && (e.op == Tok::KwAnd || e.op == Tok::KwOr)) {
        bool isAnd = e.op == Tok::KwAnd;
        // Short-circuit: for `and` with jumpIf=false, or `or` with jumpIf=true, either operand
        // alone decides the outcome, so both operands share the caller's target.
        if (isAnd != jumpIf) {
            // and/jump-if-false, or/jump-if-true: both operands jump to the same place.
            condJump(*e.kids[0], jumpIf, jumps);
            condJump(*e.kids[1], jumpIf, jumps);
        } else {
            // In the opposite case, such as `a and b` with jumpIf=true, a false `a` must skip the
            // test of `b`. Those skip jumps land just after `b`'s code, where control falls
            // through.
            std::vector<int> skip;
            condJump(*e.kids[0], !jumpIf, skip);
            condJump(*e.kids[1], jumpIf, jumps);
            patchAll(skip, here());
        }
        pos_ = saved;
        return;
    }
    int mark = fs_->nextReg;
    if (e.k == EK::Binary && (e.op == Tok::Eq || e.op == Tok::NotEq || e.op == Tok::Less || e.op == Tok::LessEq
                              || e.op == Tok::Greater || e.op == Tok::GreaterEq)) {
        Value rv;
        const Type* rt = nullptr;
        // The fused immediate form carries the constant as an int operand, so it is used only when
        // the right side folds to an Int that fits in 32 bits.
        bool rConst = constEval(*e.kids[1], rv, rt) && rv.type == VType::Int && rv.i >= INT32_MIN && rv.i <= INT32_MAX;
        ER l = expr(*e.kids[0]);
        if (isIntCat(cat(l.type)) || cat(l.type) == CEnum) {
            Tok op = e.op;
            // When jumping on false, the operator is negated so that the fused jump is taken when
            // the original test fails. For example, `x < 5` with jumpIf=false emits the GreaterEq
            // form; the default case maps GreaterEq to Less.
            if (!jumpIf) {
                switch (op) {
                case Tok::Eq: op = Tok::NotEq; break;
                case Tok::NotEq: op = Tok::Eq; break;
                case Tok::Less: op = Tok::GreaterEq; break;
                case Tok::LessEq: op = Tok::Greater; break;
                case Tok::Greater: op = Tok::LessEq; break;
                default: op = Tok::Less; break;
                }
            }
            // The index is added to JEqIK or JEqI, so the opcode arithmetic assumes the six jump
            // opcodes follow in the order Eq, NotEq, Less, LessEq, Greater, GreaterEq.
            int idx = op == Tok::Eq ? 0 : op == Tok::NotEq ? 1 : op == Tok::Less ? 2 : op == Tok::LessEq ? 3 : op == Tok::Greater ? 4 : 5;
            // QWord order needs the unsigned compare: no fused signed jump.
            bool relational = e.op != Tok::Eq && e.op != Tok::NotEq;
            if (rConst && !(relational && isQWord(l.type)) && (isIntCat(cat(rt)) || cat(rt) == CEnum)) {
                jumps.push_back(put(Op(int(Op::JEqIK) + idx), l.reg, int(rv.i), 0));
                freeTo(mark);
                pos_ = saved;
                return;
            }
            ER r = expr(*e.kids[1]);
            // Register-to-register fused jump: the right side must be an integer, or both sides
            // must be enums. Relational tests with a QWord on either side go to `compare` instead.
            if (!(relational && (isQWord(l.type) || isQWord(r.type))) && (isIntCat(cat(r.type)) || (cat(r.type) == CEnum && cat(l.type) == CEnum))) {
                jumps.push_back(put(Op(int(Op::JEqI) + idx), l.reg, r.reg, 0));
                freeTo(mark);
                pos_ = saved;
                return;
            }
            // `compare` receives the original, un-negated operator, so the direction of the jump
            // is chosen here with JT or JF.
            ER c = compare(e.op, l, r, -1, e.pos);
            jumps.push_back(put(jumpIf ? Op::JT : Op::JF, c.reg, 0));
            freeTo(mark);
            pos_ = saved;
            return;
        }
        ER r = expr(*e.kids[1]);
        // A set constructor on the right is converted to the left side's set type before the two
        // are compared.
        if (cat(l.type) == CSet && e.kids[1]->k == EK::SetCons) r = convert(r, l.type, -1, e.pos);
        ER c = compare(e.op, l, r, -1, e.pos);
        jumps.push_back(put(jumpIf ? Op::JT : Op::JF, c.reg, 0));
        freeTo(mark);
        pos_ = saved;
        return;
    }
    // Any other expression is evaluated as BOOLEAN and tested.
    ER v = exprTo(e, basic("BOOLEAN"));
    jumps.push_back(put(jumpIf ? Op::JT : Op::JF, v.reg, 0));
    freeTo(mark);
    pos_ = saved;
}

int Compiler::refOf(Expr& e, const Type*& type)
{
    pos_ = e.pos;
    // The guard struct decrements `depthGuard_` whenever the function returns, so recursion
    // through Index and Member keeps the count balanced.
    if (++depthGuard_ > 600) fail(QStringLiteral("Expression nested too deeply"), e.pos);
    struct G { int& d; ~G() { --d; } } guard{depthGuard_};
    switch (e.k) {
    case EK::Name: {
        Found f = lookup(e.upper);
        if (!f.sym) fail(QStringLiteral("Undeclared identifier: '%1'").arg(e.text), e.pos);
        const Sym& s = *f.sym;
        // Naming an enclosing function yields its result slot, register 0 of that function's
        // frame; `exitStmt` also writes results there. `hops` counts how many frames outward the
        // match is.
        if (s.k == Sym::Func) {
            // Assigning to the function's name sets its Result.
            int hops = 0;
            for (FState* st = fs_; st; st = st->outer, ++hops) {
                if (st->nameUpper == e.upper && st->resultType) {
                    type = st->resultType;
                    int r = allocReg();
                    if (hops == 0) put(Op::RefL, r, 0);
                    else put(Op::RefUp, r, hops, 0);
                    return r;
                }
            }
        }
        if (s.k == Sym::WithField) {
            type = s.type;
            int r = allocReg();
            put(Op::RefField, r, s.withReg, s.index);
            return r;
        }
        if (s.k == Sym::Ext && s.ext->kind == SymKind::ParentVar) {
            type = s.ext->type;
            int r = allocReg();
            put(Op::RefPG, r, importIndex(ImportKind::ParentVar, QString(), e.upper));
            return r;
        }
        if (s.k != Sym::Var) fail(QStringLiteral("Variable required"), e.pos);
        type = s.type;
        int r = allocReg();
        // Globals (depth < 0) use RefG. In the current frame, a by-reference parameter already
        // holds a reference, so it is copied with Move; an ordinary local gets a fresh reference.
        // Outer frames use the same pair of choices through LoadUp or RefUp.
        if (s.depth < 0) put(Op::RefG, r, s.index);
        else if (f.hops == 0) put(s.isRef ? Op::Move : Op::RefL, r, s.index);
        else {
            put(s.isRef ? Op::LoadUp : Op::RefUp, r, f.hops, s.index);
        }
        return r;
    }
    case EK::Index: {
        const Type* bt = nullptr;
        int base = refOf(*e.kids[0], bt);
        // Each index after the first applies to the element type of the previous step, so `a[1,2]`
        // emits two chained RefIndex instructions. Once the base is a Variant, the type becomes
        // null for the rest of the chain.
        for (size_t i = 1; i < e.kids.size(); ++i) {
            Cat c = cat(bt);
            if (c != CArr && c != CVar) fail(QStringLiteral("Array type required"), e.pos);
            ER ix = expr(*e.kids[i]);
            if (!isOrdinal(ix.type) && cat(ix.type) != CVar) fail(QStringLiteral("Ordinal type required"), e.kids[i]->pos);
            // Char indexes are converted to integers before indexing.
            if (ix.type && ix.type->kind == TypeKind::Char) { int t = allocReg(); put(Op::C2I, t, ix.reg); ix.reg = t; }
            int r = allocReg();
            put(Op::RefIndex, r, base, ix.reg);
            // The extra operand x=1 marks indexing into an open array or an array of const.
            if (bt && (bt->kind == TypeKind::OpenArray || bt->kind == TypeKind::ArrayOfConst)) fn().code.back().x = 1;
            base = r;
            bt = c == CVar ? nullptr : bt->base;
        }
        type = bt;
        return base;
    }
    case EK::Member: {
        const Type* bt = nullptr;
        int base = refOf(*e.kids[0], bt);
        if (!bt || bt->kind != TypeKind::Record) fail(QStringLiteral("Variable required"), e.pos);
        // Record fields are addressed by their position in `fields`, found by comparing upper-case
        // names.
        for (size_t i = 0; i < bt->fields.size(); ++i) {
            if (bt->fields[i].upper == e.upper) {
                int r = allocReg();
                put(Op::RefField, r, base, int(i));
                type = bt->fields[i].type;
                return r;
            }
        }
        fail(QStringLiteral("Undeclared identifier: '%1'").arg(e.text), e.pos);
    }
    default: fail(QStringLiteral("Variable required"), e.pos);
    }
}

} // namespace quorix::pascal
