/*
 * Runs compiled script bytecode as a register machine. execute decodes instructions for the top
 * Frame against a window of Value registers R. Typed opcodes read union members directly, while
 * V-prefixed opcodes go through the variant helpers. Call pushes a Frame whose registers start
 * inside the caller's window, and Ret pops it; execute returns once the frame count falls back to
 * its entry argument. handlers_ and excStack_ are shared by all frames, and each Frame records
 * their sizes at entry so returns and unwinds can trim them. Script and out-of-memory errors are
 * caught around the dispatch loop and passed to handleException, which either resumes at a try
 * handler or adds a routine trace and rethrows.
 */
#include "Vm.h"

#include "Engine.h"
#include "Registry.h"

#include <cmath>
#include <cstdio>

namespace quorix::pascal {

namespace {

// setI, setD and setB retag a register in place. Only payload-owning types (String and later) need
// clear() first, because the plain types hold nothing to release.
inline void setI(Value& d, int64_t v)
{
    if (d.type >= VType::String) d.clear();
    d.type = VType::Int;
    d.i = v;
}
inline void setD(Value& d, double v)
{
    if (d.type >= VType::String) d.clear();
    d.type = VType::Double;
    d.d = v;
}
inline void setB(Value& d, bool v)
{
    if (d.type >= VType::String) d.clear();
    d.type = VType::Bool;
    d.b = v;
}
// Keeps the low 32 bits as a signed value, giving Integer's two's-complement wraparound:
// 2147483647 + 1 becomes -2147483648, and 4294967297 becomes 1.
inline int32_t wrap32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// Looks through exactly one level of Ref; a non-Ref value is returned as it is.
inline const Value& deref(const Value& v) { return v.type == VType::Ref ? *v.ref : v; }

// Ordinal used for indices and set members. Int, Char and Bool are read directly; any other type
// goes through variant::toInt with the current format settings.
int64_t ordOf(const Value& v, const FormatSettings& fs)
{
    switch (v.type) {
    case VType::Int: return v.i;
    case VType::Char: return v.ch;
    case VType::Bool: return v.b ? 1 : 0;
    default: return variant::toInt(v, fs);
    }
}

// Receives the index as the script wrote it, so callers add back any array low bound before
// calling.
[[noreturn]] void rangeError(int64_t i)
{
    raiseError(QStringLiteral("Index out of bounds (%1)").arg(i), QStringLiteral("ERangeError"));
}

// Pascal's Write of a real without decimals: scientific, the width deciding the digits.
QString fpcFloat(double d, int width = 0)
{
    // Digits after the point are 16 with no width, otherwise width minus 8, kept within 1..16; for
    // example, width 20 gives 12. The 8 covers sign or space, first digit, point, E, exponent sign
    // and three exponent digits.
    int digits = width > 0 ? std::clamp(width - 8, 1, 16) : 16;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", digits, d);
    QString s = QString::fromLatin1(buf);
    // C gives E+05; Pascal writes three exponent digits.
    int e = s.indexOf(u'E');
    // Example: 1.2345000000000000E+04 splits into the mantissa and +04, and the exponent is
    // re-padded to +004.
    if (e > 0) {
        QString mant = s.left(e);
        QString ex = s.mid(e + 1);
        QChar sign = ex[0];
        int v = ex.mid(1).toInt();
        s = mant + u'E' + sign + QString::number(v).rightJustified(3, u'0');
    }
    // Non-negative values and NaN get a leading space in the place where a negative value has its
    // minus sign, so both take the same width.
    if (d >= 0 || std::isnan(d)) s.prepend(u' ');
    return s;
}
// Decimal digits of a Currency's magnitude (scaled by 10,000) and its power of ten.
void currencyDigits(int64_t scaled, QString& digits, int& exp10)
{
    // The magnitude is taken in unsigned arithmetic so that the most negative int64 does not
    // overflow.
    uint64_t m = scaled < 0 ? 0 - uint64_t(scaled) : uint64_t(scaled);
    digits = QString::number(m);
    // exp10 is the power of ten of the leading digit. Scaled 12345 (1.2345) gives digits 12345 and
    // exp10 0; scaled 5 (0.0005) gives 5 and -4; zero gives 0.
    exp10 = m == 0 ? 0 : int(digits.size()) - 1 - 4;
}

// Rounds a digit string to `keep` digits, half up; returns true when a carry added a digit.
bool roundDigits(QString& d, int keep)
{
    // A string shorter than keep is padded with zeros, so the caller always gets exactly keep
    // digits: 123 with keep 5 becomes 12300.
    if (d.size() <= keep) { d += QString(keep - d.size(), u'0'); return false; }
    // Only the first dropped digit decides. 12345 with keep 3 looks at the 4 and gives 123; 12350
    // gives 124.
    bool up = d[keep].unicode() >= u'5';
    d.truncate(keep);
    if (!up) return false;
    // The carry moves leftwards: each 9 becomes 0, and the first other digit is incremented, which
    // ends the carry.
    for (int k = keep - 1; k >= 0; --k) {
        if (d[k] == u'9') { d[k] = u'0'; continue; }
        d[k] = QChar(d[k].unicode() + 1);
        return false;
    }
    // Reached only when every kept digit was 9. For example, 999 with keep 2 becomes 00, then 100,
    // trimmed back to 10; the caller must then raise its exponent by one.
    d.prepend(u'1');
    d.truncate(keep);
    return true;
}

// Write of a Currency without decimals: Free Pascal writes it as an extended,
// 18 digits after the point (or what the width leaves) and a two-digit exponent.
QString currencySci(int64_t scaled, int width)
{
    // Digits after the point are 18 with no width, else width minus 7, at least 1. The 7 covers
    // sign or space, first digit, point, E, exponent sign and two exponent digits.
    int frac = width > 0 ? std::max(1, width - 7) : 18;
    QString d;
    int e;
    currencyDigits(scaled, d, e);
    // Keeps one leading digit plus frac. A carry such as 9.99 to 10.0 moves the exponent up by
    // one.
    if (roundDigits(d, frac + 1)) ++e;
    // Example with width 10: frac is 3, scaled 12345 gives digits 1234 with a dropped 5, which
    // round to 1235, written as " 1.235E+00".
    QString s = QString(scaled < 0 ? u'-' : u' ') + d[0] + u'.' + d.mid(1) + u'E' + (e < 0 ? u'-' : u'+')
        + QString::number(std::abs(e)).rightJustified(2, u'0');
    return s;
}

// Write of a Currency with decimals: exact, rounded half away from zero.
QString currencyFixed(int64_t scaled, int decimals)
{
    uint64_t m = scaled < 0 ? 0 - uint64_t(scaled) : uint64_t(scaled);
    // Currency stores four decimals, so at most four can come from the value; further requested
    // decimals are padded with zeros.
    int kept = std::min(decimals, 4);
    uint64_t div = 1, unit = 1;
    // div drops the stored decimals that are not wanted, and unit splits the kept decimals from
    // the integer part. Example: 1.2345 (scaled 12345) with 2 decimals gives div 100, unit 100 and
    // q 123, so "1.23"; with 6 decimals, div 1 and q 12345 give "1.234500".
    for (int k = kept; k < 4; ++k) div *= 10;
    for (int k = 0; k < kept; ++k) unit *= 10;
    uint64_t q = m / div;
    // Rounding is half away from zero on the magnitude: a remainder of at least half of div rounds
    // up. With div 1 nothing is dropped.
    if ((m % div) * 2 >= div && div > 1) ++q;
    QString s = QString::number(q / unit);
    if (decimals > 0) s += u'.' + QString::number(q % unit).rightJustified(kept, u'0') + QString(decimals - kept, u'0');
    // No minus sign is written when the value rounds to zero, so -0.0004 with 2 decimals gives
    // "0.00".
    return scaled < 0 && q != 0 ? u'-' + s : s;
}
} // namespace

// Dispatch loop. entry is the frame count at which a Ret hands control back to the caller of
// execute, and the top frame must already be pushed with its pc set.
void Vm::execute(size_t entry)
{
    // F, R, code and pc cache the top frame. They are reloaded on every call, return and handled
    // exception, and pc is written back to the frame before anything that calls out or pushes a
    // frame.
    const FuncInfo* F = frames_.back().fn;
    Value* R = frames_.back().base;
    const Instr* code = F->code.data();
    const Instr* pc = frames_.back().pc;
    const FormatSettings& fs = this->fs();
    // String view of any operand, looking through one Ref: a String is returned as it is, and any
    // other type is converted with the variant rules.
    auto str = [&](const Value& v) -> QString {
        const Value& d = deref(v);
        if (d.type == VType::String) return d.s;
        return variant::toStr(d, fs);
    };
    // After handleException has moved pc to a handler, the outer loop re-enters the inner
    // dispatch. An error with no handler in this run leaves through the rethrow in
    // handleException.
    for (;;) {
        try {
            for (;;) {
                const Instr& in = *pc++;
                switch (in.op) {
                case Op::Nop: break;
                case Op::Move: R[in.a] = R[in.b]; break;
                case Op::Take: R[in.a] = std::move(R[in.b]); break;
                case Op::LoadK: R[in.a] = prog_.consts[size_t(in.b)]; break;
                // links_ entries for host variables hold a Ref: LoadPG and StorePG read and write
                // through it, while RefPG copies the Ref itself.
                case Op::LoadPG: R[in.a] = *links_[size_t(in.b)].object.ref; break;
                case Op::StorePG: *links_[size_t(in.a)].object.ref = R[in.b]; break;
                case Op::RefPG: R[in.a] = links_[size_t(in.b)].object; break;
                case Op::RefK: R[in.a] = Value::fromRef(const_cast<Value*>(&prog_.consts[size_t(in.b)])); break;
                case Op::LoadI: setI(R[in.a], in.b); break;
                case Op::LoadNil: R[in.a] = Value::nil(); break;
                case Op::LoadG: R[in.a] = globals_[size_t(in.b)]; break;
                case Op::StoreG: globals_[size_t(in.a)] = R[in.b]; break;
                // Outer-variable access for nested routines: follow the lexParent chain hops times
                // from the current frame, then index that frame's registers. StoreUp has hops and
                // index in a and b and the source in c; LoadUp and RefUp write to a.
                case Op::LoadUp: case Op::StoreUp: case Op::RefUp: {
                    int hops = in.op == Op::StoreUp ? in.a : in.b;
                    int idx = in.op == Op::StoreUp ? in.b : in.c;
                    int k = int(frames_.size()) - 1;
                    while (hops-- > 0 && k >= 0) k = frames_[size_t(k)].lexParent;
                    if (k < 0) raiseError(QStringLiteral("Invalid outer variable access"));
                    // Rejects a chain that ends early (a lexParent of -1) and an index past the
                    // declared size of that frame.
                    if (idx >= frames_[size_t(k)].fn->frameSize) raiseError(QStringLiteral("Invalid outer variable access"));
                    Value* ob = frames_[size_t(k)].base;
                    if (in.op == Op::LoadUp) R[in.a] = ob[idx];
                    else if (in.op == Op::StoreUp) ob[idx] = R[in.c];
                    else R[in.a] = Value::fromRef(&ob[idx]);
                    break;
                }
                case Op::LoadRef: R[in.a] = deref(R[in.b]); break;
                // Assigns through a reference register; R[a] must hold a Ref, or the script gets
                // "Variable required".
                case Op::StoreRef: {
                    if (R[in.a].type != VType::Ref) raiseError(QStringLiteral("Variable required"));
                    *R[in.a].ref = R[in.b];
                    break;
                }
                case Op::RefL: R[in.a] = Value::fromRef(&R[in.b]); break;
                case Op::RefG: R[in.a] = Value::fromRef(&globals_[size_t(in.b)]); break;
                // Builds a Ref to one array element. R[b] must be a Ref to the array variable
                // itself, so that a static array can be unshared in that variable.
                case Op::RefIndex: {
                    if (R[in.b].type != VType::Ref) raiseError(QStringLiteral("Variable required"));
                    Value& arr = *R[in.b].ref;
                    if (arr.type != VType::Array) raiseError(QStringLiteral("Array required"));
                    // Static arrays have value semantics: unsharing before an element pointer is
                    // handed out keeps writes from reaching other copies. Dynamic arrays stay
                    // shared, so writes show through every reference.
                    if (asArray(arr)->isStatic) arr.makeUnique();
                    ArrayObj* a = asArray(arr);
                    // x = 1: an open-array parameter, which sees any array from index 0.
                    int64_t low = in.x ? 0 : a->low;
                    // With low bound 5, index 7 gives slot 2, and an out-of-range error reports
                    // the script index 7.
                    int64_t i = ordOf(R[in.c], fs) - low;
                    if (i < 0 || size_t(i) >= a->items.size()) rangeError(i + low);
                    R[in.a] = Value::fromRef(&a->items[size_t(i)]);
                    break;
                }
                // Accepts the record either through a Ref or directly in the register. Records
                // always copy on write, so the record is unshared before a field pointer escapes.
                case Op::RefField: {
                    Value* rec = R[in.b].type == VType::Ref ? R[in.b].ref : &R[in.b];
                    if (rec->type != VType::Record) raiseError(QStringLiteral("Record required"));
                    rec->makeUnique();
                    RecordObj* r = asRecord(*rec);
                    if (size_t(in.c) >= r->fields.size()) raiseError(QStringLiteral("Invalid field"));
                    R[in.a] = Value::fromRef(&r->fields[size_t(in.c)]);
                    break;
                }
                case Op::Index: {
                    // Read-only indexing needs no unsharing. Each result is built in a local
                    // first, because R[a] may be the very register that holds the string or array.
                    const Value& b = deref(R[in.b]);
                    int64_t i = ordOf(R[in.c], fs);
                    if (b.type == VType::String) {
                        // Strings are 1-based: index 1 is the first character.
                        if (i < 1 || i > b.s.size()) rangeError(i);
                        Value ch = Value::fromChar(b.s[qsizetype(i - 1)].unicode());
                        R[in.a] = ch;
                    } else if (b.type == VType::Array) {
                        ArrayObj* a = asArray(b);
                        int64_t k = i - (in.x ? 0 : a->low);
                        if (k < 0 || size_t(k) >= a->items.size()) rangeError(i);
                        Value v = a->items[size_t(k)];
                        R[in.a] = std::move(v);
                    } else if (b.type == VType::Char) {
                        // A Char acts as a one-character string, so only index 1 is valid.
                        if (i != 1) rangeError(i);
                        Value v = b;
                        R[in.a] = v;
                    } else {
                        raiseError(QStringLiteral("Array type required"));
                    }
                    break;
                }
                case Op::Field: {
                    const Value& b = deref(R[in.b]);
                    if (b.type != VType::Record || size_t(in.c) >= asRecord(b)->fields.size()) raiseError(QStringLiteral("Record required"));
                    // Copied out before the assignment because R[a] may be the register holding
                    // the record.
                    Value v = asRecord(b)->fields[size_t(in.c)];
                    R[in.a] = std::move(v);
                    break;
                }
                // In-place s[i] := c. A non-string target is first replaced by its string form,
                // and the 1-based index is then checked against that text.
                case Op::SetChar: {
                    if (R[in.a].type != VType::Ref) raiseError(QStringLiteral("Variable required"));
                    Value& s = *R[in.a].ref;
                    if (s.type != VType::String) s.setString(variant::toStr(s, fs));
                    int64_t i = ordOf(R[in.b], fs);
                    if (i < 1 || i > s.s.size()) rangeError(i);
                    s.s[qsizetype(i - 1)] = QChar(variant::toChar(R[in.c], fs));
                    break;
                }
                // Integer opcodes read .i with no type check. Results are computed in 64 bits and
                // wrapped to 32, so 2147483647 + 1 gives -2147483648.
                case Op::AddI: setI(R[in.a], wrap32(R[in.b].i + R[in.c].i)); break;
                case Op::SubI: setI(R[in.a], wrap32(R[in.b].i - R[in.c].i)); break;
                // Multiplying as unsigned avoids signed-overflow undefined behaviour; wrap32 then
                // keeps the low 32 bits.
                case Op::MulI: setI(R[in.a], wrap32(int64_t(uint64_t(R[in.b].i) * uint64_t(R[in.c].i)))); break;
                // DivI and ModI produce 32-bit Integer results; DivL and ModL produce 64-bit ones.
                // Division truncates toward zero and mod takes the dividend's sign: -7 div 2 is
                // -3, and -7 mod 2 is -1.
                case Op::DivI: case Op::ModI: case Op::DivL: case Op::ModL: {
                    int64_t x = R[in.b].i, y = R[in.c].i;
                    if (y == 0) raiseError(QStringLiteral("Division by zero"), QStringLiteral("EDivByZero"));
                    int64_t r;
                    bool div = in.op == Op::DivI || in.op == Op::DivL;
                    // Dividing by -1 is done as an unsigned negation, so the most negative int64
                    // divided by -1 wraps to itself instead of trapping. Mod -1 is always 0.
                    if (y == -1) r = div ? int64_t(0 - uint64_t(x)) : 0;
                    else r = div ? x / y : x % y;
                    setI(R[in.a], in.op == Op::DivI || in.op == Op::ModI ? wrap32(r) : r);
                    break;
                }
                // Int64 arithmetic wraps modulo 2^64 through unsigned casts.
                case Op::AddL: setI(R[in.a], int64_t(uint64_t(R[in.b].i) + uint64_t(R[in.c].i))); break;
                case Op::SubL: setI(R[in.a], int64_t(uint64_t(R[in.b].i) - uint64_t(R[in.c].i))); break;
                case Op::MulL: setI(R[in.a], int64_t(uint64_t(R[in.b].i) * uint64_t(R[in.c].i))); break;
                // Adds the immediate operand in c instead of a register.
                case Op::AddIK: setI(R[in.a], wrap32(R[in.b].i + in.c)); break;
                case Op::AddLK: setI(R[in.a], int64_t(uint64_t(R[in.b].i) + uint64_t(int64_t(in.c)))); break;
                case Op::AndI: setI(R[in.a], R[in.b].i & R[in.c].i); break;
                case Op::OrI: setI(R[in.a], R[in.b].i | R[in.c].i); break;
                case Op::XorI: setI(R[in.a], R[in.b].i ^ R[in.c].i); break;
                case Op::Shl: {
                    // The shift count is masked with width minus one, where x is the operand
                    // width. With x = 32, shl 33 shifts by 1, and the result is then wrapped to 32
                    // bits.
                    uint64_t v = uint64_t(R[in.b].i) << (R[in.c].i & (in.x - 1));
                    setI(R[in.a], in.x == 32 ? wrap32(int64_t(v)) : int64_t(v));
                    break;
                }
                case Op::Shr: {
                    // A 32-bit shr first zero-extends the low 32 bits, making it a logical shift
                    // of the 32-bit pattern: -1 shr 28 gives 15, not -1.
                    uint64_t v = in.x == 32 ? uint64_t(uint32_t(R[in.b].i)) : uint64_t(R[in.b].i);
                    setI(R[in.a], int64_t(v >> (R[in.c].i & (in.x - 1))));
                    break;
                }
                case Op::NotI: setI(R[in.a], ~R[in.b].i); break;
                // Negation is done in unsigned arithmetic: negating -2147483648 wraps back to
                // -2147483648 as an Integer.
                case Op::NegI: setI(R[in.a], wrap32(int64_t(0 - uint64_t(R[in.b].i)))); break;
                case Op::NegL: setI(R[in.a], int64_t(0 - uint64_t(R[in.b].i))); break;
                case Op::AddD: setD(R[in.a], R[in.b].d + R[in.c].d); break;
                case Op::SubD: setD(R[in.a], R[in.b].d - R[in.c].d); break;
                case Op::MulD: setD(R[in.a], R[in.b].d * R[in.c].d); break;
                case Op::DivD: {
                    double y = R[in.c].d;
                    // Only a zero divisor raises an error; other IEEE results, such as infinity
                    // from overflow, pass through.
                    if (y == 0) raiseError(QStringLiteral("Floating point division by zero"), QStringLiteral("EZeroDivide"));
                    setD(R[in.a], R[in.b].d / y);
                    break;
                }
                case Op::NegD: {
                    VType t = R[in.b].type;
                    // Currency is negated on its scaled integer, so no precision is lost through
                    // double. A Date keeps its Date tag because setD set Double.
                    if (t == VType::Currency) { int64_t c = R[in.b].i; R[in.a] = Value::fromCurrencyScaled(int64_t(0 - uint64_t(c))); break; }
                    setD(R[in.a], -R[in.b].d);
                    if (t == VType::Date) R[in.a].type = t;
                    break;
                }
                case Op::NotB: setB(R[in.a], !R[in.b].b); break;
                case Op::XorB: setB(R[in.a], R[in.b].b != R[in.c].b); break;
                // When both sides are strings, the fast path reserves the exact size; otherwise
                // each side goes through str.
                case Op::Concat: {
                    const Value& x = deref(R[in.b]);
                    const Value& y = deref(R[in.c]);
                    QString r;
                    if (x.type == VType::String && y.type == VType::String) {
                        r.reserve(x.s.size() + y.s.size());
                        r.append(x.s).append(y.s);
                    } else {
                        r = str(x);
                        r += str(y);
                    }
                    R[in.a].setString(std::move(r));
                    break;
                }
                // The first pass sums the lengths of String and Char operands for the reserve.
                // plain becomes false on any other type, and the second pass then converts those
                // operands through str.
                case Op::ConcatN: {
                    qsizetype len = 0;
                    bool plain = true;
                    for (int k = 0; k < in.c; ++k) {
                        const Value& v = deref(R[in.b + k]);
                        if (v.type == VType::String) len += v.s.size();
                        else if (v.type == VType::Char) ++len;
                        else plain = false;
                    }
                    QString r;
                    r.reserve(len);
                    for (int k = 0; k < in.c; ++k) {
                        const Value& v = deref(R[in.b + k]);
                        if (v.type == VType::String) r.append(v.s);
                        else if (v.type == VType::Char) r.append(QChar(v.ch));
                        else if (!plain) r.append(str(v));
                    }
                    R[in.a].setString(std::move(r));
                    break;
                }
                // Appends in place to a register (Append) or to a global (AppendG). A non-string
                // destination is first replaced by its string form.
                case Op::Append: case Op::AppendG: {
                    Value& d = in.op == Op::Append ? R[in.a] : globals_[size_t(in.a)];
                    const Value& s = R[in.b];
                    if (d.type != VType::String) d.setString(str(d));
                    if (s.type == VType::String) {
                        // Self-append copies the text first, because appending may reallocate the
                        // very buffer being read.
                        if (&d == &s) { QString c = s.s; d.s.append(c); }
                        else d.s.append(s.s);
                    } else if (s.type == VType::Char) {
                        d.s.append(QChar(s.ch));
                    } else {
                        d.s.append(str(s));
                    }
                    break;
                }
                case Op::EqI: setB(R[in.a], R[in.b].i == R[in.c].i); break;
                case Op::NeI: setB(R[in.a], R[in.b].i != R[in.c].i); break;
                case Op::LtI: setB(R[in.a], R[in.b].i < R[in.c].i); break;
                case Op::LeI: setB(R[in.a], R[in.b].i <= R[in.c].i); break;
                case Op::GtI: setB(R[in.a], R[in.b].i > R[in.c].i); break;
                case Op::GeI: setB(R[in.a], R[in.b].i >= R[in.c].i); break;
                case Op::EqD: setB(R[in.a], R[in.b].d == R[in.c].d); break;
                case Op::NeD: setB(R[in.a], R[in.b].d != R[in.c].d); break;
                case Op::LtD: setB(R[in.a], R[in.b].d < R[in.c].d); break;
                case Op::LeD: setB(R[in.a], R[in.b].d <= R[in.c].d); break;
                case Op::GtD: setB(R[in.a], R[in.b].d > R[in.c].d); break;
                case Op::GeD: setB(R[in.a], R[in.b].d >= R[in.c].d); break;
                case Op::EqS: case Op::NeS: case Op::LtS: case Op::LeS: case Op::GtS: case Op::GeS: {
                    const Value& x = R[in.b];
                    const Value& y = R[in.c];
                    // Comparison is by UTF-16 code unit, since QString::compare is case-sensitive
                    // by default. Non-string operands are converted through str first.
                    int c = (x.type == VType::String && y.type == VType::String) ? x.s.compare(y.s) : str(x).compare(str(y));
                    bool r = false;
                    switch (in.op) {
                    case Op::EqS: r = c == 0; break;
                    case Op::NeS: r = c != 0; break;
                    case Op::LtS: r = c < 0; break;
                    case Op::LeS: r = c <= 0; break;
                    case Op::GtS: r = c > 0; break;
                    default: r = c >= 0; break;
                    }
                    setB(R[in.a], r);
                    break;
                }
                case Op::VArith: {
                    // in.x carries the variant::Op code that selects the operator.
                    Value r = variant::arith(in.x, deref(R[in.b]), deref(R[in.c]), fs);
                    R[in.a] = std::move(r);
                    break;
                }
                case Op::VNeg: { Value r = variant::negate(deref(R[in.b]), fs); R[in.a] = std::move(r); break; }
                case Op::VNot: { Value r = variant::logicalNot(deref(R[in.b]), fs); R[in.a] = std::move(r); break; }
                case Op::VEq: setB(R[in.a], variant::equals(deref(R[in.b]), deref(R[in.c]), fs)); break;
                case Op::VNe: setB(R[in.a], !variant::equals(deref(R[in.b]), deref(R[in.c]), fs)); break;
                case Op::VLt: case Op::VLe: case Op::VGt: case Op::VGe: {
                    // variant::compare returns 2 when the operands are unordered (a Null is
                    // involved), and then every ordering test gives false.
                    int c = variant::compare(deref(R[in.b]), deref(R[in.c]), fs);
                    bool r = false;
                    if (c != 2) {
                        switch (in.op) {
                        case Op::VLt: r = c < 0; break;
                        case Op::VLe: r = c <= 0; break;
                        case Op::VGt: r = c > 0; break;
                        default: r = c >= 0; break;
                        }
                    }
                    setB(R[in.a], r);
                    break;
                }
                // Jump targets are absolute instruction indices within the current routine's code.
                case Op::Jmp: pc = code + in.a; break;
                // A Bool is tested through its flag; any other type is converted with
                // variant::toBool.
                case Op::JT: if (R[in.a].type == VType::Bool ? R[in.a].b : variant::toBool(R[in.a], fs)) pc = code + in.b; break;
                case Op::JF: if (!(R[in.a].type == VType::Bool ? R[in.a].b : variant::toBool(R[in.a], fs))) pc = code + in.b; break;
                case Op::JEqI: if (R[in.a].i == R[in.b].i) pc = code + in.c; break;
                case Op::JNeI: if (R[in.a].i != R[in.b].i) pc = code + in.c; break;
                case Op::JLtI: if (R[in.a].i < R[in.b].i) pc = code + in.c; break;
                case Op::JLeI: if (R[in.a].i <= R[in.b].i) pc = code + in.c; break;
                case Op::JGtI: if (R[in.a].i > R[in.b].i) pc = code + in.c; break;
                case Op::JGeI: if (R[in.a].i >= R[in.b].i) pc = code + in.c; break;
                case Op::JEqIK: if (R[in.a].i == in.b) pc = code + in.c; break;
                case Op::JNeIK: if (R[in.a].i != in.b) pc = code + in.c; break;
                case Op::JLtIK: if (R[in.a].i < in.b) pc = code + in.c; break;
                case Op::JLeIK: if (R[in.a].i <= in.b) pc = code + in.c; break;
                case Op::JGtIK: if (R[in.a].i > in.b) pc = code + in.c; break;
                case Op::JGeIK: if (R[in.a].i >= in.b) pc = code + in.c; break;
                // Counting-up loop step: while the counter is below the bound, it is incremented
                // and control jumps back. The test comes before the increment, so a loop ending at
                // the largest value never steps past it. ForD is the counting-down twin.
                case Op::ForI: if (R[in.a].i < R[in.b].i) { ++R[in.a].i; pc = code + in.c; } break;
                case Op::ForD: if (R[in.a].i > R[in.b].i) { --R[in.a].i; pc = code + in.c; } break;
                case Op::I2D: setD(R[in.a], double(R[in.b].i)); break;
                // Currency must be unscaled here; Double and Date already hold their number in d.
                case Op::ToDbl: setD(R[in.a], R[in.b].type == VType::Currency ? currencyToDouble(R[in.b].i) : R[in.b].d); break;
                case Op::ToCur: {
                    // Double and Date go through currencyFromDouble, which rounds ties to even and
                    // raises EOverflow when out of range; other types follow the variant rules.
                    int64_t c = R[in.b].type == VType::Double || R[in.b].type == VType::Date ? currencyFromDouble(R[in.b].d)
                                                                                            : variant::toCurrency(R[in.b], fs);
                    R[in.a] = Value::fromCurrencyScaled(c);
                    break;
                }
                case Op::ToDate: {
                    const Value& b = R[in.b];
                    // Int and Currency are converted to a number first, and any other type is read
                    // from d. The Date tag is set after setD, because setD tags the register
                    // Double.
                    double d = b.type == VType::Int ? double(b.i) : b.type == VType::Currency ? currencyToDouble(b.i) : b.d;
                    setD(R[in.a], d);
                    R[in.a].type = VType::Date;
                    break;
                }
                case Op::Wrap: {
                    int64_t v = R[in.b].i;
                    // Narrows the value to the ordinal kind in c: Byte 300 becomes 44, ShortInt
                    // 200 becomes -56, SmallInt 40000 becomes -25536, and Cardinal -1 becomes
                    // 4294967295. Other kinds are left unchanged.
                    switch (TypeKind(in.c)) {
                    case TypeKind::Integer: v = wrap32(v); break;
                    case TypeKind::Cardinal: v = int64_t(uint32_t(uint64_t(v))); break;
                    case TypeKind::Byte: v = uint8_t(v); break;
                    case TypeKind::Word: v = uint16_t(v); break;
                    case TypeKind::ShortInt: v = int8_t(uint8_t(v)); break;
                    case TypeKind::SmallInt: v = int16_t(uint16_t(v)); break;
                    default: break;
                    }
                    setI(R[in.a], v);
                    break;
                }
                case Op::V2I: setI(R[in.a], variant::toInt(deref(R[in.b]), fs)); break;
                case Op::V2D: setD(R[in.a], variant::toDouble(deref(R[in.b]), fs)); break;
                case Op::V2S: R[in.a].setString(variant::toStr(deref(R[in.b]), fs)); break;
                case Op::V2B: setB(R[in.a], variant::toBool(deref(R[in.b]), fs)); break;
                case Op::V2C: { char16_t c = variant::toChar(deref(R[in.b]), fs); R[in.a] = Value::fromChar(c); break; }
                case Op::C2S: {
                    const Value& v = R[in.b];
                    if (v.type == VType::Char) { QString s(QChar(v.ch)); R[in.a].setString(std::move(s)); }
                    else R[in.a].setString(str(v));
                    break;
                }
                case Op::C2I: {
                    const Value& v = deref(R[in.b]);
                    // The ordinal of a Char, or of a one-character String, is its UTF-16 code
                    // unit; anything else goes through ordOf.
                    setI(R[in.a], v.type == VType::Char ? int64_t(v.ch) : v.type == VType::String && v.s.size() == 1 ? int64_t(v.s[0].unicode()) : ordOf(v, fs));
                    break;
                }
                // An integer becomes a Char through its low 16 bits, so 65601 gives 65.
                case Op::I2C: { char16_t c = char16_t(R[in.b].type == VType::Char ? R[in.b].ch : uint16_t(R[in.b].i)); R[in.a] = Value::fromChar(c); break; }
                case Op::B2I: setI(R[in.a], R[in.b].type == VType::Bool ? (R[in.b].b ? 1 : 0) : R[in.b].i); break;
                case Op::I2B: setB(R[in.a], R[in.b].type == VType::Bool ? R[in.b].b : R[in.b].i != 0); break;
                case Op::SetNew: R[in.a] = makeSet({}); break;
                // Set constructor step. The register becomes an empty set if it is not a set yet
                // and is unshared; then members lo..hi are set, clipped to 0..255. A range with lo
                // greater than hi adds nothing.
                case Op::SetAdd: case Op::SetAddRange: {
                    Value& s = R[in.a];
                    if (s.type != VType::Set) s = makeSet({});
                    s.makeUnique();
                    int64_t lo = ordOf(deref(R[in.b]), fs);
                    int64_t hi = in.op == Op::SetAddRange ? ordOf(deref(R[in.c]), fs) : lo;
                    for (int64_t i = std::max<int64_t>(lo, 0); i <= std::min<int64_t>(hi, 255); ++i) asSet(s)->bits.set(size_t(i));
                    break;
                }
                case Op::SetUnion: case Op::SetDiff: case Op::SetInter: case Op::SetEq: case Op::SetLe: {
                    const Value& x = deref(R[in.b]);
                    const Value& y = deref(R[in.c]);
                    if (x.type != VType::Set || y.type != VType::Set) raiseError(QStringLiteral("Set required"));
                    const auto& bx = asSet(x)->bits;
                    const auto& by = asSet(y)->bits;
                    if (in.op == Op::SetEq) { setB(R[in.a], bx == by); break; }
                    // Subset test: x <= y holds when x has no member outside y.
                    if (in.op == Op::SetLe) { setB(R[in.a], (bx & ~by).none()); break; }
                    std::bitset<256> r = in.op == Op::SetUnion ? (bx | by) : in.op == Op::SetDiff ? (bx & ~by) : (bx & by);
                    R[in.a] = makeSet(r);
                    break;
                }
                case Op::SetIn: {
                    const Value& s = deref(R[in.c]);
                    if (s.type != VType::Set) raiseError(QStringLiteral("Set required"));
                    int64_t e = ordOf(deref(R[in.b]), fs);
                    // An element outside 0..255 is simply not a member; it raises no error.
                    setB(R[in.a], e >= 0 && e < 256 && asSet(s)->bits.test(size_t(e)));
                    break;
                }
                // The callee's registers start at R + b inside the caller's window, so the
                // arguments the caller placed there become the callee's first registers without
                // copying.
                case Op::Call: case Op::CallV: {
                    int fnIdx = in.a;
                    if (in.op == Op::CallV) {
                        const Value& pv = deref(R[in.a]);
                        // A procedure value must come from this program and hold an index within
                        // the function table other than 0.
                        if (pv.type != VType::Proc || pv.proc.prog != &prog_) raiseError(QStringLiteral("Procedure variable is not assigned"));
                        fnIdx = pv.proc.fn;
                        if (fnIdx <= 0 || size_t(fnIdx) >= prog_.funcs.size()) raiseError(QStringLiteral("Procedure variable is not assigned"));
                    }
                    const FuncInfo& callee = prog_.funcs[size_t(fnIdx)];
                    Value* nb = R + in.b;
                    // Room for the callee's frameSize registers plus one is checked against
                    // stackEnd_, and the frame count against kMaxFrames.
                    if (nb + callee.frameSize + 1 >= stackEnd_ || frames_.size() >= kMaxFrames)
                        raiseError(QStringLiteral("Stack overflow"), QStringLiteral("EStackOverflow"));
                    int lp = -1;
                    // Static link for nested routines (depth > 0): walk up F->depth - callee.depth
                    // + 1 lexical parents from the caller. A routine nested directly in the caller
                    // takes 0 hops and links to the caller; a sibling at the same depth takes 1
                    // hop to the shared parent. Top-level routines get -1.
                    if (callee.depth > 0) {
                        int hops = F->depth - callee.depth + 1;
                        lp = int(frames_.size()) - 1;
                        while (hops-- > 0 && lp >= 0) lp = frames_[size_t(lp)].lexParent;
                    }
                    // Saves the caller's resume point before pushing; Ret and the stack trace in
                    // handleException read it back.
                    frames_.back().pc = pc;
                    Frame fr;
                    fr.fn = &callee;
                    fr.base = nb;
                    fr.lexParent = lp;
                    // The new frame records the sizes of handlers_ and excStack_ at entry, so Ret
                    // can drop whatever the callee's try blocks leave behind.
                    fr.excBase = excStack_.size();
                    fr.handlerBase = handlers_.size();
                    frames_.push_back(fr);
                    F = &callee;
                    R = nb;
                    code = pc = F->code.data();
                    break;
                }
                case Op::Ret: {
                    const Frame& fr = frames_.back();
                    // Leaving a routine from inside a try or except block leaves entries on
                    // handlers_ and excStack_; they are cut back to the sizes recorded at the
                    // call.
                    if (handlers_.size() > fr.handlerBase) handlers_.resize(fr.handlerBase);
                    if (excStack_.size() > fr.excBase) excStack_.resize(fr.excBase);
                    frames_.pop_back();
                    // Stops once the frame that started this run has been popped.
                    if (frames_.size() <= entry) return;
                    const Frame& up = frames_.back();
                    F = up.fn;
                    R = up.base;
                    code = F->code.data();
                    pc = up.pc;
                    break;
                }
                // Host calls: the callable comes from the link table, arguments start at R[b + 1],
                // and the result replaces R[b]. A callable with fn is invoked directly; otherwise
                // hostCall dispatches it, as a method when the callable has an owner.
                case Op::CallN: case Op::Construct: {
                    const Callable* c = links_[size_t(in.a)].func;
                    frames_.back().pc = pc;
                    Value* args = R + in.b + 1;
                    Value r;
                    // Construct needs a class value in the first argument.
                    if (in.op == Op::Construct && (args[0].type != VType::Object || !args[0].obj.cls))
                        raiseError(QStringLiteral("Class required"));
                    if (c->fn) {
                        r = c->fn(*this, args, in.c);
                    } else if (in.op == Op::Construct) {
                        r = hostCall(c, args, in.c, true, c->upper);
                        // An object returned without class information is tagged with the class it
                        // was constructed from.
                        if (r.type == VType::Object && r.obj.ptr && !r.obj.cls) r.obj.cls = args[0].obj.cls;
                    } else {
                        r = hostCall(c, args, in.c, c->owner != nullptr, c->upper);
                    }
                    R[in.b] = std::move(r);
                    break;
                }
                case Op::GetProp: { frames_.back().pc = pc; Value v = getProp(R[in.b], links_[size_t(in.c)].prop); R[in.a] = std::move(v); break; }
                case Op::SetProp: frames_.back().pc = pc; setProp(R[in.a], links_[size_t(in.b)].prop, deref(R[in.c])); break;
                case Op::GetIProp: case Op::SetIProp: {
                    frames_.back().pc = pc;
                    const PropInfo* p = links_[size_t(in.b)].prop;
                    Value* args = R + in.a + 1;
                    const Value& obj = deref(args[0]);
                    if (obj.type != VType::Object || !obj.obj.ptr) raiseError(QStringLiteral("Access violation: object is nil"), QStringLiteral("EAccessViolation"));
                    bool get = in.op == Op::GetIProp;
                    Value r;
                    // Indexed property: args[0] is the object, followed by the remaining arguments
                    // up to c. A native getter or setter gets the raw arguments; otherwise the
                    // indexed host handler gets dereferenced copies and p->upper with .GET or .SET
                    // appended.
                    if (get ? p->getFn != nullptr : p->setFn != nullptr) {
                        r = (get ? p->getFn : p->setFn)(*this, args, in.c);
                    } else if (p->indexed) {
                        std::vector<Value> list;
                        for (int i = 1; i < in.c; ++i) list.push_back(deref(args[i]));
                        HostCall hc{obj.obj.ptr, obj.obj.cls, obj.obj.cls ? obj.obj.cls->name : QString(),
                                    p->upper + (get ? QStringLiteral(".GET") : QStringLiteral(".SET")), list, engine_};
                        r = p->indexed(hc);
                    } else {
                        raiseError(QStringLiteral("Property '%1' cannot be used here").arg(p->name));
                    }
                    // Only a get writes R[a]; a setter's result is discarded.
                    if (get) R[in.a] = std::move(r);
                    break;
                }
                case Op::GetMember: {
                    frames_.back().pc = pc;
                    Value a[1] = {deref(R[in.b])};
                    // Member read by name at run time: the object is the only argument of a
                    // dynamic method call, with the name taken from the constant pool.
                    Value v = callMethodDynamic(prog_.consts[size_t(in.c)].s, a, 1);
                    R[in.a] = std::move(v);
                    break;
                }
                case Op::SetMember: {
                    frames_.back().pc = pc;
                    const Value& obj = deref(R[in.a]);
                    if (obj.type != VType::Object || !obj.obj.ptr || !obj.obj.cls) raiseError(QStringLiteral("Access violation: object is nil"), QStringLiteral("EAccessViolation"));
                    ClassInfo::Member m = obj.obj.cls->find(prog_.consts[size_t(in.b)].s);
                    if (!m.prop) raiseError(QStringLiteral("Property '%1' not found").arg(prog_.consts[size_t(in.b)].s));
                    // The value is coerced to the property's declared kind unless the property is
                    // untyped or an event.
                    Value v = m.prop->type && !m.prop->isEvent ? coerce(R[in.c], m.prop->type->initKind) : deref(R[in.c]);
                    setProp(obj, m.prop, v);
                    break;
                }
                case Op::CallMember: {
                    frames_.back().pc = pc;
                    const QString& name = prog_.consts[size_t(in.a)].s;
                    Value* args = R + in.b + 1;
                    Value v;
                    // FREE: an object whose class defines no FREE method is freed directly, while
                    // one with its own FREE, or with no class info, goes through dynamic dispatch.
                    // A nil or non-object target does nothing, and the result stays Empty.
                    if (name == QLatin1String("FREE")) {
                        const Value& obj = deref(args[0]);
                        if (obj.type == VType::Object && obj.obj.ptr && obj.obj.cls && !obj.obj.cls->find(name).method) freeObject(obj);
                        else if (obj.type == VType::Object && obj.obj.ptr) v = callMethodDynamic(name, args, in.c);
                    } else {
                        v = callMethodDynamic(name, args, in.c);
                    }
                    R[in.b] = std::move(v);
                    break;
                }
                case Op::LoadImport: R[in.a] = links_[size_t(in.b)].object; break;
                case Op::IsClass: case Op::AsClass: {
                    const Value& v = deref(R[in.b]);
                    const ClassInfo* cls = links_[size_t(in.c)].cls;
                    // is holds only for a non-nil object whose class inherits cls. nil gives false
                    // for IsClass but passes through AsClass; only a non-nil object of another
                    // class raises EInvalidCast.
                    bool is = v.type == VType::Object && v.obj.ptr && v.obj.cls && v.obj.cls->inherits(cls);
                    if (in.op == Op::IsClass) { setB(R[in.a], is); break; }
                    if (!is && v.type == VType::Object && v.obj.ptr) raiseError(QStringLiteral("Invalid class typecast"), QStringLiteral("EInvalidCast"));
                    Value c = v;
                    R[in.a] = std::move(c);
                    break;
                }
                case Op::LoadProc: R[in.a] = Value::fromProc(&prog_, in.b); break;
                case Op::Init: R[in.a] = makeInit(in.b); break;
                case Op::InitG: globals_[size_t(in.a)] = makeInit(in.b); break;
                case Op::NewArray: {
                    auto* a = new ArrayObj;
                    a->items.reserve(size_t(in.c));
                    // Array literal: elements are copied from registers b..b+c-1 through any Ref.
                    // The result is a dynamic array with low bound 0.
                    for (int i = 0; i < in.c; ++i) a->items.push_back(deref(R[in.b + i]));
                    R[in.a] = Value::fromHeap(VType::Array, a);
                    break;
                }
                case Op::SetLen: {
                    // SetLength on a variable reached through a Ref. A c below 0 marks a string
                    // target; otherwise c is the init kind for new elements.
                    if (R[in.a].type != VType::Ref) raiseError(QStringLiteral("Variable required"));
                    Value& t = *R[in.a].ref;
                    int64_t n = R[in.b].i;
                    // A negative length becomes 0, and more than 100,000,000 elements raises
                    // EOutOfMemory before any allocation.
                    if (n < 0) n = 0;
                    if (n > 100000000) raiseError(QStringLiteral("Out of memory"), QStringLiteral("EOutOfMemory"));
                    if (in.c < 0) {
                        if (t.type != VType::String) t.setString(QString());
                        qsizetype old = t.s.size();
                        t.s.resize(qsizetype(n));
                        // New characters are #0.
                        for (qsizetype i = old; i < qsizetype(n); ++i) t.s[i] = QChar(0);
                        break;
                    }
                    if (t.type != VType::Array) t = makeInit(InitDynArray);
                    // A shared payload is unshared before resizing, so other references keep their
                    // old length.
                    if (t.h->refs > 1) { HeapObj* c = t.h->clone(); --t.h->refs; t.h = c; }
                    ArrayObj* a = asArray(t);
                    size_t old = a->items.size();
                    a->items.resize(size_t(n));
                    // Only the new tail is filled with initial values; existing elements are kept.
                    for (size_t i = old; i < size_t(n); ++i) a->items[i] = makeInit(in.c);
                    break;
                }
                // Strings and Chars are 1-based, so Low is 1 and High is the length. Arrays use
                // their low bound, or 0 when x marks open-array access: low 5 with 3 items gives
                // High 7, and an empty array with low 0 gives High -1. Empty and nil count as
                // length 0.
                case Op::Length: case Op::High: case Op::Low: case Op::IterLen: {
                    Value& vr = R[in.b];
                    const Value& v = deref(vr);
                    int64_t len = 0, low = 0;
                    if (v.type == VType::String) { len = v.s.size(); low = 1; }
                    else if (v.type == VType::Char) { len = 1; low = 1; }
                    else if (v.type == VType::Array) { len = int64_t(asArray(v)->items.size()); low = in.x ? 0 : asArray(v)->low; }
                    else if (v.type == VType::Set && in.op == Op::IterLen) {
                        // Iterating a set walks its members in order: turn the copy into an array.
                        auto* a = new ArrayObj;
                        for (size_t i = 0; i < 256; ++i) if (asSet(v)->bits.test(i)) a->items.push_back(Value::fromInt(int64_t(i)));
                        len = int64_t(a->items.size());
                        // For IterLen on a set, the register is replaced by an array of its
                        // members in ascending order, so IterGet can index it like an array.
                        vr = Value::fromHeap(VType::Array, a);
                    } else if (v.type == VType::Empty || (v.type == VType::Object && !v.obj.ptr)) len = 0;
                    else raiseError(QStringLiteral("Incompatible type for Length"));
                    if (in.op == Op::Length || in.op == Op::IterLen) setI(R[in.a], len);
                    else if (in.op == Op::High) setI(R[in.a], v.type == VType::String || v.type == VType::Char ? len : low + len - 1);
                    else setI(R[in.a], v.type == VType::String || v.type == VType::Char ? 1 : low);
                    break;
                }
                case Op::IterGet: {
                    const Value& c = R[in.b];
                    int64_t i = R[in.c].i;
                    // Iteration counts from 0 whatever the container's low bound, and a Char
                    // yields itself at index 0.
                    int64_t len = c.type == VType::String ? c.s.size() : c.type == VType::Array ? int64_t(asArray(c)->items.size()) : 1;
                    if (i < 0 || i >= len) rangeError(i);
                    if (c.type == VType::String) R[in.a] = Value::fromChar(c.s[qsizetype(i)].unicode());
                    else if (c.type == VType::Char) R[in.a] = c;
                    else if (c.type == VType::Array) { Value v = asArray(c)->items[size_t(i)]; R[in.a] = std::move(v); }
                    break;
                }
                case Op::CopyValue: R[in.a] = R[in.b]; break;
                case Op::TryExcept: case Op::TryFinally:
                    // Registers a handler owned by the current frame, with the current
                    // exception-stack depth; handleException later unwinds to it, and PopH removes
                    // it when the block ends normally.
                    handlers_.push_back(Handler{frames_.size() - 1, in.a, in.b, excStack_.size()});
                    break;
                case Op::PopH: if (!handlers_.empty()) handlers_.pop_back(); break;
                case Op::EndFin: {
                    const Value& p = R[in.a];
                    // End of a finally block: an Int in the register is a jump target, checked
                    // against this routine's code size. An Object is an exception to raise again,
                    // and the register is cleared first. Anything else continues with the next
                    // instruction.
                    if (p.type == VType::Int) {
                        if (p.i < 0 || p.i >= int64_t(F->code.size())) raiseError(QStringLiteral("Invalid jump"));
                        pc = code + p.i;
                    }
                    else if (p.type == VType::Object) { Value o = p; R[in.a].clear(); throwObject(o); }
                    break;
                }
                case Op::Raise: { frames_.back().pc = pc; Value o = deref(R[in.a]); throwObject(o); }
                case Op::Reraise: {
                    // Reraise uses the exception at the top of excStack_, which ExcEnter pushes
                    // and ExcLeave pops.
                    if (excStack_.empty()) raiseError(QStringLiteral("No exception to re-raise"));
                    Value o = excStack_.back();
                    throwObject(o);
                }
                case Op::ExcEnter: excStack_.push_back(R[in.a]); break;
                case Op::ExcLeave: if (!excStack_.empty()) excStack_.pop_back(); break;
                // b is the width register and c the decimals register, each negative when absent.
                // x 1 writes the value as text unless it is Bool or decimals are given; x 2 pads
                // on the right instead of the left.
                case Op::Write: {
                    const Value& v = deref(R[in.a]);
                    QString s;
                    bool hasDec = in.c >= 0;
                    // The width is clamped to -1000..1000 and decimals to 0..40 before use.
                    int width = in.b >= 0 ? int(std::clamp<int64_t>(R[in.b].i, -1000, 1000)) : 0;
                    switch (in.x == 1 && !hasDec && v.type != VType::Bool ? VType::String : v.type) {
                    case VType::Double: case VType::Date:
                        if (hasDec) s = QString::number(v.d, 'f', int(std::clamp<int64_t>(R[in.c].i, 0, 40)));
                        else s = fpcFloat(v.d, in.b >= 0 ? width : 0);
                        break;
                    case VType::Currency:
                        s = hasDec ? currencyFixed(v.i, int(std::clamp<int64_t>(R[in.c].i, 0, 40)))
                                   : currencySci(v.i, in.b >= 0 ? width : 0);
                        break;
                    case VType::Bool: s = v.b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); break;
                    case VType::Object: s = v.obj.ptr ? QStringLiteral("(object)") : QStringLiteral("nil"); break;
                    case VType::Null: s = QString(); break;
                    default: s = v.type == VType::Null ? QString() : variant::toStr(v, fs);
                    }
                    // Example: 3.5 with width 8 and 2 decimals gives "3.50", padded to "    3.50".
                    // Text wider than the width is never cut.
                    if (width > s.size()) s = in.x == 2 ? s + QString(width - s.size(), u' ') : QString(width - s.size(), u' ') + s;
                    write(s);
                    break;
                }
                case Op::WriteLn: write(QStringLiteral("\n")); break;
                case Op::DivU: case Op::ModU: {
                    // Unsigned div and mod work on the 64-bit pattern.
                    uint64_t x = uint64_t(R[in.b].i), y = uint64_t(R[in.c].i);
                    if (y == 0) raiseError(QStringLiteral("Division by zero"), QStringLiteral("EDivByZero"));
                    setI(R[in.a], int64_t(in.op == Op::DivU ? x / y : x % y));
                    break;
                }
                case Op::CmpU: {
                    uint64_t x = uint64_t(R[in.b].i), y = uint64_t(R[in.c].i);
                    // x selects the test: 0 is <, 1 is <=, 2 is >, and any other value is >=.
                    setB(R[in.a], in.x == 0 ? x < y : in.x == 1 ? x <= y : in.x == 2 ? x > y : x >= y);
                    break;
                }
                case Op::U2D: setD(R[in.a], double(uint64_t(R[in.b].i))); break;
                // The 64-bit pattern is read as unsigned, so -1 prints as 18446744073709551615.
                case Op::U2S: R[in.a] = Value::fromString(QString::number(quint64(R[in.b].i))); break;
                case Op::Count: break;
                }
            }
        } catch (ScriptException& e) {
            // handleException rewrites F, R, code and pc through references, and the outer loop
            // resumes from them.
            handleException(e, entry, F, R, code, pc);
        } catch (const std::bad_alloc&) {
            // An allocation failure becomes a script EOutOfMemory, so except blocks can catch it
            // like any other error.
            ScriptException e;
            e.message = QStringLiteral("Out of memory");
            e.className = QStringLiteral("EOutOfMemory");
            handleException(e, entry, F, R, code, pc);
        }
    }
}

// Sends an error either to the innermost usable try handler or out of this run. F, R, code and pc
// are the loop's cached state, passed by reference so that a handled error resumes at the handler.
void Vm::handleException(ScriptException& e, size_t entry, const FuncInfo*& F, Value*& R, const Instr*& code, const Instr*& pc)
{
    {
        {
            // An error that already carries a position keeps it. pc - 1 is the failing
            // instruction, because pc was advanced on fetch.
            if (e.line == 0) positionOf(F, pc - 1, e);
            // A handler whose frame lies below entry belongs to an outer run, so it cannot be used
            // here.
            if (handlers_.empty() || handlers_.back().frame < entry) {
                // Leaving this entry: record the routines the error passes through.
                frames_.back().pc = pc;
                // Innermost first: each frame from the top down to entry adds its routine name and
                // the position of its last instruction, as "Name (file:line:col)", or "Name
                // (line:col)" without a file.
                for (size_t k = frames_.size(); k-- > entry;) {
                    ScriptException at;
                    positionOf(frames_[k].fn, frames_[k].pc - 1, at);
                    e.stack << QStringLiteral("%1 (%2%3:%4)")
                                   .arg(frames_[k].fn->name, at.file.isEmpty() ? QString() : at.file + u':')
                                   .arg(at.line)
                                   .arg(at.col);
                }
                // This run's frames are dropped before rethrowing, so the caller sees the frame
                // stack as it was when it called execute.
                frames_.resize(entry);
                throw e;
            }
            Handler h = handlers_.back();
            handlers_.pop_back();
            // Frames above the handler's owner are discarded, and excStack_ is cut back to its
            // depth when the try began.
            frames_.resize(h.frame + 1);
            excStack_.resize(std::min(excStack_.size(), h.excDepth));
            F = frames_.back().fn;
            R = frames_.back().base;
            code = F->code.data();
            pc = code + h.target;
            // The handler register receives the error as a script object built by exceptionObject.
            R[h.reg] = exceptionObject(e);
        }
    }
}

} // namespace quorix::pascal
