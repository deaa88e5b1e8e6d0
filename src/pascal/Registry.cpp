/*
 * Keeps the symbols, classes and types bound from outside a script, and lets lookups climb through
 * parent registries so the nearest match wins. Host routines arrive as declaration text, which
 * goes through the Lexer and the Parser's heading or type entry point; `resolve` then turns the
 * result into Type objects. Types, classes and callables are owned by vectors of unique_ptr, so
 * pointers handed out stay valid after later registrations and after `clear`. Only the name tables
 * map names to those objects.
 */
#include "Registry.h"

#include "Parser.h"
#include "stdlib/StdLib.h"

namespace quorix::pascal {

// The key must already be upper-case. The walk starts at this registry and moves up the parent
// chain, returning the first hit.
const Symbol* Registry::find(const QString& upper) const
{
    for (const Registry* r = this; r; r = r->parent_) {
        auto it = r->syms_.find(upper);
        if (it != r->syms_.end()) return &it.value();
    }
    return nullptr;
}

const ClassInfo* Registry::findClass(const QString& upper) const
{
    for (const Registry* r = this; r; r = r->parent_) {
        auto it = r->classes_.find(upper);
        if (it != r->classes_.end()) return it.value();
    }
    return nullptr;
}

// Takes whatever symbol find() reaches first, so a non-type symbol nearer in the chain hides a
// type of the same name further up, and the result is null.
const Type* Registry::findType(const QString& upper) const
{
    const Symbol* s = find(upper);
    return s && s->kind == SymKind::Type ? s->type : nullptr;
}

// Sets the default-value kind from the type kind, with enums treated as integers and any unlisted
// kind getting InitEmpty. The new type is owned by types_, and the returned pointer stays stable.
Type* Registry::newType(TypeKind kind, const QString& name)
{
    auto t = std::make_unique<Type>();
    t->kind = kind;
    t->name = name;
    switch (kind) {
    case TypeKind::Integer: case TypeKind::Int64: case TypeKind::Cardinal: case TypeKind::Byte: case TypeKind::QWord:
    case TypeKind::Word: case TypeKind::ShortInt: case TypeKind::SmallInt: case TypeKind::Enum:
        t->initKind = InitInt; break;
    case TypeKind::Double: t->initKind = InitDouble; break;
    case TypeKind::Currency: t->initKind = InitCurrency; break;
    case TypeKind::DateTime: t->initKind = InitDate; break;
    case TypeKind::Boolean: t->initKind = InitBool; break;
    case TypeKind::Char: t->initKind = InitChar; break;
    case TypeKind::String: t->initKind = InitString; break;
    case TypeKind::Class: case TypeKind::Nil: t->initKind = InitNil; break;
    case TypeKind::Set: t->initKind = InitSet; break;
    case TypeKind::DynArray: case TypeKind::OpenArray: case TypeKind::ArrayOfConst: t->initKind = InitDynArray; break;
    default: t->initKind = InitEmpty; break;
    }
    types_.push_back(std::move(t));
    return types_.back().get();
}

// QHash::insert replaces any symbol already under this upper-cased name in this registry.
void Registry::addType(const QString& name, const Type* t)
{
    Symbol s;
    s.kind = SymKind::Type;
    s.type = t;
    syms_.insert(name.toUpper(), s);
}

// Idempotent per upper-cased name, but it checks only this registry: a second call returns the
// existing class and ignores the new `parent`. A new class gets a Class type linked both ways and
// a type symbol.
ClassInfo* Registry::addClass(const QString& name, const ClassInfo* parent)
{
    QString up = name.toUpper();
    auto it = classes_.find(up);
    if (it != classes_.end()) return it.value();
    auto c = std::make_unique<ClassInfo>();
    c->name = name;
    c->upper = up;
    c->parent = parent;
    Type* t = newType(TypeKind::Class, name);
    t->cls = c.get();
    c->type = t;
    addType(name, t);
    classes_.insert(up, c.get());
    classStore_.push_back(std::move(c));
    return classStore_.back().get();
}

bool Registry::parseDecl(const QString& decl, Callable& out, QString* error)
{
    Lexer lx;
    std::vector<Token> toks;
    LexError le;
    if (!lx.run(decl, QString(), {}, toks, le)) {
        if (error) *error = le.message;
        return false;
    }
    // The constructor flag is read from the first token because the parsed heading carries only
    // isFunction.
    bool ctor = !toks.empty() && toks[0].kind == Tok::KwConstructor;
    Parser p(std::move(toks));
    ast::ProcHeading h;
    ParseError pe;
    if (!p.parseHeading(h, pe)) {
        if (error) *error = QStringLiteral("%1 in declaration '%2'").arg(pe.message, decl);
        return false;
    }
    out.name = h.name;
    out.upper = h.name.toUpper();
    out.isConstructor = ctor;
    out.sig.isFunction = h.isFunction;
    if (h.result) {
        out.sig.result = resolve(*h.result, error);
        if (!out.sig.result) return false;
    } else if (h.isFunction) {
        // "function X;" without a result type: the result is a Variant.
        out.sig.result = findType(QStringLiteral("VARIANT"));
    }
    // Each name in a group gets its own ParamInfo with the shared type, so "a, b: Integer" adds
    // two Integer entries. An untyped parameter keeps a null type.
    for (auto& prm : h.params) {
        const Type* t = nullptr;
        if (prm.type) {
            t = resolve(*prm.type, error);
            if (!t) return false;
        }
        for (const QString& n : prm.names) {
            ParamInfo pi;
            pi.name = n;
            pi.type = t;
            // The conversion goes through the integer value, so the ast and PMode mode
            // enumerations must list the modes in the same order.
            pi.mode = PMode(int(prm.mode));
            if (prm.defaultValue) {
                pi.hasDefault = true;
                const ast::Expr& e = *prm.defaultValue;
                // Only literal defaults are accepted: numbers, strings, nil, a negated number,
                // True/False, or the name of a constant reachable through the chain. For example,
                // "= -1" parses as Unary Minus over Int 1 and is stored as -1.
                switch (e.k) {
                case ast::EK::Int: pi.defaultValue = Value::fromInt(e.ival); break;
                case ast::EK::Float: pi.defaultValue = Value::fromDouble(e.dval); break;
                case ast::EK::Str: pi.defaultValue = Value::fromString(e.text); break;
                case ast::EK::Nil: pi.defaultValue = Value::nil(); break;
                case ast::EK::Unary:
                    if (e.op == Tok::Minus && e.kids[0]->k == ast::EK::Int) { pi.defaultValue = Value::fromInt(-e.kids[0]->ival); break; }
                    if (e.op == Tok::Minus && e.kids[0]->k == ast::EK::Float) { pi.defaultValue = Value::fromDouble(-e.kids[0]->dval); break; }
                    // A unary expression that is not a negated number falls into the Name case.
                    // That case checks e.k, so such an expression drops to the error below.
                    [[fallthrough]];
                case ast::EK::Name: {
                    if (e.k == ast::EK::Name) {
                        if (e.upper == "TRUE" || e.upper == "FALSE") { pi.defaultValue = Value::fromBool(e.upper == "TRUE"); break; }
                        const Symbol* s = find(e.upper);
                        if (s && s->kind == SymKind::Const) { pi.defaultValue = s->value; break; }
                    }
                    [[fallthrough]];
                }
                default:
                    if (error) *error = QStringLiteral("Default value of '%1' must be a constant").arg(n);
                    return false;
                }
            }
            out.sig.params.push_back(pi);
        }
    }
    return true;
}

// When the declaration does not parse, nothing is registered and null is returned with `error`
// set. Otherwise the callable is stored under its upper-case name, replacing any same-named symbol
// in this registry.
Callable* Registry::addFunction(const QString& decl, NativeFn fn, HostMethod host, QString* error)
{
    auto c = std::make_unique<Callable>();
    if (!parseDecl(decl, *c, error)) return nullptr;
    c->fn = fn;
    c->host = std::move(host);
    Symbol s;
    s.kind = SymKind::Func;
    s.func = c.get();
    syms_.insert(c->upper, s);
    funcs_.push_back(std::move(c));
    return funcs_.back().get();
}

// Keys the symbol by `c->upper` as given, so the caller must have filled it in upper-case.
Callable* Registry::addCallable(std::unique_ptr<Callable> c)
{
    Symbol s;
    s.kind = SymKind::Func;
    s.func = c.get();
    syms_.insert(c->upper, s);
    funcs_.push_back(std::move(c));
    return funcs_.back().get();
}

void Registry::addIntrinsic(const QString& name, int id)
{
    Symbol s;
    s.kind = SymKind::Intrinsic;
    s.intrinsic = id;
    syms_.insert(name.toUpper(), s);
}

void Registry::addConst(const QString& name, const Type* type, const Value& v)
{
    Symbol s;
    s.kind = SymKind::Const;
    s.type = type;
    s.value = v;
    syms_.insert(name.toUpper(), s);
}

void Registry::addObject(const QString& name, const Value& object, const Type* type)
{
    Symbol s;
    s.kind = SymKind::Object;
    s.type = type;
    s.value = object;
    syms_.insert(name.toUpper(), s);
}

void Registry::addParentVar(const QString& name, Value* variable, const Type* type)
{
    Symbol s;
    s.kind = SymKind::ParentVar;
    s.type = type;
    s.value = Value::fromRef(variable);
    syms_.insert(name.toUpper(), s);
}

// Values become ordinals 0..n-1, each trimmed and also registered as a constant. For example,
// {"Red", " Green"} gives Red=0, Green=1, lo=0 and hi=1. An empty list gives hi=-1.
const Type* Registry::enumType(const QString& name, const QStringList& values)
{
    Type* t = newType(TypeKind::Enum, name);
    for (const QString& v : values) t->enumNames << v.trimmed();
    t->lo = 0;
    t->hi = values.size() - 1;
    addType(name, t);
    for (int i = 0; i < values.size(); ++i) addConst(values[i].trimmed(), t, Value::fromInt(i));
    return t;
}

const Type* Registry::setType(const QString& name, const Type* base)
{
    Type* t = newType(TypeKind::Set, name);
    t->base = base;
    addType(name, t);
    return t;
}

// A Named type is looked up through the chain. Every other kind builds a new unnamed type on each
// call and does not register it as a type symbol. Inline enum names are still added here as
// constants.
const Type* Registry::resolve(const ast::TypeExpr& tx, QString* error)
{
    switch (tx.k) {
    case ast::TK::Named: {
        const Type* t = findType(tx.name.toUpper());
        if (!t && error) *error = QStringLiteral("Undeclared type '%1'").arg(tx.name);
        return t;
    }
    case ast::TK::DynArray: case ast::TK::OpenArray: {
        const Type* e = resolve(*tx.elem, error);
        if (!e) return nullptr;
        Type* t = newType(tx.k == ast::TK::DynArray ? TypeKind::DynArray : TypeKind::OpenArray);
        t->base = e;
        return t;
    }
    case ast::TK::ArrayOfConst: return newType(TypeKind::ArrayOfConst);
    case ast::TK::Set: {
        const Type* e = resolve(*tx.elem, error);
        if (!e) return nullptr;
        Type* t = newType(TypeKind::Set);
        t->base = e;
        return t;
    }
    case ast::TK::Enum: {
        Type* t = newType(TypeKind::Enum);
        t->enumNames = tx.enumNames;
        t->hi = tx.enumNames.size() - 1;
        for (int i = 0; i < tx.enumNames.size(); ++i) addConst(tx.enumNames[i], t, Value::fromInt(i));
        return t;
    }
    case ast::TK::ProcType: {
        Type* t = newType(TypeKind::ProcType);
        auto sig = std::make_shared<Signature>();
        sig->isFunction = tx.isFunction;
        sig->ofObject = tx.ofObject;
        if (tx.result) {
            sig->result = resolve(*tx.result, error);
            if (!sig->result) return nullptr;
        }
        for (auto& p : tx.params) {
            const Type* pt = nullptr;
            // An untyped parameter keeps a null type, while a type that fails to resolve aborts
            // the whole signature.
            if (p.type && !(pt = resolve(*p.type, error))) return nullptr;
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
    default:
        if (error) *error = QStringLiteral("This kind of type cannot be registered");
        return nullptr;
    }
}

// A plain type name such as " integer " is found directly after trimming and upper-casing.
// Anything else is lexed and parsed as a type expression and then resolved.
const Type* Registry::typeFromText(const QString& text, QString* error)
{
    if (const Type* t = findType(text.trimmed().toUpper())) return t;
    Lexer lx;
    std::vector<Token> toks;
    LexError le;
    if (!lx.run(text, QString(), {}, toks, le)) {
        if (error) *error = le.message;
        return nullptr;
    }
    Parser p(std::move(toks));
    ast::TypeP tx;
    ParseError pe;
    if (!p.parseTypeOnly(tx, pe)) {
        if (error) *error = pe.message;
        return nullptr;
    }
    return resolve(*tx, error);
}

// Only the name tables are emptied. parent_ is kept, and the owning vectors still hold every Type,
// ClassInfo and Callable.
void Registry::clear()
{
    syms_.clear();
    classes_.clear();
    // Types, classes and routines stay allocated: compiled programs may still point at them.
}

} // namespace quorix::pascal
