// The standard library: opened once into the root registry (Registry::root()).
#pragma once

#include "../Registry.h"
#include "../Vm.h"

namespace quorix::pascal::stdlib {

// The table of modules, in opening order (types first: later modules use them).
void openTypes(Registry& r);
void openSystem(Registry& r);
void openStrings(Registry& r);
void openFormat(Registry& r);
void openClasses(Registry& r);
void openRuntime(Registry& r);
void openAll(Registry& r);

// String lists of the standard TStringList class for the host (Engine::newStringList).
Value newStringList(Vm& vm, const QStringList& items);
bool stringListItems(Vm& vm, const Value& list, QStringList& items);
bool setStringListItems(Vm& vm, const Value& list, const QStringList& items);

// Registration helpers shared by the modules.
void def(Registry& r, const char* decl, NativeFn fn);
Callable* method(Registry& r, ClassInfo* cls, const char* decl, NativeFn fn, bool ctor = false);
PropInfo* prop(Registry& r, ClassInfo* cls, const char* name, const char* type, NativeFn get, NativeFn set,
               std::initializer_list<const char*> indexTypes = {}, bool isDefault = false);

// Argument access for natives.
inline const Value& arg(Value* a, int i) { return a[i].type == VType::Ref ? *a[i].ref : a[i]; }
inline Value& out(Value* a, int i) { return *a[i].ref; }
// A number argument as a double, whichever numeric form it arrived in.
inline double numAsDouble(const Value& v)
{
    if (v.type == VType::Int) return double(v.i);
    if (v.type == VType::Currency) return currencyToDouble(v.i);
    return v.d;
}
QString argStr(Vm& vm, Value* a, int i);
// The argument's text without copying it when it already is a string; `tmp` holds a converted one.
inline const QString& argText(Vm& vm, Value* a, int i, QString& tmp)
{
    const Value& v = arg(a, i);
    if (v.type == VType::String) return v.s;
    tmp = argStr(vm, a, i);
    return tmp;
}

// The instance a native method works on; a nil or foreign object is a script error.
template <typename T>
T* self(Vm& vm, Value* a)
{
    const Value& v = arg(a, 0);
    if (v.type != VType::Object || !v.obj.ptr) raiseError(QStringLiteral("Access violation: object is nil"), QStringLiteral("EAccessViolation"));
    T* t = vm.ownsObject(v.obj.ptr) ? dynamic_cast<T*>(static_cast<NativeObject*>(v.obj.ptr)) : nullptr;
    if (!t) raiseError(QStringLiteral("Invalid class typecast"), QStringLiteral("EInvalidCast"));
    return t;
}

} // namespace quorix::pascal::stdlib
