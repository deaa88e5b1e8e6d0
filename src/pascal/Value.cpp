/*
 * Implements the reference-counted storage of Value and the variant rules used when scripts mix
 * types: text-to-number parsing, currency fixed point, number and date formatting, conversions,
 * arithmetic and comparison. Heap payloads (arrays, records, sets) are shared by reference count
 * and freed through destroyHeap; strings live inside the Value and are constructed and destroyed
 * in place. Failed conversions throw a ScriptException through raiseError, so callers of the
 * variant functions get an exception rather than a status.
 */
#include "Value.h"

#include "DateTime.h"
#include "FormatSettings.h"

#include <cmath>
#include <cstdio>

namespace quorix::pascal {

namespace {
// Arrays nested in arrays can be as deep as a script makes them. Freeing them
// one inside the other would recurse that deep, so payloads whose count drops
// to zero while another is being freed wait in a list, and the outermost free
// drains it in a loop.
void destroyHeap(HeapObj* h)
{
    // Per thread, so interpreters on different threads never share the queue.
    thread_local std::vector<HeapObj*> pending;
    thread_local bool draining = false;
    pending.push_back(h);
    // A call made while a delete is under way only queues its object for the outer loop, so an
    // array nested 10000 deep is freed by 10000 iterations rather than 10000 stack frames.
    if (draining) return;
    draining = true;
    while (!pending.empty()) {
        HeapObj* x = pending.back();
        pending.pop_back();
        // Deleting x can release values inside it, which push onto pending during this loop.
        delete x;
    }
    draining = false;
}
} // namespace

void Value::release()
{
    switch (type) {
    // The string lives in the union, so its destructor is called explicitly.
    case VType::String: s.~QString(); break;
    case VType::Array: case VType::Record: case VType::Set:
        // Shared payload: only the last reference frees it.
        if (--h->refs == 0) destroyHeap(h);
        break;
    default: break;
    }
    // Leaves the Value Empty, so a second release does nothing.
    type = VType::Empty;
}

void Value::copyFrom(const Value& o)
{
    type = o.type;
    switch (o.type) {
    // Placement new, because the union member holds no live string yet.
    case VType::String: new (&s) QString(o.s); break;
    // Copies share the payload; the count goes up instead of the items being copied.
    case VType::Array: case VType::Record: case VType::Set: h = o.h; ++h->refs; break;
    case VType::Object: obj = o.obj; break;
    case VType::Proc: proc = o.proc; break;
    default: i = o.i; break;
    }
}

void Value::moveFrom(Value& o) noexcept
{
    type = o.type;
    switch (o.type) {
    // The source string is moved and then destroyed, because the source is left typed Empty.
    case VType::String: new (&s) QString(std::move(o.s)); o.s.~QString(); break;
    case VType::Object: obj = o.obj; break;
    case VType::Proc: proc = o.proc; break;
    // Reference counts are untouched: the target takes over the source's reference.
    default: i = o.i; break;  // heap pointers move with the 8 bytes
    }
    o.type = VType::Empty;
    // Clearing the bits keeps a later use of the source from seeing the old payload.
    o.i = 0;
}

Value makeSet(const std::bitset<256>& bits)
{
    auto* so = new SetObj;
    so->bits = bits;
    return Value::fromHeap(VType::Set, so);
}

// This function never returns normally; the message and the script class name travel in the thrown
// ScriptException.
void raiseError(const QString& message, const QString& className)
{
    ScriptException e;
    e.message = message;
    e.className = className;
    throw e;
}

// Accepts surrounding spaces, a sign and a hex prefix ($ or 0x), then digits only; anything else,
// empty text or overflow returns false and leaves out unchanged.
bool parseInt(const QString& text, int64_t& out)
{
    // Digits are read in place: this runs for every StrToInt and variant conversion.
    const QChar* p = text.constData();
    const QChar* e = p + text.size();
    while (p < e && p->isSpace()) ++p;
    while (e > p && (e - 1)->isSpace()) --e;
    if (p == e) return false;
    bool neg = false;
    if (*p == u'+' || *p == u'-') { neg = *p == u'-'; ++p; }
    int base = 10;
    if (p < e && *p == u'$') { base = 16; ++p; }
    else if (e - p > 2 && *p == u'0' && (p[1] == u'x' || p[1] == u'X')) { base = 16; p += 2; }
    if (p == e) return false;
    uint64_t v = 0;
    // Negative numbers may reach one more than INT64_MAX, so "-9223372036854775808" parses to
    // INT64_MIN.
    const uint64_t limit = neg ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    for (; p < e; ++p) {
        char16_t c = p->unicode();
        int d;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
        else return false;
        // Rejects v * base + d > limit before computing it, so the unsigned accumulator never
        // wraps.
        if (v > (limit - uint64_t(d)) / uint64_t(base)) return false;
        v = v * uint64_t(base) + uint64_t(d);
    }
    // Negation is done in unsigned arithmetic, so the magnitude 2^63 becomes INT64_MIN without
    // signed overflow.
    out = neg ? int64_t(0 - v) : int64_t(v);
    return true;
}

bool parseFloat(const QString& text, const FormatSettings& fs, double& out)
{
    const QChar* p = text.constData();
    const QChar* e = p + text.size();
    while (p < e && p->isSpace()) ++p;
    while (e > p && (e - 1)->isSpace()) --e;
    // The 300-character cap keeps the copy and its terminator inside buf.
    if (p == e || e - p > 300) return false;
    char buf[320];
    int n = 0;
    for (; p < e; ++p) {
        QChar c = *p;
        // The format's decimal separator is mapped to '.', so with a comma separator "1,5" parses
        // as 1.5; any other character, such as a '.' under a comma separator or a thousands
        // separator, rejects the text.
        if (c == fs.decimalSeparator) buf[n++] = '.';
        else if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'e' || c == u'E') buf[n++] = char(c.unicode());
        else return false;
    }
    buf[n] = 0;
    char* end = nullptr;
    out = std::strtod(buf, &end);
    // strtod must consume every copied character; "1e" or "+-" fail here.
    return end == buf + n && n > 0;
}

int64_t currencyFromDouble(double d)
{
    // The bound is the int64 range expressed in currency units, so the scaled value below always
    // fits.
    if (!std::isfinite(d) || std::fabs(d) >= 922337203685477.5807)
        raiseError(QStringLiteral("Arithmetic overflow"), QStringLiteral("EOverflow"));
    double x = d * double(kCurrencyScale);
    double fl = std::floor(x);
    double frac = x - fl;
    // A decimal constant such as 0.00015 lands next to the half, not on it: treat
    // what is within rounding noise of .5 as the tie, which goes to the even neighbour.
    if (std::fabs(frac - 0.5) <= 8 * 2.220446049250313e-16 * std::max(1.0, std::fabs(x))) {
        int64_t f = int64_t(fl);
        return (f % 2 == 0) ? f : f + 1;
    }
    // Away from a tie, nearbyint rounds to nearest under the current rounding mode.
    return int64_t(std::nearbyint(x));
}

QString currencyToStr(int64_t scaled, QChar decimalSeparator)
{
    // The magnitude is taken unsigned so that INT64_MIN does not overflow.
    uint64_t m = scaled < 0 ? 0 - uint64_t(scaled) : uint64_t(scaled);
    QString s = QString::number(m / uint64_t(kCurrencyScale));
    uint64_t frac = m % uint64_t(kCurrencyScale);
    if (frac) {
        // The fraction is padded to four digits and trailing zeros are dropped: scaled 12050 gives
        // "1" and "2050", then "205", so "1.205"; a whole amount prints no separator.
        QString f = QString::number(frac).rightJustified(4, u'0');
        while (f.endsWith(u'0')) f.chop(1);
        s += decimalSeparator + f;
    }
    if (scaled < 0) s.prepend(u'-');
    return s;
}

QString floatToStr(double d, const FormatSettings& fs)
{
    if (std::isnan(d)) return QStringLiteral("NAN");
    if (std::isinf(d)) return d > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (d == 0) return QStringLiteral("0");
    char buf[64];
    // %.14e gives 15 significant digits, which fix the printed precision.
    std::snprintf(buf, sizeof buf, "%.14e", d);
    // buf: [-]d.dddddddddddddde[+-]xx
    QString all = QString::fromLatin1(buf);
    int ePos = all.indexOf(u'e');
    int exp = all.mid(ePos + 1).toInt();
    bool neg = all.startsWith(u'-');
    // Trailing zeros of the mantissa are dropped next, keeping at least one digit.
    QString digits = all.left(ePos).remove(u'-').remove(u'.');
    while (digits.size() > 1 && digits.endsWith(u'0')) digits.chop(1);
    QString r;
    // Exponents of 15 or more, or below -5, print in scientific form: 1e20 as "1E20", 1.5e-7 as
    // "1.5E-7".
    if (exp >= 15 || exp < -5) {
        r = digits.left(1);
        if (digits.size() > 1) r += fs.decimalSeparator + digits.mid(1);
        r += u'E';
        if (exp < 0) r += u'-';
        r += QString::number(std::abs(exp));
    } else if (exp < 0) {
        // Small numbers get leading zeros: 0.001 has exponent -3 and digits "1", so "0", the
        // separator, "00" and "1".
        r = QStringLiteral("0") + fs.decimalSeparator + QString(-exp - 1, u'0') + digits;
    } else {
        // 1234.5 has digits "12345" and exponent 3, more digits than exp + 1, so it splits into
        // "1234" and "5"; 1200 has digits "12" and gets two zeros appended.
        if (digits.size() <= exp + 1) r = digits + QString(exp + 1 - digits.size(), u'0');
        else r = digits.left(exp + 1) + fs.decimalSeparator + digits.mid(exp + 1);
    }
    return neg ? u'-' + r : r;
}

QString dateTimeToStr(double dt, const FormatSettings& fs, bool date, bool time)
{
    if (date && time) {
        QString f = fs.shortDateFormat;
        double frac = dt - std::floor(dt);
        // Time is appended only for a fractional day, so a value at midnight shows the date alone.
        if (frac != 0) f += u' ' + fs.longTimeFormat;
        return datetime::format(f, dt, fs);
    }
    return datetime::format(date ? fs.shortDateFormat : fs.longTimeFormat, dt, fs);
}

namespace variant {

// 128 bits, so intermediate products and comparisons of scaled currency values cannot overflow.
__extension__ typedef __int128 i128;   // wide enough for a product of two Currency values

QString typeName(VType t)
{
    switch (t) {
    case VType::Empty: return QStringLiteral("Empty");
    case VType::Null: return QStringLiteral("Null");
    case VType::Bool: return QStringLiteral("Boolean");
    case VType::Int: return QStringLiteral("Int64");
    case VType::Double: return QStringLiteral("Double");
    case VType::Currency: return QStringLiteral("Currency");
    case VType::Date: return QStringLiteral("Date");
    case VType::Char: case VType::String: return QStringLiteral("String");
    case VType::Object: return QStringLiteral("Object");
    case VType::Array: return QStringLiteral("Array");
    default: return QStringLiteral("Unknown");
    }
}

int varType(const Value& v)
{
    switch (v.type) {
    case VType::Empty: return 0;
    case VType::Null: return 1;
    // The code depends on the value as well as the type: integers within 32 bits report one code,
    // wider ones another.
    case VType::Int: return (v.i >= INT32_MIN && v.i <= INT32_MAX) ? 3 : 20;
    case VType::Double: return 5;
    case VType::Currency: return 6;
    case VType::Date: return 7;
    case VType::Bool: return 11;
    case VType::Char: case VType::String: return 0x102;
    case VType::Array: return 0x200C;
    case VType::Object: return 9;
    default: return 0x0C;
    }
}

[[noreturn]] static void castError(const Value& v, const char* to)
{
    raiseError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                   .arg(typeName(v.type), QLatin1String(to)),
               QStringLiteral("EVariantTypeCastError"));
}

int64_t toInt(const Value& v, const FormatSettings& fs)
{
    switch (v.type) {
    case VType::Int: return v.i;
    case VType::Empty: return 0;
    case VType::Bool: return v.b ? -1 : 0;
    case VType::Currency: {
        // Round to an integer, ties to even.
        int64_t q = v.i / kCurrencyScale, r = v.i % kCurrencyScale;
        // The quotient is floored so the remainder is non-negative, then a half goes to the even
        // neighbour: scaled -25000 (-2.5) gives q -3 and r 5000, a tie with odd q, so -2.
        if (r < 0) { r += kCurrencyScale; --q; }
        if (r * 2 > kCurrencyScale || (r * 2 == kCurrencyScale && (q & 1))) ++q;
        return q;
    }
    case VType::Double: case VType::Date: {
        // Values beyond about 9.2e18 do not fit in int64 and raise a cast error.
        if (!std::isfinite(v.d) || std::fabs(v.d) > 9.2e18) castError(v, "Int64");
        return int64_t(std::nearbyint(v.d));
    }
    case VType::Char: case VType::String: {
        QString s = v.type == VType::Char ? QString(QChar(v.ch)) : v.s;
        int64_t r;
        // Integer text is tried first; decimal text is then rounded, so "2.5" with a '.' separator
        // gives 2 under the default rounding mode.
        if (parseInt(s, r)) return r;
        double d;
        if (parseFloat(s, fs, d) && std::fabs(d) < 9.2e18) return int64_t(std::nearbyint(d));
        castError(v, "Integer");
    }
    default: castError(v, "Integer");
    }
}

int64_t toCurrency(const Value& v, const FormatSettings& fs)
{
    switch (v.type) {
    case VType::Currency: return v.i;
    case VType::Int:
        // The multiply by the scale is checked before it is done.
        if (v.i > INT64_MAX / kCurrencyScale || v.i < INT64_MIN / kCurrencyScale)
            raiseError(QStringLiteral("Arithmetic overflow"), QStringLiteral("EOverflow"));
        return v.i * kCurrencyScale;
    case VType::Empty: return 0;
    case VType::Bool: return v.b ? -kCurrencyScale : 0;
    // Other types go through double and take its rounding.
    default: return currencyFromDouble(toDouble(v, fs));
    }
}

double toDouble(const Value& v, const FormatSettings& fs)
{
    switch (v.type) {
    case VType::Currency: return currencyToDouble(v.i);
    case VType::Double: case VType::Date: return v.d;
    case VType::Int: return double(v.i);
    case VType::Empty: return 0;
    case VType::Bool: return v.b ? -1 : 0;
    case VType::Char: case VType::String: {
        QString s = v.type == VType::Char ? QString(QChar(v.ch)) : v.s;
        double d;
        if (parseFloat(s, fs, d)) return d;
        // Text that is not a number may still be read as a date or time.
        if (datetime::parseDateTime(s, fs, d)) return d;
        castError(v, "Double");
    }
    default: castError(v, "Double");
    }
}

bool toBool(const Value& v, const FormatSettings& fs)
{
    switch (v.type) {
    case VType::Bool: return v.b;
    case VType::Int: return v.i != 0;
    case VType::Empty: return false;
    case VType::Currency: return v.i != 0;
    case VType::Double: case VType::Date: return v.d != 0;
    case VType::Char: case VType::String: {
        QString s = v.type == VType::Char ? QString(QChar(v.ch)) : v.s;
        // Only the words true and false, in any case, or a number are accepted; "yes" raises a
        // cast error.
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        double d;
        if (parseFloat(s, fs, d)) return d != 0;
        castError(v, "Boolean");
    }
    default: castError(v, "Boolean");
    }
}

QString toStr(const Value& v, const FormatSettings& fs)
{
    switch (v.type) {
    case VType::String: return v.s;
    case VType::Char: return QString(QChar(v.ch));
    case VType::Int: return QString::number(v.i);
    case VType::Double: return floatToStr(v.d, fs);
    case VType::Currency: return currencyToStr(v.i, fs.decimalSeparator);
    case VType::Date: return dateTimeToStr(v.d, fs, true, true);
    case VType::Bool: return v.b ? QStringLiteral("True") : QStringLiteral("False");
    case VType::Empty: return QString();
    default: castError(v, "String");
    }
}

char16_t toChar(const Value& v, const FormatSettings& fs)
{
    if (v.type == VType::Char) return v.ch;
    if (v.type == VType::Int) return char16_t(v.i);
    QString s = toStr(v, fs);
    // Anything other than Char or Int must turn into text of exactly one character.
    if (s.size() != 1) castError(v, "Char");
    return s[0].unicode();
}

static bool isFloatish(const Value& v) { return v.type == VType::Double || v.type == VType::Currency || v.type == VType::Date; }

Value arith(int op, const Value& a, const Value& b, const FormatSettings& fs)
{
    // Null in either operand gives Null.
    if (a.type == VType::Null || b.type == VType::Null) return Value::null();
    if (op == Add && a.isStringLike() && b.isStringLike())
        return Value::fromString(toStr(a, fs) + toStr(b, fs));
    // Empty acts as an empty string when the other side is text.
    if (op == Add && ((a.isStringLike() && b.type == VType::Empty) || (b.isStringLike() && a.type == VType::Empty)))
        return Value::fromString(toStr(a, fs) + toStr(b, fs));
    // Relies on the operator enum placing And, Or, Xor and the shifts after the arithmetic
    // operators.
    if (op >= And) {
        if (a.type == VType::Bool && b.type == VType::Bool) {
            switch (op) {
            case And: return Value::fromBool(a.b && b.b);
            case Or: return Value::fromBool(a.b || b.b);
            case Xor: return Value::fromBool(a.b != b.b);
            default: break;
            }
        }
        int64_t x = toInt(a, fs), y = toInt(b, fs);
        switch (op) {
        case And: return Value::fromInt(x & y);
        case Or: return Value::fromInt(x | y);
        case Xor: return Value::fromInt(x ^ y);
        // Shift counts are taken modulo 64, so shifting by 65 shifts by 1.
        case Shl: return Value::fromInt(int64_t(uint64_t(x) << (y & 63)));
        default: return Value::fromInt(int64_t(uint64_t(x) >> (y & 63)));
        }
    }
    if (op == IDiv || op == Mod) {
        int64_t x = toInt(a, fs), y = toInt(b, fs);
        if (y == 0) raiseError(QStringLiteral("Division by zero"), QStringLiteral("EDivByZero"));
        // Divisor -1 is handled apart: unsigned negation turns INT64_MIN into itself instead of
        // the overflow that INT64_MIN / -1 would be.
        if (y == -1) return Value::fromInt(op == IDiv ? int64_t(0 - uint64_t(x)) : 0);
        return Value::fromInt(op == IDiv ? x / y : x % y);
    }
    // Floating arithmetic is chosen by /, by any Double, Currency or Date operand, or by text
    // containing the decimal separator; the Currency block below still wins when both sides are
    // exact.
    bool floaty = op == FDiv || isFloatish(a) || isFloatish(b)
        || (a.isStringLike() && toStr(a, fs).contains(fs.decimalSeparator))
        || (b.isStringLike() && toStr(b, fs).contains(fs.decimalSeparator));
    if (!floaty && (a.isStringLike() || b.isStringLike())) {
        // A numeric string that is not an integer turns the operation into a float one.
        int64_t t;
        // Text such as "1e3" has no separator but is not an integer either, so it also switches to
        // floating.
        if ((a.isStringLike() && !parseInt(toStr(a, fs), t)) || (b.isStringLike() && !parseInt(toStr(b, fs), t))) floaty = true;
    }
    auto exactForCurrency = [](const Value& v) {
        return v.type == VType::Currency || v.type == VType::Int || v.type == VType::Bool || v.type == VType::Empty;
    };
    // Exact types are Currency, Int, Bool and Empty; Currency mixed with Double goes to the
    // floating branch and is converted back there.
    if ((a.type == VType::Currency || b.type == VType::Currency) && op != FDiv && exactForCurrency(a) && exactForCurrency(b)) {
        // Fixed point: sums are exact, a product is rounded to four decimals (ties to even).
        i128 x = toCurrency(a, fs), y = toCurrency(b, fs), r;
        if (op == Add) r = x + y;
        else if (op == Sub) r = x - y;
        else {
            // Scaled factors give a product scaled twice; one division brings it back, floored,
            // then a half goes to even. 1.5 * 2.5 is 15000 * 25000 = 375000000, giving 37500, i.e.
            // 3.75; 0.0001 * 0.5 gives 5000, quotient 0 with remainder 5000, a tie that stays at
            // the even 0.
            i128 p = x * y;
            r = p / kCurrencyScale;
            i128 rem = p % kCurrencyScale;
            if (rem < 0) { rem += kCurrencyScale; --r; }
            if (rem * 2 > kCurrencyScale || (rem * 2 == kCurrencyScale && (r & 1))) ++r;
        }
        if (r > INT64_MAX || r < INT64_MIN) raiseError(QStringLiteral("Arithmetic overflow"), QStringLiteral("EOverflow"));
        return Value::fromCurrencyScaled(int64_t(r));
    }
    if (floaty) {
        double x = toDouble(a, fs), y = toDouble(b, fs);
        double r = 0;
        switch (op) {
        case Add: r = x + y; break;
        case Sub: r = x - y; break;
        case Mul: r = x * y; break;
        default:
            if (y == 0) raiseError(QStringLiteral("Floating point division by zero"), QStringLiteral("EZeroDivide"));
            r = x / y;
        }
        // Adding or subtracting with a date keeps a date; multiplying or dividing gives a plain
        // number.
        if (op != FDiv && (a.type == VType::Date || b.type == VType::Date) && op != Mul) return Value::fromDate(r);
        if (a.type == VType::Currency || b.type == VType::Currency) return Value::fromCurrency(r);
        return Value::fromDouble(r);
    }
    // The integer path wraps on overflow through unsigned arithmetic instead of raising.
    int64_t x = toInt(a, fs), y = toInt(b, fs);
    uint64_t ux = uint64_t(x), uy = uint64_t(y);
    switch (op) {
    case Add: return Value::fromInt(int64_t(ux + uy));
    case Sub: return Value::fromInt(int64_t(ux - uy));
    default: return Value::fromInt(int64_t(ux * uy));
    }
}

Value negate(const Value& a, const FormatSettings& fs)
{
    switch (a.type) {
    case VType::Null: return a;
    // Negation through unsigned leaves INT64_MIN unchanged.
    case VType::Int: return Value::fromInt(int64_t(0 - uint64_t(a.i)));
    case VType::Double: return Value::fromDouble(-a.d);
    case VType::Currency: return Value::fromCurrencyScaled(int64_t(0 - uint64_t(a.i)));
    case VType::Date: return Value::fromDate(-a.d);
    // Other types are converted to double, so negating numeric text gives a Double.
    default: {
        double d = toDouble(a, fs);
        return Value::fromDouble(-d);
    }
    }
}

Value logicalNot(const Value& a, const FormatSettings& fs)
{
    if (a.type == VType::Null) return a;
    if (a.type == VType::Bool) return Value::fromBool(!a.b);
    if (a.isStringLike()) return Value::fromBool(!toBool(a, fs));
    // Non-boolean values get a bitwise not: 0 becomes -1.
    return Value::fromInt(~toInt(a, fs));
}

// Returns -1, 0 or 1, or 2 when exactly one side is Null, a result that is neither less, equal nor
// greater.
int compare(const Value& a, const Value& b, const FormatSettings& fs)
{
    if (a.type == VType::Null || b.type == VType::Null) {
        if (a.type == b.type) return 0;
        return 2;
    }
    if (a.isStringLike() && b.isStringLike()) {
        // Text compares by UTF-16 code units, case-sensitive.
        int c = toStr(a, fs).compare(toStr(b, fs));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Empty equals only an empty String; a Char is never empty, so it compares greater.
    if (a.type == VType::Empty && b.isStringLike()) return b.type == VType::String && b.s.isEmpty() ? 0 : -1;
    if (b.type == VType::Empty && a.isStringLike()) return a.type == VType::String && a.s.isEmpty() ? 0 : 1;
    // True orders before False, matching True converting to -1.
    if (a.type == VType::Bool && b.type == VType::Bool) return int(a.b) - int(b.b) < 0 ? 1 : (a.b == b.b ? 0 : -1);
    if (a.type == VType::Proc || b.type == VType::Proc) {
        bool same = a.type == b.type && a.proc.fn == b.proc.fn && a.proc.prog == b.proc.prog;
        // Procedure values only test for equality: anything different reports 1.
        return same ? 0 : 1;
    }
    if (a.type == VType::Object || b.type == VType::Object) {
        void* pa = a.type == VType::Object ? a.obj.ptr : nullptr;
        void* pb = b.type == VType::Object ? b.obj.ptr : nullptr;
        // Objects compare by address; a non-object side counts as nil.
        return pa == pb ? 0 : (pa < pb ? -1 : 1);
    }
    if (a.type == VType::Int && b.type == VType::Int) return a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
    if ((a.type == VType::Currency && (b.type == VType::Currency || b.type == VType::Int))
        || (b.type == VType::Currency && a.type == VType::Int)) {
        // Int is scaled into currency units in 128 bits, so the comparison is exact.
        i128 x = a.type == VType::Currency ? i128(a.i) : i128(a.i) * kCurrencyScale;
        i128 y = b.type == VType::Currency ? i128(b.i) : i128(b.i) * kCurrencyScale;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.type == VType::Int && (b.type == VType::Empty || b.type == VType::Bool)) {
        int64_t y = toInt(b, fs);
        return a.i < y ? -1 : (a.i > y ? 1 : 0);
    }
    double x = toDouble(a, fs), y = toDouble(b, fs);
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool equals(const Value& a, const Value& b, const FormatSettings& fs)
{
    // Sets compare by membership, which compare has no case for.
    if (a.type == VType::Set && b.type == VType::Set) return asSet(a)->bits == asSet(b)->bits;
    if (a.type == VType::Proc && b.type == VType::Proc) return a.proc.fn == b.proc.fn && a.proc.prog == b.proc.prog;
    return compare(a, b, fs) == 0;
}

} // namespace variant
} // namespace quorix::pascal
