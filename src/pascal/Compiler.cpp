// Compiler driver: positions and errors, emission, types, scopes, declarations.
#include "Compiler.h"

#include <cstring>

namespace quorix::pascal {

using namespace ast;

// Stores the message and position in err_, then throws Fail, which only compile catches, so the
// first error ends the whole compilation and is the only one reported. The file name is taken from
// files_ only when the position's file index is in range; otherwise it stays empty.
void Compiler::fail(const QString& msg, const Pos& p)
{
    err_.message = msg;
    err_.line = p.line;
    err_.col = p.col;
    err_.file = p.file >= 0 && p.file < files_.size() ? files_[p.file] : QString();
    throw Fail{};
}

void Compiler::incompatible(const Type* a, const Type* b, const Pos& p)
{
    fail(QStringLiteral("Incompatible types: '%1' and '%2'").arg(typeDisplayName(a), typeDisplayName(b)), p);
}

// Appends one instruction to the current routine and keeps the parallel lines and fileOf arrays in
// step with code. It returns the instruction's index so a later patch can fill in a jump target.
int Compiler::put(Op op, int a, int b, int c)
{
    FuncInfo& f = fn();
    f.code.push_back(Instr{op, 0, a, b, c});
    f.lines.push_back((pos_.line << 12) | std::min(pos_.col, 4095));
    f.fileOf.push_back(int16_t(pos_.file));
    return int(f.code.size()) - 1;
}

// The index the next emitted instruction will get, used as a jump target.
int Compiler::here() const { return int(prog_.funcs[size_t(fs_->func)].code.size()); }

// The operand that holds the target depends on the opcode: a for unconditional jumps and try
// markers, b for conditional jumps and the LoadI used by finally blocks, c for all others.
// Patching an instruction of the wrong kind silently overwrites whichever operand that rule picks.
void Compiler::patch(int at, int target)
{
    Instr& in = fn().code[size_t(at)];
    switch (in.op) {
    case Op::Jmp: case Op::TryExcept: case Op::TryFinally: in.a = target; break;
    case Op::JT: case Op::JF: in.b = target; break;
    case Op::LoadI: in.b = target; break;   // pending-jump address for finally blocks
    default: in.c = target; break;
    }
}

void Compiler::patchAll(const std::vector<int>& list, int target)
{
    for (int at : list) patch(at, target);
}

// Bump allocator: it returns the first of n consecutive registers and raises the high-water mark
// that later becomes frameSize (maxReg + 1). Example: nextReg 5 and n 3 return 5 and leave nextReg
// at 8 and maxReg at least 8. Registers are released only by freeTo.
int Compiler::allocReg(int n)
{
    int r = fs_->nextReg;
    fs_->nextReg += n;
    if (fs_->nextReg > fs_->maxReg) fs_->maxReg = fs_->nextReg;
    // A routine's frame is bounded so that one call can always be checked against the stack.
    if (fs_->maxReg > 60000) fail(QStringLiteral("Routine too large"));
    return r;
}

int Compiler::konst(const Value& v)
{
    // Small pools: share equal scalars and strings.
    if (v.type == VType::Int || v.type == VType::String || v.type == VType::Double) {
        for (size_t i = 0; i < prog_.consts.size(); ++i) {
            const Value& k = prog_.consts[i];
            if (k.type != v.type) continue;
            if ((v.type == VType::Int && k.i == v.i) || (v.type == VType::String && k.s == v.s)
                || (v.type == VType::Double && std::memcmp(&k.d, &v.d, sizeof(double)) == 0))
                return int(i);
            // The scan gives up after index 4097 to bound its cost; later duplicates are simply
            // appended. Values of any other type are always appended.
            if (i > 4096) break;
        }
    }
    prog_.consts.push_back(v);
    return int(prog_.consts.size()) - 1;
}

int Compiler::importIndex(ImportKind kind, const QString& owner, const QString& name)
{
    // The key joins kind, owner and name with '|', so each distinct triple gets exactly one entry
    // in prog_.imports.
    QString key = QString::number(int(kind)) + u'|' + owner + u'|' + name;
    auto it = importMap_.find(key);
    if (it != importMap_.end()) return it.value();
    prog_.imports.push_back(Import{kind, owner, name});
    int idx = int(prog_.imports.size()) - 1;
    importMap_.insert(key, idx);
    return idx;
}

Type* Compiler::newType(TypeKind k, const QString& name)
{
    // Types are owned by types_ through unique_ptr, so the returned pointer stays valid while the
    // vector grows.
    auto t = std::make_unique<Type>();
    t->kind = k;
    t->name = name;
    types_.push_back(std::move(t));
    return types_.back().get();
}

const Type* Compiler::basic(const char* upperName) const
{
    const Type* t = reg_.findType(QLatin1String(upperName));
    Q_ASSERT(t);
    return t;
}

// Maps a type to the code the Init instruction uses. Records and static arrays get an RtType built
// once and cached in t->initKind as kFirstRtType plus its index in prog_.rtTypes. Field and
// element types are resolved first, so nested entries are pushed before the outer one.
int Compiler::initKindOf(const Type* t)
{
    if (!t) return InitEmpty;
    switch (t->kind) {
    case TypeKind::Integer: case TypeKind::Int64: case TypeKind::Cardinal: case TypeKind::Byte: case TypeKind::QWord:
    case TypeKind::Word: case TypeKind::ShortInt: case TypeKind::SmallInt: case TypeKind::Enum:
        return InitInt;
    case TypeKind::Double: return InitDouble;
    case TypeKind::Currency: return InitCurrency;
    case TypeKind::DateTime: return InitDate;
    case TypeKind::Boolean: return InitBool;
    case TypeKind::Char: return InitChar;
    case TypeKind::String: return InitString;
    case TypeKind::Class: case TypeKind::Nil: return InitNil;
    case TypeKind::Set: return InitSet;
    case TypeKind::DynArray: case TypeKind::OpenArray: case TypeKind::ArrayOfConst: return InitDynArray;
    case TypeKind::Record: case TypeKind::StaticArray: {
        if (t->initKind >= kFirstRtType) return t->initKind;
        RtType rt;
        if (t->kind == TypeKind::Record) {
            rt.isRecord = true;
            for (auto& f : t->fields) rt.fieldInits.push_back(initKindOf(f.type));
        } else {
            rt.isRecord = false;
            rt.low = t->lo;
            // Element count from inclusive bounds. Example: 1..10 gives 10, and an empty 1..0
            // gives 0.
            rt.count = t->hi - t->lo + 1;
            rt.elemInit = initKindOf(t->base);
        }
        prog_.rtTypes.push_back(rt);
        // Writes the cache back through const_cast, so later calls for the same type return the
        // same entry instead of pushing a duplicate.
        const_cast<Type*>(t)->initKind = kFirstRtType + int(prog_.rtTypes.size()) - 1;
        return t->initKind;
    }
    default: return InitEmpty;
    }
}

void Compiler::putInit(int reg, const Type* t) { put(Op::Init, reg, initKindOf(t)); }

const Type* Compiler::resolveType(const TypeExpr& tx, const QString& name)
{
    pos_ = tx.pos;
    // depthGuard_ counts recursive resolveType calls. The guard object decrements it on every
    // exit, including when fail throws.
    if (++depthGuard_ > 200) fail(QStringLiteral("Type nested too deeply"), tx.pos);
    struct G { int& d; ~G() { --d; } } guard{depthGuard_};
    switch (tx.k) {
    case TK::Named: {
        Found f = lookup(tx.name.toUpper());
        if (f.sym && f.sym->k == Sym::TypeName) return f.sym->type;
        if (f.sym && f.sym->k == Sym::Ext && f.sym->ext->kind == SymKind::Type) return f.sym->ext->type;
        // fail does not return, so this case never falls into the next one.
        fail(QStringLiteral("Undeclared identifier: '%1'").arg(tx.name), tx.pos);
    }
    case TK::DynArray: case TK::OpenArray: {
        Type* t = newType(tx.k == TK::DynArray ? TypeKind::DynArray : TypeKind::OpenArray, name);
        t->base = resolveType(*tx.elem);
        return t;
    }
    case TK::ArrayOfConst: return newType(TypeKind::ArrayOfConst, name);
    case TK::Array: {
        const Type* elem = resolveType(*tx.elem);
        // array[a..b, c..d] of T is array[a..b] of array[c..d] of T.
        for (int i = int(tx.ranges.size()) - 1; i >= 0; --i) {
            // Ranges are wrapped from last to first, so array[1..2, 1..3] of T becomes an outer
            // 1..2 array whose base is a 1..3 array of T. Only the outermost level (i == 0)
            // carries the declared name.
            Type* t = newType(TypeKind::StaticArray, i == 0 ? name : QString());
            if (tx.indexTypes[size_t(i)]) {
                const Type* it = resolveType(*tx.indexTypes[size_t(i)]);
                if (!isOrdinal(it) || it->hi - it->lo > 1000000)
                    fail(QStringLiteral("Ordinal type of small range required"), tx.pos);
                t->lo = it->lo;
                t->hi = it->hi;
                t->index = it;
            } else {
                Value lo, hi;
                const Type *lt = nullptr, *ht = nullptr;
                if (!constEval(*tx.ranges[size_t(i)].first, lo, lt) || !constEval(*tx.ranges[size_t(i)].second, hi, ht))
                    fail(QStringLiteral("Constant expression expected"), tx.pos);
                auto ord = [](const Value& v) { return v.type == VType::Char ? int64_t(v.ch) : v.type == VType::Bool ? int64_t(v.b) : v.i; };
                if (!isOrdinal(lt) || !isOrdinal(ht)) fail(QStringLiteral("Ordinal type required"), tx.pos);
                t->lo = ord(lo);
                t->hi = ord(hi);
                t->index = lt;
            }
            // hi == lo - 1 is allowed and gives an empty array; anything lower, or more than ten
            // million elements per dimension, is rejected.
            if (t->hi < t->lo - 1 || t->hi - t->lo > 10000000)
                fail(QStringLiteral("Array bounds out of range"), tx.pos);
            // Static arrays are made whole when a variable is: keep them to a size that can be.
            auto cellsOf = [](const Type* x) {
                int64_t n = 1;
                // Multiplies the sizes of the nested static-array dimensions, counting an empty
                // dimension as 1.
                while (x && x->kind == TypeKind::StaticArray) { n *= std::max<int64_t>(x->hi - x->lo + 1, 1); x = x->base; }
                return n;
            };
            // Example: array[0..3999, 0..3999] gives 4000 * 4000 = 16,000,000 cells, which is
            // exactly the limit and passes; one more row fails.
            if ((t->hi - t->lo + 1) * cellsOf(elem) > 16000000) fail(QStringLiteral("Data type too large"), tx.pos);
            t->nest = elem->nest + 1;
            if (t->nest > 64) fail(QStringLiteral("Type nested too deeply"), tx.pos);
            t->base = elem;
            elem = t;
        }
        return elem;
    }
    case TK::Record: {
        Type* t = newType(TypeKind::Record, name);
        for (auto& f : tx.fields) {
            const Type* ft = resolveType(*f.type);
            for (const QString& n : f.names) {
                QString up = n.toUpper();
                // Duplicate field names are caught across the whole record, not just within one
                // field group.
                for (auto& ex : t->fields)
                    if (ex.upper == up) fail(QStringLiteral("Identifier redeclared: '%1'").arg(n), f.pos);
                t->fields.push_back(RecField{up, n, ft});
            }
            // Variables of nested records are made recursively: keep the nesting shallow.
            t->nest = std::max(t->nest, ft->nest + 1);
            if (t->nest > 64) fail(QStringLiteral("Type nested too deeply"), f.pos);
        }
        return t;
    }
    case TK::Enum: {
        // Each enumeration name becomes a constant in the current scope with its position as
        // value, and lo..hi is 0..count-1. Example: (Red, Green) declares Red = 0 and Green = 1
        // with hi 1.
        Type* t = newType(TypeKind::Enum, name);
        t->enumNames = tx.enumNames;
        t->lo = 0;
        t->hi = tx.enumNames.size() - 1;
        for (int i = 0; i < tx.enumNames.size(); ++i) {
            Sym s;
            s.k = Sym::Const;
            s.type = t;
            s.value = Value::fromInt(i);
            declare(tx.enumNames[i], s, tx.pos);
        }
        return t;
    }
    case TK::Set: {
        const Type* b = resolveType(*tx.elem);
        // set of Char holds the first 256 characters, as Delphi's set of AnsiChar.
        if (!isOrdinal(b) || b->lo < 0 || (b->hi > 255 && b->kind != TypeKind::Char))
            fail(QStringLiteral("Sets may have at most 256 elements"), tx.pos);
        Type* t = newType(TypeKind::Set, name);
        t->base = b;
        return t;
    }
    case TK::Subrange: {
        Value lo, hi;
        const Type *lt = nullptr, *ht = nullptr;
        if (!constEval(*tx.ranges[0].first, lo, lt) || !constEval(*tx.ranges[0].second, hi, ht))
            fail(QStringLiteral("Constant expression expected"), tx.pos);
        if (!isOrdinal(lt)) fail(QStringLiteral("Ordinal type required"), tx.pos);
        // The kind comes from the lower bound's type. Every integer kind collapses to Integer here
        // and is widened to Int64 below only when a bound falls outside the 32-bit range.
        Type* t = newType(lt->kind == TypeKind::Enum ? TypeKind::Enum : lt->kind, name);
        if (isIntegerType(lt)) t->kind = TypeKind::Integer;
        auto ord = [](const Value& v) { return v.type == VType::Char ? int64_t(v.ch) : v.type == VType::Bool ? int64_t(v.b) : v.i; };
        t->lo = ord(lo);
        t->hi = ord(hi);
        if (lt->kind == TypeKind::Enum) t->enumNames = lt->enumNames;
        if (t->kind == TypeKind::Integer && (t->lo < INT32_MIN || t->hi > INT32_MAX)) t->kind = TypeKind::Int64;
        return t;
    }
    case TK::ProcType: {
        Type* t = newType(TypeKind::ProcType, name);
        auto sig = std::make_shared<Signature>();
        sig->isFunction = tx.isFunction;
        sig->ofObject = tx.ofObject;
        if (tx.result) sig->result = resolveType(*tx.result);
        for (auto& p : tx.params) {
            const Type* pt = p.type ? resolveType(*p.type) : nullptr;
            // Names in one parameter group share the type resolved once for the group.
            for (const QString& n : p.names) {
                ParamInfo pi;
                pi.name = n;
                pi.type = pt;
                pi.mode = PMode(int(p.mode));
                sig->params.push_back(pi);
            }
        }
        t->sig = sig;
        return t;
    }
    }
    // Reached only when tx.k matches none of the cases above.
    fail(QStringLiteral("Unknown type"), tx.pos);
}

void Compiler::declare(const QString& name, Sym sym, const Pos& p)
{
    QString up = name.toUpper();
    // Names go into the innermost scope of the current routine, or into globals_ when there is no
    // routine state or it has no scopes. Only a clash within that same scope fails, so an inner
    // name may shadow an outer one.
    QHash<QString, Sym>& scope = fs_ && !fs_->scopes.empty() ? fs_->scopes.back() : globals_;
    if (scope.contains(up)) fail(QStringLiteral("Identifier redeclared: '%1'").arg(name), p);
    scope.insert(up, std::move(sym));
}

Compiler::Found Compiler::lookup(const QString& upper) const
{
    int hops = 0;
    // Searches innermost to outermost scope in each routine, then moves to the enclosing routine
    // through outer. hops counts how many routines were crossed to reach the owner.
    for (FState* f = fs_; f; f = f->outer, ++hops) {
        for (auto it = f->scopes.rbegin(); it != f->scopes.rend(); ++it) {
            auto s = it->find(upper);
            if (s != it->end()) return {&s.value(), hops};
        }
    }
    auto g = globals_.find(upper);
    if (g != globals_.end()) return {&g.value(), 0};
    // Registry symbols are checked only after script globals, so a script name hides a registry
    // name.
    if (const Symbol* ext = reg_.find(upper)) {
        // Wrap registry symbols so callers see one kind of entry.
        auto& w = extCache_[ext];
        // One wrapper is made per registry symbol and cached, so repeated lookups return the same
        // stable pointer.
        if (!w) {
            w = std::make_unique<Sym>();
            w->k = Sym::Ext;
            w->ext = ext;
            w->type = ext->type;
            w->value = ext->value;
        }
        return {w.get(), 0};
    }
    return {};
}

bool Compiler::compile(ast::Program& program, const QStringList& files, CompileError& error)
{
    files_ = files;
    // Resets the output in place, because prog_ refers to the caller's Program. Function 0 is
    // always the main block.
    prog_ = pascal::Program{};
    prog_.files = files;
    prog_.funcs.emplace_back();
    prog_.funcs[0].name = QStringLiteral("main");
    FState main;
    main.func = 0;
    main.depth = 0;
    fs_ = &main;
    try {
        declarations(program.decls);
        // Restores the main state after the routine bodies compiled by declarations.
        fs_ = &main;
        main.scopes.emplace_back();   // scope for with/except names of the main block
        if (program.body) stmt(*program.body);
        // Every Exit in the main block jumps to this final Ret.
        patchAll(main.exitJumps, here());
        put(Op::Ret);
        prog_.funcs[0].frameSize = main.maxReg + 1;
        // A forward heading whose body never came is reported here, after all code has been
        // emitted.
        for (size_t i = 0; i < funcs_.size(); ++i) {
            if (!funcs_[i].defined)
                fail(QStringLiteral("Unsatisfied forward or external declaration: '%1'").arg(funcs_[i].name),
                     funcs_[i].decl ? funcs_[i].decl->pos : Pos{});
        }
        return true;
    } catch (Fail&) {
        error = err_;
        return false;
    }
}

Value Compiler::constValueFor(const Expr& e, const Type* t)
{
    pos_ = e.pos;
    // An array constant takes either a tuple or a single expression, and each item is converted to
    // the element type recursively. For a static array the count must match: array[1..3] needs
    // exactly 3 items.
    if (t && (t->kind == TypeKind::StaticArray || t->kind == TypeKind::DynArray)) {
        auto* a = new ArrayObj;
        Value av = Value::fromHeap(VType::Array, a);
        a->isStatic = t->kind == TypeKind::StaticArray;
        a->low = a->isStatic ? t->lo : 0;
        std::vector<const Expr*> items;
        if (e.k == EK::Tuple) for (auto& k : e.kids) items.push_back(k.get());
        else items.push_back(&e);
        if (a->isStatic && int64_t(items.size()) != t->hi - t->lo + 1)
            fail(QStringLiteral("Number of elements (%1) differs from declaration (%2)").arg(items.size()).arg(t->hi - t->lo + 1), e.pos);
        for (const Expr* k : items) a->items.push_back(constValueFor(*k, t->base));
        return av;
    }
    if (t && t->kind == TypeKind::Record) {
        if (e.k != EK::RecordConst) fail(QStringLiteral("Record constant expected"), e.pos);
        auto* r = new RecordObj;
        Value rv = Value::fromHeap(VType::Record, r);
        for (auto& f : t->fields) {
            // Fields are filled in declaration order and matched by their upper-case name, so the
            // names in e.names must already be upper case.
            int idx = int(e.names.indexOf(f.upper));
            if (idx < 0) {
                // Unnamed fields start as their type's zero value.
                r->fields.push_back(Value());
                int k = initKindOf(f.type);
                if (k == InitInt) r->fields.back() = Value::fromInt(0);
                else if (k == InitString) r->fields.back() = Value::fromString(QString());
                else if (k == InitDouble) r->fields.back() = Value::fromDouble(0);
                else if (k == InitBool) r->fields.back() = Value::fromBool(false);
                else if (k != InitEmpty) fail(QStringLiteral("Field '%1' needs a value").arg(f.name), e.pos);
                continue;
            }
            r->fields.push_back(constValueFor(*e.kids[size_t(idx)], f.type));
        }
        // Rejects any name in the constant that is not a field of the record.
        for (const QString& n : e.names) {
            bool ok = false;
            for (auto& f : t->fields) ok = ok || f.upper == n;
            if (!ok) fail(QStringLiteral("Undeclared identifier: '%1'").arg(n), e.pos);
        }
        return rv;
    }
    Value v;
    const Type* vt = nullptr;
    if (!constEval(e, v, vt)) fail(QStringLiteral("Constant expression expected"), e.pos);
    if (!t) return v;
    // Convert the constant to the declared type.
    if (isIntegerType(t) || t->kind == TypeKind::Enum) {
        if (!isIntegerType(vt) && vt->kind != TypeKind::Enum) incompatible(t, vt, e.pos);
        return v;
    }
    if (isFloatType(t)) {
        // An integer going into a float type is converted by the target kind. Example: 3 stored as
        // Currency becomes fromCurrency(3.0).
        if (isIntegerType(vt)) {
            if (t->kind == TypeKind::Currency) return Value::fromCurrency(double(v.i));
            return t->kind == TypeKind::DateTime ? Value::fromDate(double(v.i)) : Value::fromDouble(double(v.i));
        }
        if (!isFloatType(vt)) incompatible(t, vt, e.pos);
        return t->kind == TypeKind::DateTime ? Value::fromDate(v.d) : t->kind == TypeKind::Currency ? (v.type == VType::Currency ? v : Value::fromCurrency(v.d)) : v;
    }
    if (t->kind == TypeKind::String) {
        // A Char constant is widened to a one-character string.
        if (vt->kind == TypeKind::Char) return Value::fromString(QString(QChar(v.ch)));
        if (vt->kind != TypeKind::String) incompatible(t, vt, e.pos);
        return v;
    }
    if (t->kind == TypeKind::Char) {
        if (vt->kind != TypeKind::Char) incompatible(t, vt, e.pos);
        return v;
    }
    if (t->kind == TypeKind::Boolean && vt->kind != TypeKind::Boolean) incompatible(t, vt, e.pos);
    if (t->kind == TypeKind::Set && vt->kind != TypeKind::Set) incompatible(t, vt, e.pos);
    return v;
}

void Compiler::declarations(std::vector<DeclP>& decls)
{
    std::vector<int> bodies;
    for (auto& dp : decls) {
        Decl& d = *dp;
        pos_ = d.pos;
        switch (d.k) {
        case DK::Const: {
            Sym s;
            // An untyped constant is folded at compile time and takes no storage.
            if (!d.type) {
                s.k = Sym::Const;
                if (!constEval(*d.value, s.value, s.type)) fail(QStringLiteral("Constant expression expected"), d.value->pos);
                declare(d.names[0], s, d.pos);
                break;
            }
            // A typed constant is a variable with a starting value.
            const Type* t = resolveType(*d.type);
            Value v = constValueFor(*d.value, t);
            s.k = Sym::Var;
            s.type = t;
            // A typed constant takes a global slot whose starting value is its pool index, and its
            // entry in globalNames stays empty.
            s.index = int(prog_.globalInits.size());
            prog_.globalInits.push_back(initKindOf(t));
            prog_.globalConst.push_back(konst(v));
            prog_.globalNames.push_back(QString());
            // Local typed constants keep their value between calls, like globals.
            declare(d.names[0], s, d.pos);
            break;
        }
        case DK::Var: {
            const Type* t = resolveType(*d.type);
            for (const QString& n : d.names) {
                Sym s;
                s.k = Sym::Var;
                s.type = t;
                if (isLocalScope()) {
                    // A local variable gets a register. Its Init, and its LoadK when it has an
                    // initial value, are emitted into the current routine's code where the
                    // declaration appears.
                    s.index = allocReg();
                    s.depth = fs_->depth;
                    putInit(s.index, t);
                    if (d.value) {
                        Value v = constValueFor(*d.value, t);
                        put(Op::LoadK, s.index, konst(v));
                    }
                } else {
                    s.index = int(prog_.globalInits.size());
                    prog_.globalInits.push_back(initKindOf(t));
                    // A value of -1 marks a global without an initial value.
                    prog_.globalConst.push_back(d.value ? konst(constValueFor(*d.value, t)) : -1);
                    prog_.globalNames.push_back(n.toUpper());
                }
                declare(n, s, d.pos);
            }
            break;
        }
        case DK::Type: {
            // Register the name first so a record may hold arrays of itself through pointers-free types only.
            const Type* t = resolveType(*d.type, d.names[0]);
            // When the resolved type has no name, a copy carrying the declared name is made so it
            // can be displayed by that name. The copy shares its base and field types with the
            // original.
            if (t->name.isEmpty()) {
                Type* named = newType(t->kind, d.names[0]);
                *named = *t;
                named->name = d.names[0];
                t = named;
            }
            Sym s;
            s.k = Sym::TypeName;
            s.type = t;
            declare(d.names[0], s, d.pos);
            break;
        }
        case DK::Proc:
            declareProc(d);
            if (!d.forward) {
                Found f = lookup(d.heading.name.toUpper());
                // Bodies are compiled only after every declaration in the block, so a body can
                // call any routine declared later in the same block. index is the position in
                // funcs_.
                bodies.push_back(f.sym->index);
            }
            break;
        }
    }
    for (int b : bodies) compileProcBody(b);
}

void Compiler::declareProc(Decl& d)
{
    QString up = d.heading.name.toUpper();
    Signature sig;
    sig.isFunction = d.heading.isFunction;
    if (d.heading.result) sig.result = resolveType(*d.heading.result);
    else if (d.heading.isFunction) sig.result = basic("VARIANT");
    for (auto& p : d.heading.params) {
        const Type* pt = p.type ? resolveType(*p.type) : nullptr;
        for (const QString& n : p.names) {
            ParamInfo pi;
            pi.name = n;
            pi.type = pt;
            pi.mode = PMode(int(p.mode));
            if (p.defaultValue) {
                pi.hasDefault = true;
                pi.defaultValue = constValueFor(*p.defaultValue, pt);
            }
            sig.params.push_back(pi);
        }
    }
    // In the main block during declarations, scopes is empty, so top-level routines go into
    // globals_.
    QHash<QString, Sym>& scope = !fs_->scopes.empty() ? fs_->scopes.back() : globals_;
    auto existing = scope.find(up);
    if (existing != scope.end()) {
        // A matching earlier forward heading with no body is completed instead of causing an
        // error. A later forward heading is ignored. A full heading replaces decl, and parameter
        // counts are compared only when the new heading lists parameters, so they may be omitted.
        if (existing->k == Sym::Func && !funcs_[size_t(existing->index)].defined && !funcs_[size_t(existing->index)].decl->body
            && funcs_[size_t(existing->index)].decl->forward) {
            ScriptFunc& f = funcs_[size_t(existing->index)];
            if (!d.forward) {
                if (f.sig.params.size() != sig.params.size() && !d.heading.params.empty())
                    fail(QStringLiteral("Declaration of '%1' differs from previous declaration").arg(d.heading.name), d.pos);
                f.decl = &d;
            }
            return;
        }
        fail(QStringLiteral("Identifier redeclared: '%1'").arg(d.heading.name), d.pos);
    }
    ScriptFunc f;
    f.name = d.heading.name;
    f.sig = sig;
    // A nested routine sits one level deeper than the routine it is declared in; a top-level
    // routine has depth 0.
    f.depth = isLocalScope() ? fs_->depth + 1 : 0;
    f.decl = &d;
    funcs_.push_back(f);
    // The entry at funcs_[i] always matches prog_.funcs[i + 1], because slot 0 belongs to main.
    prog_.funcs.emplace_back();
    FuncInfo& info = prog_.funcs.back();
    info.name = d.heading.name;
    info.nParams = int(sig.params.size());
    info.depth = f.depth;
    info.isFunction = sig.isFunction;
    for (auto& p : sig.params) {
        info.paramModes.push_back(uint8_t(p.mode));
        // Record and static-array parameters get InitEmpty here.
        info.paramInits.push_back(p.type && p.type->kind != TypeKind::Record && p.type->kind != TypeKind::StaticArray ? initKindOf(p.type) : InitEmpty);
    }
    Sym s;
    s.k = Sym::Func;
    s.index = int(funcs_.size()) - 1;
    scope.insert(up, s);
}

void Compiler::compileProcBody(int funcIndex)
{
    ScriptFunc& sf = funcs_[size_t(funcIndex)];
    Decl& d = *sf.decl;
    if (sf.defined) fail(QStringLiteral("Identifier redeclared: '%1'").arg(sf.name), d.pos);
    sf.defined = true;
    FState st;
    // The offset of one skips main's slot.
    st.func = funcIndex + 1;
    st.depth = sf.depth;
    // Only nested routines link to the enclosing state, so a top-level routine sees only its own
    // scopes, globals and the registry.
    st.outer = sf.depth > 0 ? fs_ : nullptr;
    st.resultType = sf.sig.result;
    st.nameUpper = sf.name.toUpper();
    st.scopes.emplace_back();
    FState* saved = fs_;
    fs_ = &st;
    pos_ = d.pos;
    Signature sig = sf.sig;
    // Register 0 is reserved for Result, and parameters take registers from 1. Example: P(a, b:
    // Integer) puts a in 1 and b in 2, so locals start at 3.
    int reg = 1;
    for (auto& p : sig.params) {
        Sym s;
        s.k = Sym::Var;
        s.type = p.type;
        s.index = reg++;
        s.depth = st.depth;
        s.isRef = p.mode == PMode::Var || p.mode == PMode::Out;
        declare(p.name, s, d.pos);
    }
    st.nextReg = st.maxReg = reg;
    if (sig.isFunction) {
        Sym r;
        r.k = Sym::Var;
        r.type = sig.result;
        r.index = 0;
        r.depth = st.depth;
        st.scopes.back().insert(QStringLiteral("RESULT"), r);
        putInit(0, sig.result);
    }
    declarations(d.decls);
    // Restores this routine's state after nested bodies have been compiled.
    fs_ = &st;
    st.firstTemp = st.nextReg;
    // A separate scope for names introduced while compiling the body, above the parameters and
    // locals.
    st.scopes.emplace_back();
    stmt(*d.body);
    int end = here();
    patchAll(st.exitJumps, end);
    put(Op::Ret);
    // The frame covers every register ever used, from 0 to maxReg.
    prog_.funcs[size_t(st.func)].frameSize = st.maxReg + 1;
    fs_ = saved;
}

} // namespace quorix::pascal
