/*
 * Turns report values into display text for memos. ApplyDisplayFormat is the entry point: it
 * starts from the report's separators, lets the memo's own separators replace them, and then picks
 * a path by format kind. Numbers go to FormatPercentText when the format holds '%', and to
 * FormatFloatText otherwise. Date-times go to FormatDateTimeText, which hands off to the pascal
 * date formatter, and booleans pick a word from a comma list. FormatFloatText uses Sections to
 * split a picture into positive;negative;zero parts and renders the chosen part with
 * FormatSection, which scans the placeholders once and then assembles prefix, number and suffix.
 */
#include "report/Formatting.h"

#include "pascal/DateTime.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace quorix::report {

namespace {

// Puts the separator before each position whose count of remaining digits is a multiple of three,
// but never before the first digit. Example: for "1234567" (n=7), i=1 leaves 6 and i=4 leaves 3,
// giving "1,234,567". The input must be bare digits with no sign or decimal part.
QString GroupThousands(const QString &digits, QChar separator)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

// Splits a picture format into its sections, keeping quoted parts whole.
QStringList Sections(const QString &format)
{
    // A quote of either kind opens a run that only the same character closes, so a ';' inside
    // quotes stays in the section.
    QStringList out;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            current += c;
        } else if (c == u';') {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last section is always appended, so a format without ';' gives one section and "0;"
    // gives two, the second empty.
    out << current;
    return out;
}

// Scans the section once, ignoring quoted text, to find the first and last digit places, the
// decimal point and the exponent. It counts '0' places before the point and '0' and '#' places
// after it, and rebuilds the number from these counts. Literal text between the first and last
// digit place is not output; only the text before the first place and after the last one survives.
QString FormatSection(const QString &section, double value, const ReportFormats &formats,
                      bool withSign)
{
    // Find the placeholders outside quotes.
    int first = -1, last = -1, point = -1, exponent = -1;
    bool thousands = false;
    int intZeros = 0, fracZeros = 0, fracHashes = 0;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        // Once the exponent letter is found, scanning stops. The zeros after E+ or E- are counted
        // later, when the exponent is built.
        if (exponent >= 0)
            continue;
        if (c == u'0' || c == u'#') {
            if (first < 0)
                first = i;
            last = i;
            if (point < 0) {
                if (c == u'0')
                    ++intZeros;
            } else if (c == u'0') {
                ++fracZeros;
            } else {
                ++fracHashes;
            }
        } else if (c == u'.' && point < 0 && first >= 0) {
            // A point after a digit place extends the number span to include it.
            point = i;
            last = i;
        } else if (c == u'.' && point < 0) {
            // A point before any digit place starts the number itself, so ".00" has its number
            // start at the point.
            point = i;
            first = i;
            last = i;
        } else if (c == u',' && first >= 0 && point < 0) {
            // A comma turns grouping on only when it sits inside the integer digit places. Where
            // exactly it sits does not matter.
            thousands = true;
        } else if ((c == u'E' || c == u'e') && first >= 0 && i + 1 < section.size()
                   && (section[i + 1] == u'+' || section[i + 1] == u'-')) {
            // E or e counts as an exponent only after a digit place and only when a sign follows
            // it. Otherwise it stays literal text.
            exponent = i;
        }
    }
    // Drops the quote characters and keeps what they enclose; unquoted text is copied as is.
    auto literal = [](const QString &s) {
        QString out;
        QChar q;
        for (QChar c : s) {
            if (!q.isNull()) {
                if (c == q)
                    q = QChar();
                else
                    out += c;
            } else if (c == u'\'' || c == u'"') {
                q = c;
            } else {
                out += c;
            }
        }
        return out;
    };
    // A section with no digit place is printed as its literal text, e.g. "'none'" gives "none"
    // whatever the value.
    if (first < 0)
        return literal(section); // no digit place: the section is all text
    const QString prefix = literal(section.left(first));
    QString suffix;
    QString number;
    const double magnitude = std::fabs(value);
    if (exponent >= 0) {
        // Every decimal place in the mantissa, '#' or '0', is printed as a fixed digit, with at
        // least one. Example: "0.00E+00" with 1234.5 gives digits=2, so snprintf gives "1.23E+03";
        // the mantissa is "1.23" and expValue is 3. The two zeros after "E+" make "03", and the
        // '+' in the section forces a sign, so the result is "1.23E+03".
        const int digits = std::max(1, fracZeros + fracHashes);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*E", digits, magnitude);
        QString s = QString::fromLatin1(buffer);
        const int e = int(s.indexOf(u'E'));
        QString mantissa = s.left(e);
        mantissa.replace(u'.', formats.decimalSeparator);
        int expValue = s.mid(e + 1).toInt();
        int expDigits = 0;
        // exponent+2 skips the letter and its sign. The zeros counted from here set the minimum
        // width of the exponent digits.
        int j = exponent + 2;
        while (j < section.size() && section[j] == u'0') {
            ++expDigits;
            ++j;
        }
        QString expText = QString::number(std::abs(expValue)).rightJustified(expDigits, u'0');
        // With "E-", only negative exponents get a sign; with "E+", positive ones get '+'.
        QString sign = expValue < 0 ? QStringLiteral("-")
                                    : (section[exponent + 1] == u'+' ? QStringLiteral("+")
                                                                     : QString());
        number = mantissa + section[exponent] + sign + expText;
        suffix = literal(section.mid(j));
    } else {
        // Rounds to the total number of decimal places, then removes trailing zeros down to the
        // count of '0' places. Example: "#,##0.0#" with 1234.5 rounds to "1234.50" and trims it to
        // "1234.5". The integer part is then grouped to "1,234", giving "1,234.5".
        const int maxDecimals = fracZeros + fracHashes;
        QString s = QString::number(magnitude, 'f', maxDecimals);
        QString intPart = s, fracPart;
        const int dot = int(s.indexOf(u'.'));
        if (dot >= 0) {
            intPart = s.left(dot);
            fracPart = s.mid(dot + 1);
        }
        while (fracPart.size() > fracZeros && fracPart.endsWith(u'0'))
            fracPart.chop(1);
        // With no '0' before the point, an integer part of zero is dropped: "#.##" with 0.5 gives
        // ".5".
        if (intPart == QLatin1String("0") && intZeros == 0)
            intPart.clear();
        while (intPart.size() < intZeros)
            intPart.prepend(u'0');
        if (thousands)
            intPart = GroupThousands(intPart, formats.thousandSeparator);
        number = intPart;
        if (!fracPart.isEmpty())
            number += formats.decimalSeparator + fracPart;
        // A value that leaves no digits at all, e.g. 0 under "#", still shows "0".
        if (number.isEmpty())
            number = QStringLiteral("0");
        suffix = literal(section.mid(last + 1));
    }
    // The minus goes before the prefix, and only when a non-zero digit survived rounding. So
    // -0.001 under "0.00" gives "0.00", not "-0.00".
    const bool negative = withSign && value < 0 && number.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (negative ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

} // namespace

QString FormatFloatText(const QString &format, double value, const ReportFormats &formats)
{
    // Non-finite values bypass the format entirely.
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NAN")
                                 : (value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
    // An empty format prints up to 15 significant digits with the report's decimal separator.
    if (format.isEmpty())
        return QString::number(value, 'g', 15).replace(u'.', formats.decimalSeparator);
    const QStringList sections = Sections(format);
    // The zero section is used only for an exact zero and only when the third section is
    // non-empty. Sections chosen for their sign get no automatic minus, so "0.00;(0.00)" with -2.5
    // gives "(2.50)".
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return FormatSection(sections[2], value, formats, false);
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return FormatSection(sections[1], value, formats, false);
    // The positive section also serves negatives when there is no usable second section; the minus
    // is added then.
    return FormatSection(sections[0], value, formats, true);
}

QString FormatDateTimeText(const QString &format, double serial, const ReportFormats &formats)
{
    pascal::FormatSettings fs;
    fs.decimalSeparator = formats.decimalSeparator;
    fs.thousandSeparator = formats.thousandSeparator;
    fs.shortDateFormat = formats.shortDateFormat;
    fs.longTimeFormat = formats.longTimeFormat;
    for (QChar c : formats.shortDateFormat)
        if (!c.isLetter()) {
            // The date separator is the first non-letter in the short date format, e.g. '.' for
            // "dd.mm.yyyy". An all-letter format leaves the FormatSettings default. An empty
            // format uses the "c" specifier.
            fs.dateSeparator = c;
            break;
        }
    return pascal::datetime::format(format.isEmpty() ? QStringLiteral("c") : format, serial, fs);
}

// Only the first '%' is interpreted; the text before it and after the type letter is kept. The
// format comes back unchanged when it has no '%', when the spec runs past the end, or when the
// type letter is unknown. Example: "Total: %8.2n EUR" with 1234.567 gives width 8, precision 2 and
// type 'n', so "1,234.57" (already 8 characters) and "Total: 1,234.57 EUR".
QString FormatPercentText(const QString &format, const Value &value, const ReportFormats &formats)
{
    const int percent = int(format.indexOf(u'%'));
    if (percent < 0)
        return format;
    int i = percent + 1;
    bool left = false;
    if (i < format.size() && format[i] == u'-') {
        left = true;
        ++i;
    }
    int width = 0;
    while (i < format.size() && format[i].isDigit())
        width = width * 10 + format[i++].digitValue();
    int precision = -1;
    if (i < format.size() && format[i] == u'.') {
        ++i;
        precision = 0;
        while (i < format.size() && format[i].isDigit())
            precision = precision * 10 + format[i++].digitValue();
    }
    if (i >= format.size())
        return format;
    const QChar type = format[i].toLower();
    QString body;
    const double d = value.toDouble();
    // Rounds the absolute value, optionally groups the integer part, and puts a minus back only
    // when a non-zero digit remains after rounding.
    auto fixed = [&](int prec, bool group) {
        QString s = QString::number(std::fabs(d), 'f', prec);
        QString ip = s, fp;
        const int dot = int(s.indexOf(u'.'));
        if (dot >= 0) {
            ip = s.left(dot);
            fp = s.mid(dot + 1);
        }
        if (group)
            ip = GroupThousands(ip, formats.thousandSeparator);
        QString r = ip;
        if (!fp.isEmpty())
            r += formats.decimalSeparator + fp;
        return (d < 0 && s.contains(QRegularExpression(QStringLiteral("[1-9]")))) ? u'-' + r : r;
    };
    switch (type.unicode()) {
    case 'd': {
        // 'd' works on the integer value, and precision pads with zeros: "%.4d" with 7 gives
        // "0007", and with -7 gives "-0007".
        QString s = QString::number(std::abs(value.toInt()));
        if (precision > 0)
            s = s.rightJustified(precision, u'0');
        body = value.toInt() < 0 ? u'-' + s : s;
        break;
    }
    case 'f': body = fixed(precision < 0 ? 2 : precision, false); break;
    case 'n': body = fixed(precision < 0 ? 2 : precision, true); break;
    // 'm' is formatted exactly like 'n' here: grouped, two decimals by default, with no currency
    // symbol.
    case 'm': body = fixed(precision < 0 ? 2 : precision, true); break;
    case 'g':
        // A precision of 0 or none means 15 significant digits.
        body = QString::number(d, 'g', precision <= 0 ? 15 : precision);
        body.replace(u'.', formats.decimalSeparator);
        break;
    case 'e': {
        char buffer[64];
        // The precision counts significant digits, so the mantissa gets one decimal fewer; without
        // a precision it gets 14 decimals.
        std::snprintf(buffer, sizeof buffer, "%.*E", precision < 0 ? 14 : std::max(0, precision - 1), d);
        body = QString::fromLatin1(buffer);
        body.replace(u'.', formats.decimalSeparator);
        break;
    }
    case 'x': body = QString::number(value.toInt(), 16).toUpper(); break;
    case 's':
        body = value.toText();
        if (precision >= 0)
            body = body.left(precision);
        break;
    default: return format;
    }
    // The width only pads with spaces (on the right when '-' was given) and never cuts a longer
    // body.
    if (body.size() < width)
        body = left ? body.leftJustified(width) : body.rightJustified(width);
    return format.left(percent) + body + format.mid(i + 1);
}

QString ApplyDisplayFormat(const DisplayFormat &format, const Value &value,
                           const ReportFormats &reportFormats)
{
    // Null values and text formats show the value's plain text. Separator overrides below take
    // only the first character of their string.
    if (format.kind == DisplayFormat::Kind::Text || value.isNull())
        return value.toText();
    ReportFormats formats = reportFormats;
    if (!format.decimalSeparator.isEmpty())
        formats.decimalSeparator = format.decimalSeparator[0];
    if (!format.thousandSeparator.isEmpty())
        formats.thousandSeparator = format.thousandSeparator[0];
    switch (format.kind) {
    case DisplayFormat::Kind::Numeric: {
        // Text that does not parse as a number, even after trimming, is shown unchanged under a
        // numeric format.
        if (value.isText()) {
            bool ok = false;
            value.toText().trimmed().toDouble(&ok);
            if (!ok)
                return value.toText();
        }
        if (format.formatStr.contains(u'%'))
            return FormatPercentText(format.formatStr, value, formats);
        return FormatFloatText(format.formatStr, value.toDouble(), formats);
    }
    case DisplayFormat::Kind::DateTime:
        if (value.isText())
            return value.toText();
        return FormatDateTimeText(format.formatStr, value.toDouble(), formats);
    case DisplayFormat::Kind::Boolean: {
        // The first word is shown for false and the second for true: "No,Yes" shows "Yes" for
        // true. With fewer than two words, "True" and "False" are used.
        const QStringList words = format.formatStr.split(u',');
        const bool b = value.toBool();
        if (words.size() >= 2)
            return b ? words[1] : words[0];
        return b ? QStringLiteral("True") : QStringLiteral("False");
    }
    case DisplayFormat::Kind::Text: break;
    }
    return value.toText();
}

} // namespace quorix::report
