// Executor support: linking imports, making variables, objects, host calls, properties.
#include "Vm.h"

#include "Engine.h"
#include "Registry.h"

namespace quorix::pascal {

namespace {

// Unwraps a single level of reference, so callers read the value a var slot points at; a
// non-reference is returned as it is.
inline const Value& deref(const Value& v) { return v.type == VType::Ref ? *v.ref : v; }
} // namespace

// Fills `out` so that out[i] belongs to prog.imports[i]. Stops at the first name it cannot
// resolve, leaving `out` partly filled. Functions set `func`; objects and parent variables set
// `object`; classes set `cls`; methods, properties and components set `cls` plus the matching
// member.
bool linkProgram(const Program& prog, const Registry& reg, std::vector<Linked>& out, QString& error)
{
    out.clear();
    out.resize(prog.imports.size());
    for (size_t i = 0; i < prog.imports.size(); ++i) {
        const Import& im = prog.imports[i];
        Linked& L = out[i];
        switch (im.kind) {
        case ImportKind::Function: {
            const Symbol* s = reg.find(im.name);
            if (!s || s->kind != SymKind::Func) { error = QStringLiteral("Unknown routine '%1'").arg(im.name); return false; }
            L.func = s->func;
            break;
        }
        case ImportKind::Object: {
            const Symbol* s = reg.find(im.name);
            if (!s || s->kind != SymKind::Object) { error = QStringLiteral("Unknown object '%1'").arg(im.name); return false; }
            L.object = s->value;
            break;
        }
        case ImportKind::ParentVar: {
            const Symbol* s = reg.find(im.name);
            // Only a reference is accepted here. Copying it into the link keeps it pointing at the
            // registered storage, so script reads and writes reach that storage rather than a
            // copy.
            if (!s || s->kind != SymKind::ParentVar || s->value.type != VType::Ref) { error = QStringLiteral("Unknown variable '%1'").arg(im.name); return false; }
            L.object = s->value;
            break;
        }
        case ImportKind::Class: {
            L.cls = reg.findClass(im.name);
            if (!L.cls) { error = QStringLiteral("Unknown class '%1'").arg(im.name); return false; }
            // A class import becomes an object value with a null pointer that carries the class.
            // hostCall accepts such a nil receiver only when the callee is a constructor.
            L.object = Value::fromObject(nullptr, L.cls);
            break;
        }
        case ImportKind::Method: case ImportKind::Prop: case ImportKind::Component: {
            const ClassInfo* c = reg.findClass(im.owner);
            if (!c) { error = QStringLiteral("Unknown class '%1'").arg(im.owner); return false; }
            L.cls = c;
            bool found = false;
            // Only the named class's own method, property and component lists are searched, not
            // its parents. Names are matched against the `upper` field, so the import name must
            // already be upper-case.
            if (im.kind == ImportKind::Method) {
                for (auto& m : c->methods) if (m->upper == im.name) { L.func = m.get(); found = true; break; }
            } else if (im.kind == ImportKind::Prop) {
                for (auto& p : c->props) if (p->upper == im.name) { L.prop = p.get(); found = true; break; }
            } else {
                for (auto& comp : c->components) if (comp.upper == im.name) { L.object = comp.object; found = true; break; }
            }
            if (!found) { error = QStringLiteral("Unknown member '%1.%2'").arg(c->name, im.name); return false; }
            break;
        }
        }
    }
    return true;
}

// Globals with a non-negative globalConst index start as a copy of that constant, and the rest get
// their kind's default. The value stack is not allocated here; the first call does that.
Vm::Vm(Engine* engine, const Program& prog, std::vector<Linked> links, const Registry& registry)
    : engine_(engine), prog_(prog), links_(std::move(links)), registry_(registry)
{
    frames_.reserve(64);
    globals_.resize(prog.globalInits.size());
    for (size_t i = 0; i < globals_.size(); ++i) {
        int k = prog.globalConst[i];
        globals_[i] = k >= 0 ? prog.consts[size_t(k)] : makeInit(prog.globalInits[i]);
    }
}

// Globals, the exception stack and the value stack are dropped before the owned native objects are
// deleted, so no value that points at one of them outlives it.
Vm::~Vm()
{
    globals_.clear();
    excStack_.clear();
    stack_.reset();
    for (NativeObject* o : natives_) delete o;
}

const FormatSettings& Vm::fs() const { return engine_->formatSettings(); }

void Vm::write(const QString& text)
{
    // Output is dropped silently when the engine has no write hook.
    if (engine_->hooks().write) engine_->hooks().write(text);
}

const ClassInfo* Vm::findClass(const QString& upper) const { return registry_.findClass(upper); }

// Registering the pointer gives this Vm ownership. It is deleted by freeObject or by the
// destructor, and ownsObject uses the same set.
Value Vm::newObject(NativeObject* obj, const ClassInfo* cls)
{
    natives_.insert(obj);
    return Value::fromObject(obj, cls);
}

// Nil and non-object values are ignored. An owned object is removed from the set and deleted. Any
// other object goes to the nearest `destroy` callback found by walking up the class parents, and
// nothing happens when no class in the chain has one.
void Vm::freeObject(const Value& obj)
{
    if (obj.type != VType::Object || !obj.obj.ptr) return;
    auto* n = static_cast<NativeObject*>(obj.obj.ptr);
    auto it = natives_.find(n);
    if (it != natives_.end()) {
        natives_.erase(it);
        delete n;
        return;
    }
    for (const ClassInfo* c = obj.obj.cls; c; c = c->parent) {
        if (c->destroy) {
            c->destroy(obj.obj.ptr);
            return;
        }
    }
}

// Built-in kinds map straight to a zero or empty value. Larger kinds index prog_.rtTypes from
// kFirstRtType, so kind kFirstRtType+2 reads rtTypes[2]. A record gets one default per field by
// recursion, and a static array gets `count` elements of elemInit with its low bound kept. An
// unknown or out-of-range kind yields Empty.
Value Vm::makeInit(int kind) const
{
    switch (kind) {
    case InitEmpty: return Value();
    case InitInt: return Value::fromInt(0);
    case InitDouble: return Value::fromDouble(0);
    case InitBool: return Value::fromBool(false);
    case InitChar: return Value::fromChar(0);
    case InitString: return Value::fromString(QString());
    case InitNil: return Value::nil();
    case InitSet: return makeSet({});
    case InitDynArray: return Value::fromHeap(VType::Array, new ArrayObj);
    case InitDate: return Value::fromDate(0);
    case InitCurrency: return Value::fromCurrency(0);
    default: break;
    }
    size_t idx = size_t(kind - kFirstRtType);
    if (kind < kFirstRtType || idx >= prog_.rtTypes.size()) return Value();
    const RtType& rt = prog_.rtTypes[idx];
    if (rt.isRecord) {
        auto* r = new RecordObj;
        r->fields.reserve(rt.fieldInits.size());
        for (int32_t k : rt.fieldInits) r->fields.push_back(makeInit(k));
        return Value::fromHeap(VType::Record, r);
    }
    auto* a = new ArrayObj;
    a->isStatic = true;
    a->low = rt.low;
    a->items.reserve(size_t(rt.count));
    for (int64_t i = 0; i < rt.count; ++i) a->items.push_back(makeInit(rt.elemInit));
    return Value::fromHeap(VType::Array, a);
}

// Scalar kinds are converted with the engine's format settings. Set, dynamic-array and nil kinds
// keep the value when its type already fits and otherwise return a fresh default; for example, a
// string passed for a dynamic array becomes a new empty array. Any other kind returns the
// dereferenced value unchanged.
Value Vm::coerce(const Value& v0, int kind) const
{
    const Value& v = deref(v0);
    switch (kind) {
    case InitInt: return Value::fromInt(variant::toInt(v, fs()));
    case InitDouble: return Value::fromDouble(variant::toDouble(v, fs()));
    case InitDate: return Value::fromDate(variant::toDouble(v, fs()));
    case InitCurrency: return Value::fromCurrencyScaled(variant::toCurrency(v, fs()));
    case InitBool: return Value::fromBool(variant::toBool(v, fs()));
    case InitChar: return Value::fromChar(variant::toChar(v, fs()));
    case InitString: return Value::fromString(variant::toStr(v, fs()));
    case InitSet: if (v.type != VType::Set) return makeSet({}); return v;
    case InitDynArray: if (v.type != VType::Array) return makeInit(InitDynArray); return v;
    case InitNil: if (v.type != VType::Object) return Value::nil(); return v;
    default: return v;
    }
}

// Frames are packed end to end: the next one starts right after the top frame's frameSize slots,
// and the first starts at the beginning of the stack.
Value* Vm::frameBaseAfterTop()
{
    if (frames_.empty()) return stack_.get();
    const Frame& f = frames_.back();
    return f.base + f.fn->frameSize;
}

// Function 0 is the program's main body and takes no arguments.
void Vm::runMain()
{
    std::vector<Value> none;
    call(0, none);
}

// Frame layout is base[0] for the result and base[1..nParams] for the parameters. A var or out
// parameter is coerced in place inside `args`, and its slot holds a reference to that element, so
// the callee's writes come back to the caller through `args`.
Value Vm::call(int funcIndex, std::vector<Value>& args)
{
    if (!stack_) {
        // The value stack is made on the first run: a loaded program that never runs costs no memory for it.
        stack_.reset(new Value[kStackValues]);
        stackEnd_ = stack_.get() + kStackValues;
    }
    const FuncInfo& f = prog_.funcs[size_t(funcIndex)];
    // Each script -> host -> script round trip nests the executor on the C++ stack: bound it.
    if (entries_ >= 200) raiseError(QStringLiteral("Stack overflow"), QStringLiteral("EStackOverflow"));
    // The guard decrements the counter on every exit, including when execute throws, so nesting
    // depth stays accurate after a script error.
    struct Entry { int& n; explicit Entry(int& c) : n(c) { ++n; } ~Entry() { --n; } } entry(entries_);
    Value* base = frameBaseAfterTop();
    // The check covers the frame's slots plus one more, and the frame count is capped separately.
    // Either limit raises the script-level EStackOverflow instead of overrunning the buffer.
    if (base + f.frameSize + 1 >= stackEnd_ || frames_.size() >= kMaxFrames)
        raiseError(QStringLiteral("Stack overflow"), QStringLiteral("EStackOverflow"));
    // Clearing the result slot means a function that never assigns its result returns a cleared
    // value, not whatever an earlier frame left there.
    base[0].clear();
    // Missing arguments are Empty; sized first so that references into `args` stay valid.
    if (args.size() < size_t(f.nParams)) args.resize(size_t(f.nParams));
    for (int i = 0; i < f.nParams; ++i) {
        PMode m = PMode(f.paramModes[size_t(i)]);
        if (m == PMode::Var || m == PMode::Out) {
            args[size_t(i)] = coerce(args[size_t(i)], f.paramInits[size_t(i)]);
            base[1 + i] = Value::fromRef(&args[size_t(i)]);
        } else {
            base[1 + i] = coerce(args[size_t(i)], f.paramInits[size_t(i)]);
        }
    }
    Frame fr;
    fr.fn = &f;
    fr.base = base;
    fr.pc = f.code.data();
    // The current exception and handler depths are stored with the frame, marking what belongs to
    // outer calls.
    fr.excBase = excStack_.size();
    fr.handlerBase = handlers_.size();
    frames_.push_back(fr);
    execute(frames_.size() - 1);
    // Only the result and parameter slots are cleared afterwards, which releases references such
    // as those into `args`; the frame's other slots are left as they are.
    Value r = std::move(base[0]);
    for (int i = 0; i <= f.nParams; ++i) base[i].clear();
    return r;
}

void Vm::positionOf(const FuncInfo* fn, const Instr* at, ScriptException& e) const
{
    if (!fn || fn->code.empty()) return;
    ptrdiff_t idx = at - fn->code.data();
    if (idx < 0) idx = 0;
    if (size_t(idx) >= fn->lines.size()) idx = ptrdiff_t(fn->lines.size()) - 1;
    int32_t lc = fn->lines[size_t(idx)];
    e.line = lc >> 12;
    e.col = lc & 4095;
    int file = fn->fileOf[size_t(idx)];
    if (file >= 0 && file < prog_.files.size()) e.file = prog_.files[file];
}

// An object raised by the script is reused as it is. Otherwise a new owned ExceptionObject is
// built from the message and position. Its class is looked up by the upper-cased class name and
// falls back to EXCEPTION when that name is not registered.
Value Vm::exceptionObject(const ScriptException& e)
{
    if (e.object.type == VType::Object && e.object.obj.ptr) return e.object;
    auto* x = new ExceptionObject;
    x->message = e.message;
    x->line = e.line;
    x->col = e.col;
    x->file = e.file;
    const ClassInfo* cls = findClass(e.className.toUpper());
    if (!cls) cls = findClass(QStringLiteral("EXCEPTION"));
    return newObject(x, cls);
}

// Raising nil turns into an access violation. Message and position are copied only from an
// ExceptionObject this Vm owns; the ownership check comes before dynamic_cast, so foreign pointers
// are never cast.
void Vm::throwObject(const Value& obj)
{
    ScriptException e;
    if (obj.type != VType::Object || !obj.obj.ptr) raiseError(QStringLiteral("Access violation: raise of nil"), QStringLiteral("EAccessViolation"));
    e.object = obj;
    e.className = obj.obj.cls ? obj.obj.cls->name : QStringLiteral("Exception");
    if (ownsObject(obj.obj.ptr)) {
        if (auto* x = dynamic_cast<ExceptionObject*>(static_cast<NativeObject*>(obj.obj.ptr))) {
            e.message = x->message;
            e.line = x->line;
            e.col = x->col;
            e.file = x->file;
        }
    }
    throw e;
}

// When `method` is set, args[0] is the receiver and is left out of the list. For example, a
// two-parameter method has n = 3, first = 1 and list[0] taken from args[1]. Arguments are copied
// as dereferenced values. After the host returns, each var or out parameter whose slot is a
// reference gets its list entry written back.
Value Vm::hostCall(const Callable* c, Value* args, int n, bool method, const QString& name)
{
    std::vector<Value> list;
    int first = method ? 1 : 0;
    list.reserve(size_t(n - first));
    for (int i = first; i < n; ++i) list.push_back(deref(args[i]));
    HostCall hc{nullptr, nullptr, QString(), name, list, engine_};
    if (method) {
        const Value& self = deref(args[0]);
        if (self.type != VType::Object) raiseError(QStringLiteral("Object required"));
        hc.instance = self.obj.ptr;
        hc.cls = self.obj.cls;
        hc.className = self.obj.cls ? self.obj.cls->name : QString();
        if (!hc.instance && !c->isConstructor) raiseError(QStringLiteral("Access violation: object is nil"), QStringLiteral("EAccessViolation"));
    }
    Value r = c->host(hc);
    // `var` arguments go back where they came from; others may be references only to avoid a copy.
    for (int i = first; i < n && size_t(i - first) < list.size(); ++i) {
        size_t k = size_t(i - first);
        bool isVar = k < c->sig.params.size() && (c->sig.params[k].mode == PMode::Var || c->sig.params[k].mode == PMode::Out);
        if (isVar && args[i].type == VType::Ref) *args[i].ref = list[k];
    }
    return r;
}

// A script-style getter receives the object as its only argument. Otherwise the raw getter gets
// the pointer, the class name and the upper-case property name. A property with neither getter
// raises an error.
Value Vm::getProp(const Value& o, const PropInfo* p)
{
    const Value& obj = deref(o);
    if (obj.type != VType::Object || !obj.obj.ptr) raiseError(QStringLiteral("Access violation: object is nil"), QStringLiteral("EAccessViolation"));
    if (p->getFn) {
        Value a = obj;
        return p->getFn(*this, &a, 1);
    }
    if (!p->get) raiseError(QStringLiteral("Property '%1' cannot be read").arg(p->name));
    return p->get(obj.obj.ptr, obj.obj.cls ? obj.obj.cls->name : QString(), p->upper);
}

// A script-style setter receives the pair {object, value}. Otherwise the raw setter is used, and a
// property without one is reported as read-only.
void Vm::setProp(const Value& o, const PropInfo* p, const Value& v)
{
    const Value& obj = deref(o);
    if (obj.type != VType::Object || !obj.obj.ptr) raiseError(QStringLiteral("Access violation: object is nil"), QStringLiteral("EAccessViolation"));
    if (p->setFn) {
        Value a[2] = {obj, v};
        p->setFn(*this, a, 2);
        return;
    }
    if (!p->set) raiseError(QStringLiteral("Property '%1' is read-only").arg(p->name));
    p->set(obj.obj.ptr, obj.obj.cls ? obj.obj.cls->name : QString(), p->upper, v);
}

// Resolves `name` at run time on the receiver's class; args[0] is the receiver. Missing arguments
// take declared defaults or raise an error. Only typed value-mode parameters are coerced, so var
// parameters keep their references. A script-style method is called directly and a host method
// goes through hostCall.
Value Vm::callMethodDynamic(const QString& name, Value* args, int n)
{
    const Value& self = deref(args[0]);
    if (self.type != VType::Object || !self.obj.ptr || !self.obj.cls)
        raiseError(QStringLiteral("Access violation: object is nil"), QStringLiteral("EAccessViolation"));
    ClassInfo::Member m = self.obj.cls->find(name);
    if (m.method) {
        const Callable* c = m.method;
        // Arguments arrive untyped: convert them to the declared parameter types.
        std::vector<Value> tmp(size_t(1 + c->sig.params.size()));
        tmp[0] = self;
        for (size_t i = 0; i < c->sig.params.size(); ++i) {
            const ParamInfo& pi = c->sig.params[i];
            if (int(i) + 1 < n) tmp[i + 1] = args[i + 1];
            else if (pi.hasDefault) tmp[i + 1] = pi.defaultValue;
            else raiseError(QStringLiteral("Not enough actual parameters for '%1'").arg(c->name));
            if (pi.type && pi.mode == PMode::Value) tmp[i + 1] = coerce(tmp[i + 1], pi.type->initKind);
        }
        if (c->fn) return c->fn(*this, tmp.data(), int(tmp.size()));
        return hostCall(c, tmp.data(), int(tmp.size()), true, c->upper);
    }
    // A name that is not a method may still be a property or component, but only when it is used
    // with no arguments. For example, `obj.Count` with n == 1 reads the property.
    if (n > 1) raiseError(QStringLiteral("Method '%1' not found").arg(name));
    if (m.prop) return getProp(self, m.prop);
    if (m.component) return m.component->object;
    raiseError(QStringLiteral("Method '%1' not found").arg(name));
}


} // namespace quorix::pascal
