// Numbers, conversions, dates, variants, dialogs and the compiler's helpers.
#include "StdLib.h"

#include "../DateTime.h"
#include "../Engine.h"

#include <cmath>
#include <random>

namespace quorix::pascal::stdlib {

namespace {

// Seeded with a fixed constant, so until Randomize runs, every thread that draws numbers replays
// the same sequence; Randomize and the two QX_RANDOM helpers all share this engine.
std::mt19937_64& rng()
{
    // One generator per thread: the interpreter is single-threaded per engine.
    thread_local std::mt19937_64 g(12345);
    return g;
}

const FormatSettings& fsOf(Vm& vm) { return vm.fs(); }
// Converts the argument through numAsDouble, so an integer argument is widened to double before
// use.
double dbl(Value* a, int i) { return numAsDouble(arg(a, i)); }
// Reads the integer field directly with no conversion, so callers use it only where the declared
// parameter is an integer type.
int64_t num(Value* a, int i) { return arg(a, i).i; }

// Marked noreturn because raiseError leaves the native call; callers then need no return after it.
[[noreturn]] void convertError(const QString& s, const char* what)
{
    // For example, StrToInt('12x') raises EConvertError with the message '12x' is not a valid
    // integer value.
    raiseError(QStringLiteral("'%1' is not a valid %2").arg(s, QLatin1String(what)), QStringLiteral("EConvertError"));
}

Value fIntToStr(Vm&, Value* a, int) { return Value::fromString(QString::number(num(a, 0))); }
Value fStrToInt(Vm& vm, Value* a, int)
{
    QString tmp;
    // s may refer to tmp, so tmp must stay in scope for as long as s is used.
    const QString& s = argText(vm, a, 0, tmp);
    int64_t v;
    // Parsing alone accepts any Int64, so the extra range test limits the result to Integer:
    // '2147483648' parses but raises here.
    if (!parseInt(s, v) || v < INT32_MIN || v > INT32_MAX) convertError(s, "integer value");
    return Value::fromInt(v);
}
Value fStrToInt64(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 0);
    int64_t v;
    if (!parseInt(s, v)) convertError(s, "integer value");
    return Value::fromInt(v);
}
Value fStrToIntDef(Vm& vm, Value* a, int)
{
    int64_t v;
    // Any parse failure or out-of-range value returns the caller's Default unchanged; no error is
    // raised.
    if (!parseInt(argStr(vm, a, 0), v) || v < INT32_MIN || v > INT32_MAX) return Value::fromInt(num(a, 1));
    return Value::fromInt(v);
}
Value fStrToInt64Def(Vm& vm, Value* a, int)
{
    int64_t v;
    if (!parseInt(argStr(vm, a, 0), v)) return Value::fromInt(num(a, 1));
    return Value::fromInt(v);
}
Value fFloatToStr(Vm& vm, Value* a, int) { return Value::fromString(floatToStr(dbl(a, 0), fsOf(vm))); }
Value fStrToFloat(Vm& vm, Value* a, int)
{
    QString tmp;
    const QString& s = argText(vm, a, 0, tmp);
    double d;
    if (!parseFloat(s, fsOf(vm), d)) convertError(s, "floating point value");
    return Value::fromDouble(d);
}
Value fStrToFloatDef(Vm& vm, Value* a, int)
{
    double d;
    if (!parseFloat(argStr(vm, a, 0), fsOf(vm), d)) return Value::fromDouble(dbl(a, 1));
    return Value::fromDouble(d);
}
// The value is first brought to the scaled currency form with the engine's format settings, then
// printed using their decimal separator.
Value fCurrToStr(Vm& vm, Value* a, int) { return Value::fromString(currencyToStr(variant::toCurrency(arg(a, 0), fsOf(vm)), fsOf(vm).decimalSeparator)); }
Value fStrToCurr(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 0);
    double d;
    // Currency text is parsed as a plain float, so a failure reports the float message rather than
    // a currency one.
    if (!parseFloat(s, fsOf(vm), d)) convertError(s, "floating point value");
    return Value::fromCurrency(d);
}
Value fStrToCurrDef(Vm& vm, Value* a, int)
{
    double d;
    // The parsed string goes through fromCurrency as a double, but the Default is already
    // converted by toCurrency, so it takes the scaled constructor instead.
    if (!parseFloat(argStr(vm, a, 0), fsOf(vm), d)) return Value::fromCurrencyScaled(variant::toCurrency(arg(a, 1), fsOf(vm)));
    return Value::fromCurrency(d);
}
Value fFloatToCurr(Vm&, Value* a, int) { return Value::fromCurrency(dbl(a, 0)); }
Value fBoolToStr(Vm&, Value* a, int)
{
    bool b = arg(a, 0).b;
    // With UseBoolStrs the words True/False are returned; otherwise the numeric forms -1 and 0 are
    // used.
    if (arg(a, 1).b) return Value::fromString(b ? QStringLiteral("True") : QStringLiteral("False"));
    return Value::fromString(b ? QStringLiteral("-1") : QStringLiteral("0"));
}
Value fStrToBool(Vm& vm, Value* a, int) { return Value::fromBool(variant::toBool(Value::fromString(argStr(vm, a, 0)), fsOf(vm))); }
Value fVarToStr(Vm& vm, Value* a, int)
{
    const Value& v = arg(a, 0);
    // Null is turned into an empty string here, before variant::toStr, which therefore never sees
    // a Null.
    if (v.type == VType::Null) return Value::fromString(QString());
    return Value::fromString(variant::toStr(v, fsOf(vm)));
}
// Applies the same parse and Integer range test as StrToInt, but reports the result instead of
// raising.
Value fValidInt(Vm& vm, Value* a, int) { int64_t v; return Value::fromBool(parseInt(argStr(vm, a, 0), v) && v >= INT32_MIN && v <= INT32_MAX); }
Value fValidFloat(Vm& vm, Value* a, int) { double d; return Value::fromBool(parseFloat(argStr(vm, a, 0), fsOf(vm), d)); }
Value fValidDate(Vm& vm, Value* a, int) { double d; return Value::fromBool(datetime::parseDateTime(argStr(vm, a, 0), fsOf(vm), d)); }

// The two flags choose the parts to print: date only, time only (next line) or both (the line
// after).
Value fDateToStr(Vm& vm, Value* a, int) { return Value::fromString(dateTimeToStr(dbl(a, 0), fsOf(vm), true, false)); }
Value fTimeToStr(Vm& vm, Value* a, int) { return Value::fromString(dateTimeToStr(dbl(a, 0), fsOf(vm), false, true)); }
Value fDateTimeToStr(Vm& vm, Value* a, int) { return Value::fromString(dateTimeToStr(dbl(a, 0), fsOf(vm), true, true)); }
Value fStrToDate(Vm& vm, Value* a, int)
{
    double d;
    QString s = argStr(vm, a, 0);
    // Each of the three parsers raises EConvertError naming the part it expected: date, time, or
    // date and time.
    if (!datetime::parseDate(s, fsOf(vm), d)) convertError(s, "date");
    return Value::fromDate(d);
}
Value fStrToTime(Vm& vm, Value* a, int)
{
    double d;
    QString s = argStr(vm, a, 0);
    if (!datetime::parseTime(s, fsOf(vm), d)) convertError(s, "time");
    return Value::fromDate(d);
}
Value fStrToDateTime(Vm& vm, Value* a, int)
{
    double d;
    QString s = argStr(vm, a, 0);
    if (!datetime::parseDateTime(s, fsOf(vm), d)) convertError(s, "date and time");
    return Value::fromDate(d);
}
Value fEncodeDate(Vm&, Value* a, int)
{
    double d;
    // encodeDate signals a bad year, month or day through its result, which becomes EConvertError.
    if (!datetime::encodeDate(int(num(a, 0)), int(num(a, 1)), int(num(a, 2)), d))
        raiseError(QStringLiteral("Invalid argument to date encode"), QStringLiteral("EConvertError"));
    return Value::fromDate(d);
}
Value fEncodeTime(Vm&, Value* a, int)
{
    double d;
    if (!datetime::encodeTime(int(num(a, 0)), int(num(a, 1)), int(num(a, 2)), int(num(a, 3)), d))
        raiseError(QStringLiteral("Invalid argument to time encode"), QStringLiteral("EConvertError"));
    return Value::fromDate(d);
}
Value fDecodeDate(Vm&, Value* a, int)
{
    int y, m, d;
    // The three components are written back through out() into the var parameters; the function
    // itself returns an empty Value.
    datetime::decodeDate(dbl(a, 0), y, m, d);
    out(a, 1) = Value::fromInt(y);
    out(a, 2) = Value::fromInt(m);
    out(a, 3) = Value::fromInt(d);
    return Value();
}
Value fDecodeTime(Vm&, Value* a, int)
{
    int h, n, s, ms;
    datetime::decodeTime(dbl(a, 0), h, n, s, ms);
    out(a, 1) = Value::fromInt(h);
    out(a, 2) = Value::fromInt(n);
    out(a, 3) = Value::fromInt(s);
    out(a, 4) = Value::fromInt(ms);
    return Value();
}
Value fNow(Vm&, Value*, int) { return Value::fromDate(datetime::now()); }
Value fDate(Vm&, Value*, int) { return Value::fromDate(std::floor(datetime::now())); }
Value fTime(Vm&, Value*, int) { double n = datetime::now(); return Value::fromDate(n - std::floor(n)); }
Value fDayOfWeek(Vm&, Value* a, int) { return Value::fromInt(datetime::dayOfWeek(dbl(a, 0))); }
Value fIsLeapYear(Vm&, Value* a, int) { return Value::fromBool(datetime::isLeapYear(int(num(a, 0)))); }
Value fDaysInMonth(Vm&, Value* a, int)
{
    int y, m, d;
    datetime::decodeDate(dbl(a, 0), y, m, d);
    return Value::fromInt(datetime::daysInMonth(y, m));
}
Value fDaysInAMonth(Vm&, Value* a, int) { return Value::fromInt(datetime::daysInMonth(int(num(a, 0)), int(num(a, 1)))); }
Value fYearOf(Vm&, Value* a, int) { int y, m, d; datetime::decodeDate(dbl(a, 0), y, m, d); return Value::fromInt(y); }
Value fMonthOf(Vm&, Value* a, int) { int y, m, d; datetime::decodeDate(dbl(a, 0), y, m, d); return Value::fromInt(m); }
Value fDayOf(Vm&, Value* a, int) { int y, m, d; datetime::decodeDate(dbl(a, 0), y, m, d); return Value::fromInt(d); }
// Adds a whole number of days, so the time-of-day fraction of the input carries through unchanged.
Value fIncDay(Vm&, Value* a, int) { return Value::fromDate(dbl(a, 0) + double(num(a, 1))); }
Value fIncMonth(Vm&, Value* a, int)
{
    int y, m, d;
    double t = dbl(a, 0);
    datetime::decodeDate(t, y, m, d);
    // Counts months from year zero so the carry into the year falls out of division: Jan 31 2024
    // plus 1 gives total 2024*12+0+1 = 24289, so year 2024 and month 2.
    int64_t total = int64_t(y) * 12 + (m - 1) + num(a, 1);
    y = int(total / 12);
    m = int(total % 12) + 1;
    // Clamps the day to the target month, so Jan 31 2024 plus one month becomes Feb 29 2024 rather
    // than an invalid date.
    d = std::min(d, datetime::daysInMonth(y, m));
    double nd;
    if (!datetime::encodeDate(y, m, d, nd)) raiseError(QStringLiteral("Invalid date"), QStringLiteral("EConvertError"));
    // The time-of-day fraction of the input is added back onto the newly encoded date.
    return Value::fromDate(nd + (t - std::floor(t)));
}

// Truncates toward zero, so Int(-2.7) is -2 and Frac(-2.7) is about -0.7; the sign of Frac follows
// X.
Value fInt(Vm&, Value* a, int) { return Value::fromDouble(std::trunc(dbl(a, 0))); }
Value fFrac(Vm&, Value* a, int) { double d = dbl(a, 0); return Value::fromDouble(d - std::trunc(d)); }
Value fSqrt(Vm&, Value* a, int) { return Value::fromDouble(std::sqrt(dbl(a, 0))); }
Value fSin(Vm&, Value* a, int) { return Value::fromDouble(std::sin(dbl(a, 0))); }
Value fCos(Vm&, Value* a, int) { return Value::fromDouble(std::cos(dbl(a, 0))); }
Value fTan(Vm&, Value* a, int) { return Value::fromDouble(std::tan(dbl(a, 0))); }
Value fArcTan(Vm&, Value* a, int) { return Value::fromDouble(std::atan(dbl(a, 0))); }
Value fArcSin(Vm&, Value* a, int) { return Value::fromDouble(std::asin(dbl(a, 0))); }
Value fArcCos(Vm&, Value* a, int) { return Value::fromDouble(std::acos(dbl(a, 0))); }
Value fArcTan2(Vm&, Value* a, int) { return Value::fromDouble(std::atan2(dbl(a, 0), dbl(a, 1))); }
Value fExp(Vm&, Value* a, int) { return Value::fromDouble(std::exp(dbl(a, 0))); }
Value fLn(Vm&, Value* a, int)
{
    double d = dbl(a, 0);
    // Only Ln checks its domain; zero or a negative value raises EInvalidOp before std::log is
    // called.
    if (d <= 0) raiseError(QStringLiteral("Invalid floating point operation"), QStringLiteral("EInvalidOp"));
    return Value::fromDouble(std::log(d));
}
Value fLog10(Vm&, Value* a, int) { return Value::fromDouble(std::log10(dbl(a, 0))); }
Value fPi(Vm&, Value*, int) { return Value::fromDouble(M_PI); }
Value fPower(Vm&, Value* a, int) { return Value::fromDouble(std::pow(dbl(a, 0), dbl(a, 1))); }
Value fIntPower(Vm&, Value* a, int) { return Value::fromDouble(std::pow(dbl(a, 0), double(num(a, 1)))); }
// Floor and Ceil return Int64 rather than a float, so 2.1 gives 2 and 3 respectively.
Value fFloor(Vm&, Value* a, int) { return Value::fromInt(int64_t(std::floor(dbl(a, 0)))); }
Value fCeil(Vm&, Value* a, int) { return Value::fromInt(int64_t(std::ceil(dbl(a, 0)))); }
Value fDegToRad(Vm&, Value* a, int) { return Value::fromDouble(dbl(a, 0) * M_PI / 180.0); }
Value fRadToDeg(Vm&, Value* a, int) { return Value::fromDouble(dbl(a, 0) * 180.0 / M_PI); }
Value fSum(Vm& vm, Value* a, int)
{
    const Value& v = arg(a, 0);
    double s = 0;
    if (v.type == VType::Array)
        for (const Value& x : asArray(v)->items) s += variant::toDouble(x, vm.fs());
    return Value::fromDouble(s);
}
// Reseeds the shared generator from the system random device, ending the fixed-seed sequence.
Value fRandomize(Vm&, Value*, int) { rng().seed(std::random_device{}()); return Value(); }

// Helpers the compiler calls for overloaded standard routines.
Value qAbsI(Vm&, Value* a, int) { int64_t v = num(a, 0); return Value::fromInt(v < 0 ? int64_t(0 - uint64_t(v)) : v); }
// The three QX_ABS forms cover Int64, Double and Variant arguments; the Variant form passes Null
// through unchanged and keeps Int as Int.
Value qAbsD(Vm&, Value* a, int) { return Value::fromDouble(std::fabs(dbl(a, 0))); }
Value qAbsV(Vm& vm, Value* a, int)
{
    const Value& v = arg(a, 0);
    if (v.type == VType::Null) return v;
    if (v.type == VType::Int) return Value::fromInt(v.i < 0 ? -v.i : v.i);
    return Value::fromDouble(std::fabs(variant::toDouble(v, vm.fs())));
}
Value qMinI(Vm&, Value* a, int) { return Value::fromInt(std::min(num(a, 0), num(a, 1))); }
Value qMaxI(Vm&, Value* a, int) { return Value::fromInt(std::max(num(a, 0), num(a, 1))); }
Value qMinD(Vm&, Value* a, int) { return Value::fromDouble(std::min(dbl(a, 0), dbl(a, 1))); }
Value qMaxD(Vm&, Value* a, int) { return Value::fromDouble(std::max(dbl(a, 0), dbl(a, 1))); }
Value qRound(Vm&, Value* a, int)
{
    double d = dbl(a, 0);
    // Rejects NaN, infinities and magnitudes above 9.2e18, keeping the later cast to int64_t
    // inside its range.
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18) raiseError(QStringLiteral("Invalid floating point operation"), QStringLiteral("EInvalidOp"));
    // Under the default rounding mode std::nearbyint rounds halves to even: 2.5 gives 2 and 3.5
    // gives 4.
    return Value::fromInt(int64_t(std::nearbyint(d)));   // banker's rounding, as Pascal's Round
}
Value qTrunc(Vm&, Value* a, int)
{
    double d = dbl(a, 0);
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18) raiseError(QStringLiteral("Invalid floating point operation"), QStringLiteral("EInvalidOp"));
    return Value::fromInt(int64_t(std::trunc(d)));
}
Value qRandomF(Vm&, Value*, int) { return Value::fromDouble(std::uniform_real_distribution<double>(0, 1)(rng())); }
Value qRandomI(Vm&, Value* a, int)
{
    int64_t n = num(a, 0);
    if (n <= 0) return Value::fromInt(0);
    // Draws uniformly from 0 to N-1, so N = 6 gives 0 through 5; N of zero or less returns 0
    // without drawing.
    return Value::fromInt(std::uniform_int_distribution<int64_t>(0, n - 1)(rng()));
}
Value qOdd(Vm&, Value* a, int) { return Value::fromBool((num(a, 0) & 1) != 0); }
Value qCopyStr(Vm& vm, Value* a, int)
{
    QString tmp;
    const QString& s = argText(vm, a, 0, tmp);
    // Index is one-based, as in Pascal's Copy.
    int64_t i = num(a, 1), n = num(a, 2);
    // An index below 1 is moved up to 1, so Copy('Hello', 0, 2) reads from the first character.
    if (i < 1) i = 1;
    if (n <= 0 || i > s.size()) return Value::fromString(QString());
    // Copy('Hello', 2, 3) becomes mid(1, 3) and returns 'ell'; a count past the end stops at the
    // end of the string.
    return Value::fromString(s.mid(qsizetype(i - 1), qsizetype(std::min<int64_t>(n, s.size()))));
}
Value qCopyArray(Vm&, Value* a, int)
{
    const Value& v = arg(a, 0);
    auto* r = new ArrayObj;
    // The result array is created first, so a non-array argument still returns a new, empty array.
    Value res = Value::fromHeap(VType::Array, r);
    if (v.type != VType::Array) return res;
    const auto& items = asArray(v)->items;
    // Unlike the string form, the array index is zero-based and clamped at 0: with items 10, 20,
    // 30, index 1 and count 5 copy 20 and 30.
    int64_t i = std::max<int64_t>(num(a, 1), 0), n = num(a, 2);
    for (int64_t k = i; k < int64_t(items.size()) && k < i + n; ++k) r->items.push_back(items[size_t(k)]);
    return res;
}
Value qExcMsg(Vm& vm, Value*, int)
{
    const Value* e = vm.currentException();
    // The current exception must be an object that the engine owns before its pointer is cast;
    // otherwise the message is empty.
    if (!e || e->type != VType::Object || !vm.ownsObject(e->obj.ptr)) return Value::fromString(QString());
    // dynamic_cast yields null for owned objects that are not exceptions, and that case also
    // returns an empty string.
    auto* x = dynamic_cast<ExceptionObject*>(static_cast<NativeObject*>(e->obj.ptr));
    return Value::fromString(x ? x->message : QString());
}

Value fVarIsNull(Vm&, Value* a, int) { return Value::fromBool(arg(a, 0).type == VType::Null); }
Value fVarIsEmpty(Vm&, Value* a, int) { return Value::fromBool(arg(a, 0).type == VType::Empty); }
Value fVarType(Vm&, Value* a, int) { return Value::fromInt(variant::varType(arg(a, 0))); }
Value fVarIsArray(Vm&, Value* a, int) { return Value::fromBool(arg(a, 0).type == VType::Array); }
Value fVarArrayCreate(Vm&, Value* a, int)
{
    const Value& b = arg(a, 0);
    // Bounds must be an array holding at least a low and a high value, read from the first two
    // items.
    if (b.type != VType::Array || asArray(b)->items.size() < 2) raiseError(QStringLiteral("Invalid variant array bounds"), QStringLiteral("EVariantError"));
    int64_t lo = asArray(b)->items[0].i, hi = asArray(b)->items[1].i;
    // hi may equal lo-1 to make an empty array, so bounds 1 and 0 give zero items and 1 and 3 give
    // three; spans above ten million are refused.
    if (hi < lo - 1 || hi - lo > 10000000) raiseError(QStringLiteral("Invalid variant array bounds"), QStringLiteral("EVariantError"));
    auto* r = new ArrayObj;
    r->low = lo;
    // Items are default-constructed Values, and only low records the lower bound; element i sits
    // at index i-low.
    r->items.resize(size_t(hi - lo + 1));
    return Value::fromHeap(VType::Array, r);
}
Value fVarArrayHigh(Vm&, Value* a, int)
{
    const Value& v = arg(a, 0);
    if (v.type != VType::Array) raiseError(QStringLiteral("Variant is not an array"), QStringLiteral("EVariantError"));
    // The high bound is derived from low and the item count: low 1 with three items gives 3.
    return Value::fromInt(asArray(v)->low + int64_t(asArray(v)->items.size()) - 1);
}
Value fVarArrayLow(Vm&, Value* a, int)
{
    const Value& v = arg(a, 0);
    if (v.type != VType::Array) raiseError(QStringLiteral("Variant is not an array"), QStringLiteral("EVariantError"));
    return Value::fromInt(asArray(v)->low);
}

Value fShowMessage(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 0);
    // Without a showMessage hook on the engine, the call does nothing.
    if (vm.engine()->hooks().showMessage) vm.engine()->hooks().showMessage(s);
    return Value();
}
Value fMessageDlg(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 0);
    int64_t buttons = 0;
    const Value& b = arg(a, 2);
    if (b.type == VType::Set)
        for (int i = 0; i < 32; ++i) if (asSet(b)->bits.test(size_t(i))) buttons |= int64_t(1) << i;
    // With no messageDlg hook the function returns 0; the HelpCtx argument is not passed to the
    // hook.
    if (vm.engine()->hooks().messageDlg) return Value::fromInt(vm.engine()->hooks().messageDlg(s, int(num(a, 1)), int(buttons)));
    return Value::fromInt(0);
}
Value fInputBox(Vm& vm, Value* a, int)
{
    QString v = argStr(vm, a, 2);
    // The hook edits v in place; a true result returns the edited text, and a false result or a
    // missing hook returns the ADefault argument.
    if (vm.engine()->hooks().inputQuery && vm.engine()->hooks().inputQuery(argStr(vm, a, 0), argStr(vm, a, 1), v)) return Value::fromString(v);
    return Value::fromString(argStr(vm, a, 2));
}
Value fInputQuery(Vm& vm, Value* a, int)
{
    QString v = variant::toStr(arg(a, 2), vm.fs());
    // ok is false when no inputQuery hook is set, so the Boolean result reports whether the text
    // was accepted.
    bool ok = vm.engine()->hooks().inputQuery && vm.engine()->hooks().inputQuery(argStr(vm, a, 0), argStr(vm, a, 1), v);
    // The var parameter is written only when the query succeeds, so a cancel leaves the caller's
    // string as it was.
    if (ok) out(a, 2) = Value::fromString(v);
    return Value::fromBool(ok);
}
Value fRaiseException(Vm& vm, Value* a, int) { raiseError(argStr(vm, a, 0)); }
Value fAbort(Vm&, Value*, int) { raiseError(QStringLiteral("Operation aborted"), QStringLiteral("EAbort")); }
Value fSleep(Vm&, Value*, int) { return Value(); }

} // namespace

// Each def pairs a Pascal declaration string with the native function that serves it; default
// parameters in those strings, such as IncDay's count of 1, are how optional arguments reach the
// functions.
void openSystem(Registry& r)
{
    def(r, "function IntToStr(Value: Int64): String", fIntToStr);
    def(r, "function StrToInt(const S: String): Integer", fStrToInt);
    def(r, "function StrToInt64(const S: String): Int64", fStrToInt64);
    def(r, "function StrToIntDef(const S: String; Default: Integer): Integer", fStrToIntDef);
    def(r, "function StrToInt64Def(const S: String; Default: Int64): Int64", fStrToInt64Def);
    def(r, "function FloatToStr(Value: Extended): String", fFloatToStr);
    def(r, "function StrToFloat(const S: String): Extended", fStrToFloat);
    def(r, "function StrToFloatDef(const S: String; Default: Extended): Extended", fStrToFloatDef);
    def(r, "function CurrToStr(Value: Currency): String", fCurrToStr);
    def(r, "function StrToCurr(const S: String): Currency", fStrToCurr);
    def(r, "function StrToCurrDef(const S: String; Default: Currency): Currency", fStrToCurrDef);
    def(r, "function FloatToCurr(Value: Extended): Currency", fFloatToCurr);
    def(r, "function BoolToStr(B: Boolean; UseBoolStrs: Boolean = False): String", fBoolToStr);
    def(r, "function StrToBool(const S: String): Boolean", fStrToBool);
    def(r, "function VarToStr(const V: Variant): String", fVarToStr);
    def(r, "function ValidInt(cInt: String): Boolean", fValidInt);
    def(r, "function ValidFloat(cFlt: String): Boolean", fValidFloat);
    def(r, "function ValidDate(cDate: String): Boolean", fValidDate);
    def(r, "function DateToStr(D: TDateTime): String", fDateToStr);
    def(r, "function TimeToStr(T: TDateTime): String", fTimeToStr);
    def(r, "function DateTimeToStr(DT: TDateTime): String", fDateTimeToStr);
    def(r, "function StrToDate(const S: String): TDateTime", fStrToDate);
    def(r, "function StrToTime(const S: String): TDateTime", fStrToTime);
    def(r, "function StrToDateTime(const S: String): TDateTime", fStrToDateTime);
    def(r, "function EncodeDate(Year, Month, Day: Word): TDateTime", fEncodeDate);
    def(r, "function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime", fEncodeTime);
    def(r, "procedure DecodeDate(const Date: TDateTime; var Year, Month, Day: Word)", fDecodeDate);
    def(r, "procedure DecodeTime(const Time: TDateTime; var Hour, Min, Sec, MSec: Word)", fDecodeTime);
    def(r, "function Now: TDateTime", fNow);
    def(r, "function Date: TDateTime", fDate);
    def(r, "function Time: TDateTime", fTime);
    def(r, "function DayOfWeek(const DateTime: TDateTime): Word", fDayOfWeek);
    def(r, "function IsLeapYear(Year: Word): Boolean", fIsLeapYear);
    def(r, "function DaysInMonth(const ADate: TDateTime): Word", fDaysInMonth);
    def(r, "function DaysInAMonth(const AYear, AMonth: Word): Word", fDaysInAMonth);
    def(r, "function YearOf(const AValue: TDateTime): Word", fYearOf);
    def(r, "function MonthOf(const AValue: TDateTime): Word", fMonthOf);
    def(r, "function DayOf(const AValue: TDateTime): Word", fDayOf);
    def(r, "function IncDay(const AValue: TDateTime; ANumberOfDays: Integer = 1): TDateTime", fIncDay);
    def(r, "function IncMonth(const DateTime: TDateTime; NumberOfMonths: Integer = 1): TDateTime", fIncMonth);

    def(r, "function Int(X: Extended): Extended", fInt);
    def(r, "function Frac(X: Extended): Extended", fFrac);
    def(r, "function Sqrt(X: Extended): Extended", fSqrt);
    def(r, "function Sin(X: Extended): Extended", fSin);
    def(r, "function Cos(X: Extended): Extended", fCos);
    def(r, "function Tan(X: Extended): Extended", fTan);
    def(r, "function ArcTan(X: Extended): Extended", fArcTan);
    def(r, "function ArcSin(X: Extended): Extended", fArcSin);
    def(r, "function ArcCos(X: Extended): Extended", fArcCos);
    def(r, "function ArcTan2(Y, X: Extended): Extended", fArcTan2);
    def(r, "function Exp(X: Extended): Extended", fExp);
    def(r, "function Ln(X: Extended): Extended", fLn);
    def(r, "function Log10(X: Extended): Extended", fLog10);
    def(r, "function Pi: Extended", fPi);
    def(r, "function Power(Base, Exponent: Extended): Extended", fPower);
    def(r, "function IntPower(Base: Extended; Exponent: Integer): Extended", fIntPower);
    def(r, "function Floor(X: Extended): Integer", fFloor);
    def(r, "function Ceil(X: Extended): Integer", fCeil);
    def(r, "function DegToRad(Degrees: Extended): Extended", fDegToRad);
    def(r, "function RadToDeg(Radians: Extended): Extended", fRadToDeg);
    def(r, "function Sum(const Data: array of Double): Extended", fSum);
    def(r, "procedure Randomize", fRandomize);

    // The QX_ names are registered like any other routine, so they resolve through the same
    // registry as user-visible functions.
    def(r, "function QX_ABSI(X: Int64): Int64", qAbsI);
    def(r, "function QX_ABSD(X: Double): Double", qAbsD);
    def(r, "function QX_ABSV(X: Variant): Variant", qAbsV);
    def(r, "function QX_MINI(A, B: Int64): Int64", qMinI);
    def(r, "function QX_MAXI(A, B: Int64): Int64", qMaxI);
    def(r, "function QX_MIND(A, B: Double): Double", qMinD);
    def(r, "function QX_MAXD(A, B: Double): Double", qMaxD);
    def(r, "function QX_ROUND(X: Double): Int64", qRound);
    def(r, "function QX_TRUNC(X: Double): Int64", qTrunc);
    def(r, "function QX_RANDOMF: Double", qRandomF);
    def(r, "function QX_RANDOMI(N: Int64): Int64", qRandomI);
    def(r, "function QX_ODD(N: Int64): Boolean", qOdd);
    def(r, "function QX_COPYSTR(S: String; Index, Count: Int64): String", qCopyStr);
    def(r, "function QX_COPYARRAY(A: Variant; Index, Count: Int64): Variant", qCopyArray);
    def(r, "function QX_EXCMSG: String", qExcMsg);

    def(r, "function VarIsNull(const V: Variant): Boolean", fVarIsNull);
    def(r, "function VarIsEmpty(const V: Variant): Boolean", fVarIsEmpty);
    def(r, "function VarType(const V: Variant): Integer", fVarType);
    def(r, "function VarIsArray(const V: Variant): Boolean", fVarIsArray);
    def(r, "function VarArrayCreate(const Bounds: array of Integer; VarType: Integer): Variant", fVarArrayCreate);
    def(r, "function VarArrayHighBound(const A: Variant; Dim: Integer): Integer", fVarArrayHigh);
    def(r, "function VarArrayLowBound(const A: Variant; Dim: Integer): Integer", fVarArrayLow);

    // The dialog enum types are registered ahead of the MessageDlg declaration that names them.
    r.enumType(QStringLiteral("TMsgDlgType"), {QStringLiteral("mtWarning"), QStringLiteral("mtError"), QStringLiteral("mtInformation"),
                                               QStringLiteral("mtConfirmation"), QStringLiteral("mtCustom")});
    const Type* btn = r.enumType(QStringLiteral("TMsgDlgBtn"),
                                 {QStringLiteral("mbYes"), QStringLiteral("mbNo"), QStringLiteral("mbOK"), QStringLiteral("mbCancel"),
                                  QStringLiteral("mbAbort"), QStringLiteral("mbRetry"), QStringLiteral("mbIgnore"), QStringLiteral("mbAll"),
                                  QStringLiteral("mbNoToAll"), QStringLiteral("mbYesToAll"), QStringLiteral("mbHelp"), QStringLiteral("mbClose")});
    // TMsgDlgButtons is registered with the Type returned for TMsgDlgBtn, and fMessageDlg reads
    // that argument as a set value.
    r.setType(QStringLiteral("TMsgDlgButtons"), btn);
    def(r, "procedure ShowMessage(const Msg: String)", fShowMessage);
    def(r, "function MessageDlg(const Msg: String; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons; HelpCtx: Integer = 0): Integer", fMessageDlg);
    def(r, "function InputBox(const ACaption, APrompt, ADefault: String): String", fInputBox);
    def(r, "function InputQuery(const ACaption, APrompt: String; var Value: String): Boolean", fInputQuery);
    def(r, "procedure RaiseException(Param: Variant)", fRaiseException);
    def(r, "procedure Abort", fAbort);
    def(r, "procedure Sleep(Milliseconds: Integer)", fSleep);
}

} // namespace quorix::pascal::stdlib
