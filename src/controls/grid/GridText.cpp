/*
 * Converts between the grid's numeric cell values and text under a FormatSettings. Numbers go
 * through display formats split into ';' sections. Dates are day counts from the day given for
 * kDayZeroJulian, with the time of day as the fraction of a day. Formatting walks a format string
 * code by code and reads each run of the same letter as one code. Parsing scans the typed text
 * left to right with a shared position that each scanner advances, so ParseDateTime can read a
 * date and then a time from one string. ParseStoredDateTimeBytes and SqlDateTimeText handle a
 * fixed year-month-day form, and QtFormatFromDelphi rewrites the same date codes into Qt's format
 * codes.
 */
#include "controls/grid/GridText.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quorix::gridtext {

namespace {

// Day values are offsets from this Julian day: day 1 is the day after it, and negative values
// reach earlier dates.
constexpr qint64 kDayZeroJulian = 2415019; // QDate(1899, 12, 30).toJulianDay()
// The time of day is milliseconds divided by this, so noon is 0.5.
constexpr qint64 kMsPerDay = 86400000;

QString twoDigits(int v)
{
    // Pads to at least two digits; larger values keep all their digits, so 123 stays 123.
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

// The digits of a non-negative integer value with thousands grouping.
QString groupDigits(const QString &digits, QChar separator)
{
    QString out;
    const int n = int(digits.size());
    out.reserve(n + n / 3);
    // A separator goes before each digit that has a multiple of three digits to its right, so
    // 1234567 becomes 1,234,567. The caller passes only the digits of a non-negative value.
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

// Splits a display format into its sections at ';' outside quotes.
QStringList formatSections(const QString &format)
{
    // A quote opened by a double or single quote runs to the same character. Quotes are kept in
    // the section text so that formatSection can read them. An unclosed quote takes the rest of
    // the format, and the result always has at least one section, which is empty for an empty
    // format.
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

// A number by one section of a display format; the value is not negative.
QString formatSection(double value, const QString &section, const FormatSettings &fs)
{
    // One pass sorts the section. Literal text before the first placeholder becomes the prefix,
    // and literal text after it becomes the suffix. Each '0' before the decimal point counts as a
    // forced integer digit. Decimal placeholders are counted, and the last '0' among them sets the
    // minimum. A ',' after a placeholder in the integer part only switches grouping on. Example:
    // '#,##0.0#' gives intZeros 1, minDecimals 1, maxDecimals 2 and grouping on.
    QString prefix, suffix;
    int intZeros = 0, minDecimals = 0, maxDecimals = 0;
    bool thousands = false, seenPlaceholder = false, inDecimals = false;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (seenPlaceholder ? suffix : prefix) += c;
            continue;
        }
        const char16_t u = c.unicode();
        if (u == '"' || u == '\'') {
            quote = c;
            continue;
        }
        const bool placeholder = u == '0' || u == '#';
        if (placeholder) {
            seenPlaceholder = true;
            if (inDecimals) {
                ++maxDecimals;
                if (u == '0')
                    minDecimals = maxDecimals;
            } else if (u == '0') {
                ++intZeros;
            }
            continue;
        }
        // A '.' counts as a placeholder, so text after a bare '.' joins the suffix; a second '.'
        // is literal suffix text.
        if (u == '.' && !inDecimals) {
            inDecimals = true;
            seenPlaceholder = true;
            continue;
        }
        if (u == ',' && !inDecimals && seenPlaceholder) {
            thousands = true;
            continue;
        }
        (seenPlaceholder ? suffix : prefix) += c;
    }
    // A section without placeholders shows only its literal text whatever the value, for example a
    // zero section of just a word.
    if (!seenPlaceholder)
        return prefix;

    // The value is rounded to maxDecimals, then trailing zeros beyond minDecimals are dropped.
    // With '#,##0.0#', 1234.5 gives fixed 1234.50, decimals '5' and finally 1,234.5 in the
    // settings' separators.
    const double scale = std::pow(10.0, maxDecimals);
    double rounded = std::round(value * scale) / scale;
    QString fixed = QString::number(rounded, 'f', maxDecimals);
    QString intPart = fixed, decPart;
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        intPart = fixed.left(dot);
        decPart = fixed.mid(dot + 1);
    }
    while (decPart.size() > minDecimals && decPart.endsWith(QLatin1Char('0')))
        decPart.chop(1);
    // With no '0' in the integer part, an integer part of zero disappears, so 0.5 with '#.##'
    // shows '.5'. A value that is zero in both parts still shows a single 0, through the check
    // below.
    if (intPart == QLatin1String("0") && intZeros == 0)
        intPart.clear();
    if (intPart.size() < intZeros)
        intPart = QString(intZeros - intPart.size(), QLatin1Char('0')) + intPart;
    if (thousands)
        intPart = groupDigits(intPart, fs.ThousandSeparator);
    QString out = prefix + intPart;
    if (!decPart.isEmpty())
        out += fs.DecimalSeparator + decPart;
    if (intPart.isEmpty() && decPart.isEmpty())
        out += QLatin1Char('0');
    return out + suffix;
}

// Month and day names come from the default QLocale, not from FormatSettings.
QString monthName(int month, bool longName)
{
    return QLocale().monthName(month, longName ? QLocale::LongFormat : QLocale::ShortFormat);
}

QString dayName(int dayOfWeek, bool longName)
{
    return QLocale().dayName(dayOfWeek, longName ? QLocale::LongFormat : QLocale::ShortFormat);
}

// Counts the characters from i whose lower case equals c, which the callers pass in lower case.
// Called at a character that is itself c, it returns at least 1, so the format loops always
// advance.
int runLength(const QString &s, int i, QChar c)
{
    int n = 0;
    while (i + n < s.size() && s.at(i + n).toLower() == c)
        ++n;
    return n;
}

// mid clips at the end of the string, so a shorter tail never matches.
bool startsWithCI(const QString &s, int i, QLatin1StringView word)
{
    return s.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Reads an unsigned decimal number of at most maxDigits digits at pos.
bool scanNumber(QStringView s, qsizetype &pos, int &value, int &digits, int maxDigits = 4)
{
    // Only ASCII digits count, because QChar::isDigit also accepts digits of other scripts. A
    // digit beyond maxDigits fails the whole scan instead of ending it, so '12345' is not read as
    // a four-digit number.
    value = 0;
    digits = 0;
    while (pos < s.size() && s.at(pos).isDigit() && s.at(pos).unicode() < 128) {
        if (digits == maxDigits)
            return false;
        value = value * 10 + (s.at(pos).unicode() - '0');
        ++digits;
        ++pos;
    }
    return digits > 0;
}

// Only plain spaces are skipped, not tabs.
void skipBlanks(QStringView s, qsizetype &pos)
{
    while (pos < s.size() && s.at(pos) == QLatin1Char(' '))
        ++pos;
}

// Reads up to three numbers joined by the settings' date separator and stops early when no
// separator follows. Fewer than two numbers fail, so '12:30' is not a date.
bool scanDate(QStringView s, qsizetype &pos, const FormatSettings &fs, int currentYear,
              double &out)
{
    int n[3] = {0, 0, 0}, len[3] = {0, 0, 0};
    int count = 0;
    skipBlanks(s, pos);
    for (; count < 3; ++count) {
        if (count > 0) {
            if (pos >= s.size() || s.at(pos) != fs.DateSeparator)
                break;
            ++pos;
        }
        if (!scanNumber(s, pos, n[count], len[count]))
            return false;
    }
    if (count < 2)
        return false;
    // The order follows the first of d, m and y in the short date format.
    QChar first = QLatin1Char('m');
    for (QChar c : fs.ShortDateFormat) {
        const QChar l = c.toLower();
        if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y')) {
            first = l;
            break;
        }
    }
    // With two numbers the year is currentYear. yLen starts at 4, so that case skips the century
    // rule.
    int y = currentYear, m = 0, d = 0, yLen = 4;
    if (count == 2) {
        if (first == QLatin1Char('d')) {
            d = n[0];
            m = n[1];
        } else {
            m = n[0];
            d = n[1];
        }
    } else if (first == QLatin1Char('d')) {
        d = n[0];
        m = n[1];
        y = n[2];
        yLen = len[2];
    } else if (first == QLatin1Char('y')) {
        y = n[0];
        yLen = len[0];
        m = n[1];
        d = n[2];
    } else {
        m = n[0];
        d = n[1];
        y = n[2];
        yLen = len[2];
    }
    // A one- or two-digit year is placed in the hundred years that start 50 before currentYear.
    // With currentYear 2024 the base is 1974, so 25 becomes 2025 and 80 becomes 1980.
    if (count == 3 && yLen <= 2) {
        const int centuryBase = currentYear - 50;
        y += centuryBase / 100 * 100;
        if (y < centuryBase)
            y += 100;
    }
    // EncodeDate checks month and day, so 31 February fails here.
    return EncodeDate(y, m, d, out);
}

// Reads hours, then optional minutes, then optional seconds, each with one or two digits after the
// time separator. A fraction after the seconds takes up to three digits, scaled to milliseconds,
// so '.5' is 500 ms. Both '.' and the decimal separator start a fraction.
bool scanTime(QStringView s, qsizetype &pos, const FormatSettings &fs, double &out)
{
    int h = 0, m = 0, sec = 0, ms = 0, digits = 0;
    skipBlanks(s, pos);
    if (!scanNumber(s, pos, h, digits, 2))
        return false;
    if (pos < s.size() && s.at(pos) == fs.TimeSeparator) {
        ++pos;
        if (!scanNumber(s, pos, m, digits, 2))
            return false;
        if (pos < s.size() && s.at(pos) == fs.TimeSeparator) {
            ++pos;
            if (!scanNumber(s, pos, sec, digits, 2))
                return false;
            if (pos < s.size() && (s.at(pos) == QLatin1Char('.') || s.at(pos) == fs.DecimalSeparator)) {
                ++pos;
                if (!scanNumber(s, pos, ms, digits, 3))
                    return false;
                for (; digits < 3; ++digits)
                    ms *= 10;
            }
        }
    }
    skipBlanks(s, pos);
    const QStringView rest = s.mid(pos);
    // A 12-hour suffix needs an hour from 1 to 12: 12am becomes 0, 12pm stays 12, and 3pm becomes
    // 15. Exactly two letters are consumed.
    if (rest.startsWith(u"am", Qt::CaseInsensitive) || rest.startsWith(u"pm", Qt::CaseInsensitive)) {
        if (h == 0 || h > 12)
            return false;
        const bool pm = rest.at(0).toLower() == QLatin1Char('p');
        if (h == 12)
            h = 0;
        if (pm)
            h += 12;
        pos += 2;
    }
    // The range is checked after the am/pm conversion, so '13pm' has already failed above and '13'
    // alone passes.
    if (h > 23 || m > 59 || sec > 59)
        return false;
    // The millisecond sum stays well within int, because the hour is at most 23.
    out = double((h * 3600 + m * 60 + sec) * 1000 + ms) / double(kMsPerDay);
    return true;
}

// pos is a copy, so trailing blanks are skipped without moving the caller's position.
bool atEnd(QStringView s, qsizetype pos)
{
    skipBlanks(s, pos);
    return pos >= s.size();
}

} // namespace

// Keeps up to 15 significant digits through 'g' and rewrites the exponent to a capital E, with no
// '+' and no leading zeros. NaN and infinities get fixed words. The separator is replaced last, so
// only the mantissa's '.' changes.
QString FormatGeneral(double value, QChar decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    QString s = QString::number(value, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // "1e+20" -> "1E20", "1.5e-07" -> "1.5E-7", as the platform writes exponents
        QString mantissa = s.left(e);
        QString exponent = s.mid(e + 1);
        const bool negative = exponent.startsWith(QLatin1Char('-'));
        exponent.remove(0, (exponent.startsWith(QLatin1Char('-')) || exponent.startsWith(QLatin1Char('+'))) ? 1 : 0);
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        s = mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    if (decimalSeparator != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), decimalSeparator);
    return s;
}

// An empty format or a value that is not finite uses FormatGeneral. Sections follow a
// positive;negative;zero layout. A non-empty second section takes a negative value's magnitude and
// supplies its own sign text. A non-empty third section takes an exact zero. Otherwise the first
// section formats the magnitude.
QString FormatNumber(double value, const QString &format, const FormatSettings &fs)
{
    if (format.isEmpty() || !std::isfinite(value))
        return FormatGeneral(value, fs.DecimalSeparator);
    const QStringList sections = formatSections(format);
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty())
        return formatSection(-value, sections.at(1), fs);
    if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty())
        return formatSection(0, sections.at(2), fs);
    const QString text = formatSection(std::fabs(value), sections.at(0), fs);
    // A negative value that rounds to zero shows without a sign.
    if (value < 0 && std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= '1' && c.unicode() <= '9'; }))
        return QLatin1Char('-') + text;
    return text;
}

// Builds an ASCII copy with '.' in place of the settings' decimal separator. It accepts one sign,
// digits with at most one separator, and an optional exponent with at least one digit. Any other
// leftover text, thousands separators included, rejects the whole text. With ',' as the decimal
// separator, ' -1,5e3 ' gives -1500. A value that overflows to infinity also gives nothing.
std::optional<double> ParseNumber(QStringView text, const FormatSettings &fs)
{
    const QStringView t = text.trimmed();
    QByteArray ascii;
    ascii.reserve(t.size());
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        ascii += char(t.at(i++).unicode());
    int digits = 0;
    bool decimal = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            ascii += char(c.unicode());
            ++digits;
        } else if (c == fs.DecimalSeparator && !decimal) {
            ascii += '.';
            decimal = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < t.size() && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        ascii += 'e';
        ++i;
        if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
            ascii += char(t.at(i++).unicode());
        int expDigits = 0;
        for (; i < t.size() && t.at(i).unicode() >= '0' && t.at(i).unicode() <= '9'; ++i, ++expDigits)
            ascii += char(t.at(i).unicode());
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;
    bool ok = false;
    const double v = ascii.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Years are limited to 1..9999 on top of QDate's own check. The result counts days from day zero,
// so the day after it gives 1.
bool EncodeDate(int year, int month, int day, double &out)
{
    const QDate date(year, month, day);
    if (!date.isValid() || year < 1 || year > 9999)
        return false;
    out = double(date.toJulianDay() - kDayZeroJulian);
    return true;
}

void DecodeDateTime(double dateTime, int &year, int &month, int &day, int &hour, int &minute,
                    int &second, int &msec)
{
    // floor keeps the day right for negative values too, so -0.25 is the day before day zero at
    // 18:00. Milliseconds are rounded, and a fraction that rounds up to a whole day moves to
    // 00:00:00 of the next day.
    double dayPart = std::floor(dateTime);
    qint64 ms = qint64(std::llround((dateTime - dayPart) * double(kMsPerDay)));
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        dayPart += 1;
    }
    const QDate date = QDate::fromJulianDay(qint64(dayPart) + kDayZeroJulian);
    year = date.year();
    month = date.month();
    day = date.day();
    hour = int(ms / 3600000);
    minute = int(ms / 60000 % 60);
    second = int(ms / 1000 % 60);
    msec = int(ms % 1000);
}

// Quoted text is copied without its quotes, and am/pm or a/p is written in lower case and switches
// every hour code in the format to 12-hour form. Each letter run is read by its length. ddddd,
// dddddd, t, tt and c expand into the settings' own formats through recursion. For example, 'hh:mm
// am/pm' at 0.5 gives 12:00 pm.
QString FormatDateTime(const QString &format, double dateTime, const FormatSettings &fs)
{
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(dateTime, y, mo, d, h, mi, s, ms);
    const bool twelveHour = format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
        || format.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
    QString out;
    bool afterHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        const QChar l = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = format.indexOf(c, i + 1);
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = int(end < 0 ? format.size() : end + 1);
            continue;
        }
        if (l == QLatin1Char('a') && startsWithCI(format, i, QLatin1StringView("am/pm"))) {
            out += h < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (l == QLatin1Char('a') && startsWithCI(format, i, QLatin1StringView("a/p"))) {
            out += h < 12 ? QStringLiteral("a") : QStringLiteral("p");
            i += 3;
            continue;
        }
        const int n = runLength(format, i, l);
        switch (l.unicode()) {
        case 'd':
            if (n == 1) out += QString::number(d);
            else if (n == 2) out += twoDigits(d);
            else if (n == 3) out += dayName(QDate(y, mo, d).dayOfWeek(), false);
            else if (n == 4) out += dayName(QDate(y, mo, d).dayOfWeek(), true);
            else if (n == 5) out += FormatDateTime(fs.ShortDateFormat, dateTime, fs);
            else out += FormatDateTime(fs.LongDateFormat, dateTime, fs);
            break;
        case 'm':
            // An 'm' or 'mm' directly after an hour code means minutes; longer runs are always
            // month names.
            if (afterHour && n <= 2) out += n == 1 ? QString::number(mi) : twoDigits(mi);
            else if (n == 1) out += QString::number(mo);
            else if (n == 2) out += twoDigits(mo);
            else out += monthName(mo, n >= 4);
            break;
        case 'y':
            out += n <= 2 ? twoDigits(y % 100) : QString::number(y).rightJustified(4, QLatin1Char('0'));
            break;
        case 'h': {
            int hh = h;
            if (twelveHour) {
                hh = h % 12;
                if (hh == 0)
                    hh = 12;
            }
            out += n == 1 ? QString::number(hh) : twoDigits(hh);
            break;
        }
        case 'n': out += n == 1 ? QString::number(mi) : twoDigits(mi); break;
        case 's': out += n == 1 ? QString::number(s) : twoDigits(s); break;
        case 'z': out += n >= 3 ? QString::number(ms).rightJustified(3, QLatin1Char('0')) : QString::number(ms); break;
        case 't':
            out += FormatDateTime(n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, dateTime, fs);
            break;
        case 'c':
            out += DateTimeToText(dateTime, fs);
            break;
        case '/': out += QString(n, fs.DateSeparator); break;
        case ':': out += QString(n, fs.TimeSeparator); break;
        default: out += format.mid(i, n); break;
        }
        // afterHour is set after the switch, so it affects only the runs that follow. Only letters
        // reset it, so separators between 'h' and 'mm' keep the minutes reading.
        if (l == QLatin1Char('h'))
            afterHour = true;
        else if (l.isLetter())
            afterHour = false;
        i += n;
    }
    return out;
}

QString DateTimeToText(double dateTime, const FormatSettings &fs)
{
    QString text = FormatDateTime(fs.ShortDateFormat, dateTime, fs);
    // The time is added only when the value has a fraction, so midnight shows as a date alone.
    if (dateTime != std::floor(dateTime))
        text += QLatin1Char(' ') + FormatDateTime(fs.LongTimeFormat, dateTime, fs);
    return text;
}

std::optional<double> ParseDate(QStringView text, const FormatSettings &fs, int currentYear)
{
    qsizetype pos = 0;
    double out = 0;
    // Each of these parsers allows nothing but blanks after the value.
    if (!scanDate(text, pos, fs, currentYear, out) || !atEnd(text, pos))
        return std::nullopt;
    return out;
}

std::optional<double> ParseTime(QStringView text, const FormatSettings &fs)
{
    qsizetype pos = 0;
    double out = 0;
    if (!scanTime(text, pos, fs, out) || !atEnd(text, pos))
        return std::nullopt;
    return out;
}

std::optional<double> ParseDateTime(QStringView text, const FormatSettings &fs, int currentYear)
{
    qsizetype pos = 0;
    double date = 0, time = 0;
    // A date is tried first. If it fails, the whole text is read again from the start as a time
    // alone; a date followed by more text must be followed by a time.
    if (!scanDate(text, pos, fs, currentYear, date)) {
        // a time alone
        pos = 0;
        if (scanTime(text, pos, fs, time) && atEnd(text, pos))
            return time;
        return std::nullopt;
    }
    if (atEnd(text, pos))
        return date;
    if (!scanTime(text, pos, fs, time) || !atEnd(text, pos))
        return std::nullopt;
    // With a negative date the time is subtracted instead of added.
    return date < 0 ? date - time : date + time;
}

// Reads a fixed layout of ASCII digits: an optional yyyy-mm-dd date, then ' ' or 'T' if the text
// goes on, then hh:mm with optional :ss and a fraction. The fraction may have any length, but only
// its first three digits count. Example: '2024-01-02T03:04:05.1234' gives that date's value plus
// 3:04:05.123, and '03:04' alone gives a value below one day.
std::optional<double> ParseStoredDateTimeBytes(QByteArrayView t)
{
    auto num = [&](qsizetype at, int count, int &v) {
        if (at + count > t.size())
            return false;
        v = 0;
        for (int k = 0; k < count; ++k) {
            const char c = t[at + k];
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + (c - '0');
        }
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    qsizetype pos = 0;
    double out = 0;
    const bool hasDate = t.size() >= 10 && t[4] == '-' && t[7] == '-';
    if (hasDate) {
        if (!num(0, 4, y) || !num(5, 2, mo) || !num(8, 2, d) || !EncodeDate(y, mo, d, out))
            return std::nullopt;
        pos = 10;
        if (pos == t.size())
            return out;
        if (t[pos] != ' ' && t[pos] != 'T')
            return std::nullopt;
        ++pos;
    }
    // The length check comes before t[pos + 2] is read, so a text that ends right after the hour
    // is rejected.
    if (!num(pos, 2, h) || pos + 2 >= t.size() || t[pos + 2] != ':' || !num(pos + 3, 2, mi))
        return std::nullopt;
    pos += 5;
    if (pos < t.size() && t[pos] == ':') {
        if (!num(pos + 1, 2, s))
            return std::nullopt;
        pos += 3;
        if (pos < t.size() && t[pos] == '.') {
            ++pos;
            int digits = 0;
            while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9') {
                if (digits < 3) {
                    ms = ms * 10 + (t[pos] - '0');
                    ++digits;
                }
                ++pos;
            }
            for (; digits < 3; ++digits)
                ms *= 10;
        }
    }
    if (pos != t.size() || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return out + double((h * 3600 + mi * 60 + s) * 1000 + ms) / double(kMsPerDay);
}

// Years are zero-padded to four digits, and the millisecond part is always written as .000,
// whatever the decoded msec is.
QString SqlDateTimeText(double dateTime)
{
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(dateTime, y, mo, d, h, mi, s, ms);
    return QString::number(y).rightJustified(4, QLatin1Char('0')) + QLatin1Char('-') + twoDigits(mo)
        + QLatin1Char('-') + twoDigits(d) + QLatin1Char(' ') + twoDigits(h) + QLatin1Char(':')
        + twoDigits(mi) + QLatin1Char(':') + twoDigits(s) + QStringLiteral(".000");
}

// Rewrites the same codes into Qt date-time format codes. Quoted text keeps single quotes. am/pm
// becomes AP and turns hours into lower-case h. An 'm' after an hour stays minutes, while other m
// runs become months in 'M', and 'n' becomes minutes. Other letters are quoted so that Qt keeps
// them literal. Example: 'dd/mm/yyyy hh:nn' becomes 'dd/MM/yyyy HH:mm'.
QString QtFormatFromDelphi(const QString &format)
{
    QString out;
    bool afterHour = false;
    const bool twelveHour = format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive);
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        const QChar l = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = format.indexOf(c, i + 1);
            out += QLatin1Char('\'') + format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1)
                + QLatin1Char('\'');
            i = int(end < 0 ? format.size() : end + 1);
            continue;
        }
        if (startsWithCI(format, i, QLatin1StringView("am/pm"))) {
            out += QStringLiteral("AP");
            i += 5;
            continue;
        }
        const int n = runLength(format, i, l);
        switch (l.unicode()) {
        case 'd': out += QString(qMin(n, 4), QLatin1Char('d')); break;
        case 'm': out += afterHour && n <= 2 ? QString(n, QLatin1Char('m')) : QString(qMin(n, 4), QLatin1Char('M')); break;
        case 'y': out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        case 'h': out += QString(qMin(n, 2), twelveHour ? QLatin1Char('h') : QLatin1Char('H')); break;
        case 'n': out += QString(qMin(n, 2), QLatin1Char('m')); break;
        case 's': out += QString(qMin(n, 2), QLatin1Char('s')); break;
        case 'z': out += QStringLiteral("zzz"); break;
        default:
            if (l.isLetter())
                out += QLatin1Char('\'') + format.mid(i, n) + QLatin1Char('\'');
            else
                out += format.mid(i, n);
        }
        if (l == QLatin1Char('h'))
            afterHour = true;
        else if (l.isLetter())
            afterHour = false;
        i += n;
    }
    return out;
}

} // namespace quorix::gridtext
