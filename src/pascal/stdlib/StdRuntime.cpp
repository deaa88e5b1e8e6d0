// System, Math, StrUtils and DateUtils routines beyond the core set, and the
// helpers behind the FillChar, Move and Assert intrinsics.
#include "StdLib.h"

#include "../DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace quorix::pascal::stdlib {

namespace {

// Reads argument i as a double whether it arrived as Int, Currency or Double, so the math routines
// accept any numeric argument.
double dbl(Value* a, int i) { return numAsDouble(arg(a, i)); }
// Reads the raw integer field of argument i; natives use it only where the declaration makes the
// argument integral.
int64_t num(Value* a, int i) { return arg(a, i).i; }

// ---- FillChar / Move over typed arrays (element kind from the compiler) ----

int byteSize(TypeKind k)
{
    // Gives the element width in bytes that FillChar and Move use to turn a byte count into an
    // element count, e.g. Count 12 over Word elements covers 6 elements. Any kind not listed,
    // Double and Int64 included, counts as 8 bytes.
    switch (k) {
    // Char counts one byte here, as Free Pascal's Char in Delphi mode.
    case TypeKind::Byte: case TypeKind::ShortInt: case TypeKind::Boolean: case TypeKind::Char: return 1;
    case TypeKind::Word: case TypeKind::SmallInt: return 2;
    case TypeKind::Integer: case TypeKind::Cardinal: case TypeKind::Enum: return 4;
    default: return 8;
    }
}

// The element value whose bytes all equal `b`.
Value filled(TypeKind k, uint8_t b)
{
    // Repeats the byte once per element byte, so for Integer with b = 0xFF the pattern is
    // 0xFFFFFFFF. The switch then reinterprets that pattern in the element's own width and
    // signedness.
    uint64_t pattern = 0;
    int n = byteSize(k);
    for (int i = 0; i < n; ++i) pattern = (pattern << 8) | b;
    switch (k) {
    // Boolean takes the byte's truthiness rather than the pattern, so any non-zero byte gives
    // True.
    case TypeKind::Boolean: return Value::fromBool(b != 0);
    case TypeKind::Char: return Value::fromChar(char16_t(pattern));
    // Only for Double is the 8-byte pattern copied bit for bit into a double; b = 0 gives 0.0.
    case TypeKind::Double: { double d; std::memcpy(&d, &pattern, 8); return Value::fromDouble(d); }
    case TypeKind::ShortInt: return Value::fromInt(int8_t(pattern));
    case TypeKind::SmallInt: return Value::fromInt(int16_t(pattern));
    // Narrowing to int32 makes the sign follow the pattern, so a fill of 0xFF stores -1, not
    // 4294967295.
    case TypeKind::Integer: case TypeKind::Enum: return Value::fromInt(int32_t(pattern));
    default: return Value::fromInt(int64_t(pattern));
    }
}

// QX_FILLCHAR(var X; Count, Value, ElemKind): whole elements of an array, or characters of a string.
Value nFillChar(Vm& vm, Value* a, int)
{
    // The target must arrive by reference, because the fill is written back into the caller's
    // variable.
    if (a[0].type != VType::Ref) raiseError(QStringLiteral("Variable required"));
    Value& x = *a[0].ref;
    int64_t count = num(a, 1);
    uint8_t b = uint8_t(num(a, 2));
    TypeKind k = TypeKind(num(a, 3));
    // A zero or negative count leaves the target untouched.
    if (count <= 0) return Value();
    if (x.type == VType::String) {
        // Two bytes per character.
        qsizetype n = qsizetype(std::min<int64_t>(count / 2, x.s.size()));
        // Each character gets the byte in both halves; with b = 0 every filled character becomes
        // U+0000.
        for (qsizetype i = 0; i < n; ++i) x.s[i] = QChar(char16_t(b | (b << 8)));
        return Value();
    }
    if (x.type != VType::Array) raiseError(QStringLiteral("FillChar needs an array or a string"));
    // Detaches the array from any other value that shares its storage before it is overwritten, so
    // only this variable sees the fill.
    x.makeUnique();
    ArrayObj* arr = asArray(x);
    // Whole elements only: a count that is not a multiple of the element size drops the leftover
    // bytes, and the fill never passes the end of the array.
    int64_t n = std::min<int64_t>(count / byteSize(k), int64_t(arr->items.size()));
    Value v = filled(k, b);
    // Every filled slot receives the same element value.
    for (int64_t i = 0; i < n; ++i) arr->items[size_t(i)] = v;
    (void)vm;
    return Value();
}

// QX_MOVE(var Src; SrcIdx; SrcOpen; var Dst; DstIdx; DstOpen; Count; ElemKind): elements of one
// array onto another (or the same one, overlapping as memmove does).
Value nMoveElems(Vm&, Value* a, int)
{
    // Source and destination are both var parameters, so both must arrive as references.
    if (a[0].type != VType::Ref || a[3].type != VType::Ref) raiseError(QStringLiteral("Variable required"));
    Value& src = *a[0].ref;
    Value& dst = *a[3].ref;
    if (src.type != VType::Array || dst.type != VType::Array) raiseError(QStringLiteral("Move needs arrays"));
    // Count arrives in bytes and becomes whole elements, e.g. 16 bytes of Integer move 4 elements.
    int64_t count = num(a, 6) / byteSize(TypeKind(num(a, 7)));
    if (count <= 0) return Value();
    // Unshares the destination before its storage is taken, so the write does not reach other
    // values that shared the array.
    dst.makeUnique();
    ArrayObj* s = asArray(src);
    ArrayObj* d = asArray(dst);
    // Indexes into an open array are already 0-based. Indexes into other arrays are shifted by the
    // declared low bound, e.g. index 5 in array[3..9] maps to slot 2.
    int64_t si = num(a, 1) - (arg(a, 2).b ? 0 : s->low);
    int64_t di = num(a, 4) - (arg(a, 5).b ? 0 : d->low);
    // The whole source range and the whole destination range must fit inside their arrays;
    // otherwise the call raises ERangeError and moves nothing.
    if (si < 0 || di < 0 || si + count > int64_t(s->items.size()) || di + count > int64_t(d->items.size()))
        raiseError(QStringLiteral("Move out of bounds"), QStringLiteral("ERangeError"));
    // The source range is copied first, so when source and destination are the same array and the
    // ranges overlap, the elements written are still the ones read before the move, as memmove
    // does.
    std::vector<Value> tmp(s->items.begin() + si, s->items.begin() + si + count);
    for (int64_t i = 0; i < count; ++i) d->items[size_t(di + i)] = std::move(tmp[size_t(i)]);
    return Value();
}

// Raises the assertion message as EAssertionFailed and never returns normally.
Value nAssertFail(Vm& vm, Value* a, int) { raiseError(argStr(vm, a, 0), QStringLiteral("EAssertionFailed")); }

// ---- System / Math ----

Value fSinCos(Vm&, Value* a, int)
{
    // Both results go through the var parameters at slots 1 and 2; the function itself returns an
    // empty value.
    double x = dbl(a, 0);
    out(a, 1) = Value::fromDouble(std::sin(x));
    out(a, 2) = Value::fromDouble(std::cos(x));
    return Value();
}
Value fStrLen(Vm& vm, Value* a, int) { return Value::fromInt(argStr(vm, a, 0).size()); }
// The sign is taken from the value as a double, so it works for integer and float inputs alike.
Value fSign(Vm&, Value* a, int) { double x = dbl(a, 0); return Value::fromInt(x > 0 ? 1 : x < 0 ? -1 : 0); }
Value fHypot(Vm&, Value* a, int) { return Value::fromDouble(std::hypot(dbl(a, 0), dbl(a, 1))); }
Value fLog2(Vm&, Value* a, int) { return Value::fromDouble(std::log2(dbl(a, 0))); }
// The declaration puts Base first, so the result is ln(X) / ln(Base), e.g. LogN(2, 8) = 3.
Value fLogN(Vm&, Value* a, int) { return Value::fromDouble(std::log(dbl(a, 1)) / std::log(dbl(a, 0))); }
Value fSinh(Vm&, Value* a, int) { return Value::fromDouble(std::sinh(dbl(a, 0))); }
Value fCosh(Vm&, Value* a, int) { return Value::fromDouble(std::cosh(dbl(a, 0))); }
Value fTanh(Vm&, Value* a, int) { return Value::fromDouble(std::tanh(dbl(a, 0))); }
Value fArcSinh(Vm&, Value* a, int) { return Value::fromDouble(std::asinh(dbl(a, 0))); }
Value fArcCosh(Vm&, Value* a, int) { return Value::fromDouble(std::acosh(dbl(a, 0))); }
Value fArcTanh(Vm&, Value* a, int) { return Value::fromDouble(std::atanh(dbl(a, 0))); }
Value fCot(Vm&, Value* a, int) { return Value::fromDouble(1.0 / std::tan(dbl(a, 0))); }
Value fLnXP1(Vm&, Value* a, int) { return Value::fromDouble(std::log1p(dbl(a, 0))); }
Value fIsNan(Vm&, Value* a, int) { return Value::fromBool(std::isnan(dbl(a, 0))); }
Value fIsInfinite(Vm&, Value* a, int) { return Value::fromBool(std::isinf(dbl(a, 0))); }
// Uses a fixed absolute tolerance of 1e-12, not one scaled to the value.
Value fIsZero(Vm&, Value* a, int) { return Value::fromBool(std::fabs(dbl(a, 0)) <= 1e-12); }
Value fSameValue(Vm&, Value* a, int)
{
    double x = dbl(a, 0), y = dbl(a, 1), eps = dbl(a, 2);
    // An epsilon of 0 means a relative tolerance of 1e-12 times the smaller magnitude, but never
    // below 1e-12. For 1e6 and 1e6 + 1e-7 the tolerance is 1e-6, so the two compare equal.
    if (eps == 0) eps = std::max(std::min(std::fabs(x), std::fabs(y)) * 1e-12, 1e-12);
    return Value::fromBool(std::fabs(x - y) <= eps);
}
Value fInRangeF(Vm&, Value* a, int) { double v = dbl(a, 0); return Value::fromBool(v >= dbl(a, 1) && v <= dbl(a, 2)); }
// The upper bound is raised to at least AMin, which keeps std::clamp's requirement lo <= hi; when
// AMax < AMin the result is always AMin.
Value fEnsureRange(Vm&, Value* a, int) { return Value::fromInt(std::clamp(num(a, 0), num(a, 1), std::max(num(a, 1), num(a, 2)))); }
Value fCompareValueF(Vm&, Value* a, int) { double x = dbl(a, 0), y = dbl(a, 1); return Value::fromInt(x < y ? -1 : x > y ? 1 : 0); }
Value fDivMod(Vm&, Value* a, int)
{
    // C++ division truncates toward zero and the remainder takes the dividend's sign, e.g.
    // DivMod(-7, 2) gives -3 and -1.
    int64_t x = num(a, 0), y = num(a, 1);
    if (y == 0) raiseError(QStringLiteral("Division by zero"), QStringLiteral("EDivByZero"));
    out(a, 2) = Value::fromInt(x / y);
    out(a, 3) = Value::fromInt(x % y);
    return Value();
}
// RoundTo(1.235, -2): to a power of ten, ties away from zero after removing binary noise.
Value fRoundTo(Vm&, Value* a, int)
{
    double x = dbl(a, 0);
    // ADigit -2 gives a factor of 100, so the value is scaled to the digit to keep.
    double f = std::pow(10.0, double(-num(a, 1)));
    double y = x * f;
    double r = std::round(y);
    // A fraction within 1e-9 of one half counts as a tie and is pushed away from zero. For
    // RoundTo(1.235, -2), y is about 123.5 even if stored slightly below it, so r becomes 124 and
    // the result is 1.24.
    if (std::fabs(std::fabs(y - std::trunc(y)) - 0.5) < 1e-9) r = std::trunc(y) + (y < 0 ? -1 : 1);
    return Value::fromDouble(r / f);
}
// Reuses RoundTo's rounding; the third argument is the unused argument count.
Value fSimpleRoundTo(Vm& vm, Value* a, int) { return fRoundTo(vm, a, 2); }

// Numbers in an open array: an array value of Int/Double items.
std::vector<double> numbers(const Value& v)
{
    // Anything that is not an array yields an empty list, so the callers that reject empty input
    // also reject non-arrays.
    std::vector<double> out;
    if (v.type != VType::Array) return out;
    for (const Value& x : asArray(v)->items) out.push_back(numAsDouble(x));
    return out;
}
Value fMean(Vm&, Value* a, int)
{
    std::vector<double> d = numbers(arg(a, 0));
    // An empty or non-array argument raises EInvalidArgument rather than dividing by zero.
    if (d.empty()) raiseError(QStringLiteral("Mean of an empty array"), QStringLiteral("EInvalidArgument"));
    double s = 0;
    for (double x : d) s += x;
    return Value::fromDouble(s / double(d.size()));
}
Value fSumInt(Vm&, Value* a, int)
{
    int64_t s = 0;
    const Value& v = arg(a, 0);
    // A non-array argument sums to 0, and items are read by their integer field.
    if (v.type == VType::Array) for (const Value& x : asArray(v)->items) s += x.i;
    return Value::fromInt(s);
}
Value fMaxIntValue(Vm&, Value* a, int)
{
    const Value& v = arg(a, 0);
    if (v.type != VType::Array || asArray(v)->items.empty()) raiseError(QStringLiteral("Empty array"), QStringLiteral("EInvalidArgument"));
    // Starts at the smallest int64, so any item replaces it; the empty case was rejected just
    // above.
    int64_t m = INT64_MIN;
    for (const Value& x : asArray(v)->items) m = std::max(m, x.i);
    return Value::fromInt(m);
}
Value fMinIntValue(Vm&, Value* a, int)
{
    const Value& v = arg(a, 0);
    if (v.type != VType::Array || asArray(v)->items.empty()) raiseError(QStringLiteral("Empty array"), QStringLiteral("EInvalidArgument"));
    // Starts at the largest int64, so the first item always replaces it.
    int64_t m = INT64_MAX;
    for (const Value& x : asArray(v)->items) m = std::min(m, x.i);
    return Value::fromInt(m);
}
Value fMaxValue(Vm&, Value* a, int)
{
    std::vector<double> d = numbers(arg(a, 0));
    if (d.empty()) raiseError(QStringLiteral("Empty array"), QStringLiteral("EInvalidArgument"));
    return Value::fromDouble(*std::max_element(d.begin(), d.end()));
}
Value fMinValue(Vm&, Value* a, int)
{
    std::vector<double> d = numbers(arg(a, 0));
    if (d.empty()) raiseError(QStringLiteral("Empty array"), QStringLiteral("EInvalidArgument"));
    return Value::fromDouble(*std::min_element(d.begin(), d.end()));
}
// Floor64 and Ceil64 round in double precision first, then convert the result to a 64-bit integer.
Value fFloor64(Vm&, Value* a, int) { return Value::fromInt(int64_t(std::floor(dbl(a, 0)))); }
Value fCeil64(Vm&, Value* a, int) { return Value::fromInt(int64_t(std::ceil(dbl(a, 0)))); }

// ---- SysUtils / StrUtils ----

Value fIfThenStr(Vm& vm, Value* a, int) { return Value::fromString(arg(a, 0).b ? argStr(vm, a, 1) : argStr(vm, a, 2)); }
// Pads on the left with C until the string is N characters long; a string already that long or
// longer is returned unchanged.
Value fAddChar(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 1);
    int64_t n = num(a, 2);
    if (n > s.size()) s.prepend(QString(qsizetype(n - s.size()), QChar(arg(a, 0).ch)));
    return Value::fromString(s);
}
// Same as AddChar, but the padding goes on the right.
Value fAddCharR(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 1);
    int64_t n = num(a, 2);
    if (n > s.size()) s.append(QString(qsizetype(n - s.size()), QChar(arg(a, 0).ch)));
    return Value::fromString(s);
}
// Pads with spaces on the left up to N characters; a longer string is never cut.
Value fPadLeft(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 0);
    int64_t n = num(a, 1);
    if (n > s.size()) s.prepend(QString(qsizetype(n - s.size()), u' '));
    return Value::fromString(s);
}
Value fPadRight(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 0);
    int64_t n = num(a, 1);
    if (n > s.size()) s.append(QString(qsizetype(n - s.size()), u' '));
    return Value::fromString(s);
}
// Each array item is turned into text with the VM's fs() settings and compared with the whole
// string. The result is the 0-based index of the first match, or -1 when nothing matches or the
// argument is not an array.
int indexIn(Vm& vm, Value* a, Qt::CaseSensitivity cs)
{
    QString s = argStr(vm, a, 0);
    const Value& v = arg(a, 1);
    if (v.type != VType::Array) return -1;
    const auto& items = asArray(v)->items;
    for (size_t i = 0; i < items.size(); ++i)
        if (variant::toStr(items[i], vm.fs()).compare(s, cs) == 0) return int(i);
    return -1;
}
Value fIndexStr(Vm& vm, Value* a, int) { return Value::fromInt(indexIn(vm, a, Qt::CaseSensitive)); }
Value fIndexText(Vm& vm, Value* a, int) { return Value::fromInt(indexIn(vm, a, Qt::CaseInsensitive)); }
Value fMatchStr(Vm& vm, Value* a, int) { return Value::fromBool(indexIn(vm, a, Qt::CaseSensitive) >= 0); }
Value fMatchText(Vm& vm, Value* a, int) { return Value::fromBool(indexIn(vm, a, Qt::CaseInsensitive) >= 0); }
// Finds the N-th occurrence of the substring and returns its 1-based position, or 0 if there is
// none. Each search restarts one character after the last hit, so matches may overlap, e.g.
// NPos('aa', 'aaaa', 2) = 2.
Value fNPos(Vm& vm, Value* a, int)
{
    QString sub = argStr(vm, a, 0), s = argStr(vm, a, 1);
    int64_t n = num(a, 2);
    if (sub.isEmpty() || n < 1) return Value::fromInt(0);
    qsizetype at = -1;
    for (int64_t k = 0; k < n; ++k) {
        at = s.indexOf(sub, at + 1);
        if (at < 0) return Value::fromInt(0);
    }
    return Value::fromInt(at + 1);
}
Value fRPos(Vm& vm, Value* a, int)
{
    QString sub = argStr(vm, a, 0), s = argStr(vm, a, 1);
    if (sub.isEmpty()) return Value::fromInt(0);
    // lastIndexOf gives -1 when the substring is absent, so the result is 0 in that case and
    // otherwise the 1-based position of the last match.
    return Value::fromInt(s.lastIndexOf(sub) + 1);
}
// Wraps greedily at spaces. Runs of spaces collapse to one, and a word longer than the width stays
// whole on its own line. For 'aa bb cc' with width 5 the result is 'aa bb' + newline + 'cc'.
Value fWrapText(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 0);
    // A width below 1 is treated as 1.
    int64_t width = std::max<int64_t>(1, num(a, 1));
    QStringList words = s.split(u' ', Qt::SkipEmptyParts);
    QString outText, line;
    for (const QString& w : words) {
        if (!line.isEmpty() && line.size() + 1 + w.size() > width) {
            outText += line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + w;
    }
    outText += line;
    return Value::fromString(outText);
}
// The signed value is reinterpreted as unsigned, so -1 prints as 18446744073709551615.
Value fUIntToStr(Vm&, Value* a, int) { return Value::fromString(QString::number(quint64(num(a, 0)))); }
Value fIntToBin(Vm&, Value* a, int)
{
    uint64_t v = uint64_t(num(a, 0));
    // The digit count is kept between 1 and 64, and only the low bits are shown, e.g. IntToBin(5,
    // 2) = '01'.
    int digits = int(std::clamp<int64_t>(num(a, 1), 1, 64));
    QString s;
    for (int i = digits - 1; i >= 0; --i) s += (v >> i) & 1 ? u'1' : u'0';
    return Value::fromString(s);
}
Value fTryStrToInt(Vm& vm, Value* a, int)
{
    int64_t v;
    // The value is parsed as 64-bit and then rejected if it falls outside the 32-bit Integer
    // range.
    bool ok = parseInt(argStr(vm, a, 0), v) && v >= INT32_MIN && v <= INT32_MAX;
    // On failure the out value is set to 0, not left unchanged.
    out(a, 1) = Value::fromInt(ok ? v : 0);
    return Value::fromBool(ok);
}
Value fTryStrToInt64(Vm& vm, Value* a, int)
{
    int64_t v;
    bool ok = parseInt(argStr(vm, a, 0), v);
    out(a, 1) = Value::fromInt(ok ? v : 0);
    return Value::fromBool(ok);
}
Value fTryStrToFloat(Vm& vm, Value* a, int)
{
    double d;
    // Float parsing uses the VM's fs() settings.
    bool ok = parseFloat(argStr(vm, a, 0), vm.fs(), d);
    out(a, 1) = Value::fromDouble(ok ? d : 0);
    return Value::fromBool(ok);
}

// ---- DateUtils ----

int part(double dt, int which)
{
    // Decodes the whole date and time each call; `which` selects year, month, day, hour, minute,
    // second or millisecond as 0 to 6.
    int y, m, d, h, n, s, ms;
    datetime::decodeDate(dt, y, m, d);
    datetime::decodeTime(dt, h, n, s, ms);
    const int parts[] = {y, m, d, h, n, s, ms};
    return parts[which];
}
Value fHourOf(Vm&, Value* a, int) { return Value::fromInt(part(dbl(a, 0), 3)); }
Value fMinuteOf(Vm&, Value* a, int) { return Value::fromInt(part(dbl(a, 0), 4)); }
Value fSecondOf(Vm&, Value* a, int) { return Value::fromInt(part(dbl(a, 0), 5)); }
Value fMilliSecondOf(Vm&, Value* a, int) { return Value::fromInt(part(dbl(a, 0), 6)); }
Value fDayOfTheWeek(Vm&, Value* a, int)
{
    int d = datetime::dayOfWeek(dbl(a, 0));   // 1 = Sunday
    // Remaps Sunday from 1 to 7 and shifts the other days down by one, e.g. Monday 2 becomes 1.
    return Value::fromInt(d == 1 ? 7 : d - 1);   // ISO: 1 = Monday
}
Value fDayOfTheYear(Vm&, Value* a, int)
{
    double dt = dbl(a, 0), jan1;
    datetime::encodeDate(part(dt, 0), 1, 1, jan1);
    // Counts days since January 1 of the same year, plus one, e.g. February 1 gives 32.
    return Value::fromInt(int64_t(std::floor(dt) - jan1) + 1);
}
Value fDaysInAYear(Vm&, Value* a, int) { return Value::fromInt(datetime::isLeapYear(int(num(a, 0))) ? 366 : 365); }
Value fEncodeDateTime(Vm&, Value* a, int)
{
    double d, t;
    if (!datetime::encodeDate(int(num(a, 0)), int(num(a, 1)), int(num(a, 2)), d)
        || !datetime::encodeTime(int(num(a, 3)), int(num(a, 4)), int(num(a, 5)), int(num(a, 6)), t))
        raiseError(QStringLiteral("Invalid argument to date encode"), QStringLiteral("EConvertError"));
    // Before the zero date, d is negative and the time is subtracted, so the fraction's magnitude
    // still equals the time, e.g. d = -2 and t = 0.25 give -2.25.
    return Value::fromDate(d >= 0 ? d + t : d - t);
}
Value fDecodeDateTime(Vm&, Value* a, int)
{
    double dt = dbl(a, 0);
    // Fills the seven out parameters in the same order as part() indexes them.
    for (int i = 0; i < 7; ++i) out(a, i + 1) = Value::fromInt(part(dt, i));
    return Value();
}
// Adds n units to the date as a fraction of a day, e.g. 6 hours over 24 per day adds 0.25.
Value fIncUnit(double dt, double n, double perDay) { return Value::fromDate(dt + n / perDay); }
Value fIncHour(Vm&, Value* a, int) { return fIncUnit(dbl(a, 0), double(num(a, 1)), 24); }
Value fIncMinute(Vm&, Value* a, int) { return fIncUnit(dbl(a, 0), double(num(a, 1)), 24 * 60); }
Value fIncSecond(Vm&, Value* a, int) { return fIncUnit(dbl(a, 0), double(num(a, 1)), 24 * 3600); }
Value fIncWeek(Vm&, Value* a, int) { return Value::fromDate(dbl(a, 0) + 7.0 * double(num(a, 1))); }
Value fIncYear(Vm&, Value* a, int)
{
    double dt = dbl(a, 0);
    int y = part(dt, 0) + int(num(a, 1)), m = part(dt, 1), d = part(dt, 2);
    // Clamps the day to the target month's length, so February 29 plus one year becomes February
    // 28.
    d = std::min(d, datetime::daysInMonth(y, m));
    double nd;
    if (!datetime::encodeDate(y, m, d, nd)) raiseError(QStringLiteral("Invalid date"), QStringLiteral("EConvertError"));
    // Keeps the original time of day by adding back the fractional part.
    return Value::fromDate(nd + (dt - std::floor(dt)));
}
Value fDateOf(Vm&, Value* a, int) { return Value::fromDate(std::trunc(dbl(a, 0))); }
// Takes the fraction's magnitude, so negative dates still give a time between 0 and 1.
Value fTimeOf(Vm&, Value* a, int) { double d = dbl(a, 0); return Value::fromDate(std::fabs(d - std::trunc(d))); }
// The small offset stops a difference stored just below a whole number, such as 2.9999999999, from
// being cut to one day less.
Value fDaysBetweenDates(Vm&, Value* a, int) { return Value::fromInt(int64_t(std::trunc(std::fabs(dbl(a, 0) - dbl(a, 1)) + 1e-9))); }
Value fIsSameDay(Vm&, Value* a, int) { return Value::fromBool(std::trunc(dbl(a, 0)) == std::trunc(dbl(a, 1))); }
Value fStartOfTheDay(Vm&, Value* a, int) { return Value::fromDate(std::trunc(dbl(a, 0))); }
// Adds 86399999 of the 86400000 milliseconds in a day, which lands on 23:59:59.999.
Value fEndOfTheDay(Vm&, Value* a, int) { return Value::fromDate(std::trunc(dbl(a, 0)) + (86399999.0 / 86400000.0)); }
Value fStartOfTheMonth(Vm&, Value* a, int)
{
    double d, dt = dbl(a, 0);
    // The result of encodeDate is not checked; a decoded year and month with day 1 is passed in.
    datetime::encodeDate(part(dt, 0), part(dt, 1), 1, d);
    return Value::fromDate(d);
}
Value fEndOfTheMonth(Vm&, Value* a, int)
{
    double d, dt = dbl(a, 0);
    int y = part(dt, 0), m = part(dt, 1);
    datetime::encodeDate(y, m, datetime::daysInMonth(y, m), d);
    // Last day of the month plus the 23:59:59.999 fraction.
    return Value::fromDate(d + (86399999.0 / 86400000.0));
}
Value fStartOfTheYear(Vm&, Value* a, int)
{
    double d;
    datetime::encodeDate(part(dbl(a, 0), 0), 1, 1, d);
    return Value::fromDate(d);
}
Value fIsValidDate(Vm&, Value* a, int)
{
    double d;
    // Validity is exactly whether encodeDate accepts the year, month and day.
    return Value::fromBool(datetime::encodeDate(int(num(a, 0)), int(num(a, 1)), int(num(a, 2)), d));
}

} // namespace

// Registers this module's routines and constants. The type lookups below depend on openTypes
// having run first, as the module order requires.
void openRuntime(Registry& r)
{
    // The compiler passes an ElemKind TypeKind as an Int64 argument to these intrinsics; X is a
    // Variant var so any array or string can be passed.
    def(r, "procedure QX_FILLCHAR(var X: Variant; Count, Value, Kind: Int64)", nFillChar);
    def(r, "procedure QX_MOVE(var Src: Variant; SrcIndex: Int64; SrcOpen: Boolean; var Dst: Variant; DstIndex: Int64; DstOpen: Boolean; Count, Kind: Int64)", nMoveElems);
    def(r, "procedure QX_ASSERTFAIL(const Msg: String)", nAssertFail);

    // Lookups use the upper-case type names.
    const Type* strT = r.findType(QStringLiteral("STRING"));
    // Both line-ending constants are a single newline, and both path constants are '/'.
    r.addConst(QStringLiteral("LineEnding"), strT, Value::fromString(QStringLiteral("\n")));
    r.addConst(QStringLiteral("sLineBreak"), strT, Value::fromString(QStringLiteral("\n")));
    r.addConst(QStringLiteral("DirectorySeparator"), r.findType(QStringLiteral("CHAR")), Value::fromChar(u'/'));
    r.addConst(QStringLiteral("PathDelim"), r.findType(QStringLiteral("CHAR")), Value::fromChar(u'/'));
    const Type* intT = r.findType(QStringLiteral("INTEGER"));
    const Type* i64T = r.findType(QStringLiteral("INT64"));
    const Type* dblT = r.findType(QStringLiteral("DOUBLE"));
    r.addConst(QStringLiteral("MaxInt"), intT, Value::fromInt(INT32_MAX));
    r.addConst(QStringLiteral("MaxLongint"), intT, Value::fromInt(INT32_MAX));
    r.addConst(QStringLiteral("MaxSmallint"), intT, Value::fromInt(32767));
    r.addConst(QStringLiteral("MaxInt64"), i64T, Value::fromInt(INT64_MAX));
    r.addConst(QStringLiteral("NaN"), dblT, Value::fromDouble(std::numeric_limits<double>::quiet_NaN()));
    r.addConst(QStringLiteral("Infinity"), dblT, Value::fromDouble(std::numeric_limits<double>::infinity()));
    r.addConst(QStringLiteral("NegInfinity"), dblT, Value::fromDouble(-std::numeric_limits<double>::infinity()));
    r.addConst(QStringLiteral("MinsPerHour"), intT, Value::fromInt(60));
    r.addConst(QStringLiteral("HoursPerDay"), intT, Value::fromInt(24));
    r.addConst(QStringLiteral("SecsPerMin"), intT, Value::fromInt(60));
    r.addConst(QStringLiteral("MSecsPerSec"), intT, Value::fromInt(1000));
    r.addConst(QStringLiteral("SecsPerDay"), intT, Value::fromInt(86400));
    r.addConst(QStringLiteral("MSecsPerDay"), intT, Value::fromInt(86400000));

    def(r, "procedure SinCos(const Theta: Extended; var Sin, Cos: Extended)", fSinCos);
    def(r, "function StrLen(const Str: String): Integer", fStrLen);
    def(r, "function Sign(const AValue: Double): Integer", fSign);
    def(r, "function Hypot(const X, Y: Extended): Extended", fHypot);
    def(r, "function Log2(const X: Extended): Extended", fLog2);
    def(r, "function LogN(const Base, X: Extended): Extended", fLogN);
    def(r, "function Sinh(const X: Extended): Extended", fSinh);
    def(r, "function Cosh(const X: Extended): Extended", fCosh);
    def(r, "function Tanh(const X: Extended): Extended", fTanh);
    def(r, "function ArcSinh(const X: Extended): Extended", fArcSinh);
    def(r, "function ArcCosh(const X: Extended): Extended", fArcCosh);
    def(r, "function ArcTanh(const X: Extended): Extended", fArcTanh);
    def(r, "function Cot(const X: Extended): Extended", fCot);
    def(r, "function Cotan(const X: Extended): Extended", fCot);
    def(r, "function LnXP1(const X: Extended): Extended", fLnXP1);
    def(r, "function IsNan(const AValue: Double): Boolean", fIsNan);
    def(r, "function IsInfinite(const AValue: Double): Boolean", fIsInfinite);
    def(r, "function IsZero(const A: Extended): Boolean", fIsZero);
    def(r, "function SameValue(const A, B: Extended; Epsilon: Extended = 0): Boolean", fSameValue);
    def(r, "function InRange(const AValue, AMin, AMax: Double): Boolean", fInRangeF);
    def(r, "function EnsureRange(const AValue, AMin, AMax: Int64): Int64", fEnsureRange);
    def(r, "function CompareValue(const A, B: Double): Integer", fCompareValueF);
    // The body divides in 64-bit even though the parameters are declared Integer.
    def(r, "procedure DivMod(Dividend: Integer; Divisor: Integer; var Result, Remainder: Integer)", fDivMod);
    def(r, "function RoundTo(const AValue: Double; const ADigit: Integer): Double", fRoundTo);
    // With the default ADigit of -2 the value rounds to two decimal places.
    def(r, "function SimpleRoundTo(const AValue: Double; const ADigit: Integer = -2): Double", fSimpleRoundTo);
    def(r, "function Mean(const Data: array of Double): Extended", fMean);
    def(r, "function SumInt(const Data: array of Integer): Integer", fSumInt);
    def(r, "function MaxIntValue(const Data: array of Integer): Integer", fMaxIntValue);
    def(r, "function MinIntValue(const Data: array of Integer): Integer", fMinIntValue);
    def(r, "function MaxValue(const Data: array of Double): Double", fMaxValue);
    def(r, "function MinValue(const Data: array of Double): Double", fMinValue);
    def(r, "function Floor64(X: Extended): Int64", fFloor64);
    def(r, "function Ceil64(X: Extended): Int64", fCeil64);

    def(r, "function IfThen(AValue: Boolean; const ATrue: String; const AFalse: String = ''): String", fIfThenStr);
    def(r, "function AddChar(C: Char; const S: String; N: Integer): String", fAddChar);
    def(r, "function AddCharR(C: Char; const S: String; N: Integer): String", fAddCharR);
    def(r, "function PadLeft(const S: String; N: Integer): String", fPadLeft);
    def(r, "function PadRight(const S: String; N: Integer): String", fPadRight);
    def(r, "function IndexStr(const AText: String; const AValues: array of String): Integer", fIndexStr);
    def(r, "function IndexText(const AText: String; const AValues: array of String): Integer", fIndexText);
    def(r, "function AnsiIndexStr(const AText: String; const AValues: array of String): Integer", fIndexStr);
    def(r, "function AnsiIndexText(const AText: String; const AValues: array of String): Integer", fIndexText);
    def(r, "function MatchStr(const AText: String; const AValues: array of String): Boolean", fMatchStr);
    def(r, "function MatchText(const AText: String; const AValues: array of String): Boolean", fMatchText);
    def(r, "function AnsiMatchStr(const AText: String; const AValues: array of String): Boolean", fMatchStr);
    def(r, "function AnsiMatchText(const AText: String; const AValues: array of String): Boolean", fMatchText);
    def(r, "function NPos(const C: String; S: String; N: Integer): Integer", fNPos);
    def(r, "function RPos(const Substr: String; const Source: String): Integer", fRPos);
    def(r, "function WrapText(const Line: String; MaxCol: Integer): String", fWrapText);
    def(r, "function UIntToStr(Value: QWord): String", fUIntToStr);
    def(r, "function IntToBin(Value: Int64; Digits: Integer): String", fIntToBin);
    def(r, "function TryStrToInt(const S: String; out Value: Integer): Boolean", fTryStrToInt);
    def(r, "function TryStrToInt64(const S: String; out Value: Int64): Boolean", fTryStrToInt64);
    def(r, "function TryStrToFloat(const S: String; out Value: Double): Boolean", fTryStrToFloat);

    def(r, "function HourOf(const AValue: TDateTime): Word", fHourOf);
    def(r, "function MinuteOf(const AValue: TDateTime): Word", fMinuteOf);
    def(r, "function SecondOf(const AValue: TDateTime): Word", fSecondOf);
    def(r, "function MilliSecondOf(const AValue: TDateTime): Word", fMilliSecondOf);
    def(r, "function DayOfTheWeek(const AValue: TDateTime): Word", fDayOfTheWeek);
    def(r, "function DayOfTheYear(const AValue: TDateTime): Word", fDayOfTheYear);
    def(r, "function DaysInAYear(const AYear: Word): Word", fDaysInAYear);
    def(r, "function EncodeDateTime(const AYear, AMonth, ADay, AHour, AMinute, ASecond, AMilliSecond: Word): TDateTime", fEncodeDateTime);
    def(r, "procedure DecodeDateTime(const AValue: TDateTime; out AYear, AMonth, ADay, AHour, AMinute, ASecond, AMilliSecond: Word)", fDecodeDateTime);
    def(r, "function IncHour(const AValue: TDateTime; const ANumberOfHours: Int64 = 1): TDateTime", fIncHour);
    def(r, "function IncMinute(const AValue: TDateTime; const ANumberOfMinutes: Int64 = 1): TDateTime", fIncMinute);
    def(r, "function IncSecond(const AValue: TDateTime; const ANumberOfSeconds: Int64 = 1): TDateTime", fIncSecond);
    def(r, "function IncWeek(const AValue: TDateTime; const ANumberOfWeeks: Integer = 1): TDateTime", fIncWeek);
    def(r, "function IncYear(const AValue: TDateTime; const ANumberOfYears: Integer = 1): TDateTime", fIncYear);
    def(r, "function DateOf(const AValue: TDateTime): TDateTime", fDateOf);
    def(r, "function TimeOf(const AValue: TDateTime): TDateTime", fTimeOf);
    def(r, "function DaysBetweenDates(const ANow, AThen: TDateTime): Integer", fDaysBetweenDates);
    def(r, "function IsSameDay(const AValue, ABasis: TDateTime): Boolean", fIsSameDay);
    def(r, "function StartOfTheDay(const AValue: TDateTime): TDateTime", fStartOfTheDay);
    def(r, "function EndOfTheDay(const AValue: TDateTime): TDateTime", fEndOfTheDay);
    def(r, "function StartOfTheMonth(const AValue: TDateTime): TDateTime", fStartOfTheMonth);
    def(r, "function EndOfTheMonth(const AValue: TDateTime): TDateTime", fEndOfTheMonth);
    def(r, "function StartOfTheYear(const AValue: TDateTime): TDateTime", fStartOfTheYear);
    def(r, "function IsValidDate(const AYear, AMonth, ADay: Word): Boolean", fIsValidDate);
}

} // namespace quorix::pascal::stdlib
