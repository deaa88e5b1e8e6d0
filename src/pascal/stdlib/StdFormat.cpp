// Format, FormatFloat, FormatDateTime, FormatMaskText: Delphi's formatting rules.
#include "StdLib.h"

#include "../DateTime.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>

namespace quorix::pascal::stdlib {

namespace {

// Marked noreturn so callers can use it as a guard and keep going on the assumption that it never
// returns; it raises an EConvertError whose message quotes whatever text the caller passes in.
[[noreturn]] void formatError(const QString& fmt)
{
    raiseError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(fmt), QStringLiteral("EConvertError"));
}

// Puts the separator before each digit whose count of remaining digits is a multiple of three. For
// example, "1234567" becomes "1,234,567". The input must be bare digits with no sign or decimal
// part.
QString groupThousands(const QString& digits, QChar sep)
{
    QString r;
    int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) r += sep;
        r += digits[i];
    }
    return r;
}

// Formats the absolute value with prec decimals, clamped to 0..18. It splits the result at '.',
// optionally groups the integer part, and swaps in the locale's decimal separator.
QString fixed(double v, int prec, const FormatSettings& fs, bool thousands)
{
    prec = std::clamp(prec, 0, 18);
    QString s = QString::number(std::fabs(v), 'f', prec);
    QString ip = s, fp;
    int dot = int(s.indexOf(u'.'));
    if (dot >= 0) { ip = s.left(dot); fp = s.mid(dot + 1); }
    if (thousands) ip = groupThousands(ip, fs.thousandSeparator);
    QString r = ip;
    if (!fp.isEmpty()) r += fs.decimalSeparator + fp;
    // The minus sign is added only when the rounded text still has a nonzero digit, so -0.001 at
    // two decimals gives "0.00" rather than "-0.00".
    bool neg = v < 0 && s.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return neg ? u'-' + r : r;
}

// prec counts significant digits and is clamped to 1..18. printf's %E with prec-1 decimals leaves
// one digit before the point; its exponent is then padded to at least three digits, keeping its
// sign. For example, 1234.5 at prec 3 gives "1.23E+03", which becomes "1.23E+003".
QString scientific(double v, int prec, const FormatSettings& fs)
{
    prec = std::clamp(prec, 1, 18);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", prec - 1, v);
    QString s = QString::fromLatin1(buf);
    int e = int(s.indexOf(u'E'));
    QString mant = s.left(e);
    mant.replace(u'.', fs.decimalSeparator);
    QString ex = s.mid(e + 1);
    QChar sign = ex[0];
    int n = ex.mid(1).toInt();
    return mant + u'E' + sign + QString::number(n).rightJustified(3, u'0');
}

// Scans fmt once and copies literal text through. Each '%' spec is parsed as an optional "index:",
// an optional '-', a width, an optional ".prec" and then a type letter. next is the cursor into
// the argument array. When the second argument is not an array, the list is empty and any spec
// raises an error.
Value fFormat(Vm& vm, Value* a, int)
{
    const FormatSettings& fs = vm.fs();
    QString fmt = argStr(vm, a, 0);
    const Value& av = arg(a, 1);
    std::vector<Value> args;
    if (av.type == VType::Array) args = asArray(av)->items;
    QString out;
    size_t next = 0;
    const int n = int(fmt.size());
    int i = 0;
    while (i < n) {
        QChar c = fmt[i];
        if (c != u'%') { out += c; ++i; continue; }
        int start = i++;
        // "%%" produces a literal percent sign and consumes no argument.
        if (i < n && fmt[i] == u'%') { out += u'%'; ++i; continue; }
        // '*' takes the number from the next argument. Otherwise it reads decimal digits, capped
        // at 4096. It returns false and leaves i untouched when neither is present.
        auto readNum = [&](int& valueOut) -> bool {
            if (i < n && fmt[i] == u'*') {
                ++i;
                if (next >= args.size()) formatError(fmt);
                valueOut = int(variant::toInt(args[next++], fs));
                return true;
            }
            int s = i;
            while (i < n && fmt[i].isDigit()) ++i;
            if (i == s) return false;
            valueOut = std::min(fmt.mid(s, i - s).toInt(), 4096);
            return true;
        };
        int num = -1;
        bool left = false;
        int width = -1, prec = -1;
        // The position is saved because digits not followed by ':' are a width, not an index. In
        // "%5d", readNum reads 5, finds no colon and rewinds, and the width read then picks up the
        // 5 again.
        int save = i;
        if (readNum(num) && i < n && fmt[i] == u':') {
            // An explicit index moves the cursor, so later specs without an index continue from
            // index+1.
            next = size_t(std::max(num, 0));
            ++i;
        } else {
            i = save;
        }
        if (i < n && fmt[i] == u'-') { left = true; ++i; }
        readNum(width);
        // A '.' with no digits after it means precision 0.
        if (i < n && fmt[i] == u'.') { ++i; if (!readNum(prec)) prec = 0; }
        if (i >= n) formatError(fmt);
        QChar t = fmt[i++].toLower();
        // Every type letter, including an unknown one, needs an argument left, or an error is
        // raised.
        if (next >= args.size()) formatError(fmt);
        const Value& v = args[next++];
        QString piece;
        switch (t.unicode()) {
        case 'd': case 'u': {
            if (v.type != VType::Int) formatError(fmt);
            int64_t x = v.i;
            // For 'u', negatives are reinterpreted as unsigned 32-bit, so -1 prints as 4294967295.
            if (t == u'u' && x < 0) x = int64_t(uint32_t(x));
            QString digits = QString::number(x < 0 ? -x : x);
            // For integers the precision is a minimum digit count, zero-padded after the sign. For
            // example, -5 with "%.3d" gives "-005".
            if (prec > 0) digits = digits.rightJustified(prec, u'0');
            piece = x < 0 ? u'-' + digits : digits;
            break;
        }
        case 'x': {
            if (v.type != VType::Int) formatError(fmt);
            // Negative values print as 32-bit two's complement in uppercase hex, so -1 gives
            // "FFFFFFFF". The precision zero-pads as for 'd'.
            piece = QString::number(quint64(v.i < 0 ? uint32_t(v.i) : uint64_t(v.i)), 16).toUpper();
            if (prec > 0) piece = piece.rightJustified(prec, u'0');
            break;
        }
        case 'f': case 'n': case 'm': case 'e': case 'g': {
            if (!v.isNumeric()) formatError(fmt);
            double d = numAsDouble(v);
            // 'f' does not group digits, 'n' and 'm' add thousand separators, and both default to
            // 2 decimals. 'e' defaults to 15 significant digits.
            if (t == u'f') piece = fixed(d, prec < 0 ? 2 : prec, fs, false);
            else if (t == u'n' || t == u'm') piece = fixed(d, prec < 0 ? 2 : prec, fs, true);
            else if (t == u'e') piece = scientific(d, prec < 0 ? 15 : prec, fs);
            else {
                // Without a precision, or with one above 15, 'g' uses floatToStr. Otherwise %G is
                // given at least one significant digit.
                if (prec < 0 || prec > 15) piece = floatToStr(d, fs);
                else {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "%.*G", std::max(prec, 1), d);
                    piece = QString::fromLatin1(buf);
                    piece.replace(u'.', fs.decimalSeparator);
                }
            }
            break;
        }
        case 's': {
            // 's' refuses numbers and booleans; a Null argument is converted as if it were an
            // empty Value. A precision truncates the text to that many characters.
            if (v.type == VType::Int || v.type == VType::Double || v.type == VType::Bool) formatError(fmt);
            piece = variant::toStr(v.type == VType::Null ? Value() : v, fs);
            if (prec >= 0) piece = piece.left(prec);
            break;
        }
        // Prints an object's address in uppercase hex padded to 8 digits; any non-object prints
        // "00000000".
        case 'p': piece = QString::number(quint64(v.type == VType::Object ? reinterpret_cast<quintptr>(v.obj.ptr) : 0), 16).toUpper().rightJustified(8, u'0'); break;
        // The error message quotes only the offending spec, not the whole format.
        default: formatError(fmt.mid(start, i - start));
        }
        // Width pads with spaces, on the right when '-' was given, and never truncates.
        if (width > piece.size()) piece = left ? piece.leftJustified(width) : piece.rightJustified(width);
        out += piece;
    }
    return Value::fromString(out);
}

// Splits the format into sections on ';', ignoring any inside quotes. A negative value uses the
// second section when it is non-empty, and the sign then comes from that section's text. Zero uses
// the third section when it is non-empty.
QString formatFloat(const QString& format, double v, const FormatSettings& fs)
{
    // Sections: positive;negative;zero.
    QStringList sections;
    {
        QString cur;
        QChar quote;
        for (QChar c : format) {
            if (!quote.isNull()) { cur += c; if (c == quote) quote = QChar(); continue; }
            if (c == u'\'' || c == u'"') { quote = c; cur += c; continue; }
            if (c == u';') { sections << cur; cur.clear(); continue; }
            cur += c;
        }
        sections << cur;
    }
    QString sec = sections[0];
    bool negSection = false;
    if (v < 0 && sections.size() > 1 && !sections[1].isEmpty()) { sec = sections[1]; negSection = true; }
    if (v == 0 && sections.size() > 2 && !sections[2].isEmpty()) sec = sections[2];
    // An empty format falls back to the default float-to-text conversion.
    if (sec.isEmpty() && sections[0].isEmpty()) return floatToStr(v, fs);
    // Find the placeholders and the literal text around them.
    int first = -1, last = -1, dot = -1, expPos = -1;
    bool thousands = false;
    int intZeros = 0, fracZeros = 0, fracHashes = 0;
    int expDigits = 0;
    bool expSign = false;
    QChar quote;
    // Records the span from the first to the last placeholder, the decimal point, and the '0'/'#'
    // counts on each side of it. A ',' anywhere turns on grouping. "E+" or "E-" followed by zeros
    // sets the exponent digit count. Quoted text is skipped, and anything after the exponent is
    // ignored.
    for (int i = 0; i < sec.size(); ++i) {
        QChar c = sec[i];
        if (!quote.isNull()) { if (c == quote) quote = QChar(); continue; }
        if (c == u'\'' || c == u'"') { quote = c; continue; }
        if (expPos >= 0) continue;
        if (c == u'0' || c == u'#') {
            if (first < 0) first = i;
            last = i;
            if (dot < 0) { if (c == u'0') ++intZeros; }
            else if (c == u'0') ++fracZeros; else ++fracHashes;
        } else if (c == u'.' && dot < 0) {
            dot = i;
            if (first < 0) first = i;
            last = i;
        } else if (c == u',') {
            thousands = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < sec.size() && (sec[i + 1] == u'+' || sec[i + 1] == u'-')) {
            expPos = i;
            expSign = sec[i + 1] == u'+';
            int k = i + 2;
            while (k < sec.size() && sec[k] == u'0') { ++expDigits; ++k; }
            last = k - 1;
        }
    }
    // Strips quotes and commas from the text outside the placeholder span, which becomes the
    // prefix and suffix.
    auto literal = [&](const QString& part) {
        QString r;
        QChar q;
        for (QChar c : part) {
            if (!q.isNull()) { if (c == q) q = QChar(); else r += c; continue; }
            if (c == u'\'' || c == u'"') { q = c; continue; }
            if (c == u',' ) continue;
            r += c;
        }
        return r;
    };
    // A section without placeholders is output as pure literal text, for example "'none'" yields
    // none.
    if (first < 0) return literal(sec);
    QString prefix = literal(sec.left(first));
    QString suffix = literal(sec.mid(last + 1));
    double av = std::fabs(v);
    int decimals = fracZeros + fracHashes;
    QString body;
    if (expPos >= 0) {
        int digitsBefore = std::max(intZeros, 1);
        // Chooses the exponent that leaves digitsBefore digits before the point. For 12345 with
        // "0.00E+00", exp is 4 and the mantissa rounds to "1.23", giving "1.23E+04".
        int exp = av == 0 ? 0 : int(std::floor(std::log10(av))) - (digitsBefore - 1);
        double mant = av / std::pow(10.0, exp);
        QString m = QString::number(mant, 'f', decimals);
        // Handles a carry from rounding. For 9.996 with two decimals, "10.00" starts with "10", so
        // exp becomes 1 and the mantissa is recomputed as "1.00".
        if (m.startsWith(QString::number(std::pow(10, digitsBefore), 'f', 0))) { exp += 1; m = QString::number(av / std::pow(10.0, exp), 'f', decimals); }
        // '#' places allow trailing zeros to be trimmed, but never below the count of '0' places.
        if (fracHashes) { while (m.contains(u'.') && (m.endsWith(u'0')) && m.size() - m.indexOf(u'.') - 1 > fracZeros) m.chop(1); if (m.endsWith(u'.')) m.chop(1); }
        m.replace(u'.', fs.decimalSeparator);
        QString es = QString::number(std::abs(exp)).rightJustified(expDigits, u'0');
        // The exponent letter keeps its case from the format. A '-' is always shown for a negative
        // exponent, while '+' appears only with "E+".
        body = m + sec[expPos] + (exp < 0 ? QStringLiteral("-") : (expSign ? QStringLiteral("+") : QString())) + es;
    } else {
        QString s = QString::number(av, 'f', decimals);
        QString ip = s, fp;
        int d = int(s.indexOf(u'.'));
        if (d >= 0) { ip = s.left(d); fp = s.mid(d + 1); }
        while (fp.size() > fracZeros && fp.endsWith(u'0')) fp.chop(1);
        if (ip == QLatin1String("0") && intZeros == 0) ip.clear();
        if (ip.size() < intZeros) ip = ip.rightJustified(intZeros, u'0');
        if (thousands) ip = groupThousands(ip, fs.thousandSeparator);
        body = ip;
        if (!fp.isEmpty()) body += fs.decimalSeparator + fp;
        // If nothing remains (zero with a "#" format), the body becomes "0".
        if (body.isEmpty()) body = QStringLiteral("0");
        // A negative value that rounds to all zeros loses its sign here, so -0.001 with "0.00"
        // prints "0.00".
        v = (v < 0 && (s.contains(QRegularExpression(QStringLiteral("[1-9]"))))) ? v : std::fabs(v);
    }
    // The minus sign goes before the prefix literal, and only when no negative section supplied
    // its own text.
    bool neg = v < 0 && !negSection;
    return (neg ? QStringLiteral("-") : QString()) + prefix + body + suffix;
}

// The value argument is coerced to double. The format argument goes through argStr, so a
// non-string format is converted using the VM's format settings.
Value fFormatFloat(Vm& vm, Value* a, int)
{
    const Value& v = arg(a, 1);
    return Value::fromString(formatFloat(argStr(vm, a, 0), numAsDouble(v), vm.fs()));
}

// The date-time is read as a plain double and formatted with the VM's format settings.
Value fFormatDateTime(Vm& vm, Value* a, int)
{
    const Value& v = arg(a, 1);
    return Value::fromString(datetime::format(argStr(vm, a, 0), numAsDouble(v), vm.fs()));
}

// The mask has the form "mask;save;blank". A save field of "0" turns off saving literals, and the
// first character of the blank field replaces the space used for missing input. '!' is ignored,
// '>' uppercases, '<' lowercases and "><" resets the case. Each placeholder in LlAaCc09# takes the
// next input character or the blank. For example, "000-0000" with "555-1234" gives "555-1234".
Value fFormatMaskText(Vm& vm, Value* a, int)
{
    QString mask = argStr(vm, a, 0), value = argStr(vm, a, 1);
    // "mask;save literals;blank"
    QStringList parts = mask.split(u';');
    QString m = parts.value(0);
    bool saveLiterals = parts.size() < 2 || parts[1].trimmed() != QLatin1String("0");
    QChar blank = parts.size() > 2 && !parts[2].isEmpty() ? parts[2][0] : QChar(u' ');
    QString out;
    int vi = 0;
    int caseMode = 0;   // 1 upper, -1 lower
    for (int i = 0; i < m.size(); ++i) {
        QChar c = m[i];
        if (c == u'!') continue;
        if (c == u'>') { if (i + 1 < m.size() && m[i + 1] == u'<') { caseMode = 0; ++i; } else caseMode = 1; continue; }
        if (c == u'<') { caseMode = -1; continue; }
        bool placeholder = QStringLiteral("LlAaCc09#").contains(c);
        // A backslash makes the following mask character literal, even if it is a placeholder or a
        // separator.
        if (c == u'\\' && i + 1 < m.size()) {
            c = m[++i];
            placeholder = false;
        }
        if (!placeholder) {
            // '/' and ':' in the mask become the locale's date and time separators.
            QChar lit = c == u'/' ? vm.fs().dateSeparator : c == u':' ? vm.fs().timeSeparator : c;
            out += lit;
            // When literals are saved, the input is assumed to contain them too, so one input
            // character is skipped for each literal.
            if (saveLiterals && vi < value.size()) ++vi;
            continue;
        }
        QChar ch = vi < value.size() ? value[vi++] : blank;
        if (caseMode > 0) ch = ch.toUpper();
        else if (caseMode < 0) ch = ch.toLower();
        out += ch;
    }
    return Value::fromString(out);
}

} // namespace

// Each function is registered from its Pascal declaration text together with its native
// implementation.
void openFormat(Registry& r)
{
    def(r, "function Format(const Fmt: String; const Args: array of const): String", fFormat);
    def(r, "function FormatFloat(const Format: String; Value: Extended): String", fFormatFloat);
    def(r, "function FormatDateTime(const Format: String; DateTime: TDateTime): String", fFormatDateTime);
    def(r, "function FormatMaskText(const EditMask: String; const Value: String): String", fFormatMaskText);
}

} // namespace quorix::pascal::stdlib
