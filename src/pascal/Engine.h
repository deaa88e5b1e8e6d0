// The one header a host includes to embed the script language.
//
// A host creates an Engine, registers its classes, routines, constants and
// objects (routines by their declaration text, as a script would declare
// them), compiles a script (or loads its compiled form) and runs it; later it
// calls the script's procedures by name, for instance as event handlers.
// No C++ exception leaves these functions: failures come back as `false` with
// lastError() filled in. A host callback signals a script error by calling
// raiseError() (Value.h); the script can catch it like any exception.
#pragma once

#include "FormatSettings.h"
#include "Types.h"
#include "Value.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace quorix::pascal {

class Registry;
class Vm;
struct Program;

struct ScriptError {
    QString message;
    QString file;
    int line = 0, col = 0;
    QString className;        // run-time errors: the exception class
    QStringList stack;        // run-time errors: the script routines it left, innermost first
    bool compileError = false;
    QString position() const { return QStringLiteral("%1:%2").arg(line).arg(col); }
};

// What the script can reach of the host's user interface.
struct HostHooks {
    std::function<void(const QString&)> write;                 // Write / WriteLn text
    std::function<void(const QString&)> showMessage;
    std::function<int(const QString& text, int dlgType, int buttons)> messageDlg;   // returns mrXXX
    std::function<bool(const QString& caption, const QString& prompt, QString& value)> inputQuery;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // A child engine sees the parent's registrations and the parent script's
    // global variables and routines; its own names hide them.
    void setParent(Engine* parent);
    Engine* parent() const { return parent_; }
    void setFormatSettings(const FormatSettings& fs) { fs_ = fs; }
    const FormatSettings& formatSettings() const { return fs_; }
    void setHooks(HostHooks hooks) { hooks_ = std::move(hooks); }
    const HostHooks& hooks() const { return hooks_; }
    void addIncludePath(const QString& folder) { includePaths_ << folder; }

    // ---- registration ----
    ClassInfo* addClass(const QString& name, const QString& ancestor);
    const ClassInfo* findClass(const QString& name) const;
    // Declaration texts: "function Name(a: Integer; var b: String = ''): Variant".
    bool addMethod(ClassInfo* cls, const QString& decl, HostMethod callback);
    bool addConstructor(ClassInfo* cls, const QString& decl, HostMethod callback);
    bool addProperty(ClassInfo* cls, const QString& name, const QString& type, HostGetter get, HostSetter set = {});
    // Indexed property: the callback is called with NAME.GET (indexes) or NAME.SET (indexes, value).
    bool addIndexedProperty(ClassInfo* cls, const QString& name, const QStringList& indexTypes, const QString& type,
                            HostMethod callback, bool readOnly = false, bool isDefault = false);
    // An event property: the setter receives the script procedure (a Proc value) or nil.
    bool addEvent(ClassInfo* cls, const QString& name, const QString& eventType, HostGetter get, HostSetter set);
    void setDestructor(ClassInfo* cls, std::function<void(void*)> destroy);
    bool addFunction(const QString& decl, HostMethod callback);
    bool addConst(const QString& name, const QString& type, const Value& value);
    bool addEnum(const QString& typeName, const QString& values);   // "a, b, c"
    bool addSet(const QString& typeName, const QString& values);    // a set type of its own values
    bool addType(const QString& name, const QString& typeText);     // "procedure(Sender: TObject)"
    bool addObject(const QString& name, void* instance, const QString& className);
    struct Component {
        QString name;
        QString className;
        void* instance = nullptr;
    };
    // Registers the form's class (as a TForm descendant) if unknown, appends the
    // components to its member list and makes the form a global object.
    // Classes are looked up in `classScope` when given (a child engine whose registrations
    // hold the form and control classes), else in this engine.
    bool addForm(const QString& formName, const QString& className, void* instance, const std::vector<Component>& components,
                 Engine* classScope = nullptr);
    // Forgets the script, its program and this engine's registrations (ignored while the script runs).
    void clear();

    // ---- programs ----
    bool compile(const QString& source, const QString& fileName = {});
    QByteArray saveCompiled() const;
    bool loadCompiled(const QByteArray& data);
    bool isCompiled() const { return vm_ != nullptr; }
    bool run();
    // Calls a procedure or function of the script by name. A missing name, or
    // one that is not a routine, does nothing and succeeds. `var` arguments are
    // written back into `args`. A call of a routine that the host already
    // started and that is still running is skipped.
    bool call(const QString& name, std::vector<Value>& args, Value* result = nullptr);
    bool callProc(const Value& proc, std::vector<Value>& args, Value* result = nullptr);
    bool hasRoutine(const QString& name) const;
    // The lines of a TStringList this engine's script created; false for any other value.
    bool stringListLines(const Value& list, QStringList& lines) const;
    // The routine of that name as a procedure value for callProc (found once, called often);
    // nil when the program has none.
    Value routine(const QString& name) const;
    Value global(const QString& name) const;

    // ---- string lists shared with the host ----
    // A standard TStringList of the loaded program holding `items`, for a host property of
    // type TStrings or TStringList; nil when no program is loaded. The program owns it: the
    // script's Free or the program's end frees it, or the host with freeObject.
    Value newStringList(const QStringList& items);
    // The lines of a live list are read with stringListLines; this replaces them.
    bool setStringListItems(const Value& list, const QStringList& items);
    // Frees an object of the standard library that the program still owns; anything else is
    // left alone.
    void freeObject(const Value& object);

    const ScriptError& lastError() const { return error_; }
    QString disassembly() const;
    const Registry& registry() const;
    Registry& registryForUpdate();

private:
    bool fail(const QString& message);
    bool runGuarded(const std::function<void()>& body);
    bool link(std::unique_ptr<Program> prog);
    bool callIndex(int fn, std::vector<Value>& args, Value* result, bool fromHost);
    void buildParentLayer();

    Engine* parent_ = nullptr;
    FormatSettings fs_;
    HostHooks hooks_;
    QStringList includePaths_;
    std::unique_ptr<Registry> registry_;
    std::unique_ptr<Registry> parentLayer_;   // the parent script's globals and routines
    std::unique_ptr<Program> program_;
    std::unique_ptr<Vm> vm_;
    std::vector<int> running_;
    QHash<QString, int> routines_;   // top-level routines by upper-case name, for calls by name
    ScriptError error_;
};

} // namespace quorix::pascal
