// Opens the standard library: basic types, intrinsic names, then each module.
#include "StdLib.h"

#include "../DateTime.h"
#include "../Engine.h"

#include <cmath>
#include <random>

namespace quorix::pascal {

// Built lazily on first use by a function-local static, which C++ initialises exactly once even
// with concurrent callers. The registry has no parent and is never freed, so the reference
// returned stays valid for the whole process.
const Registry& Registry::root()
{
    static const Registry* r = [] {
        auto* reg = new Registry(nullptr);
        stdlib::openAll(*reg);
        return reg;
    }();
    return *r;
}

namespace stdlib {

// The declaration is parsed and added in one step. Failure is only checked by Q_ASSERT_X, which Qt
// compiles out in release builds, so the (void)c cast avoids an unused-variable warning there.
void def(Registry& r, const char* decl, NativeFn fn)
{
    QString err;
    Callable* c = r.addFunction(QLatin1String(decl), fn, {}, &err);
    Q_ASSERT_X(c, decl, qPrintable(err));
    (void)c;
}

// Parses the declaration into a new Callable and binds it to the native function, the owning class
// and the constructor flag. The class takes ownership through a unique_ptr. The returned raw
// pointer stays valid as the vector grows, because the vector relocates only the smart pointers
// and never the Callable they point to.
Callable* method(Registry& r, ClassInfo* cls, const char* decl, NativeFn fn, bool ctor)
{
    auto c = std::make_unique<Callable>();
    QString err;
    bool ok = r.parseDecl(QLatin1String(decl), *c, &err);
    Q_ASSERT_X(ok, decl, qPrintable(err));
    (void)ok;
    c->fn = fn;
    c->owner = cls;
    c->isConstructor = ctor;
    cls->methods.push_back(std::move(c));
    return cls->methods.back().get();
}

// The property and index types are looked up by their uppercased names. An unknown property type
// trips the assertion in debug builds. Passing a null setter makes the property read-only.
PropInfo* prop(Registry& r, ClassInfo* cls, const char* name, const char* type, NativeFn get, NativeFn set,
               std::initializer_list<const char*> indexTypes, bool isDefault)
{
    auto p = std::make_unique<PropInfo>();
    p->name = QLatin1String(name);
    p->upper = p->name.toUpper();
    p->type = r.findType(QString::fromLatin1(type).toUpper());
    Q_ASSERT_X(p->type, name, type);
    for (const char* t : indexTypes) p->indexTypes.push_back(r.findType(QString::fromLatin1(t).toUpper()));
    p->getFn = get;
    p->setFn = set;
    p->readOnly = set == nullptr;
    p->isDefault = isDefault;
    p->owner = cls;
    cls->props.push_back(std::move(p));
    return cls->props.back().get();
}

// A String argument is returned directly. Any other value is converted using the VM's current
// format settings.
QString argStr(Vm& vm, Value* a, int i)
{
    const Value& v = arg(a, i);
    if (v.type == VType::String) return v.s;
    return variant::toStr(v, vm.fs());
}

// Registers each basic type with its lo/hi value range. For non-ordinal types such as Double or
// String the range is left at 0..0.
void openTypes(Registry& r)
{
    struct B { const char* name; TypeKind k; int64_t lo, hi; };
    const B basics[] = {
        {"Integer", TypeKind::Integer, INT32_MIN, INT32_MAX}, {"Int64", TypeKind::Int64, INT64_MIN, INT64_MAX},
        {"Cardinal", TypeKind::Cardinal, 0, 4294967295LL}, {"QWord", TypeKind::QWord, 0, -1}, {"Byte", TypeKind::Byte, 0, 255},
        {"Word", TypeKind::Word, 0, 65535}, {"ShortInt", TypeKind::ShortInt, -128, 127},
        {"SmallInt", TypeKind::SmallInt, -32768, 32767}, {"Double", TypeKind::Double, 0, 0},
        {"Currency", TypeKind::Currency, 0, 0}, {"TDateTime", TypeKind::DateTime, 0, 0},
        {"Boolean", TypeKind::Boolean, 0, 1}, {"Char", TypeKind::Char, 0, 65535},
        {"String", TypeKind::String, 0, 0}, {"Variant", TypeKind::Variant, 0, 0}, {"Nil", TypeKind::Nil, 0, 0},
    };
    for (const B& b : basics) {
        Type* t = r.newType(b.k, QLatin1String(b.name));
        t->lo = b.lo;
        t->hi = b.hi;
        r.addType(QLatin1String(b.name), t);
    }
    // The aliases must come after the basic-type loop, because each target is resolved with
    // findType and bound to the same Type object.
    const char* aliases[][2] = {
        {"LongInt", "INTEGER"}, {"NativeInt", "INT64"}, {"SizeInt", "INT64"}, {"PtrInt", "INT64"},
        {"Int8", "SHORTINT"}, {"Int16", "SMALLINT"}, {"Int32", "INTEGER"}, {"UInt8", "BYTE"}, {"UInt16", "WORD"},
        {"UInt32", "CARDINAL"}, {"SizeUInt", "QWORD"}, {"PtrUInt", "QWORD"}, {"LongWord", "CARDINAL"}, {"DWord", "CARDINAL"},
        {"UInt64", "QWORD"}, {"Single", "DOUBLE"}, {"Real", "DOUBLE"}, {"Extended", "DOUBLE"},
        {"Comp", "DOUBLE"}, {"TDate", "TDATETIME"}, {"TTime", "TDATETIME"}, {"AnsiChar", "CHAR"},
        {"WideChar", "CHAR"}, {"AnsiString", "STRING"}, {"WideString", "STRING"}, {"UnicodeString", "STRING"},
        {"ShortString", "STRING"}, {"OleVariant", "VARIANT"}, {"Pointer", "VARIANT"}, {"TColor", "INTEGER"},
        {"THandle", "INTEGER"}, {"HWND", "INTEGER"}, {"TVarType", "WORD"}, {"LongBool", "BOOLEAN"},
        {"ByteBool", "BOOLEAN"}, {"WordBool", "BOOLEAN"}, {"SmallWord", "WORD"}, {"HRESULT", "INTEGER"},
        {"NativeUInt", "QWORD"}, {"TObjectArray", "VARIANT"},
    };
    for (auto& a : aliases) r.addType(QLatin1String(a[0]), r.findType(QLatin1String(a[1])));
    const Type* boolT = r.findType(QStringLiteral("BOOLEAN"));
    r.addConst(QStringLiteral("True"), boolT, Value::fromBool(true));
    r.addConst(QStringLiteral("False"), boolT, Value::fromBool(false));
    const Type* varT = r.findType(QStringLiteral("VARIANT"));
    // Null and Unassigned are distinct constants: one is the explicit null value, the other the
    // default-constructed Value.
    r.addConst(QStringLiteral("Null"), varT, Value::null());
    r.addConst(QStringLiteral("Unassigned"), varT, Value());
    const Type* intT = r.findType(QStringLiteral("INTEGER"));
    r.addConst(QStringLiteral("MaxInt"), intT, Value::fromInt(INT32_MAX));
    r.addConst(QStringLiteral("MaxLongInt"), intT, Value::fromInt(INT32_MAX));
    const Type* strT = r.findType(QStringLiteral("STRING"));
    // The line break is always CR LF, whatever the host platform.
    r.addConst(QStringLiteral("sLineBreak"), strT, Value::fromString(QStringLiteral("\r\n")));
    // The variant type codes, modal results and colour values are all registered as Integer
    // constants. The colours put red in the low byte, so clRed is 0x0000FF and clBlue is 0xFF0000.
    struct VT { const char* n; int v; };
    const VT vts[] = {{"varEmpty", 0}, {"varNull", 1}, {"varSmallint", 2}, {"varInteger", 3}, {"varSingle", 4},
                      {"varDouble", 5}, {"varCurrency", 6}, {"varDate", 7}, {"varOleStr", 8}, {"varDispatch", 9},
                      {"varError", 10}, {"varBoolean", 11}, {"varVariant", 12}, {"varUnknown", 13}, {"varShortInt", 16},
                      {"varByte", 17}, {"varWord", 18}, {"varLongWord", 19}, {"varInt64", 20}, {"varString", 0x100},
                      {"varUString", 0x102}, {"varArray", 0x2000}, {"varTypeMask", 0xFFF},
                      {"mrNone", 0}, {"mrOk", 1}, {"mrCancel", 2}, {"mrAbort", 3}, {"mrRetry", 4}, {"mrIgnore", 5},
                      {"mrYes", 6}, {"mrNo", 7}, {"mrAll", 8}, {"mrNoToAll", 9}, {"mrYesToAll", 10},
                      {"clBlack", 0}, {"clWhite", 0xFFFFFF}, {"clRed", 0x0000FF}, {"clGreen", 0x008000}, {"clBlue", 0xFF0000},
                      {"clYellow", 0x00FFFF}, {"clGray", 0x808080}, {"clSilver", 0xC0C0C0}, {"clNavy", 0x800000},
                      {"clMaroon", 0x000080}, {"clLime", 0x00FF00}, {"clAqua", 0xFFFF00}, {"clFuchsia", 0xFF00FF},
                      {"clTeal", 0x808000}, {"clOlive", 0x008080}, {"clPurple", 0x800080}};
    for (const VT& v : vts) r.addConst(QLatin1String(v.n), intT, Value::fromInt(v.v));

    // Intrinsics are registered by numeric id instead of with a native function pointer.
    struct I { const char* n; int id; };
    const I intrinsics[] = {
        {"Write", IWrite}, {"WriteLn", IWriteLn}, {"Inc", IInc}, {"Dec", IDec}, {"Length", ILength},
        {"SetLength", ISetLength}, {"High", IHigh}, {"Low", ILow}, {"Ord", IOrd}, {"Chr", IChr}, {"Succ", ISucc},
        {"Pred", IPred}, {"Include", IInclude}, {"Exclude", IExclude}, {"Assigned", IAssigned}, {"Copy", ICopy},
        {"Abs", IAbs}, {"Sqr", ISqr}, {"Min", IMin}, {"Max", IMax}, {"Round", IRound}, {"Trunc", ITrunc},
        {"Random", IRandom}, {"FreeAndNil", IFreeAndNil}, {"SizeOf", ISizeOf}, {"Odd", IOdd}, {"Concat", IConcat},
        {"VarArrayOf", IVarArrayOf}, {"ExceptionMessage", IExceptionMessage},
        {"Assert", IAssert}, {"FillChar", IFillChar}, {"Move", IMove},
    };
    for (const I& i : intrinsics) r.addIntrinsic(QLatin1String(i.n), i.id);
}

// openTypes runs first because the later helpers look types up by name; prop, for example, asserts
// that its type already exists.
void openAll(Registry& r)
{
    openTypes(r);
    openClasses(r);
    openSystem(r);
    openStrings(r);
    openFormat(r);
    openRuntime(r);
}

} // namespace stdlib
} // namespace quorix::pascal
