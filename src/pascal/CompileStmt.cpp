// Compiler: statements, assignments, loops, exception handling.
#include "Compiler.h"

namespace quorix::pascal {

using namespace ast;

void Compiler::stmt(Stmt& s)
{
    Pos saved = pos_;
    pos_ = s.pos;
    if (++depthGuard_ > 600) fail(QStringLiteral("Statement nested too deeply"), s.pos);
    // Registers allocated while compiling the statement are released afterwards, so temporaries do
    // not pile up across a statement list.
    int mark = fs_->nextReg;
    switch (s.k) {
    case SK::Compound: stmts(s.body); break;
    case SK::Assign: assign(*s.e1, *s.e2); break;
    case SK::Call:
        // A call statement whose expression is an indexing is rejected.
        if (s.e1->k == EK::Index) fail(QStringLiteral("Statement expected"), s.pos);
        callExpr(*s.e1, -1, false);
        break;
    case SK::If: ifStmt(s); break;
    case SK::Case: caseStmt(s); break;
    case SK::For: forStmt(s); break;
    case SK::ForIn: forInStmt(s); break;
    case SK::While: whileStmt(s); break;
    case SK::Repeat: repeatStmt(s); break;
    case SK::Break: breakStmt(false, s.pos); break;
    case SK::Continue: breakStmt(true, s.pos); break;
    case SK::Exit: exitStmt(s); break;
    case SK::With: withStmt(s); break;
    case SK::TryExcept: tryExcept(s); break;
    case SK::TryFinally: tryFinally(s); break;
    case SK::Raise: raiseStmt(s); break;
    case SK::Empty: break;
    }
    freeTo(mark);
    --depthGuard_;
    pos_ = saved;
}

namespace {
// s := s + a + b: the pieces after the leading `s`, when the sum starts with it.
bool appendPieces(Expr& rhs, const QString& upper, std::vector<Expr*>& pieces)
{
    // The sum `s + a + b` parses as `((s + a) + b)`. Walking the left spine collects `[b, a]` in
    // reverse, and the leftmost operand must be the same name. The pieces are then reversed into
    // source order `[a, b]`. A sum such as `t + s`, or a right side with no `+`, returns false.
    Expr* e = &rhs;
    std::vector<Expr*> rev;
    while (e->k == EK::Binary && e->op == Tok::Plus) {
        rev.push_back(e->kids[1].get());
        e = e->kids[0].get();
    }
    if (e->k != EK::Name || e->upper != upper || rev.empty()) return false;
    pieces.assign(rev.rbegin(), rev.rend());
    return true;
}
} // namespace

void Compiler::assign(Expr& lhs, Expr& rhs)
{
    pos_ = lhs.pos;
    if (lhs.k == EK::Name) {
        Found f = lookup(lhs.upper);
        // Fast paths apply only to plain non-reference variables that are global or belong to the
        // current frame.
        if (f.sym && f.sym->k == Sym::Var && !f.sym->isRef && (f.sym->depth < 0 || f.hops == 0)) {
            const Sym s = *f.sym;
            std::vector<Expr*> pieces;
            if (s.type && s.type->kind == TypeKind::String && appendPieces(rhs, lhs.upper, pieces)) {
                // Appending to a string variable grows it in place when it is not shared.
                for (Expr* p : pieces) {
                    int mark = fs_->nextReg;
                    // Each piece gets its own register mark, so temporaries are freed between
                    // appends.
                    ER v = exprTo(*p, s.type);
                    pos_ = lhs.pos;
                    put(s.depth < 0 ? Op::AppendG : Op::Append, s.index, v.reg);
                    freeTo(mark);
                }
                return;
            }
            // A local variable lives in register `s.index`, so the value is computed straight into
            // it and no store is needed.
            if (s.depth >= 0) {
                exprTo(rhs, s.type, s.index);
                return;
            }
        }
    }
    // General path: the target type steers the conversion of the right side. A Void result means
    // the right side produced no value.
    const Type* t = lhsType(lhs);
    int mark = fs_->nextReg;
    ER v = exprTo(rhs, t);
    if (v.type && v.type->kind == TypeKind::Void) fail(QStringLiteral("Expression expected"), rhs.pos);
    pos_ = lhs.pos;
    storeTo(lhs, v.reg, t);
    freeTo(mark);
}

void Compiler::storeTo(Expr& lhs, int reg, const Type* t)
{
    pos_ = lhs.pos;
    switch (lhs.k) {
    case EK::Name: {
        Found f = lookup(lhs.upper);
        if (!f.sym) fail(QStringLiteral("Undeclared identifier: '%1'").arg(lhs.text), lhs.pos);
        const Sym s = *f.sym;
        if (s.k == Sym::Var) {
            if (s.depth < 0) { put(Op::StoreG, s.index, reg); return; }
            if (f.hops == 0) {
                if (s.isRef) put(Op::StoreRef, s.index, reg);
                else if (s.index != reg) put(Op::Move, s.index, reg);
                return;
            }
            // A by-reference variable in an outer frame is reached by loading its stored
            // reference, then storing through it.
            if (s.isRef) {
                int r = allocReg();
                put(Op::LoadUp, r, f.hops, s.index);
                put(Op::StoreRef, r, reg);
            } else {
                put(Op::StoreUp, f.hops, s.index, reg);
            }
            return;
        }
        if (s.k == Sym::Ext && s.ext->kind == SymKind::ParentVar) {
            put(Op::StorePG, importIndex(ImportKind::ParentVar, QString(), lhs.upper), reg);
            return;
        }
        // Inside `with obj do`, a bare name can only be assigned if it is a non-indexed, writable
        // property of the `with` object.
        if (s.k == Sym::WithMember) {
            ClassInfo::Member m = s.withClass->find(lhs.upper);
            if (!m.prop || !m.prop->indexTypes.empty()) fail(QStringLiteral("Left side cannot be assigned to"), lhs.pos);
            if (m.prop->readOnly) fail(QStringLiteral("Cannot assign to a read-only property"), lhs.pos);
            put(Op::SetProp, s.withReg, importIndex(ImportKind::Prop, m.where->upper, lhs.upper), reg);
            return;
        }
        // Remaining symbol kinds, such as record fields opened by `with`, are stored through a
        // reference built by `refOf`.
        const Type* tt = nullptr;
        int r = refOf(lhs, tt);
        put(Op::StoreRef, r, reg);
        return;
    }
    case EK::Member: {
        Expr& base = *lhs.kids[0];
        const Type* bt = nullptr;
        bool addressable = base.k == EK::Name || base.k == EK::Member || base.k == EK::Index;
        if (addressable) bt = lhsType(base);
        // A record base is addressable storage, so the field is written through a reference. Any
        // other base is evaluated as an object value.
        if (bt && bt->kind == TypeKind::Record) {
            const Type* tt = nullptr;
            int r = refOf(lhs, tt);
            put(Op::StoreRef, r, reg);
            return;
        }
        ER o = expr(base);
        if (o.type && o.type->kind == TypeKind::Class) {
            ClassInfo::Member m = o.type->cls->find(lhs.upper);
            if (!m) fail(QStringLiteral("Undeclared identifier: '%1'").arg(lhs.text), lhs.pos);
            if (!m.prop || !m.prop->indexTypes.empty()) fail(QStringLiteral("Left side cannot be assigned to"), lhs.pos);
            if (m.prop->readOnly) fail(QStringLiteral("Cannot assign to a read-only property"), lhs.pos);
            pos_ = lhs.pos;
            put(Op::SetProp, o.reg, importIndex(ImportKind::Prop, m.where->upper, lhs.upper), reg);
            return;
        }
        // An untyped or Variant base is assigned by member name at run time.
        if (!o.type || o.type->kind == TypeKind::Variant) {
            put(Op::SetMember, o.reg, konst(Value::fromString(lhs.upper)), reg);
            return;
        }
        fail(QStringLiteral("Left side cannot be assigned to"), lhs.pos);
    }
    case EK::Index: {
        Expr& base = *lhs.kids[0];
        std::vector<Expr*> idx;
        for (size_t i = 1; i < lhs.kids.size(); ++i) idx.push_back(lhs.kids[i].get());
        // Indexed property (obj.Items[i] := v) or default property (obj[i] := v).
        const PropInfo* prop = nullptr;
        const ClassInfo* where = nullptr;
        int objReg = -1;
        if (base.k == EK::Member) {
            const Type* obt = nullptr;
            Expr& ob = *base.kids[0];
            // The static type of the object is resolved so that `obj.Items[i]` can be recognised
            // as an indexed property rather than an array element.
            if (ob.k == EK::Name || ob.k == EK::Member || ob.k == EK::Index) {
                if (ob.k == EK::Name) {
                    Found f = lookup(ob.upper);
                    if (f.sym && f.sym->k == Sym::Var) obt = f.sym->type;
                    else if (f.sym && f.sym->k == Sym::Ext && f.sym->ext->kind == SymKind::Object) obt = f.sym->ext->type;
                    else if (f.sym && f.sym->k == Sym::WithField) obt = f.sym->type;
                } else {
                    obt = lhsType(ob);
                }
            }
            if (obt && obt->kind == TypeKind::Class) {
                ClassInfo::Member m = obt->cls->find(base.upper);
                if (m.prop && !m.prop->indexTypes.empty()) {
                    prop = m.prop;
                    where = m.where;
                    objReg = expr(ob).reg;
                }
            }
        }
        const Type* bt = prop ? nullptr : ((base.k == EK::Name || base.k == EK::Member || base.k == EK::Index) ? lhsType(base) : nullptr);
        // A class written with brackets directly, as in `obj[i]`, uses the class's default
        // property. Its absence is an error.
        if (!prop && bt && bt->kind == TypeKind::Class) {
            prop = bt->cls->defaultProp();
            if (!prop) fail(QStringLiteral("Class does not have a default property"), lhs.pos);
            where = prop->owner;
            objReg = expr(base).reg;
        }
        if (prop) {
            size_t n = prop->indexTypes.size();
            if (idx.size() != n) fail(QStringLiteral("Wrong number of indexes"), lhs.pos);
            if (prop->readOnly) fail(QStringLiteral("Cannot assign to a read-only property"), lhs.pos);
            // The register block holds b+1 = object, b+2 .. b+1+n = indexes, b+2+n = value. The
            // operand 2+n counts from b+1; for example n=1 gives 3, covering b+1 through b+3.
            int b = allocReg(2 + int(n) + 1);
            put(Op::Move, b + 1, objReg);
            for (size_t i = 0; i < n; ++i) {
                int mark = fs_->nextReg;
                exprTo(*idx[i], prop->indexTypes[i], b + 2 + int(i));
                freeTo(mark);
            }
            put(Op::Move, b + 2 + int(n), reg);
            pos_ = lhs.pos;
            put(Op::SetIProp, b, importIndex(ImportKind::Prop, where->upper, prop->upper), 2 + int(n));
            return;
        }
        // A single index into a String writes one character through a reference to the string.
        if (bt && bt->kind == TypeKind::String && idx.size() == 1) {
            const Type* tt = nullptr;
            int r = refOf(base, tt);
            ER ix = exprTo(*idx[0], basic("INTEGER"));
            pos_ = lhs.pos;
            put(Op::SetChar, r, ix.reg, reg);
            return;
        }
        const Type* tt = nullptr;
        int r = refOf(lhs, tt);
        put(Op::StoreRef, r, reg);
        return;
    }
    default: fail(QStringLiteral("Left side cannot be assigned to"), lhs.pos);
    }
}

void Compiler::ifStmt(Stmt& s)
{
    std::vector<int> jf;
    // The condition jumps on false, past the then-branch. With an else-branch, the then-branch
    // ends in a jump over the else code.
    condJump(*s.e1, false, jf);
    if (s.s1) stmt(*s.s1);
    if (s.s2) {
        int j = put(Op::Jmp);
        patchAll(jf, here());
        stmt(*s.s2);
        patch(j, here());
    } else {
        patchAll(jf, here());
    }
}

void Compiler::whileStmt(Stmt& s)
{
    // The condition sits after the body and the loop is entered by jumping to it, so each
    // iteration costs one conditional jump back to `body`.
    int j = put(Op::Jmp);
    int body = here();
    // Each loop records how many handlers were open at its start, so `break` and `continue` leave
    // only the handlers opened inside the loop.
    fs_->loops.push_back(Loop{{}, {}, fs_->handlers.size()});
    if (s.s1) stmt(*s.s1);
    Loop L = fs_->loops.back();
    fs_->loops.pop_back();
    int cond = here();
    patch(j, cond);
    // `continue` re-tests the condition, and `break` lands after the loop.
    patchAll(L.continues, cond);
    std::vector<int> jt;
    pos_ = s.e1->pos;
    condJump(*s.e1, true, jt);
    patchAll(jt, body);
    patchAll(L.breaks, here());
}

void Compiler::repeatStmt(Stmt& s)
{
    int body = here();
    fs_->loops.push_back(Loop{{}, {}, fs_->handlers.size()});
    stmts(s.body);
    Loop L = fs_->loops.back();
    fs_->loops.pop_back();
    patchAll(L.continues, here());
    std::vector<int> jf;
    pos_ = s.e1->pos;
    // `until` loops back to the body while its condition is false. `continue` goes to the
    // condition test.
    condJump(*s.e1, false, jf);
    patchAll(jf, body);
    patchAll(L.breaks, here());
}

void Compiler::forStmt(Stmt& s)
{
    Expr& var = *s.e1;
    Found f = lookup(var.upper);
    if (!f.sym || f.sym->k != Sym::Var) fail(QStringLiteral("Variable required"), var.pos);
    const Sym v = *f.sym;
    if (!isOrdinal(v.type)) fail(QStringLiteral("Ordinal type required"), var.pos);
    const Type* intT = basic("INT64");
    // In the direct case the loop variable's own register is the counter. Otherwise an INT64
    // counter is kept in fresh registers and stored into the variable each iteration.
    bool direct = isIntegerType(v.type) && v.depth >= 0 && f.hops == 0 && !v.isRef;
    int counter, limit;
    auto toInt = [&](ER r) -> ER {
        // Char and Boolean bounds are converted to integers so the counter can be compared and
        // stepped.
        if (r.type && r.type->kind == TypeKind::Char) { int t = allocReg(); put(Op::C2I, t, r.reg); return {t, intT}; }
        if (r.type && r.type->kind == TypeKind::Boolean) { int t = allocReg(); put(Op::B2I, t, r.reg); return {t, intT}; }
        return r;
    };
    if (direct) {
        counter = v.index;
        // The start value is computed into a temporary and moved into the variable only after the
        // limit is evaluated. An end expression that reads the variable therefore sees its value
        // before the loop.
        ER st = exprTo(*s.e2, v.type);
        limit = allocReg();
        exprTo(*s.e3, v.type, limit);
        put(Op::Move, counter, st.reg);
    } else {
        counter = allocReg();
        limit = allocReg();
        ER st = toInt(exprTo(*s.e2, v.type));
        put(Op::Move, counter, st.reg);
        ER en = toInt(exprTo(*s.e3, v.type));
        put(Op::Move, limit, en.reg);
    }
    // The loop is skipped entirely when the start is already past the limit: above it for `to`,
    // below it for `downto`. The limit is evaluated only once.
    int jEnd = put(s.down ? Op::JLtI : Op::JGtI, counter, limit, 0);
    int body = here();
    if (!direct) {
        int t = allocReg();
        // The integer counter is converted back to the variable's Char or Boolean type before it
        // is stored.
        if (v.type->kind == TypeKind::Char) put(Op::I2C, t, counter);
        else if (v.type->kind == TypeKind::Boolean) put(Op::I2B, t, counter);
        else put(Op::Move, t, counter);
        storeTo(var, t, v.type);
    }
    fs_->loops.push_back(Loop{{}, {}, fs_->handlers.size()});
    if (s.s1) stmt(*s.s1);
    Loop L = fs_->loops.back();
    fs_->loops.pop_back();
    patchAll(L.continues, here());
    pos_ = s.pos;
    // The ForI or ForD instruction closes the loop using the counter, the limit and the body
    // address. `continue` targets this instruction.
    put(s.down ? Op::ForD : Op::ForI, counter, limit, body);
    patch(jEnd, here());
    patchAll(L.breaks, here());
}

void Compiler::forInStmt(Stmt& s)
{
    Expr& var = *s.e1;
    const Type* vt = lhsType(var);
    ER coll = expr(*s.e2);
    // The collection is copied to its own register so the loop reads the same value throughout.
    int c = allocReg();
    put(Op::Move, c, coll.reg);
    const Type* elemT = nullptr;
    bool setOfChar = false, setOfBool = false;
    if (!coll.type || coll.type->kind == TypeKind::Variant) elemT = nullptr;
    else if (coll.type->kind == TypeKind::String || coll.type->kind == TypeKind::Char) elemT = basic("CHAR");
    else if (coll.type->kind == TypeKind::Set) {
        elemT = coll.type->base;
        setOfChar = elemT && elemT->kind == TypeKind::Char;
        setOfBool = elemT && elemT->kind == TypeKind::Boolean;
    } else if (coll.type->kind == TypeKind::StaticArray || coll.type->kind == TypeKind::DynArray || coll.type->kind == TypeKind::OpenArray)
        elemT = coll.type->base;
    else fail(QStringLiteral("Cannot iterate over this type"), s.e2->pos);
    // The length is read once. For example, an empty string gives n=0, and JGeI skips straight
    // past the body.
    int n = allocReg();
    put(Op::IterLen, n, c);
    int i = allocReg();
    put(Op::LoadI, i, 0);
    int jEnd = put(Op::JGeI, i, n, 0);
    int body = here();
    int t = allocReg();
    put(Op::IterGet, t, c, i);
    // Set elements come back as integers, so sets of Char or Boolean are converted to their
    // element type.
    if (setOfChar) put(Op::I2C, t, t);
    if (setOfBool) put(Op::I2B, t, t);
    ER ev = convert(ER{t, elemT}, vt, t, var.pos);
    storeTo(var, ev.reg, vt);
    fs_->loops.push_back(Loop{{}, {}, fs_->handlers.size()});
    if (s.s1) stmt(*s.s1);
    Loop L = fs_->loops.back();
    fs_->loops.pop_back();
    patchAll(L.continues, here());
    // The index steps by one, and the body repeats while i < n.
    put(Op::AddIK, i, i, 1);
    put(Op::JLtI, i, n, body);
    patch(jEnd, here());
    patchAll(L.breaks, here());
}

void Compiler::caseStmt(Stmt& s)
{
    ER sel = expr(*s.e1);
    bool ordinal = isOrdinal(sel.type);
    int sr = sel.reg;
    // Char and Boolean selectors are converted to integers so that ordinal labels compare as
    // integer immediates.
    if (ordinal && sel.type->kind == TypeKind::Char) { sr = allocReg(); put(Op::C2I, sr, sel.reg); }
    else if (ordinal && sel.type->kind == TypeKind::Boolean) { sr = allocReg(); put(Op::B2I, sr, sel.reg); }
    auto ordConst = [&](Expr& e) -> int64_t {
        Value v;
        const Type* t = nullptr;
        if (!constEval(e, v, t)) fail(QStringLiteral("Constant expression expected"), e.pos);
        if (!isOrdinal(t)) fail(QStringLiteral("Ordinal type required"), e.pos);
        if (t->kind == TypeKind::Char) return v.ch;
        if (t->kind == TypeKind::Boolean) return v.b;
        return v.i;
    };
    std::vector<int> ends;
    for (auto& b : s.branches) {
        std::vector<int> toBody;
        for (auto& l : b.labels) {
            pos_ = l->pos;
            // Ordinal labels must fold to constants that fit in 32 bits, the size of the jump
            // immediate.
            if (ordinal) {
                if (l->k == EK::Range) {
                    int64_t lo = ordConst(*l->kids[0]), hi = ordConst(*l->kids[1]);
                    if (lo < INT32_MIN || hi > INT32_MAX) fail(QStringLiteral("Case label out of range"), l->pos);
                    // For a range `1..5` with selector 7: the selector is not below 1, so there is
                    // no skip; it is not at most 5, so there is no jump to the body. Control moves
                    // on to the next label.
                    int j1 = put(Op::JLtIK, sr, int(lo), 0);
                    toBody.push_back(put(Op::JLeIK, sr, int(hi), 0));
                    patch(j1, here());
                } else {
                    int64_t v = ordConst(*l);
                    if (v < INT32_MIN || v > INT32_MAX) fail(QStringLiteral("Case label out of range"), l->pos);
                    toBody.push_back(put(Op::JEqIK, sr, int(v), 0));
                }
            } else {
                // Non-ordinal selectors compare at run time against label expressions, which are
                // evaluated each time they are tested.
                int mark = fs_->nextReg;
                int t = allocReg();
                if (l->k == EK::Range) {
                    ER lo = expr(*l->kids[0]);
                    ER hi = expr(*l->kids[1]);
                    put(Op::VGe, t, sr, lo.reg);
                    int j1 = put(Op::JF, t, 0);
                    put(Op::VLe, t, sr, hi.reg);
                    toBody.push_back(put(Op::JT, t, 0));
                    patch(j1, here());
                } else {
                    ER v = expr(*l);
                    put(Op::VEq, t, sr, v.reg);
                    toBody.push_back(put(Op::JT, t, 0));
                }
                freeTo(mark);
            }
        }
        // If no label of this branch matches, control jumps to the next branch. Branches are tried
        // in source order and the first match wins.
        int jNext = put(Op::Jmp);
        patchAll(toBody, here());
        if (b.body) stmt(*b.body);
        ends.push_back(put(Op::Jmp));
        patch(jNext, here());
    }
    // The else statements run only when every branch has been passed by.
    stmts(s.elseList);
    patchAll(ends, here());
}

void Compiler::leaveHandlers(size_t downTo)
{
    // Unwinding runs from the innermost open handler outwards to `downTo`, emitting the leave code
    // for each one.
    for (size_t k = fs_->handlers.size(); k > downTo; --k) {
        Handler& h = fs_->handlers[k - 1];
        if (h.kind == Handler::HandlerBody) {
            put(Op::ExcLeave);
        } else if (h.kind == Handler::Except) {
            put(Op::PopH);
        } else {
            put(Op::PopH);
            // For a finally, `pend` is loaded with li+2, the index just after the Jmp below, and
            // the Jmp is queued for `tryFinally` to patch onto the finally code.
            int li = put(Op::LoadI, h.pendReg, 0);
            fn().code[size_t(li)].b = li + 2;
            h.toFinally.push_back(put(Op::Jmp));
        }
    }
}

void Compiler::breakStmt(bool isContinue, const Pos& p)
{
    if (fs_->loops.empty()) fail(QStringLiteral("BREAK or CONTINUE outside of loop"), p);
    // Only handlers opened inside the innermost loop are left before the jump.
    size_t depth = fs_->loops.back().handlerDepth;
    leaveHandlers(depth);
    int j = put(Op::Jmp);
    if (isContinue) fs_->loops.back().continues.push_back(j);
    else fs_->loops.back().breaks.push_back(j);
}

void Compiler::exitStmt(Stmt& s)
{
    if (s.e1) {
        if (!fs_->resultType) fail(QStringLiteral("Procedure cannot return a value"), s.pos);
        // The result value goes into register 0, the result slot that `refOf` also uses for the
        // function's name.
        exprTo(*s.e1, fs_->resultType, 0);
    }
    // Exit leaves every open handler in the function before jumping to the exit code.
    leaveHandlers(0);
    fs_->exitJumps.push_back(put(Op::Jmp));
}

void Compiler::tryExcept(Stmt& s)
{
    int exc = allocReg();
    // The TryExcept target is patched below to the handler code, and `exc` is the register that
    // holds the exception there.
    int t = put(Op::TryExcept, 0, exc);
    fs_->handlers.push_back(Handler{Handler::Except, -1, {}});
    stmts(s.body);
    fs_->handlers.pop_back();
    // On normal completion the handler is popped and the handler code is skipped.
    put(Op::PopH);
    int jEnd = put(Op::Jmp);
    patch(t, here());
    put(Op::ExcEnter, exc);
    // The handler code is marked as HandlerBody so that `break`, `continue` or `exit` inside it
    // emit ExcLeave.
    fs_->handlers.push_back(Handler{Handler::HandlerBody, -1, {}});
    std::vector<int> ends;
    for (auto& h : s.handlers) {
        pos_ = h.pos;
        const ClassInfo* cls = reg_.findClass(h.className);
        if (!cls) fail(QStringLiteral("Undeclared identifier: '%1'").arg(h.className), h.pos);
        int tmp = allocReg();
        // The `on` clauses are tested in order with IsClass against the exception. A failed test
        // falls through to the next clause.
        put(Op::IsClass, tmp, exc, importIndex(ImportKind::Class, QString(), cls->upper));
        int jn = put(Op::JF, tmp, 0);
        fs_->scopes.emplace_back();
        // The clause variable is bound in a fresh scope to the `exc` register, which is marked as
        // named.
        if (!h.varName.isEmpty()) {
            Sym e;
            e.k = Sym::Var;
            e.type = cls->type;
            e.index = exc;
            if (fs_->named.size() <= size_t(exc)) fs_->named.resize(size_t(exc) + 1);
            fs_->named[size_t(exc)] = true;
            e.depth = fs_->depth;
            fs_->scopes.back().insert(h.varName, e);
        }
        if (h.body) stmt(*h.body);
        fs_->scopes.pop_back();
        ends.push_back(put(Op::Jmp));
        patch(jn, here());
    }
    if (s.hasElseHandler) {
        stmts(s.elseList);
        ends.push_back(put(Op::Jmp));
    } else {
        // No handler matched: the exception goes on.
        put(Op::ExcLeave);
        put(Op::Raise, exc);
    }
    patchAll(ends, here());
    put(Op::ExcLeave);
    fs_->handlers.pop_back();
    patch(jEnd, here());
}

void Compiler::tryFinally(Stmt& s)
{
    int pend = allocReg();
    int t = put(Op::TryFinally, 0, pend);
    fs_->handlers.push_back(Handler{Handler::Finally, pend, {}});
    // Jumps that leave the body through `break`, `continue` or `exit` are collected in the
    // handler's `toFinally` list. The handler is copied before it is popped so that list survives.
    stmts(s.body);
    Handler h = fs_->handlers.back();
    fs_->handlers.pop_back();
    put(Op::PopH);
    // On normal completion, `pend` is set to empty and control falls into the finally code.
    // Exceptions, via the TryFinally target, and early exits, via `toFinally`, reach the same
    // code.
    put(Op::Init, pend, InitEmpty);
    int fin = here();
    patch(t, fin);
    patchAll(h.toFinally, fin);
    stmts(s.elseList);
    put(Op::EndFin, pend);
}

void Compiler::withStmt(Stmt& s)
{
    size_t scopes = 0;
    for (auto& w : s.withs) {
        pos_ = w->pos;
        const Type* t = nullptr;
        bool addressable = w->k == EK::Name || w->k == EK::Member || w->k == EK::Index;
        if (addressable) {
            // Only variables (and object expressions) can be the subject of `with`.
            if (w->k == EK::Name) {
                Found f = lookup(w->upper);
                if (f.sym && (f.sym->k == Sym::Var || f.sym->k == Sym::WithField)) t = f.sym->type;
                else if (f.sym && f.sym->k == Sym::Ext && f.sym->ext->kind == SymKind::Object) t = f.sym->ext->type;
            } else {
                t = lhsType(*w);
            }
        }
        fs_->scopes.emplace_back();
        ++scopes;
        // For a record, a reference is kept in register `keep`, and each field becomes a WithField
        // symbol addressed by its position.
        if (t && t->kind == TypeKind::Record) {
            const Type* rt = nullptr;
            int ref = refOf(*w, rt);
            int keep = allocReg();
            put(Op::Move, keep, ref);
            for (size_t i = 0; i < rt->fields.size(); ++i) {
                Sym f;
                f.k = Sym::WithField;
                f.type = rt->fields[i].type;
                f.index = int(i);
                f.withReg = keep;
                fs_->scopes.back().insert(rt->fields[i].upper, f);
            }
            continue;
        }
        int keep = allocReg();
        ER o = expr(*w, keep);
        if (!o.type || o.type->kind != TypeKind::Class) fail(QStringLiteral("Record or object required"), w->pos);
        // Members of the class and its ancestors are added in order from the derived class
        // upwards. `add` skips names already present, so derived members shadow inherited ones.
        for (const ClassInfo* c = o.type->cls; c; c = c->parent) {
            auto add = [&](const QString& up) {
                if (fs_->scopes.back().contains(up)) return;
                Sym m;
                m.k = Sym::WithMember;
                m.withReg = keep;
                m.withClass = o.type->cls;
                fs_->scopes.back().insert(up, m);
            };
            for (auto& p : c->props) add(p->upper);
            for (auto& m : c->methods) add(m->upper);
            for (auto& comp : c->components) add(comp.upper);
        }
    }
    // Each `with` subject opened one scope, and all of them are closed after the body. The `keep`
    // registers stay allocated until the enclosing `stmt` frees its mark.
    if (s.s1) stmt(*s.s1);
    while (scopes--) fs_->scopes.pop_back();
}

void Compiler::raiseStmt(Stmt& s)
{
    // A bare `raise` re-raises the current exception.
    if (!s.e1) {
        put(Op::Reraise);
        return;
    }
    ER v = expr(*s.e1);
    // The raised value must be a class instance, a Variant, or of unknown type.
    if (v.type && v.type->kind != TypeKind::Class && v.type->kind != TypeKind::Variant)
        fail(QStringLiteral("Object required"), s.e1->pos);
    pos_ = s.pos;
    put(Op::Raise, v.reg);
}

} // namespace quorix::pascal
