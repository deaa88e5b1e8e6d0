/*
 * Spells money amounts in English or Russian words. AmountToWords formats the value twice. Its
 * truncated integer part becomes 12-column text, which NumberToWordsEn or NumberToWordsRu read
 * through ReadDigits as four three-digit groups: milliards, millions, thousands and units. Its
 * rounded fixed-point text supplies the digits that pick the currency's plural form from FormsOf,
 * and the decimals that are appended as digits. Every failure, whether a bad character or a
 * non-finite or too-large amount, returns as an Error in the Expected result.
 */
#include "services/AmountInWords.h"

#include <QStringList>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace quorix::services {

namespace {

// Digit words, index 1..9 (index 0 unused).
const std::array<QString, 10> &EnglishDigits()
{
    static const std::array<QString, 10> words = {
        QString(), QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
        QStringLiteral("four"), QStringLiteral("five"), QStringLiteral("six"),
        QStringLiteral("seven"), QStringLiteral("eight"), QStringLiteral("nine")};
    return words;
}

const std::array<QString, 10> &RussianDigits()
{
    static const std::array<QString, 10> words = {
        QString(), QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три"),
        QStringLiteral("четыре"), QStringLiteral("пять"), QStringLiteral("шесть"),
        QStringLiteral("семь"), QStringLiteral("восемь"), QStringLiteral("девять")};
    return words;
}

// Unit suffixes with their leading blank. The three major forms are chosen by the amount's last
// two integer digits, and the two minor forms by the fraction; English uses the same plural for
// few and many.
struct CurrencyForms {
    QString one, few, many, minorOne, minorMany;
};

// The currency is matched case-insensitively. Any other name returns all-empty forms, so the words
// get no unit names.
CurrencyForms FormsOf(const QString &currency, bool russian)
{
    const QString name = currency.toLower();
    if (name == QLatin1String("usd")) {
        if (russian)
            return {QStringLiteral(" доллар"), QStringLiteral(" доллара"),
                    QStringLiteral(" долларов"), QStringLiteral(" цент"),
                    QStringLiteral(" центов")};
        return {QStringLiteral(" dollar"), QStringLiteral(" dollars"), QStringLiteral(" dollars"),
                QStringLiteral(" cent"), QStringLiteral(" cents")};
    }
    if (name == QLatin1String("rub")) {
        if (russian)
            return {QStringLiteral(" рубль"), QStringLiteral(" рубля"), QStringLiteral(" рублей"),
                    QStringLiteral(" коп."), QStringLiteral(" коп.")};
        return {QStringLiteral(" ruble"), QStringLiteral(" rubles"), QStringLiteral(" rubles"),
                QStringLiteral(" kopek"), QStringLiteral(" kopek")};
    }
    return {};
}

// The 12-character, blank-padded digit text and its digits (blank = 0); fails on any other
// character with the message the designer's users know.
Expected<std::array<int, 12>> ReadDigits(const QString &digits)
{
    // Longer text is refused before padding; twelve digits reach 999 999 999 999, the same limit
    // AmountToWords enforces.
    if (digits.size() > 12)
        return Error{QStringLiteral("The number %1 has more than 12 digits.").arg(digits.trimmed())};
    // Right-justifying keeps the units digit at index 11: "1200" becomes eight blanks then 1200,
    // which reads as groups 000, 000, 001 and 200.
    const QString padded = digits.rightJustified(12, QLatin1Char(' '));
    std::array<int, 12> values{};
    // A minus sign or a decimal point ends the loop with an error that gives the 1-based position
    // in the padded text.
    for (int i = 0; i < 12; ++i) {
        const QChar c = padded.at(i);
        if (c == QLatin1Char(' '))
            values[i] = 0;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            values[i] = c.unicode() - '0';
        else
            return Error{QStringLiteral("Ошибка преобразования строки в число:\r%1в позиции %2.")
                             .arg(padded)
                             .arg(i + 1)};
    }
    return values;
}

bool AllZero(const std::array<int, 12> &d)
{
    for (int v : d)
        if (v != 0)
            return false;
    return true;
}

// Only the first character is uppercased, and only when it is among letters, the initials the
// digit words can start with; a leading blank is left as is.
QString CapitaliseFirst(QString text, const QString &letters)
{
    if (!text.isEmpty() && letters.contains(text.at(0)))
        text[0] = text.at(0).toUpper();
    return text;
}

// V in fixed-point notation with the given decimals, rounded half away from zero on the
// exact binary value (so 0.125 gives "0.13" as a cashier expects, 0.999 gives "1.00").
std::string FixedPoint(double value, int decimals)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.60f", std::fabs(value));
    std::string exact(buf);
    const auto point = exact.find('.');
    std::string intPart = exact.substr(0, point);
    std::string fracPart = exact.substr(point + 1);
    // The first dropped digit of the 60-digit exact expansion decides rounding, so 1.005, stored
    // as 1.00499999999999989..., gives 1.00.
    const bool roundUp = fracPart[static_cast<size_t>(decimals)] >= '5';
    std::string digits = intPart + fracPart.substr(0, static_cast<size_t>(decimals));
    // A carry turns trailing nines into zeros, and a new leading 1 is inserted when every digit
    // was 9. For example, 99.996 with 2 decimals turns digits "9999" into "10000", which becomes
    // "100.00".
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9') {
            digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[static_cast<size_t>(i)];
    }
    // intLen counts the integer digits after any carry, so an inserted leading 1 lands in the
    // integer part.
    const size_t intLen = digits.size() - static_cast<size_t>(decimals);
    std::string out = digits.substr(0, intLen);
    if (decimals > 0)
        out += '.' + digits.substr(intLen);
    // The sign comes from the original value; a negative zero fails this test and gets no minus.
    if (value < 0)
        out.insert(out.begin(), '-');
    return out;
}

} // namespace

Expected<QString> NumberToWordsEn(const QString &digits)
{
    auto read = ReadDigits(digits);
    if (!read)
        return Error{read.error()};
    const auto &d = *read;
    const auto &words = EnglishDigits();
    if (AllZero(d))
        return QStringLiteral("Null");
    static const std::array<QString, 4> groupWords = {
        QStringLiteral("milliard"), QStringLiteral("million"), QStringLiteral("thousand"),
        QString()};
    QString result;
    // Groups run from milliards (index 0) down to units. An all-zero group is skipped whole, so
    // 1000005 reads "One million five" with no thousand word.
    for (int g = 0; g < 4; ++g) {
        const int h = d[g * 3], t = d[g * 3 + 1], u = d[g * 3 + 2];
        if (h == 0 && t == 0 && u == 0)
            continue;
        QString part;
        if (h > 0)
            part += words[h] + QStringLiteral(" hundred ");
        // A tens digit of 1 makes a teen from the units digit. The irregular teens are listed, and
        // the rest add "teen" to the digit word, as 4 gives "fourteen".
        if (t == 1) {
            switch (u) {
            case 0: part += QStringLiteral("ten "); break;
            case 1: part += QStringLiteral("eleven "); break;
            case 2: part += QStringLiteral("twelve "); break;
            case 3: part += QStringLiteral("thirteen "); break;
            case 5: part += QStringLiteral("fifteen "); break;
            case 8: part += QStringLiteral("eighteen "); break;
            default: part += words[u] + QStringLiteral("teen "); break;
            }
        } else {
            switch (t) {
            case 0: break;
            case 2: part += QStringLiteral("twenty "); break;
            case 3: part += QStringLiteral("thirty "); break;
            case 4: part += QStringLiteral("forty "); break;
            case 5: part += QStringLiteral("fifty "); break;
            case 8: part += QStringLiteral("eighty "); break;
            // Six, seven and nine take their digit word plus "ty".
            default: part += words[t] + QStringLiteral("ty "); break;
            }
            if (u > 0)
                part += words[u] + QLatin1Char(' ');
        }
        // Each group leaves a trailing blank, and the units group leaves two because its group
        // word is empty; callers trim.
        result += part + groupWords[g] + QLatin1Char(' ');
    }
    return CapitaliseFirst(result, QStringLiteral("otfsen"));
}

Expected<QString> NumberToWordsRu(const QString &digits)
{
    auto read = ReadDigits(digits);
    if (!read)
        return Error{read.error()};
    const auto &d = *read;
    const auto &words = RussianDigits();
    const QString capitals = QStringLiteral("одтчпшсвн");
    if (AllZero(d))
        return CapitaliseFirst(QStringLiteral("ноль"), capitals);
    QString result;
    for (int g = 0; g < 4; ++g) {
        const int h = d[g * 3], t = d[g * 3 + 1], u = d[g * 3 + 2];
        if (h == 0 && t == 0 && u == 0)
            continue;
        // Hundreds 1 and 2 have words of their own, while 3-4 and 5-9 add different endings to the
        // digit word.
        QString hundreds;
        if (h == 1)
            hundreds = QStringLiteral("сто ");
        else if (h == 2)
            hundreds = QStringLiteral("двести ");
        else if (h == 3 || h == 4)
            hundreds = words[h] + QStringLiteral("ста ");
        else if (h >= 5)
            hundreds = words[h] + QStringLiteral("сот ");

        QString tens, units;
        // For units 4 to 9 the digit word loses its last letter before the teen ending is added;
        // units 1 and 3 keep the whole word.
        if (t == 1) {
            if (u == 0)
                tens = QStringLiteral("десять ");
            else if (u == 1 || u == 3)
                tens = words[u] + QStringLiteral("надцать ");
            else if (u == 2)
                tens = QStringLiteral("двенадцать ");
            else
                tens = words[u].chopped(1) + QStringLiteral("надцать ");
        } else {
            if (t == 2 || t == 3)
                tens = words[t] + QStringLiteral("дцать ");
            else if (t == 4)
                tens = QStringLiteral("сорок ");
            else if (t >= 5 && t <= 8)
                tens = words[t] + QStringLiteral("десят ");
            else if (t == 9)
                tens = QStringLiteral("девяносто ");
            if (u > 0)
                units = words[u] + QLatin1Char(' ');
        }

        // Thousand takes feminine agreement: for units 1 and 2, outside the teens, the digit word
        // is replaced by feminine forms together with the noun. A tens digit of 1, or units of 0
        // or 5-9, take the many form, and units 3-4 the few form.
        if (g == 2) { // thousands
            if (t == 1 || u == 0 || u > 4)
                units += QStringLiteral("тысяч");
            else if (u == 1)
                units = QStringLiteral("одна тысяча");
            else if (u == 2)
                units = QStringLiteral("две тысячи");
            else
                units += QStringLiteral("тысячи");
        } else if (g < 2) { // milliards, millions
            // Units of 1 add no ending, 2-4 add the few ending, and the teens, 0 and 5-9 add the
            // many ending. The units group (g == 3) gets no group word.
            units += g == 0 ? QStringLiteral("миллиард") : QStringLiteral("миллион");
            if (t == 1 || u == 0 || u > 4)
                units += QStringLiteral("ов");
            else if (u >= 2)
                units += QStringLiteral("а");
        }
        result += hundreds + tens + units + QLatin1Char(' ');
    }
    return CapitaliseFirst(result, capitals);
}

Expected<QString> AmountToWords(double value, const QString &currency, int decimals,
                                bool fraction, const QString &language)
{
    // Any language other than "ru" (in any case) gives English.
    const bool russian = language.compare(QLatin1String("ru"), Qt::CaseInsensitive) == 0;
    if (!std::isfinite(value))
        return Error{QStringLiteral("The amount is not a finite number.")};
    if (value == 0)
        value = 0; // a negative zero is no negative amount
    // The check comes before formatting so that trunc(value) fits the 12 columns that ReadDigits
    // accepts.
    if (std::fabs(value) >= 1e12)
        return Error{QStringLiteral("The amount %1 is too large to be written in words (at most "
                                    "12 integer digits).")
                         .arg(value, 0, 'f', 0)};
    // More decimals than a double carries only adds noise; none are appended beyond 6 anyway.
    const int n = decimals < 0 ? 0 : (decimals > 20 ? 20 : decimals);

    const QString s = QString::fromStdString(FixedPoint(value, n)).rightJustified(15, QLatin1Char(' '));
    char intBuf[64];
    // The integer words come from the truncated value, while the plural form and the fraction come
    // from the rounded text s. "%12.0f" right-aligns the value to the 12 columns ReadDigits
    // expects; a negative value prints a minus sign there, and ReadDigits fails on it.
    std::snprintf(intBuf, sizeof intBuf, "%12.0f", std::trunc(value));
    const QString i = QString::fromLatin1(intBuf);

    auto spelled = russian ? NumberToWordsRu(i) : NumberToWordsEn(i);
    if (!spelled)
        return spelled;
    QString result = spelled->trimmed();

    // Plural class from the tens and units digits just before the decimal point of S.
    const qsizetype point = n > 0 ? s.indexOf(QLatin1Char('.')) : s.size();
    auto digitAt = [&](qsizetype pos) {
        if (pos < 0 || pos >= s.size())
            return 0;
        const QChar c = s.at(pos);
        return c.isDigit() ? c.unicode() - '0' : 0;
    };
    // digitAt counts blanks as 0. For 21.50, tens 2 and units 1 give the singular form; 11 has
    // tens 1 and gives the many form; 102 gives the few form.
    const int tens = digitAt(point - 2), units = digitAt(point - 1);
    const CurrencyForms forms = FormsOf(currency, russian);
    if (tens == 1)
        result += forms.many;
    else if (units == 1)
        result += forms.one;
    else if (units >= 2 && units <= 4)
        result += forms.few;
    else
        result += forms.many;

    // Fractions with 0, 1 or more than 6 decimals add nothing after the currency name.
    if (n >= 2 && n <= 6) {
        const QString fractionDigits = s.mid(point + 1, n);
        result += russian ? QStringLiteral(" и ") : QStringLiteral(" and ");
        result += fractionDigits;
        if (fraction)
            result += QLatin1String("/1") + QString(n, QLatin1Char('0'));
        // The minor singular applies only when the fraction is n-1 zeros followed by 1: "01" for 2
        // decimals, "001" for 3. An amount ending in .11 takes the plural.
        const bool minorOne = fractionDigits == QString(n - 1, QLatin1Char('0')) + QLatin1Char('1');
        result += minorOne ? forms.minorOne : forms.minorMany;
    }
    return result;
}

Expected<QString> ToWords(double value, const QString &currency, int decimals, bool fraction)
{
    return AmountToWords(value, currency, decimals, fraction, QStringLiteral("en"));
}

Expected<QString> ToWordsRu(double value, const QString &currency, int decimals, bool fraction)
{
    return AmountToWords(value, currency, decimals, fraction, QStringLiteral("ru"));
}

} // namespace quorix::services
