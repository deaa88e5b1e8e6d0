/*
 * TDateTime arithmetic, where a date is a double counting days from 1899-12-30 and the fraction is
 * the time of day. encodeDate and decodeDate convert between calendar fields and a Gregorian day
 * count from 0001-01-01, shifted by kEpochDays; encodeTime and decodeTime map the fraction to
 * whole milliseconds. format decodes the value once and then walks a Pascal-style pattern letter
 * run by letter run, recursing for composite specifiers. The parse functions split text on the
 * separators in FormatSettings and hand the numbers to the encoders, which do all range checking.
 * now builds its value from the host clock the same way.
 */
#include "DateTime.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>

namespace quorix::pascal::datetime {

namespace {
// Days from 0001-01-01 to 1899-12-30, the TDateTime epoch.
constexpr int64_t kEpochDays = 693593;
// Day tables are indexed by dayOfWeek minus 1, so index 0 is Sunday; month tables by month minus
// 1.
const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                                   "August", "September", "October", "November", "December"};
} // namespace

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1..12 gives 0, which makes every day fail encodeDate's check.
    if (m < 1 || m > 12) return 0;
    return days[m - 1] + (m == 2 && isLeapYear(y) ? 1 : 0);
}

bool encodeDate(int y, int m, int d, double& out)
{
    // Rejects impossible dates, e.g. 2023-02-29 because February 2023 has 28 days; out is left
    // untouched on failure.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m)) return false;
    int64_t days = 0;
    int py = y - 1;
    // Days in all whole years before y. For 1899-12-30: py = 1898 gives 692770 + 474 - 18 + 4 =
    // 693230, plus 334 for January to November and 29 for the day, which is exactly kEpochDays.
    days = int64_t(py) * 365 + py / 4 - py / 100 + py / 400;
    for (int i = 1; i < m; ++i) days += daysInMonth(y, i);
    days += d - 1;
    // The shift makes 1899-12-30 encode to 0.0, 1900-01-01 to 2.0, and earlier dates negative.
    out = double(days - kEpochDays);
    return true;
}

bool encodeTime(int h, int n, int s, int ms, double& out)
{
    if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59 || ms < 0 || ms > 999) return false;
    // Fraction of a 86400000 ms day, e.g. 12:00:00.000 gives 43200000 / 86400000 = 0.5.
    out = (h * 3600000.0 + n * 60000.0 + s * 1000.0 + ms) / 86400000.0;
    return true;
}

void decodeDate(double dt, int& y, int& m, int& d)
{
    // floor, not truncation, so a negative value such as -0.25 belongs to day -1; a count below
    // zero lies before 0001-01-01 and yields all zeros.
    int64_t days = int64_t(std::floor(dt)) + kEpochDays;
    if (days < 0) { y = m = d = 0; return; }
    // Count 400-, 100-, 4- and 1-year cycles.
    int64_t n400 = days / 146097; days %= 146097;
    // 146097 days per 400 years, 36524 per century, 1461 per 4 years, 365 per year.
    int64_t n100 = days / 36524; days %= 36524;
    // The last day of a 400-year cycle gives n100 = 4; folding it back into century 3 keeps it as
    // 31 December of the leap year instead of day 0 of the next cycle.
    if (n100 == 4) { n100 = 3; days += 36524; }
    int64_t n4 = days / 1461; days %= 1461;
    int64_t n1 = days / 365; days %= 365;
    // Same correction for 4-year cycles: remainder 1460 gives n1 = 4, which becomes n1 = 3 with
    // days = 365, i.e. 31 December of the leap year.
    if (n1 == 4) { n1 = 3; days += 365; }
    y = int(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
    m = 1;
    // days is now 0-based within the year; subtracting whole months leaves the 0-based day of
    // month.
    while (days >= daysInMonth(y, m)) { days -= daysInMonth(y, m); ++m; }
    d = int(days) + 1;
}

void decodeTime(double dt, int& h, int& n, int& s, int& ms)
{
    // fabs lets a negative value decode its time part as a positive fraction, matching how
    // parseDateTime subtracts the time for dates before the epoch.
    double frac = std::fabs(dt - std::trunc(dt));
    int64_t total = int64_t(std::llround(frac * 86400000.0));
    // Rounding can reach a full day for fractions within half a millisecond of midnight; clamping
    // to 23:59:59.999 avoids an hour of 24, since the date is decoded separately.
    if (total >= 86400000) total = 86399999;
    h = int(total / 3600000); total %= 3600000;
    n = int(total / 60000); total %= 60000;
    s = int(total / 1000);
    ms = int(total % 1000);
}

int dayOfWeek(double dt)
{
    int64_t days = int64_t(std::floor(dt));
    // 1899-12-30 was a Saturday (7).
    int64_t r = ((days + 6) % 7 + 7) % 7;
    return int(r) + 1;
}

double now()
{
    QDateTime t = QDateTime::currentDateTime();
    QDate d = t.date();
    QTime tm = t.time();
    double a = 0, b = 0;
    // Encoder results are not checked; a field one of them rejected would leave that part at 0.
    encodeDate(d.year(), d.month(), d.day(), a);
    encodeTime(tm.hour(), tm.minute(), tm.second(), tm.msec(), b);
    return a + b;
}

// Left-pads with zeros to width w, e.g. pad(7, 2) gives "07"; wider numbers are not cut.
static QString pad(int v, int w) { return QString::number(v).rightJustified(w, u'0'); }

QString format(const QString& fmt, double dt, const FormatSettings& fs)
{
    int y, m, d, h, n, s, ms;
    decodeDate(dt, y, m, d);
    decodeTime(dt, h, n, s, ms);
    // An am/pm marker anywhere switches hours to the 12-hour clock.
    bool twelve = fmt.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
        || fmt.contains(QLatin1String("a/p"), Qt::CaseInsensitive)
        || fmt.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    QString out;
    bool lastWasHour = false;
    int i = 0;
    const int len = fmt.size();
    // Length of the run of letter c at position i, ignoring case; "YYyy" counts 4.
    auto run = [&](QChar c) { int k = i; while (k < len && fmt[k].toLower() == c) ++k; return k - i; };
    while (i < len) {
        QChar c = fmt[i];
        QChar lc = c.toLower();
        // Quoted text is copied literally; an unclosed quote takes the rest of the pattern.
        if (c == u'\'' || c == u'"') {
            int j = fmt.indexOf(c, i + 1);
            if (j < 0) j = len;
            out += fmt.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        if (lc == u'a') {
            QString rest = fmt.mid(i);
            // "am/pm" follows the case of its first letter ("AM/PM" prints AM or PM); "a/p" always
            // prints lower case and "ampm" upper case.
            if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) { out += h < 12 ? QStringLiteral("am") : QStringLiteral("pm"); if (rest[0].isUpper()) out = out.left(out.size() - 2) + (h < 12 ? QStringLiteral("AM") : QStringLiteral("PM")); i += 5; continue; }
            if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) { out += h < 12 ? QStringLiteral("a") : QStringLiteral("p"); i += 3; continue; }
            if (rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive)) { out += h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"); i += 4; continue; }
        }
        // 12-hour clock: hours 0 and 12 print as 12, hour 13 as 1.
        int hr = twelve ? (h % 12 == 0 ? 12 : h % 12) : h;
        // One or two y print the year modulo 100 with two digits; three or more print four digits.
        if (lc == u'y') { int k = run(u'y'); out += k <= 2 ? pad(y % 100, 2) : pad(y, 4); i += k; lastWasHour = false; continue; }
        if (lc == u'm') {
            int k = run(u'm');
            // m or mm right after an hour run means minutes, as in "hh:mm"; only letter runs clear
            // lastWasHour, so the ':' in between does not break the link.
            if (lastWasHour && k <= 2) out += k == 2 ? pad(n, 2) : QString::number(n);
            else if (k == 1) out += QString::number(m);
            else if (k == 2) out += pad(m, 2);
            else if (k == 3) out += QLatin1String(kShortMonths[m - 1 < 0 ? 0 : m - 1]);
            else out += QLatin1String(kLongMonths[m - 1 < 0 ? 0 : m - 1]);
            i += k; lastWasHour = false; continue;
        }
        if (lc == u'd') {
            int k = run(u'd');
            if (k == 1) out += QString::number(d);
            else if (k == 2) out += pad(d, 2);
            else if (k == 3) out += QLatin1String(kShortDays[dayOfWeek(dt) - 1]);
            else if (k == 4) out += QLatin1String(kLongDays[dayOfWeek(dt) - 1]);
            else out += format(fs.shortDateFormat, dt, fs);
            i += k; lastWasHour = false; continue;
        }
        if (lc == u'h') { int k = run(u'h'); out += k >= 2 ? pad(hr, 2) : QString::number(hr); i += k; lastWasHour = true; continue; }
        if (lc == u'n') { int k = run(u'n'); out += k >= 2 ? pad(n, 2) : QString::number(n); i += k; lastWasHour = false; continue; }
        if (lc == u's') { int k = run(u's'); out += k >= 2 ? pad(s, 2) : QString::number(s); i += k; lastWasHour = false; continue; }
        // Milliseconds leave lastWasHour as it was.
        if (lc == u'z') { int k = run(u'z'); out += k >= 3 ? pad(ms, 3) : QString::number(ms); i += k; continue; }
        // One c prints the short date, plus the long time only when hours, minutes or seconds are
        // nonzero.
        if (lc == u'c') { out += format(fs.shortDateFormat, dt, fs); if (h || n || s) out += u' ' + format(fs.longTimeFormat, dt, fs); ++i; continue; }
        // One t is the short time "hh:nn"; two or more use the long time format.
        if (lc == u't') { int k = run(u't'); out += format(k >= 2 ? fs.longTimeFormat : QStringLiteral("hh:nn"), dt, fs); i += k; continue; }
        // '/' and ':' print the separators from the settings, not themselves.
        if (c == u'/') { out += fs.dateSeparator; ++i; continue; }
        if (c == u':') { out += fs.timeSeparator; ++i; continue; }
        out += c;
        ++i;
    }
    return out;
}

bool parseDate(const QString& text, const FormatSettings& fs, double& out)
{
    // Two parts mean day and month in the current year; three mean a full date.
    QStringList parts = text.trimmed().split(fs.dateSeparator);
    if (parts.size() < 2 || parts.size() > 3) return false;
    // The order of day, month and year follows the short date format.
    QString f = fs.shortDateFormat.toLower();
    // Field order comes from the first d, m and y in the short date format: "yyyy-mm-dd" gives y,
    // m, d. If any letter is missing the order falls back to d, m, y.
    int pd = f.indexOf(u'd'), pm = f.indexOf(u'm'), py = f.indexOf(u'y');
    if (pd < 0 || pm < 0 || py < 0) { pd = 0; pm = 1; py = 2; }
    struct P { int pos; char what; } order[3] = {{pd, 'd'}, {pm, 'm'}, {py, 'y'}};
    std::sort(std::begin(order), std::end(order), [](P a, P b) { return a.pos < b.pos; });
    int vals[3] = {0, 0, 0};
    for (int k = 0; k < parts.size(); ++k) {
        bool ok = false;
        // Every part must be a whole number, or the parse fails.
        vals[k] = parts[k].trimmed().toInt(&ok);
        if (!ok) return false;
    }
    int y = 0, m = 0, d = 0;
    if (parts.size() == 2) {
        y = QDate::currentDate().year();
        int k = 0;
        // With two parts the values fill day and month in format order, skipping the year.
        for (auto& o : order) {
            if (o.what == 'y') continue;
            (o.what == 'd' ? d : m) = vals[k++];
        }
    } else {
        for (int k = 0; k < 3; ++k) {
            if (order[k].what == 'd') d = vals[k];
            else if (order[k].what == 'm') m = vals[k];
            else {
                y = vals[k];
                // A year typed with at most two characters is windowed: "49" gives 2049, "50"
                // gives 1950; "049" stays year 49.
                if (parts[k].trimmed().size() <= 2) y += y < 50 ? 2000 : 1900;
            }
        }
    }
    // Range checks, including the day within the month, are left to encodeDate.
    return encodeDate(y, m, d, out);
}

bool parseTime(const QString& text, const FormatSettings& fs, double& out)
{
    QString t = text.trimmed();
    bool pm = false, am = false;
    // The suffix is removed before splitting, and pm is tested first; 12-hour adjustment follows
    // after parsing.
    if (t.endsWith(QLatin1String("pm"), Qt::CaseInsensitive)) { pm = true; t.chop(2); }
    else if (t.endsWith(QLatin1String("am"), Qt::CaseInsensitive)) { am = true; t.chop(2); }
    t = t.trimmed();
    QStringList parts = t.split(fs.timeSeparator);
    if (parts.isEmpty() || parts.size() > 3) return false;
    int v[3] = {0, 0, 0};
    int ms = 0;
    for (int k = 0; k < parts.size(); ++k) {
        QString p = parts[k].trimmed();
        if (k == parts.size() - 1 && p.contains(u'.')) {
            bool ok = false;
            // Fractional seconds are read only from the last part, cut or right-padded to three
            // digits: ".5" gives 500 ms and ".1234" gives 123.
            ms = p.mid(p.indexOf(u'.') + 1).left(3).leftJustified(3, u'0').toInt(&ok);
            if (!ok) return false;
            p = p.left(p.indexOf(u'.'));
        }
        bool ok = false;
        v[k] = p.toInt(&ok);
        if (!ok) return false;
    }
    // A bare number is a time only with a suffix, so "3 pm" parses as 15:00 but "15" fails.
    if (parts.size() == 1 && !am && !pm) return false;
    // 1 pm becomes 13 and 12 pm stays 12; 12 am becomes 0.
    if (pm && v[0] < 12) v[0] += 12;
    if (am && v[0] == 12) v[0] = 0;
    return encodeTime(v[0], v[1], v[2], ms, out);
}

bool parseDateTime(const QString& text, const FormatSettings& fs, double& out)
{
    QString t = text.trimmed();
    // The first space separates date from time; with no space the text is tried as a date, then as
    // a time alone (a pure fraction).
    int sp = t.indexOf(u' ');
    if (sp < 0) {
        if (parseDate(t, fs, out)) return true;
        return parseTime(t, fs, out);
    }
    double d = 0, tm = 0;
    if (!parseDate(t.left(sp), fs, d)) return false;
    if (!parseTime(t.mid(sp + 1), fs, tm)) return false;
    // For dates before the epoch the time is subtracted, so the fractional part still equals the
    // time that decodeTime reads back through fabs.
    out = d + (d < 0 ? -tm : tm);
    return true;
}

} // namespace quorix::pascal::datetime
