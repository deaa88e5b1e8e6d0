// Executor of the register code. One Vm per loaded program; frames live on a
// fixed value stack, so references into it stay valid during a call.
#pragma once

#include "Bytecode.h"
#include "FormatSettings.h"
#include "Types.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace quorix::pascal {

class Engine;
class Registry;

// An import resolved against the registries at load time.
struct Linked {
    const Callable* func = nullptr;
    const PropInfo* prop = nullptr;
    const ClassInfo* cls = nullptr;
    Value object;
};

// Resolves every import of `prog` by name; false with a message when one is missing.
bool linkProgram(const Program& prog, const Registry& reg, std::vector<Linked>& out, QString& error);
// Checks a loaded program's code for indexes out of range, so damaged input cannot reach the executor.
bool verifyProgram(const Program& prog, QString& error);

class Vm {
public:
    // 256K values (8 MiB): deep enough for recursive scripts, small enough to fail
    // with "Stack overflow" before the process stack does.
    static constexpr size_t kStackValues = 256 * 1024;
    static constexpr size_t kMaxFrames = 20000;

    Vm(Engine* engine, const Program& prog, std::vector<Linked> links, const Registry& registry);
    ~Vm();
    Vm(const Vm&) = delete;
    Vm& operator=(const Vm&) = delete;

    // Both throw ScriptException on a run-time error; the Engine catches it.
    void runMain();
    Value call(int funcIndex, std::vector<Value>& args);

    const FormatSettings& fs() const;
    bool busy() const { return !frames_.empty(); }
    Engine* engine() const { return engine_; }
    const Program& program() const { return prog_; }
    std::vector<Value>& globals() { return globals_; }

    // Objects of the standard library's classes: owned here, freed by Free or at the end.
    Value newObject(NativeObject* obj, const ClassInfo* cls);
    void freeObject(const Value& obj);
    bool ownsObject(void* p) const { return natives_.count(static_cast<NativeObject*>(p)) != 0; }
    const Value* currentException() const { return excStack_.empty() ? nullptr : &excStack_.back(); }
    const ClassInfo* findClass(const QString& upper) const;
    Value makeInit(int kind) const;
    Value coerce(const Value& v, int initKind) const;
    void write(const QString& text);

private:
    struct Frame {
        const FuncInfo* fn = nullptr;
        Value* base = nullptr;
        const Instr* pc = nullptr;
        int lexParent = -1;
        size_t excBase = 0;
        size_t handlerBase = 0;
    };
    struct Handler {
        size_t frame = 0;
        int target = 0;
        int reg = 0;
        size_t excDepth = 0;
    };

    void execute(size_t entry);
    void handleException(ScriptException& e, size_t entry, const FuncInfo*& F, Value*& R, const Instr*& code, const Instr*& pc);
    Value hostCall(const Callable* c, Value* args, int n, bool method, const QString& name);
    Value exceptionObject(const ScriptException& e);
    [[noreturn]] void throwObject(const Value& obj);
    void positionOf(const FuncInfo* fn, const Instr* at, ScriptException& e) const;
    Value getProp(const Value& obj, const PropInfo* p);
    void setProp(const Value& obj, const PropInfo* p, const Value& v);
    Value callMethodDynamic(const QString& name, Value* args, int n);
    Value* frameBaseAfterTop();

    Engine* engine_;
    const Program& prog_;
    std::vector<Linked> links_;
    const Registry& registry_;
    std::vector<Value> globals_;
    std::unique_ptr<Value[]> stack_;
    Value* stackEnd_ = nullptr;
    std::vector<Frame> frames_;
    std::vector<Handler> handlers_;
    std::vector<Value> excStack_;
    std::unordered_set<NativeObject*> natives_;
    int entries_ = 0;   // host-to-script calls in progress, one inside another
};

} // namespace quorix::pascal
