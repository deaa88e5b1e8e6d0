/*
 * The host-facing Engine. Registration calls add to this engine's Registry, which chains to a
 * parent engine's registry or to the root. compile runs lexer, parser and compiler with file
 * loaders for includes and used units; it and loadCompiled both finish in link, which binds the
 * program to the registry, indexes its top-level routines and creates the Vm. Before each compile
 * or load, buildParentLayer puts a registry holding the parent script's globals and routines
 * between this engine and the parent. run and the call functions go through runGuarded, which
 * turns exceptions into lastError; compile, loadCompiled and clear refuse to replace a program the
 * Vm is running.
 */
#include "Engine.h"

#include "Compiler.h"
#include "Lexer.h"
#include "Parser.h"
#include "Registry.h"
#include "Serializer.h"
#include "Vm.h"
#include "stdlib/StdLib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorix::pascal {

// A fresh registry chains to the root so built-in names resolve.
Engine::Engine() : registry_(std::make_unique<Registry>(&Registry::root())) {}

Engine::~Engine()
{
    // The Vm holds a reference to *program_, so it is destroyed first.
    vm_.reset();
    program_.reset();
}

void Engine::setParent(Engine* parent)
{
    parent_ = parent;
    // Clearing the parent chains the registry back to the root.
    registry_->setParent(parent ? parent->registry_.get() : &Registry::root());
}

const Registry& Engine::registry() const { return *registry_; }
Registry& Engine::registryForUpdate() { return *registry_; }

bool Engine::fail(const QString& message)
{
    // The whole error is reset so no position or class from an earlier failure remains.
    error_ = ScriptError{};
    error_.message = message;
    return false;
}

ClassInfo* Engine::addClass(const QString& name, const QString& ancestor)
{
    // Classes are found by upper-case name; an empty or unknown ancestor falls back to TObject.
    const ClassInfo* parent = ancestor.isEmpty() ? nullptr : registry_->findClass(ancestor.toUpper());
    if (!parent) parent = registry_->findClass(QStringLiteral("TOBJECT"));
    return registry_->addClass(name, parent);
}

const ClassInfo* Engine::findClass(const QString& name) const { return registry_->findClass(name.toUpper()); }

bool Engine::addMethod(ClassInfo* cls, const QString& decl, HostMethod callback)
{
    if (!cls) return fail(QStringLiteral("No class"));
    auto c = std::make_unique<Callable>();
    QString err;
    // The declaration text becomes the callable's signature; a parse failure becomes lastError and
    // nothing is added.
    if (!registry_->parseDecl(decl, *c, &err)) return fail(err);
    c->host = std::move(callback);
    c->owner = cls;
    cls->methods.push_back(std::move(c));
    return true;
}

bool Engine::addConstructor(ClassInfo* cls, const QString& decl, HostMethod callback)
{
    if (!addMethod(cls, decl, std::move(callback))) return false;
    // addMethod has just pushed this callable, so it is the last method.
    cls->methods.back()->isConstructor = true;
    return true;
}

bool Engine::addProperty(ClassInfo* cls, const QString& name, const QString& type, HostGetter get, HostSetter set)
{
    if (!cls) return fail(QStringLiteral("No class"));
    QString err;
    const Type* t = registry_->typeFromText(type, &err);
    if (!t) return fail(err);
    auto p = std::make_unique<PropInfo>();
    p->name = name;
    p->upper = name.toUpper();
    p->type = t;
    // Leaving out the setter makes the property read-only.
    p->readOnly = !set;
    p->get = std::move(get);
    p->set = std::move(set);
    p->owner = cls;
    cls->props.push_back(std::move(p));
    return true;
}

bool Engine::addIndexedProperty(ClassInfo* cls, const QString& name, const QStringList& indexTypes, const QString& type,
                                HostMethod callback, bool readOnly, bool isDefault)
{
    if (!cls) return fail(QStringLiteral("No class"));
    if (indexTypes.isEmpty()) return fail(QStringLiteral("An indexed property needs index types"));
    QString err;
    const Type* t = registry_->typeFromText(type, &err);
    if (!t) return fail(err);
    auto p = std::make_unique<PropInfo>();
    // Index types resolve in order; the first failure returns before anything is added to the
    // class.
    for (const QString& it : indexTypes) {
        const Type* x = registry_->typeFromText(it, &err);
        if (!x) return fail(err);
        p->indexTypes.push_back(x);
    }
    p->name = name;
    p->upper = name.toUpper();
    p->type = t;
    p->readOnly = readOnly;
    p->isDefault = isDefault;
    p->indexed = std::move(callback);
    p->owner = cls;
    cls->props.push_back(std::move(p));
    return true;
}

bool Engine::addEvent(ClassInfo* cls, const QString& name, const QString& eventType, HostGetter get, HostSetter set)
{
    if (!cls) return fail(QStringLiteral("No class"));
    QString err;
    const Type* t = registry_->typeFromText(eventType, &err);
    if (!t) return fail(err);
    // The type text must resolve to a procedural type; anything else is rejected.
    if (t->kind != TypeKind::ProcType) return fail(QStringLiteral("'%1' is not a procedural type").arg(eventType));
    auto p = std::make_unique<PropInfo>();
    p->name = name;
    p->upper = name.toUpper();
    p->type = t;
    p->isEvent = true;
    p->get = std::move(get);
    p->set = std::move(set);
    // Read-only is decided from the setter as stored, after the move.
    p->readOnly = !p->set;
    p->owner = cls;
    cls->props.push_back(std::move(p));
    return true;
}

void Engine::setDestructor(ClassInfo* cls, std::function<void(void*)> destroy)
{
    if (cls) cls->destroy = std::move(destroy);
}

bool Engine::addFunction(const QString& decl, HostMethod callback)
{
    QString err;
    if (!registry_->addFunction(decl, nullptr, std::move(callback), &err)) return fail(err);
    return true;
}

bool Engine::addConst(const QString& name, const QString& type, const Value& value)
{
    QString err;
    const Type* t = registry_->typeFromText(type, &err);
    if (!t) return fail(err);
    registry_->addConst(name, t, value);
    return true;
}

static QStringList splitValues(const QString& values)
{
    // Splits on commas, trimming and dropping empty entries: "a, ,b" gives a and b.
    QStringList out;
    for (QString v : values.split(u',')) {
        v = v.trimmed();
        if (!v.isEmpty()) out << v;
    }
    return out;
}

bool Engine::addEnum(const QString& typeName, const QString& values)
{
    QStringList v = splitValues(values);
    if (v.isEmpty()) return fail(QStringLiteral("An enumeration needs values"));
    registry_->enumType(typeName, v);
    return true;
}

bool Engine::addSet(const QString& typeName, const QString& values)
{
    QStringList v = splitValues(values);
    // Values are counted after splitting, so the limit of 256 applies to non-empty names.
    if (v.isEmpty() || v.size() > 256) return fail(QStringLiteral("A set needs 1 to 256 values"));
    // The element enumeration gets its own name, e.g. addSet("TOpts", "x, y") also registers
    // TOptsElement.
    const Type* e = registry_->enumType(typeName + QStringLiteral("Element"), v);
    registry_->setType(typeName, e);
    return true;
}

bool Engine::addType(const QString& name, const QString& typeText)
{
    QString err;
    const Type* t = registry_->typeFromText(typeText, &err);
    if (!t) return fail(err);
    registry_->addType(name, t);
    return true;
}

bool Engine::addObject(const QString& name, void* instance, const QString& className)
{
    const ClassInfo* cls = registry_->findClass(className.toUpper());
    if (!cls) return fail(QStringLiteral("Unknown class '%1'").arg(className));
    // The object becomes a global name typed by its class.
    registry_->addObject(name, Value::fromObject(instance, cls), cls->type);
    return true;
}

bool Engine::addForm(const QString& formName, const QString& className, void* instance, const std::vector<Component>& components,
                     Engine* classScope)
{
    // Classes are looked up in classScope when given, but a new form class is always added to this
    // engine's registry, derived from TForm, or TComponent when there is no TForm.
    Registry& classes = classScope ? *classScope->registry_ : *registry_;
    ClassInfo* cls = const_cast<ClassInfo*>(classes.findClass(className.toUpper()));
    if (!cls) {
        const ClassInfo* base = classes.findClass(QStringLiteral("TFORM"));
        if (!base) base = classes.findClass(QStringLiteral("TCOMPONENT"));
        cls = registry_->addClass(className, base);
    }
    for (const Component& c : components) {
        const ClassInfo* cc = classes.findClass(c.className.toUpper());
        // A component of an unknown class is typed as TComponent.
        if (!cc) cc = classes.findClass(QStringLiteral("TCOMPONENT"));
        // Components are appended each call, so registering the same form twice lists its
        // components twice.
        cls->components.push_back(ClassInfo::Component{c.name, c.name.toUpper(), Value::fromObject(c.instance, cc)});
    }
    registry_->addObject(formName, Value::fromObject(instance, cls), cls->type);
    return true;
}

void Engine::clear()
{
    if (vm_ && vm_->busy()) return;   // documented: ignored while the script runs
    vm_.reset();
    program_.reset();
    running_.clear();
    routines_.clear();
    // The new registry chains to the parent's registrations or the root; the parent layer is
    // rebuilt by the next compile or load.
    registry_ = std::make_unique<Registry>(parent_ ? parent_->registry_.get() : &Registry::root());
    parentLayer_.reset();
}

// Maps a global's or parameter's initial-value kind to a root type; InitEmpty and unknown kinds
// give Variant.
static const Type* typeOfInit(int kind)
{
    const Registry& r = Registry::root();
    switch (kind) {
    case InitInt: return r.findType(QStringLiteral("INT64"));
    case InitDouble: return r.findType(QStringLiteral("DOUBLE"));
    case InitString: return r.findType(QStringLiteral("STRING"));
    case InitBool: return r.findType(QStringLiteral("BOOLEAN"));
    case InitChar: return r.findType(QStringLiteral("CHAR"));
    case InitDate: return r.findType(QStringLiteral("TDATETIME"));
    case InitCurrency: return r.findType(QStringLiteral("CURRENCY"));
    case InitNil: return r.findType(QStringLiteral("TOBJECT"));
    default: return r.findType(QStringLiteral("VARIANT"));
    }
}

void Engine::buildParentLayer()
{
    // With a parent that has no program, an empty layer is still inserted below.
    if (!parent_) return;
    // The parent's script globals and routines sit between this engine's names and the parent's registrations.
    auto layer = std::make_unique<Registry>(parent_->registry_.get());
    // program_ is set whenever vm_ is, since link creates both together.
    if (parent_->vm_) {
        const Program& pp = *parent_->program_;
        for (size_t i = 0; i < pp.globalNames.size(); ++i)
            if (!pp.globalNames[i].isEmpty())
                layer->addParentVar(pp.globalNames[i], &parent_->vm_->globals()[i], typeOfInit(pp.globalInits[i]));
        // Index 0 is skipped and only depth-0 functions are exposed, the same set link puts in
        // routines_.
        for (size_t i = 1; i < pp.funcs.size(); ++i) {
            const FuncInfo& f = pp.funcs[i];
            if (f.depth != 0) continue;
            auto c = std::make_unique<Callable>();
            c->name = f.name;
            c->upper = f.name.toUpper();
            c->sig.isFunction = f.isFunction;
            if (f.isFunction) c->sig.result = typeOfInit(InitEmpty);
            for (int k = 0; k < f.nParams; ++k) {
                ParamInfo pi;
                // Parameters are named P0, P1 and so on; only their modes and types matter to
                // callers.
                pi.name = QStringLiteral("P%1").arg(k);
                pi.mode = PMode(f.paramModes[size_t(k)]);
                pi.type = typeOfInit(f.paramInits[size_t(k)]);
                c->sig.params.push_back(pi);
            }
            Engine* p = parent_;
            int idx = int(i);
            // The callback runs the parent's function with fromHost false, so it is never skipped
            // as reentrant; a failure is raised in the child with the parent's message and
            // exception class.
            c->host = [p, idx](HostCall& call) {
                Value r;
                if (!p->callIndex(idx, call.args, &r, false)) raiseError(p->lastError().message, p->lastError().className);
                return r;
            };
            layer->addCallable(std::move(c));
        }
    }
    parentLayer_ = std::move(layer);
    // Name lookup now goes this engine, then the layer, then the parent's registrations.
    registry_->setParent(parentLayer_.get());
}

bool Engine::compile(const QString& source, const QString& fileName)
{
    // The running program cannot be replaced under its own feet (a host callback compiling again).
    if (vm_ && vm_->busy()) return fail(QStringLiteral("Cannot compile while the script is running"));
    // The old program is dropped before anything can fail, so a failed compile leaves isCompiled()
    // false.
    vm_.reset();
    program_.reset();
    buildParentLayer();
    error_ = ScriptError{};
    error_.compileError = true;
    QStringList folders = includePaths_;
    // The main file's folder is searched before the added include paths.
    if (!fileName.isEmpty()) folders.prepend(QFileInfo(fileName).absolutePath());
    // For each folder a name is tried as given, then with ".pas" when it has no suffix; an
    // absolute name is tried first. The first file that opens wins and is read as UTF-8.
    IncludeLoader loader = [folders](const QString& name, QString& text, QString& resolved) {
        QStringList candidates;
        if (QFileInfo(name).isAbsolute()) candidates << name;
        for (const QString& f : folders) {
            candidates << QDir(f).filePath(name);
            if (QFileInfo(name).suffix().isEmpty()) candidates << QDir(f).filePath(name + QStringLiteral(".pas"));
        }
        for (const QString& c : candidates) {
            QFile file(c);
            if (file.open(QIODevice::ReadOnly)) {
                text = QString::fromUtf8(file.readAll());
                resolved = c;
                return true;
            }
        }
        return false;
    };
    Lexer lexer;
    std::vector<Token> tokens;
    LexError le;
    // Maps a token's file index to a path; -1 or an unknown index means the main file.
    auto posFile = [&](int f) { return f >= 0 && f < lexer.files().size() ? lexer.files()[f] : fileName; };
    if (!lexer.run(source, fileName, loader, tokens, le)) {
        error_.message = le.message;
        error_.line = le.line;
        error_.col = le.col;
        error_.file = posFile(le.file);
        return false;
    }
    int usesDepth = 0;
    // Loads a used unit through the include loader and lexes it into its own token list. usesDepth
    // counts every unit loaded during this compile, not nesting, and more than 64 fails.
    UsesLoader uses = [&](const QString& name, std::vector<Token>& out, ParseError& pe) {
        QString text, resolved;
        if (!loader(name, text, resolved)) return false;
        if (++usesDepth > 64) {
            pe.message = QStringLiteral("Too many used files");
            return false;
        }
        // Registering the resolved path gives the unit's tokens a file index for error positions.
        int idx = lexer.addFile(resolved);
        LexError e;
        if (!lexer.lexFile(text, idx, loader, out, e)) {
            pe.message = e.message;
            pe.line = e.line;
            pe.col = e.col;
            pe.file = e.file;
            return false;
        }
        // The closing Eof sits just after the unit's last token, so an error at its end points
        // into that file.
        Token eof;
        eof.kind = Tok::Eof;
        eof.file = idx;
        eof.line = out.empty() ? 1 : out.back().line;
        eof.col = out.empty() ? 1 : out.back().col + 1;
        out.push_back(eof);
        return true;
    };
    Parser parser(std::move(tokens), uses);
    ast::Program tree;
    ParseError pe;
    if (!parser.parseProgram(tree, pe)) {
        error_.message = pe.message;
        error_.line = pe.line;
        error_.col = pe.col;
        error_.file = posFile(pe.file);
        return false;
    }
    auto prog = std::make_unique<Program>();
    Compiler compiler(*registry_, *prog);
    CompileError ce;
    if (!compiler.compile(tree, lexer.files(), ce)) {
        error_.message = ce.message;
        error_.line = ce.line;
        error_.col = ce.col;
        // Compiler errors carry a file path directly; an empty one means the main file.
        error_.file = ce.file.isEmpty() ? fileName : ce.file;
        return false;
    }
    return link(std::move(prog));
}

bool Engine::link(std::unique_ptr<Program> prog)
{
    std::vector<Linked> links;
    QString err;
    // On a link failure the program is discarded and the engine stays without one.
    if (!linkProgram(*prog, *registry_, links, err)) {
        error_ = ScriptError{};
        error_.compileError = true;
        error_.message = err;
        return false;
    }
    program_ = std::move(prog);
    // One reentrancy counter per function, indexed like program_->funcs.
    running_.assign(program_->funcs.size(), 0);
    routines_.clear();
    for (size_t i = 1; i < program_->funcs.size(); ++i)
        if (program_->funcs[i].depth == 0) routines_.insert(program_->funcs[i].name.toUpper(), int(i));
    // The Vm keeps a reference to *program_, which must outlive it.
    vm_ = std::make_unique<Vm>(this, *program_, std::move(links), *registry_);
    error_ = ScriptError{};
    return true;
}

QString Engine::disassembly() const { return program_ ? disassemble(*program_) : QString(); }

QByteArray Engine::saveCompiled() const
{
    if (!program_) return {};
    return serializeProgram(*program_);
}

bool Engine::loadCompiled(const QByteArray& data)
{
    if (vm_ && vm_->busy()) return fail(QStringLiteral("Cannot load while the script is running"));
    vm_.reset();
    program_.reset();
    buildParentLayer();
    auto prog = std::make_unique<Program>();
    QString err;
    // Deserialized code must also pass verifyProgram before it is linked.
    if (!deserializeProgram(data, *prog, err) || !verifyProgram(*prog, err)) {
        error_ = ScriptError{};
        error_.compileError = true;
        error_.message = err;
        return false;
    }
    return link(std::move(prog));
}

bool Engine::runGuarded(const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (ScriptException& e) {
        error_ = ScriptError{};
        error_.message = e.message;
        error_.line = e.line;
        error_.col = e.col;
        error_.file = e.file;
        error_.className = e.className;
        error_.stack = e.stack;
        return false;
    } catch (const std::bad_alloc&) {
        return fail(QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        return fail(QString::fromLocal8Bit(e.what()));
    }
}

bool Engine::run()
{
    if (!vm_) return fail(QStringLiteral("No program"));
    return runGuarded([&] { vm_->runMain(); });
}

bool Engine::callIndex(int fn, std::vector<Value>& args, Value* result, bool fromHost)
{
    // A host call of a function already running returns success without running it; the caller has
    // cleared the result. Calls from a child's parent layer pass fromHost false and always run.
    if (fromHost && running_[size_t(fn)] > 0) return true;   // the handler is already running
    ++running_[size_t(fn)];
    Value r;
    // The counter stays raised during the call so nested entries see it; the result is copied only
    // on success.
    bool ok = runGuarded([&] { r = vm_->call(fn, args); });
    --running_[size_t(fn)];
    if (ok && result) *result = r;
    return ok;
}

bool Engine::call(const QString& name, std::vector<Value>& args, Value* result)
{
    if (result) result->clear();
    // No program or no routine of that name still counts as success, with the result cleared.
    if (!vm_) return true;
    auto it = routines_.find(name.toUpper());
    if (it == routines_.end()) return true;
    return callIndex(it.value(), args, result, true);
}

bool Engine::callProc(const Value& proc, std::vector<Value>& args, Value* result)
{
    if (result) result->clear();
    // A procedure value from another engine's or an earlier program is ignored with success.
    if (!vm_ || proc.type != VType::Proc || proc.proc.prog != program_.get()) return true;
    // Index 0 and indexes past the function table are ignored with success.
    if (proc.proc.fn <= 0 || size_t(proc.proc.fn) >= program_->funcs.size()) return true;
    return callIndex(proc.proc.fn, args, result, true);
}

bool Engine::stringListLines(const Value& list, QStringList& lines) const
{
    return vm_ && stdlib::stringListItems(*vm_, list, lines);
}

bool Engine::hasRoutine(const QString& name) const
{
    return program_ && routines_.contains(name.toUpper());
}

Value Engine::routine(const QString& name) const
{
    if (!program_) return Value::nil();
    auto it = routines_.find(name.toUpper());
    return it == routines_.end() ? Value::nil() : Value::fromProc(program_.get(), it.value());
}

Value Engine::global(const QString& name) const
{
    if (!vm_) return Value();
    QString up = name.toUpper();
    // Linear search over upper-case global names; an unknown name gives an empty Value.
    for (size_t i = 0; i < program_->globalNames.size(); ++i)
        if (program_->globalNames[i] == up) return vm_->globals()[i];
    return Value();
}

Value Engine::newStringList(const QStringList& items)
{
    return vm_ ? stdlib::newStringList(*vm_, items) : Value::nil();
}

bool Engine::setStringListItems(const Value& list, const QStringList& items)
{
    return vm_ && stdlib::setStringListItems(*vm_, list, items);
}

void Engine::freeObject(const Value& object)
{
    // Only objects the Vm reports as its own are freed; anything else is left alone.
    if (vm_ && object.type == VType::Object && object.obj.ptr && vm_->ownsObject(object.obj.ptr))
        vm_->freeObject(object);
}

} // namespace quorix::pascal
