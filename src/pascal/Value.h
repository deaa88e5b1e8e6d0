// Run-time values of the script language: a tagged union of 32 bytes.
// Typed code paths read the union member directly; Variant code goes through
// the conversion helpers, which follow Delphi's variant rules.
#pragma once

#include <QString>
#include <QStringList>
#include <bitset>
#include <cstdint>
#include <vector>

namespace quorix::pascal {

class ClassInfo;
struct FormatSettings;

// Types from String on own a reference-counted payload; the others copy as plain bytes.
enum class VType : uint8_t {
    Empty, Null, Bool, Int, Double, Currency, Date, Char, Object, Proc, Ref,
    String, Array, Record, Set
};

// Shared heap payload (arrays, records, sets). Records and static arrays have
// value semantics by copy-on-write: a writer makes its copy unique first.
struct HeapObj {
    int refs = 1;
    virtual ~HeapObj() = default;
    virtual HeapObj* clone() const = 0;
};

class Value;

constexpr int64_t kCurrencyScale = 10000;
// Rounds to four decimals (ties to even, as the FPU does); out of range raises EOverflow.
int64_t currencyFromDouble(double d);
inline double currencyToDouble(int64_t scaled) { return double(scaled) / double(kCurrencyScale); }
// Exact decimal text of a Currency: no exponent, trailing zeros dropped.
QString currencyToStr(int64_t scaled, QChar decimalSeparator);

class Value {
public:
    Value() : type(VType::Empty), i(0) {}
    ~Value() { if (type >= VType::String) release(); }
    Value(const Value& o) : type(VType::Empty), i(0)
    {
        if (o.type < VType::String) copyPlain(o);
        else copyFrom(o);
    }
    Value(Value&& o) noexcept : type(VType::Empty), i(0)
    {
        if (o.type < VType::String) copyPlain(o);
        else moveFrom(o);
    }
    Value& operator=(const Value& o)
    {
        if (this == &o) return *this;
        if (type >= VType::String) release();
        if (o.type < VType::String) copyPlain(o);
        else copyFrom(o);
        return *this;
    }
    Value& operator=(Value&& o) noexcept
    {
        if (this == &o) return *this;
        if (type >= VType::String) release();
        if (o.type < VType::String) copyPlain(o);
        else moveFrom(o);
        return *this;
    }

    static Value null() { Value v; v.type = VType::Null; return v; }
    static Value fromBool(bool x) { Value v; v.type = VType::Bool; v.b = x; return v; }
    static Value fromInt(int64_t x) { Value v; v.type = VType::Int; v.i = x; return v; }
    static Value fromDouble(double x) { Value v; v.type = VType::Double; v.d = x; return v; }
    // Currency is fixed point: the value times 10,000 in a 64-bit integer.
    static Value fromCurrency(double x) { Value v; v.type = VType::Currency; v.i = currencyFromDouble(x); return v; }
    static Value fromCurrencyScaled(int64_t x) { Value v; v.type = VType::Currency; v.i = x; return v; }
    static Value fromDate(double x) { Value v; v.type = VType::Date; v.d = x; return v; }
    static Value fromChar(char16_t c) { Value v; v.type = VType::Char; v.ch = c; return v; }
    static Value fromString(const QString& s) { Value v; v.type = VType::String; new (&v.s) QString(s); return v; }
    static Value fromString(QString&& s) { Value v; v.type = VType::String; new (&v.s) QString(std::move(s)); return v; }
    static Value fromObject(void* p, const ClassInfo* c) { Value v; v.type = VType::Object; v.obj.ptr = p; v.obj.cls = c; return v; }
    static Value nil() { Value v; v.type = VType::Object; v.obj.ptr = nullptr; v.obj.cls = nullptr; return v; }
    static Value fromHeap(VType t, HeapObj* h) { Value v; v.type = t; v.h = h; return v; }
    static Value fromRef(Value* r) { Value v; v.type = VType::Ref; v.ref = r; return v; }
    static Value fromProc(const void* program, int32_t fn) { Value v; v.type = VType::Proc; v.proc.prog = program; v.proc.fn = fn; return v; }

    void clear() { if (type >= VType::String) release(); type = VType::Empty; i = 0; }
    void setInt(int64_t x) { if (type >= VType::String) release(); type = VType::Int; i = x; }
    void setDouble(double x) { if (type >= VType::String) release(); type = VType::Double; d = x; }
    void setBool(bool x) { if (type >= VType::String) release(); type = VType::Bool; b = x; }
    void setString(QString&& x) { if (type == VType::String) { s = std::move(x); return; } clear(); type = VType::String; new (&s) QString(std::move(x)); }
    QString& str() { return s; }
    const QString& str() const { return s; }

    bool isNumeric() const { return type == VType::Int || type == VType::Double || type == VType::Currency || type == VType::Date; }
    bool isStringLike() const { return type == VType::String || type == VType::Char; }
    bool isNullOrEmpty() const { return type == VType::Null || type == VType::Empty; }

    // Make a copy-on-write payload exclusive to this value before writing into it.
    void makeUnique() { if (type >= VType::Array && h->refs > 1) { HeapObj* c = h->clone(); --h->refs; h = c; } }

    VType type;
    union {
        bool b;
        int64_t i;
        double d;
        char16_t ch;
        QString s;
        HeapObj* h;
        struct { void* ptr; const ClassInfo* cls; } obj;
        Value* ref;
        struct { const void* prog; int32_t fn; } proc;
    };

private:
    void copyPlain(const Value& o) { type = o.type; obj = o.obj; }
    void release();
    void copyFrom(const Value& o);
    void moveFrom(Value& o) noexcept;
};

struct ArrayObj final : HeapObj {
    std::vector<Value> items;
    int64_t low = 0;
    bool isStatic = false;   // static arrays copy on assignment, dynamic ones are shared
    HeapObj* clone() const override { auto* a = new ArrayObj(*this); a->refs = 1; return a; }
};

struct RecordObj final : HeapObj {
    std::vector<Value> fields;
    HeapObj* clone() const override { auto* r = new RecordObj(*this); r->refs = 1; return r; }
};

struct SetObj final : HeapObj {
    std::bitset<256> bits;
    HeapObj* clone() const override { auto* r = new SetObj(*this); r->refs = 1; return r; }
};

inline ArrayObj* asArray(const Value& v) { return static_cast<ArrayObj*>(v.h); }
inline RecordObj* asRecord(const Value& v) { return static_cast<RecordObj*>(v.h); }
inline SetObj* asSet(const Value& v) { return static_cast<SetObj*>(v.h); }

Value makeSet(const std::bitset<256>& bits);

// Internal error carrier: a script exception travelling through the interpreter.
// Never leaves the library's public API.
struct ScriptException {
    QString message;
    QString className = QStringLiteral("Exception");
    Value object;   // the raised exception object, when there is one
    int line = 0, col = 0;
    QString file;
    // Routines the error passed through on its way out, innermost first: "Name (file:line:col)".
    QStringList stack;
};

[[noreturn]] void raiseError(const QString& message, const QString& className = QStringLiteral("Exception"));

// Variant rules (Delphi's): conversions and operators on dynamically typed values.
namespace variant {
enum Op { Add, Sub, Mul, FDiv, IDiv, Mod, And, Or, Xor, Shl, Shr };
QString typeName(VType t);
int varType(const Value& v);
int64_t toInt(const Value& v, const FormatSettings& fs);
int64_t toCurrency(const Value& v, const FormatSettings& fs);   // scaled by 10,000
double toDouble(const Value& v, const FormatSettings& fs);
bool toBool(const Value& v, const FormatSettings& fs);
QString toStr(const Value& v, const FormatSettings& fs);
char16_t toChar(const Value& v, const FormatSettings& fs);
Value arith(int op, const Value& a, const Value& b, const FormatSettings& fs);
Value negate(const Value& a, const FormatSettings& fs);
Value logicalNot(const Value& a, const FormatSettings& fs);
// Three-way compare; returns 2 when unordered (a Null operand).
int compare(const Value& a, const Value& b, const FormatSettings& fs);
bool equals(const Value& a, const Value& b, const FormatSettings& fs);
} // namespace variant

// Number and date text, following FormatSettings.
QString floatToStr(double d, const FormatSettings& fs);
bool parseInt(const QString& s, int64_t& out);
bool parseFloat(const QString& s, const FormatSettings& fs, double& out);
QString dateTimeToStr(double dt, const FormatSettings& fs, bool date, bool time);

} // namespace quorix::pascal
