/*
 * Text functions behind a number edit, with no widget involved. FilterKey screens single
 * keystrokes. Clean strips the display decoration back to a bare number, Format and General render
 * a double for display, and Parse and ParseOrZero read text back. Paste first normalizes the
 * clipboard's separators, then uses Clean's two flags so that the existing and the pasted text
 * together keep at most one decimal separator and a minus only at the start.
 */
#include "controls/NumberText.h"

#include <algorithm>
#include <cmath>

namespace quorix::number {

namespace {

// Only ASCII digits count; other scripts' digits are rejected.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

const QChar kMinus = QLatin1Char('-');

} // namespace

// The caret position matters only for the minus key.
std::optional<QChar> FilterKey(QChar key, const QString &text, int caret, QChar decimalSeparator)
{
    const char16_t k = key.unicode();
    if (isDigit(key) || k == kBackspace || k == kCtrlC || k == kCtrlV || k == kCtrlZ)
        return key;
    // Either key enters the control's own separator, so "." still works where "," is the
    // separator. A second separator is dropped whichever key was typed.
    if (key == QLatin1Char('.') || key == QLatin1Char(',')) {
        if (text.contains(decimalSeparator))
            return std::nullopt;
        return decimalSeparator;
    }
    if (key == kMinus) {
        if (caret == 0 && !text.contains(kMinus))
            return key;
        return std::nullopt;
    }
    return std::nullopt;
}

QString Clean(const QString &text, const Decoration &decoration, QChar decimalSeparator,
              bool separatorPresent, bool minusForbidden)
{
    QString s = text;
    // The suffix is removed before the prefix, and each only when it matches exactly. Example:
    // with prefix "$", the text "$" becomes empty and then "0"; with "," as separator, ",5"
    // becomes "0,5".
    if (!decoration.suffix.isEmpty() && s.endsWith(decoration.suffix))
        s.chop(decoration.suffix.size());
    if (!decoration.prefix.isEmpty() && s.startsWith(decoration.prefix))
        s.remove(0, decoration.prefix.size());
    if (s.isEmpty())
        s = QStringLiteral("0");
    else if (s.startsWith(decimalSeparator))
        s.prepend(QLatin1Char('0'));

    // Whether a minus survives is decided once, from the first character. A text that does not
    // start with "-" loses every minus.
    const bool keepMinus = !minusForbidden && s.startsWith(kMinus);
    // With separatorPresent set, no separator is kept at all; otherwise the first one is kept and
    // later ones are dropped, so "1,2,3" becomes "1,23".
    bool separatorKept = separatorPresent;
    QString out;
    out.reserve(s.size());
    for (const QChar c : std::as_const(s)) {
        if (isDigit(c)) {
            out += c;
        } else if (c == decimalSeparator) {
            if (!separatorKept) {
                out += c;
                separatorKept = true;
            }
        } else if (c == kMinus && keepMinus) {
            out += c;
        }
    }
    return out;
}

QString Format(double value, int accuracy, bool grouping, const Decoration &decoration,
               const FormatSettings &format)
{
    if (!std::isfinite(value))
        value = 0;
    // Accuracy is held to 0 to 18 digits after the separator.
    const int digits = std::clamp(accuracy, 0, 18);
    // The absolute value is formatted so the sign can be handled separately. QString::number
    // always writes "." regardless of locale, which the split below relies on.
    QString fixed = QString::number(std::fabs(value), 'f', digits);
    // A value that rounds to zero shows no minus.
    bool negative = value < 0;
    // Example: -0.004 with accuracy 2 gives "0.00". Every digit is zero, so it is shown without a
    // minus.
    if (negative) {
        bool allZero = true;
        for (const QChar c : std::as_const(fixed)) {
            if (isDigit(c) && c != QLatin1Char('0'))
                allZero = false;
        }
        negative = !allZero;
    }
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? fixed : fixed.left(point);
    const QString fraction = point < 0 ? QString() : fixed.mid(point + 1);
    if (grouping) {
        // Groups are inserted from the right. Example: "1234567" gets a separator at 4, giving
        // "1234,567", then at 1, giving "1,234,567".
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, format.ThousandSeparator);
    }
    // The minus comes before the digits and after any prefix, as in "$-1.00".
    QString out = negative ? QString(kMinus) + whole : whole;
    // With accuracy 0 there is no fraction, so no separator is written.
    if (!fraction.isEmpty())
        out += format.DecimalSeparator + fraction;
    if (!decoration.suffix.isEmpty())
        out += decoration.suffix;
    if (!decoration.prefix.isEmpty())
        out.prepend(decoration.prefix);
    return out;
}

QString General(double value, const FormatSettings &format)
{
    // Zero, including -0, and non-finite values all give "0".
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    // 'g' may switch to exponent form, for example 1e+20; only its "." is replaced.
    QString out = QString::number(value, 'g', 15);
    out.replace(QLatin1Char('.'), format.DecimalSeparator);
    return out;
}

std::optional<double> Parse(const QString &text, QChar decimalSeparator)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    QString normal;
    if (i < n && (s[i] == kMinus || s[i] == QLatin1Char('+')))
        normal += s[i++];
    int mantissaDigits = 0;
    while (i < n && isDigit(s[i])) {
        normal += s[i++];
        ++mantissaDigits;
    }
    if (i < n && s[i] == decimalSeparator) {
        normal += QLatin1Char('.');
        ++i;
        while (i < n && isDigit(s[i])) {
            normal += s[i++];
            ++mantissaDigits;
        }
    }
    // At least one digit is needed before or after the separator, so "5" and ",5" are read while
    // "-" or "," alone give nullopt.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        normal += QLatin1Char('e');
        ++i;
        if (i < n && (s[i] == kMinus || s[i] == QLatin1Char('+')))
            normal += s[i++];
        int exponentDigits = 0;
        while (i < n && isDigit(s[i])) {
            normal += s[i++];
            ++exponentDigits;
        }
        // An "e" without exponent digits, as in "1e", makes the whole text invalid.
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Any leftover character rejects the text, for example "12abc" or grouped input like
    // "1.234,5".
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double value = normal.toDouble(&ok);
    // Overflowing input such as "1e400" gives nullopt rather than infinity.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double ParseOrZero(const QString &text, QChar decimalSeparator)
{
    return Parse(text, decimalSeparator).value_or(0.0);
}

QString NormalizeSeparators(const QString &text, QChar decimalSeparator)
{
    const QChar point = QLatin1Char('.');
    const QChar comma = QLatin1Char(',');
    const qsizetype lastPoint = text.lastIndexOf(point);
    const qsizetype lastComma = text.lastIndexOf(comma);
    QString out = text;
    // Examples with "," as separator: "1.234,56" drops the point and gives "1234,56"; "1,234,567"
    // drops every comma and gives "1234567"; "1.5" becomes "1,5".
    if (lastPoint >= 0 && lastComma >= 0) {
        // both written: the last one separates the decimals, the other groups
        const QChar grouping = lastPoint > lastComma ? comma : point;
        out.remove(grouping);
    } else if (out.count(point) > 1) {
        out.remove(point);
    } else if (out.count(comma) > 1) {
        out.remove(comma);
    }
    const QChar other = decimalSeparator == comma ? point : comma;
    out.replace(other, decimalSeparator);
    return out;
}

std::optional<PasteResult> Paste(const QString &text, int selectionStart, int selectionLength,
                                 int caret, const QString &clipboard,
                                 const Decoration &decoration, QChar decimalSeparator)
{
    // 1. the text without its selected part; the caret stands where the selection was
    QString current = text;
    // The caret is held within the text.
    int pos = std::clamp(caret, 0, int(current.size()));
    // A selection that starts at or beyond the end is ignored; QString::remove cuts the length at
    // the end of the text.
    if (selectionStart >= 0 && selectionLength > 0 && selectionStart < current.size()) {
        current.remove(selectionStart, selectionLength);
        pos = selectionStart;
    }
    // 2. what the rest of the text already holds
    const bool separatorPresent = current.contains(decimalSeparator);
    // A minus in the remaining text forbids a pasted one unless the paste goes to the very start.
    const bool minusForbidden = current.contains(kMinus) && pos != 0;
    // 3. the clipboard's separators read as meant, the decimal one written as the control's
    if (clipboard.isEmpty())
        return std::nullopt;
    QString pasted = NormalizeSeparators(clipboard, decimalSeparator);
    // 4. cleaned with the two flags
    pasted = Clean(pasted, decoration, decimalSeparator, separatorPresent, minusForbidden);
    // 5. a minus only ever at the start
    if (pos != 0) {
        if (!minusForbidden) {
            const qsizetype minus = pasted.indexOf(kMinus);
            if (minus >= 0)
                pasted.remove(minus, 1);
        }
    } else {
        const qsizetype minus = current.indexOf(kMinus);
        if (minus >= 0)
            current.remove(minus, 1);
    }
    // 6. inserted at the caret
    current.insert(pos, pasted);
    // The caret ends just after the inserted text.
    PasteResult result{current, pos + int(pasted.size())};
    // 7. a leading separator gets its zero
    if (result.text.startsWith(decimalSeparator)) {
        result.text.prepend(QLatin1Char('0'));
        ++result.caret;
    }
    return result;
}

} // namespace quorix::number
