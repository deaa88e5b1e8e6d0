// Registration group: text, number and date functions that the interpreter's own run-time
// library lacks (SplitString, RGB, StrToCurrency, the amount in words, Calculator, ISO weeks,
// the spans between two moments, MD5), IntToHex, whose negative values read as unsigned 64-bit
// numbers here, and IncMonth, whose month count may be any number.
#include "script/FunctionArgs.h"
#include "script/Groups.h"

#include "core/Engine.h"
#include "pascal/DateTime.h"
#include "services/AmountInWords.h"

#include <QCryptographicHash>
#include <QDate>

#include <cmath>

namespace quorix::script {

namespace {

using pascal::raiseError;

// Splits at every character that appears in Delimiters and keeps empty pieces. For example, "a,,b"
// with "," gives "a", "", "b". A trailing delimiter adds a final empty item, and an empty S or
// Delimiters yields one item holding S.
Value SplitStringFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    const QString s = a.text(0);
    const QString delimiters = a.text(1);
    auto *array = new pascal::ArrayObj;
    qsizetype start = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (delimiters.contains(s[i])) {
            array->items.push_back(Value::fromString(s.mid(start, i - start)));
            start = i + 1;
        }
    }
    // The text after the last delimiter, or all of S when none matched, is always appended, so the
    // array is never empty.
    array->items.push_back(Value::fromString(s.mid(start)));
    return Value::fromHeap(pascal::VType::Array, array);
}

Value IntToHexFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    // Casting to quint64 makes a negative value print as its two's-complement bits, so -1 becomes
    // sixteen F's.
    const auto value = quint64(a.integer(0));
    // Digits is only a minimum width, clamped to 0..32. rightJustified pads with zeros but never
    // truncates, so IntToHex(255, 1) gives "FF" and IntToHex(255, 4) gives "00FF".
    const int digits = int(std::clamp<int64_t>(a.integer(1), 0, 32));
    return Value::fromString(QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0')));
}

Value RgbFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    // Each component keeps only its low byte, so 256 becomes 0 and -1 becomes 255.
    const int64_t r = a.integer(0) & 0xFF, g = a.integer(1) & 0xFF, b = a.integer(2) & 0xFF;
    // Red sits in the lowest byte: RGB(1, 2, 3) = 1 + 512 + 196608 = 197121.
    return Value::fromInt(r + 256 * g + 65536 * b);
}

// Digits with an optional sign, thousand separators only between complete groups of three,
// and an optional fraction after the decimal separator; read exactly into the currency's
// fixed point (four decimals, further digits rounded half to even).
bool ParseCurrency(QString text, QChar decimal, QChar thousand, int64_t *scaled)
{
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // Only one leading sign is taken. The sign is applied to the magnitude only at the end, so the
    // rounding below treats both signs alike.
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    const qsizetype intStart = i;
    QString whole, fraction;
    qsizetype groupDigits = 0;
    bool grouped = false;
    auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    for (; i < text.size() && text[i] != decimal; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            whole += c;
            ++groupDigits;
        } else if (c == thousand && i > intStart && (!grouped ? groupDigits <= 3 : groupDigits == 3)) {
            grouped = true;
            groupDigits = 0;
        } else {
            return false;
        }
    }
    // The group after the last separator must also be complete, so "12,34" is rejected here.
    if (grouped && groupDigits != 3)
        return false;
    if (i < text.size()) {
        for (++i; i < text.size(); ++i) {
            if (!isDigit(text[i]))
                return false;
            fraction += text[i];
        }
    }
    // A lone sign, a lone decimal separator or empty text has no digits and fails, while "5." and
    // ".5" are accepted.
    if (whole.isEmpty() && fraction.isEmpty())
        return false;
    constexpr int64_t kMaxWhole = INT64_MAX / 10000;
    int64_t value = 0;
    for (QChar c : whole) {
        value = value * 10 + (c.unicode() - '0');
        // Parsing stops as soon as the whole part exceeds INT64_MAX / 10000, so a very long digit
        // string fails instead of growing further.
        if (value > kMaxWhole)
            return false;
    }
    // The fraction is cut or padded to four places: "5" becomes "5000", so "1,234.5" yields
    // 12345000.
    const QString kept = fraction.left(4).leftJustified(4, QLatin1Char('0'));
    value = value * 10000 + kept.toLongLong();
    const QString rest = fraction.mid(4);
    if (!rest.isEmpty() && rest[0] >= QLatin1Char('5')) {
        // A tie is a fifth digit of 5 followed only by zeros, and a tie rounds to even. So 0.12345
        // stays 1234, 0.12355 becomes 1236, and 0.123451, which is not a tie, becomes 1235.
        const bool tie = rest[0] == QLatin1Char('5') && rest.mid(1).count(QLatin1Char('0')) == rest.size() - 1;
        if (!tie || (value % 2) != 0)
            ++value;
    }
    *scaled = negative ? -value : value;
    return true;
}

Value StrToCurrencyFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    const QString s = a.text(0);
    const QString decimal = a.text(1), thousand = a.text(2);
    // Only the first character of each separator string is used, and an empty separator string
    // raises EConvertError.
    if (decimal.isEmpty() || thousand.isEmpty())
        raiseError(QStringLiteral("StrToCurrency needs one decimal and one thousand separator character"),
                   QStringLiteral("EConvertError"));
    int64_t scaled = 0;
    if (!ParseCurrency(s, decimal[0], thousand[0], &scaled))
        raiseError(QStringLiteral("'%1' is not a valid floating point value").arg(s), QStringLiteral("EConvertError"));
    return Value::fromCurrencyScaled(scaled);
}

Value DecimalSeparatorFn(ScriptHost &host, HostCall &)
{
    return Value::fromString(QString(host.engine().Format.DecimalSeparator));
}

Value AmountInWords(ScriptHost &host, HostCall &call, bool russian)
{
    FunctionArgs a(host, call);
    // The value, currency name, number of decimals and the fraction flag pass unchanged to the
    // services function. ToWords and ToWordsRu differ only in which function they call.
    const auto words = russian ? services::ToWordsRu(a.number(0), a.text(1), int(a.integer(2)), a.boolean(3))
                               : services::ToWords(a.number(0), a.text(1), int(a.integer(2)), a.boolean(3));
    // A failed conversion carries its own message, which is raised to the script as EConvertError.
    if (!words)
        raiseError(words.error(), QStringLiteral("EConvertError"));
    return Value::fromString(*words);
}
Value ToWordsFn(ScriptHost &host, HostCall &call) { return AmountInWords(host, call, false); }
Value ToWordsRuFn(ScriptHost &host, HostCall &call) { return AmountInWords(host, call, true); }

// The expression becomes the one function of a script compiled as a child of the running
// project script, so its globals and everything registered are in reach.
Value CalculatorFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    static const QString kFunction = QStringLiteral("QxCalculatorValue");
    // A fresh engine is made for each call and destroyed on return. Its parent, format settings
    // and hooks come from the running script, so the expression runs under the same settings.
    pascal::Engine calculator;
    calculator.setParent(&host.script());
    calculator.setFormatSettings(host.script().formatSettings());
    calculator.setHooks(host.script().hooks());
    // The expression is pasted as the right-hand side of "Result :=". The ";" sits on its own
    // line, so a trailing // comment in the expression cannot swallow it.
    const QString source = QStringLiteral("function %1: Variant;\nbegin\n  Result := %2\n;\nend;\n\nbegin\nend.\n")
                               .arg(kFunction, a.text(0));
    // A compile error is not raised: its message becomes the function's string result. A run-time
    // error below is raised with the script's exception class, or "Exception" when that class name
    // is empty.
    if (!calculator.compile(source))
        return Value::fromString(calculator.lastError().message);
    std::vector<Value> none;
    Value result;
    if (!calculator.call(kFunction, none, &result)) {
        const pascal::ScriptError &e = calculator.lastError();
        raiseError(e.message, e.className.isEmpty() ? QStringLiteral("Exception") : e.className);
    }
    return result;
}

QDate DateOf(double dateTime)
{
    int y = 0, m = 0, d = 0;
    pascal::datetime::decodeDate(dateTime, y, m, d);
    return QDate(y, m, d);
}

Value WeekOfTheYearFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    // QDate::weekNumber follows ISO 8601: weeks start on Monday and week 1 holds the year's first
    // Thursday. Early January days can therefore fall in week 52 or 53 of the year before.
    return Value::fromInt(DateOf(a.number(0)).weekNumber());
}

Value WeekOfTheYear2Fn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    int year = 0;
    // weekNumber also reports the ISO year that the week belongs to, which can differ from the
    // calendar year. set writes that year back into the var parameter AYear.
    const int week = DateOf(a.number(0)).weekNumber(&year);
    a.set(1, Value::fromInt(year));
    return Value::fromInt(week);
}

// A date-time as milliseconds: whole days, then the time of day, which counts forward from
// midnight also for days before 1899-12-30 (a negative whole part).
int64_t Milliseconds(double dateTime)
{
    const double days = std::trunc(dateTime);
    // fabs keeps the time of day positive. For -1.25 this gives -86400000 + 21600000 = -64800000,
    // one day back plus six hours, whereas plain subtraction would give -1.25 days.
    const double time = std::fabs(dateTime - days);
    return int64_t(days) * 86400000 + int64_t(std::llround(time * 86400000.0));
}

// Whole units between two moments, in either order; years and months are average lengths.
Value Between(ScriptHost &host, HostCall &call, double unitMs)
{
    FunctionArgs a(host, call);
    const double now = a.number(0), then = a.number(1);
    // Values that are not finite or lie beyond 3e6 days raise EConvertError. The bound keeps the
    // millisecond counts far inside int64.
    if (!std::isfinite(now) || !std::isfinite(then) || std::fabs(now) > 3e6 || std::fabs(then) > 3e6)
        raiseError(QStringLiteral("Invalid date-time value"), QStringLiteral("EConvertError"));
    // llabs makes the order of the arguments irrelevant, and floor drops any partial unit. For
    // example, 1.0 and 2.75 are 1.75 days apart, so DaysBetween gives 1 and HoursBetween gives 42.
    const int64_t span = std::llabs(Milliseconds(now) - Milliseconds(then));
    return Value::fromInt(int64_t(std::floor(double(span) / unitMs)));
}
constexpr double kDayMs = 86400000.0;
Value YearsBetweenFn(ScriptHost &h, HostCall &c) { return Between(h, c, 365.25 * kDayMs); }
// 30.4375 is 365.25 / 12, the average month of the average year above.
Value MonthsBetweenFn(ScriptHost &h, HostCall &c) { return Between(h, c, 30.4375 * kDayMs); }
Value WeeksBetweenFn(ScriptHost &h, HostCall &c) { return Between(h, c, 7 * kDayMs); }
Value DaysBetweenFn(ScriptHost &h, HostCall &c) { return Between(h, c, kDayMs); }
Value HoursBetweenFn(ScriptHost &h, HostCall &c) { return Between(h, c, 3600000.0); }
Value MinutesBetweenFn(ScriptHost &h, HostCall &c) { return Between(h, c, 60000.0); }
Value SecondsBetweenFn(ScriptHost &h, HostCall &c) { return Between(h, c, 1000.0); }
Value MilliSecondsBetweenFn(ScriptHost &h, HostCall &c) { return Between(h, c, 1.0); }

// Calendar months forward or back, the day clamped to the target month, the time of day kept.
// The month count may come as any number (it is rounded) or numeric text.
Value IncMonthFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    const double dateTime = a.number(0);
    const int64_t months = a.integer(1);
    // Bounding both the date and the month count before decoding keeps the computed year small
    // enough for int.
    if (!std::isfinite(dateTime) || std::fabs(dateTime) > 3e6 || std::llabs(months) > 120000)
        raiseError(QStringLiteral("Invalid date-time value"), QStringLiteral("EConvertError"));
    int y = 0, m = 0, d = 0;
    pascal::datetime::decodeDate(std::trunc(dateTime), y, m, d);
    // Counting months from year 0 turns the shift into one division. March minus 4 months gives
    // 12Y + 2 - 4 = 12(Y-1) + 10, which is November of year Y-1.
    const int64_t total = int64_t(y) * 12 + (m - 1) + months;
    const int year = int(total / 12), month = int(total % 12) + 1;
    double date = 0;
    // The day is clamped before encoding: the 31st moved into a 30-day month becomes the 30th, and
    // moved into February it becomes the 28th or 29th.
    if (!pascal::datetime::encodeDate(year, month, std::min(d, pascal::datetime::daysInMonth(year, month)), date))
        raiseError(QStringLiteral("Invalid date"), QStringLiteral("EConvertError"));
    // Before 1899-12-30 the whole part is negative and the time of day still counts forward.
    const double time = std::fabs(dateTime - std::trunc(dateTime));
    return Value::fromDate(date < 0 ? date - time : date + time);
}

// The digest of the text's UTF-8 bytes.
Value StrToMd5Fn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    const QByteArray digest = QCryptographicHash::hash(a.text(0).toUtf8(), QCryptographicHash::Md5);
    // toHex gives lowercase digits, so the result is made into 32 upper-case hex digits.
    return Value::fromString(QString::fromLatin1(digest.toHex().toUpper()));
}

// Each row pairs the Pascal declaration that scripts see with the handler that reads its arguments
// by position. IncMonth declares its count as TDateTime, which is why a fractional count can
// arrive.
const FunctionRow kFunctions[] = {
    {"function SplitString(const S, Delimiters: string): array of string", SplitStringFn},
    {"function IntToHex(Value: Int64; Digits: Integer): string", IntToHexFn},
    {"function RGB(r, g, b: Integer): TColor", RgbFn},
    {"function StrToCurrency(s: string; DecimalSeparator: Char = '.'; ThousandSeparator: Char = ','): Currency",
     StrToCurrencyFn},
    {"function DecimalSeparator: string", DecimalSeparatorFn},
    {"function ToWords(value: real; currencyName: string = 'usd'; qDec: integer = 2; Fraction: boolean = false): string",
     ToWordsFn},
    {"function ToWordsRu(value: real; currencyName: string = 'rub'; qDec: integer = 2; Fraction: boolean = false): string",
     ToWordsRuFn},
    {"function Calculator(const Expression: string): variant", CalculatorFn},
    {"function WeekOfTheYear(const AValue: TDateTime): Word", WeekOfTheYearFn},
    {"function WeekOfTheYear2(const AValue: TDateTime; var AYear: Word): Word", WeekOfTheYear2Fn},
    {"function YearsBetween(const ANow, AThen: TDateTime): Integer", YearsBetweenFn},
    {"function MonthsBetween(const ANow, AThen: TDateTime): Integer", MonthsBetweenFn},
    {"function WeeksBetween(const ANow, AThen: TDateTime): Integer", WeeksBetweenFn},
    {"function DaysBetween(const ANow, AThen: TDateTime): Integer", DaysBetweenFn},
    {"function HoursBetween(const ANow, AThen: TDateTime): Int64", HoursBetweenFn},
    {"function MinutesBetween(const ANow, AThen: TDateTime): Int64", MinutesBetweenFn},
    {"function SecondsBetween(const ANow, AThen: TDateTime): Int64", SecondsBetweenFn},
    {"function MilliSecondsBetween(const ANow, AThen: TDateTime): Int64", MilliSecondsBetweenFn},
    {"function IncMonth(const DateTime: TDateTime; NumberOfMonths: TDateTime = 1): TDateTime", IncMonthFn},
    {"function StrToMD5(s: string): string", StrToMd5Fn},
};

} // namespace

// This group exposes the rows above under this name.
const Group kTextFunctionsGroup{.name = "text, number and date functions", .functions = kFunctions};

} // namespace quorix::script
