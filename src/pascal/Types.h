// Static types of the language and the metadata of bound classes and routines.
#pragma once

#include "Value.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace quorix::pascal {

class Vm;
class Engine;
struct Type;
class ClassInfo;

enum class TypeKind : uint8_t {
    Void, Integer, Int64, Cardinal, Byte, Word, ShortInt, SmallInt, Double, Currency, DateTime,
    Boolean, Char, String, Variant, Enum, Set, StaticArray, DynArray, OpenArray, ArrayOfConst,
    Record, Class, ProcType, Nil, QWord
};

enum class PMode : uint8_t { Value, Var, Const, Out };

struct ParamInfo {
    QString name;
    const Type* type = nullptr;   // null: untyped (accepts anything, passed as Variant)
    PMode mode = PMode::Value;
    bool hasDefault = false;
    Value defaultValue;
};

struct Signature {
    std::vector<ParamInfo> params;
    const Type* result = nullptr;   // null for a procedure
    bool isFunction = false;
    bool ofObject = false;
};

struct RecField {
    QString upper;
    QString name;
    const Type* type = nullptr;
};

struct Type {
    TypeKind kind = TypeKind::Void;
    QString name;
    int64_t lo = 0, hi = 0;           // ordinal range; static array bounds
    const Type* base = nullptr;       // set/array element; subrange/enum host type
    const Type* index = nullptr;      // static array: the type of its index (Low/High give one)
    QStringList enumNames;
    std::vector<RecField> fields;
    const ClassInfo* cls = nullptr;
    std::shared_ptr<Signature> sig;   // procedural types and events
    int initKind = 0;                 // how a variable of this type starts (see InitKind)
    int nest = 0;                     // records and static arrays inside one another
};

// Starting values of variables. Values from kFirstRtType on name a run-time
// type descriptor of the program (records and static arrays).
enum InitKind : int {
    InitEmpty = 0, InitInt, InitDouble, InitBool, InitChar, InitString, InitNil, InitSet, InitDynArray,
    InitDate, InitCurrency, kFirstRtType = 16
};

bool isOrdinal(const Type* t);
bool isIntegerType(const Type* t);
bool isFloatType(const Type* t);
bool isStringType(const Type* t);   // String or Char
QString typeDisplayName(const Type* t);

// What a host callback receives. `name` is the called name in upper case
// (indexed properties: NAME.GET / NAME.SET). Arguments declared `var` are
// written back from `args` when the callback returns.
struct HostCall {
    void* instance = nullptr;
    const ClassInfo* cls = nullptr;
    QString className;
    QString name;
    std::vector<Value>& args;
    Engine* engine = nullptr;
};

using HostMethod = std::function<Value(HostCall&)>;
using HostGetter = std::function<Value(void* instance, const QString& className, const QString& propName)>;
using HostSetter = std::function<void(void* instance, const QString& className, const QString& propName, const Value& value)>;

// Fast native routine of the standard library: arguments in place (a `var`
// argument arrives as a Ref), self first for methods.
using NativeFn = Value (*)(Vm& vm, Value* args, int n);

struct Callable {
    QString name;        // spelling
    QString upper;
    Signature sig;
    NativeFn fn = nullptr;
    HostMethod host;
    const ClassInfo* owner = nullptr;
    bool isConstructor = false;
};

struct PropInfo {
    QString name;
    QString upper;
    const Type* type = nullptr;
    std::vector<const Type*> indexTypes;   // indexed property when not empty
    bool isDefault = false;
    bool isEvent = false;                  // type->sig gives the handler's parameters
    NativeFn getFn = nullptr, setFn = nullptr;
    HostGetter get;
    HostSetter set;
    HostMethod indexed;                    // indexed host property: NAME.GET / NAME.SET
    bool readOnly = false;
    const ClassInfo* owner = nullptr;
};

// A bound class: its own members in registration order, the components that
// "add a form" appended, then the ancestor.
class ClassInfo {
public:
    QString name;
    QString upper;
    const ClassInfo* parent = nullptr;
    std::vector<std::unique_ptr<Callable>> methods;
    std::vector<std::unique_ptr<PropInfo>> props;
    struct Component { QString name; QString upper; Value object; };
    std::vector<Component> components;
    std::function<void(void*)> destroy;   // frees an instance (Free)
    bool native = false;                  // instances are NativeObject, owned by the interpreter
    const Type* type = nullptr;

    bool inherits(const ClassInfo* other) const
    {
        for (const ClassInfo* c = this; c; c = c->parent)
            if (c == other) return true;
        return false;
    }

    struct Member {
        const Callable* method = nullptr;
        const PropInfo* prop = nullptr;
        const Component* component = nullptr;
        const ClassInfo* where = nullptr;
        explicit operator bool() const { return method || prop || component; }
    };
    // Case-insensitive lookup in list order; the first match wins.
    Member find(const QString& upper) const;
    const PropInfo* defaultProp() const;
};

// Objects that the interpreter owns (standard library classes, exceptions).
struct NativeObject {
    virtual ~NativeObject() = default;
};

struct ExceptionObject final : NativeObject {
    QString message;
    int line = 0, col = 0;   // where it was raised
    QString file;
};

} // namespace quorix::pascal
