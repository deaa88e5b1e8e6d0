// String routines. Strings are UTF-16 and 1-based, as in Delphi.
#include "StdLib.h"

namespace quorix::pascal::stdlib {

namespace {

// Raw integer field of argument i; used only for integer-typed parameters.
int64_t num(Value* a, int i) { return arg(a, i).i; }

// Changes only a to z; other characters, non-ASCII letters included, pass through unchanged. The
// string is taken by value and the changed copy is returned.
QString asciiUpper(QString s)
{
    for (QChar& c : s) if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return s;
}
QString asciiLower(QString s)
{
    for (QChar& c : s) if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return s;
}
// Reduces QString compare results to -1, 0 or 1.
int sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

Value fPos(Vm& vm, Value* a, int)
{
    // The temporaries must outlive the references argText returns, since a converted argument
    // lives in them.
    QString t1, t2;
    const QString& sub = argText(vm, a, 0, t1);
    if (sub.isEmpty()) return Value::fromInt(0);
    const QString& s = argText(vm, a, 1, t2);
    // A one-character needle searches by QChar. A miss gives -1, so Pos returns 0, and a hit at
    // index 0 returns 1.
    qsizetype i = sub.size() == 1 ? s.indexOf(sub[0]) : s.indexOf(sub);
    return Value::fromInt(i + 1);
}
Value fPosEx(Vm& vm, Value* a, int)
{
    QString sub = argStr(vm, a, 0), s = argStr(vm, a, 1);
    int64_t off = num(a, 2);
    // Any offset outside 1 to the string length yields 0 without searching.
    if (sub.isEmpty() || off < 1 || off > s.size()) return Value::fromInt(0);
    return Value::fromInt(s.indexOf(sub, qsizetype(off - 1)) + 1);
}
Value fDelete(Vm& vm, Value* a, int)
{
    Value& s = out(a, 0);
    // A non-string var argument is turned into its string form in place before it is edited.
    if (s.type != VType::String) s.setString(variant::toStr(s, vm.fs()));
    int64_t i = num(a, 1), n = num(a, 2);
    // An index outside the string or a non-positive count leaves the string as it is.
    if (i < 1 || i > s.s.size() || n <= 0) return Value();
    // Deleting past the end stops at the end, e.g. Delete(s, 3, 100) on 'abcdef' leaves 'ab'.
    s.s.remove(qsizetype(i - 1), qsizetype(std::min<int64_t>(n, s.s.size())));
    return Value();
}
Value fInsert(Vm& vm, Value* a, int)
{
    QString src = argStr(vm, a, 0);
    Value& s = out(a, 1);
    if (s.type != VType::String) s.setString(variant::toStr(s, vm.fs()));
    int64_t i = num(a, 2);
    // The index is clamped to 1 through length+1, so Insert('X', s, 10) on 'abc' appends to give
    // 'abcX'.
    if (i < 1) i = 1;
    if (i > s.s.size()) i = s.s.size() + 1;
    s.s.insert(qsizetype(i - 1), src);
    return Value();
}
Value fUpperCase(Vm& vm, Value* a, int) { return Value::fromString(asciiUpper(argStr(vm, a, 0))); }
Value fLowerCase(Vm& vm, Value* a, int) { return Value::fromString(asciiLower(argStr(vm, a, 0))); }
Value fAnsiUpperCase(Vm& vm, Value* a, int) { return Value::fromString(argStr(vm, a, 0).toUpper()); }
Value fAnsiLowerCase(Vm& vm, Value* a, int) { return Value::fromString(argStr(vm, a, 0).toLower()); }
// Everything at or below a space, control characters included, counts as blank at both ends.
Value fTrim(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 0);
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] <= u' ') ++b;
    while (e > b && s[e - 1] <= u' ') --e;
    return Value::fromString(s.mid(b, e - b));
}
Value fTrimLeft(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 0);
    qsizetype b = 0;
    while (b < s.size() && s[b] <= u' ') ++b;
    return Value::fromString(s.mid(b));
}
Value fTrimRight(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 0);
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] <= u' ') --e;
    return Value::fromString(s.left(e));
}
// Case folding is ASCII-only, then comparison is by UTF-16 code unit.
Value fCompareText(Vm& vm, Value* a, int) { return Value::fromInt(sign(asciiUpper(argStr(vm, a, 0)).compare(asciiUpper(argStr(vm, a, 1))))); }
Value fCompareStr(Vm& vm, Value* a, int) { return Value::fromInt(sign(argStr(vm, a, 0).compare(argStr(vm, a, 1)))); }
// Both strings are lowercased, then compared in locale order.
Value fAnsiCompareText(Vm& vm, Value* a, int) { return Value::fromInt(sign(QString::localeAwareCompare(argStr(vm, a, 0).toLower(), argStr(vm, a, 1).toLower()))); }
Value fAnsiCompareStr(Vm& vm, Value* a, int) { return Value::fromInt(sign(QString::localeAwareCompare(argStr(vm, a, 0), argStr(vm, a, 1)))); }
Value fSameText(Vm& vm, Value* a, int) { return Value::fromBool(argStr(vm, a, 0).compare(argStr(vm, a, 1), Qt::CaseInsensitive) == 0); }
Value fStringReplace(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 0), from = argStr(vm, a, 1), to = argStr(vm, a, 2);
    const Value& fl = arg(a, 3);
    // Bit 0 is rfReplaceAll and bit 1 is rfIgnoreCase, matching the enum order set up in
    // openStrings. A flags value that is not a set enables neither.
    bool all = fl.type == VType::Set && asSet(fl)->bits.test(0);
    bool icase = fl.type == VType::Set && asSet(fl)->bits.test(1);
    if (from.isEmpty()) return Value::fromString(s);
    Qt::CaseSensitivity cs = icase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (all) return Value::fromString(s.replace(from, to, cs));
    // Without rfReplaceAll only the first match is replaced.
    qsizetype i = s.indexOf(from, 0, cs);
    if (i >= 0) s.replace(i, from.size(), to);
    return Value::fromString(s);
}
Value fQuotedStr(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 0);
    // Embedded quotes are doubled, e.g. it's becomes 'it''s'.
    s.replace(u'\'', QStringLiteral("''"));
    return Value::fromString(u'\'' + s + u'\'');
}
Value fStringOfChar(Vm& vm, Value* a, int)
{
    int64_t n = num(a, 1);
    if (n <= 0) return Value::fromString(QString());
    // More than 100,000,000 characters raises EOutOfMemory instead of allocating.
    if (n > 100000000) raiseError(QStringLiteral("Out of memory"), QStringLiteral("EOutOfMemory"));
    return Value::fromString(QString(qsizetype(n), QChar(variant::toChar(arg(a, 0), vm.fs()))));
}
Value fDupeString(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 0);
    int64_t n = num(a, 1);
    if (n <= 0 || s.isEmpty()) return Value::fromString(QString());
    // The same limit applies to the total length, computed as a 64-bit product.
    if (n * s.size() > 100000000) raiseError(QStringLiteral("Out of memory"), QStringLiteral("EOutOfMemory"));
    return Value::fromString(s.repeated(qsizetype(n)));
}
Value fContainsText(Vm& vm, Value* a, int) { return Value::fromBool(argStr(vm, a, 0).contains(argStr(vm, a, 1), Qt::CaseInsensitive)); }
Value fContainsStr(Vm& vm, Value* a, int) { return Value::fromBool(argStr(vm, a, 0).contains(argStr(vm, a, 1))); }
// The declaration puts ASubText first, so the text searched is argument 1.
Value fStartsText(Vm& vm, Value* a, int) { return Value::fromBool(argStr(vm, a, 1).startsWith(argStr(vm, a, 0), Qt::CaseInsensitive)); }
Value fEndsText(Vm& vm, Value* a, int) { return Value::fromBool(argStr(vm, a, 1).endsWith(argStr(vm, a, 0), Qt::CaseInsensitive)); }
Value fStartsStr(Vm& vm, Value* a, int) { return Value::fromBool(argStr(vm, a, 1).startsWith(argStr(vm, a, 0))); }
Value fEndsStr(Vm& vm, Value* a, int) { return Value::fromBool(argStr(vm, a, 1).endsWith(argStr(vm, a, 0))); }
Value fReplaceStr(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 0), from = argStr(vm, a, 1);
    if (from.isEmpty()) return Value::fromString(s);
    return Value::fromString(s.replace(from, argStr(vm, a, 2)));
}
Value fReplaceText(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 0), from = argStr(vm, a, 1);
    if (from.isEmpty()) return Value::fromString(s);
    return Value::fromString(s.replace(from, argStr(vm, a, 2), Qt::CaseInsensitive));
}
// The count is capped at INT32_MAX before narrowing; counts past the end return the whole string.
Value fLeftStr(Vm& vm, Value* a, int) { int64_t n = num(a, 1); return Value::fromString(n <= 0 ? QString() : argStr(vm, a, 0).left(qsizetype(std::min<int64_t>(n, INT32_MAX)))); }
Value fRightStr(Vm& vm, Value* a, int) { int64_t n = num(a, 1); return Value::fromString(n <= 0 ? QString() : argStr(vm, a, 0).right(qsizetype(std::min<int64_t>(n, INT32_MAX)))); }
Value fMidStr(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 0);
    int64_t i = num(a, 1), n = num(a, 2);
    // A start below 1 counts as 1, and a start past the end yields an empty string.
    if (i < 1) i = 1;
    if (n <= 0 || i > s.size()) return Value::fromString(QString());
    return Value::fromString(s.mid(qsizetype(i - 1), qsizetype(std::min<int64_t>(n, s.size()))));
}
Value fIntToHex(Vm&, Value* a, int)
{
    int64_t v = num(a, 0);
    int64_t d = std::clamp<int64_t>(num(a, 1), 0, 32);
    // The 64-bit value is read as unsigned, so negatives show all 16 hex digits.
    QString s = QString::number(quint64(v), 16).toUpper();
    // A negative value asked for at most 8 digits keeps its low 8 hex digits, e.g. -1 gives
    // 'FFFFFFFF'.
    if (v < 0 && d <= 8) s = s.right(std::max<qsizetype>(8, d));
    // Zero-pads to the requested width without cutting longer results, e.g. IntToHex(255, 4) =
    // '00FF'.
    return Value::fromString(s.rightJustified(qsizetype(d), u'0'));
}
Value fLastDelimiter(Vm& vm, Value* a, int)
{
    QString d = argStr(vm, a, 0), s = argStr(vm, a, 1);
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        if (d.contains(s[i])) return Value::fromInt(i + 1);
    return Value::fromInt(0);
}
Value fReverseString(Vm& vm, Value* a, int)
{
    QString s = argStr(vm, a, 0);
    // Reverses UTF-16 code units.
    std::reverse(s.begin(), s.end());
    return Value::fromString(s);
}
// Uppercases the single character with full Unicode rules, unlike UpperCase, which is ASCII-only.
Value fUpCase(Vm& vm, Value* a, int) { return Value::fromChar(QChar(variant::toChar(arg(a, 0), vm.fs())).toUpper().unicode()); }

} // namespace

void openStrings(Registry& r)
{
    // The flag names must stay in this order, because StringReplace tests set bits 0 and 1 by
    // position.
    const Type* flag = r.enumType(QStringLiteral("TReplaceFlag"), {QStringLiteral("rfReplaceAll"), QStringLiteral("rfIgnoreCase")});
    r.setType(QStringLiteral("TReplaceFlags"), flag);
    def(r, "function Pos(const SubStr, S: String): Integer", fPos);
    // AnsiPos and the other Ansi names below are aliases of the same natives.
    def(r, "function AnsiPos(const SubStr, S: String): Integer", fPos);
    def(r, "function PosEx(const SubStr, S: String; Offset: Integer = 1): Integer", fPosEx);
    def(r, "procedure Delete(var S: String; Index, Count: Integer)", fDelete);
    def(r, "procedure Insert(const Source: String; var S: String; Index: Integer)", fInsert);
    def(r, "function UpperCase(const S: String): String", fUpperCase);
    def(r, "function LowerCase(const S: String): String", fLowerCase);
    def(r, "function AnsiUpperCase(const S: String): String", fAnsiUpperCase);
    def(r, "function AnsiLowerCase(const S: String): String", fAnsiLowerCase);
    def(r, "function UpCase(C: Char): Char", fUpCase);
    def(r, "function Trim(const S: String): String", fTrim);
    def(r, "function TrimLeft(const S: String): String", fTrimLeft);
    def(r, "function TrimRight(const S: String): String", fTrimRight);
    def(r, "function CompareText(const S1, S2: String): Integer", fCompareText);
    def(r, "function CompareStr(const S1, S2: String): Integer", fCompareStr);
    def(r, "function AnsiCompareText(const S1, S2: String): Integer", fAnsiCompareText);
    def(r, "function AnsiCompareStr(const S1, S2: String): Integer", fAnsiCompareStr);
    def(r, "function SameText(const S1, S2: String): Boolean", fSameText);
    def(r, "function StringReplace(const S, OldPattern, NewPattern: String; Flags: TReplaceFlags): String", fStringReplace);
    def(r, "function QuotedStr(const S: String): String", fQuotedStr);
    def(r, "function StringOfChar(Ch: Char; Count: Integer): String", fStringOfChar);
    def(r, "function DupeString(const AText: String; ACount: Integer): String", fDupeString);
    def(r, "function ContainsText(const AText, ASubText: String): Boolean", fContainsText);
    def(r, "function ContainsStr(const AText, ASubText: String): Boolean", fContainsStr);
    def(r, "function StartsText(const ASubText, AText: String): Boolean", fStartsText);
    def(r, "function EndsText(const ASubText, AText: String): Boolean", fEndsText);
    def(r, "function StartsStr(const ASubText, AText: String): Boolean", fStartsStr);
    def(r, "function EndsStr(const ASubText, AText: String): Boolean", fEndsStr);
    def(r, "function AnsiContainsText(const AText, ASubText: String): Boolean", fContainsText);
    def(r, "function AnsiContainsStr(const AText, ASubText: String): Boolean", fContainsStr);
    def(r, "function AnsiStartsText(const ASubText, AText: String): Boolean", fStartsText);
    def(r, "function AnsiEndsText(const ASubText, AText: String): Boolean", fEndsText);
    def(r, "function AnsiStartsStr(const ASubText, AText: String): Boolean", fStartsStr);
    def(r, "function AnsiEndsStr(const ASubText, AText: String): Boolean", fEndsStr);
    def(r, "function AnsiReplaceStr(const AText, AFromText, AToText: String): String", fReplaceStr);
    def(r, "function AnsiReplaceText(const AText, AFromText, AToText: String): String", fReplaceText);
    def(r, "function ReplaceStr(const AText, AFromText, AToText: String): String", fReplaceStr);
    def(r, "function ReplaceText(const AText, AFromText, AToText: String): String", fReplaceText);
    def(r, "function LeftStr(const AText: String; ACount: Integer): String", fLeftStr);
    def(r, "function RightStr(const AText: String; ACount: Integer): String", fRightStr);
    def(r, "function MidStr(const AText: String; AStart, ACount: Integer): String", fMidStr);
    def(r, "function IntToHex(Value: Int64; Digits: Integer): String", fIntToHex);
    def(r, "function LastDelimiter(const Delimiters, S: String): Integer", fLastDelimiter);
    def(r, "function ReverseString(const AText: String): String", fReverseString);
}

} // namespace quorix::pascal::stdlib
