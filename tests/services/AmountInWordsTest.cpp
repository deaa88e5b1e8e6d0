/*
 * Table-driven tests of the amount-in-words spellers, plus separate checks of their defaults,
 * their errors and their limits. Each AmountCase row feeds one parameterized test. That test sends
 * rows with language "ru" to ToWordsRu and all other rows to ToWords, requires success, and
 * compares the text byte for byte. The later tests check calls with the value alone, the error
 * text for negative and malformed input, the lower-level NumberToWordsEn/Ru spellers on digit
 * strings, and the range and non-finite cases.
 */
#include "services/AmountInWords.h"

#include "ExpectOk.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorix;
using namespace quorix::services;

namespace {

// One row of the table; name becomes the gtest instance suffix, so it must be unique and use only
// letters, digits and underscores.
struct AmountCase {
    const char *name;
    const char *language;
    double value;
    const char *currency;
    // Per the rows, 0, 1 and 7 decimals leave out the minor part, while 2, 3 and 6 print it
    // zero-padded to that width (21.5 with 3 gives 500).
    int decimals;
    // When true, the minor part is written over a power of ten: 3.07 with 2 decimals gives
    // "07/100".
    bool fraction;
    const char *expected;
};

// Every worked example of the amount-in-words rules, plus the plural and group boundaries.
const AmountCase kCases[] = {
    {"en_defaults", "en", 1234.5, "usd", 2, false,
     "One thousand two hundred thirty four dollars and 50 cents"},
    {"en_21_singular", "en", 21, "usd", 2, false, "Twenty one dollar and 00 cents"},
    {"ru_2_01", "ru", 2.01, "rub", 2, false, "Два рубля и 01 коп."},
    {"ru_5", "ru", 5, "rub", 2, false, "Пять рублей и 00 коп."},
    {"ru_1000", "ru", 1000, "rub", 2, false, "Одна тысяча рублей и 00 коп."},
    {"en_0_25", "en", 0.25, "usd", 2, false, "Null dollars and 25 cents"},
    {"ru_0", "ru", 0, "rub", 2, false, "Ноль рублей и 00 коп."},
    {"en_fraction", "en", 3.07, "usd", 2, true, "Three dollars and 07/100 cents"},
    {"en_other_currency", "en", 12.5, "eur", 2, false, "Twelve and 50"},
    {"ru_other_currency", "ru", 3, "", 2, false, "Три и 00"},
    {"en_0_999", "en", 0.999, "usd", 2, false, "Null dollar and 00 cents"},
    {"en_qdec0", "en", 7.6, "usd", 0, false, "Seven dollars"},
    {"en_qdec1", "en", 31.25, "usd", 1, false, "Thirty one dollar"},
    {"en_qdec3", "en", 21.5, "usd", 3, false, "Twenty one dollar and 500 cents"},
    {"en_qdec3_fraction", "en", 2.001, "usd", 3, true, "Two dollars and 001/1000 cent"},
    {"en_qdec6_fraction", "en", 4.25, "usd", 6, true, "Four dollars and 250000/1000000 cents"},
    {"en_qdec7_no_fraction", "en", 4.25, "usd", 7, false, "Four dollars"},
    {"en_11_many", "en", 111, "usd", 2, false, "One hundred eleven dollars and 00 cents"},
    {"en_one_cent", "en", 5.01, "USD", 2, false, "Five dollars and 01 cent"},
    {"en_rub", "en", 1.5, "rub", 2, false, "One ruble and 50 kopek"},
    {"en_teens", "en", 13014.15, "rub", 2, false,
     "Thirteen thousand fourteen rubles and 15 kopek"},
    {"en_tens", "en", 670080090, "usd", 2, false,
     "Six hundred seventy million eighty thousand ninety dollars and 00 cents"},
    {"en_milliards", "en", 1234567891.11, "usd", 2, false,
     "One milliard two hundred thirty four million five hundred sixty seven thousand eight "
     "hundred ninety one dollar and 11 cents"},
    {"en_round_half_up", "en", 0.125, "usd", 2, false, "Null dollars and 13 cents"},
    {"ru_usd_few", "ru", 3, "usd", 2, false, "Три доллара и 00 центов"},
    {"ru_usd_one", "ru", 1.01, "USD", 2, false, "Один доллар и 01 цент"},
    {"ru_41", "ru", 41, "rub", 2, false, "Сорок один рубль и 00 коп."},
    {"ru_12", "ru", 12, "rub", 2, false, "Двенадцать рублей и 00 коп."},
    {"ru_2000", "ru", 2000, "rub", 2, false, "Две тысячи рублей и 00 коп."},
    {"ru_22000", "ru", 22000, "rub", 2, false, "Двадцать две тысячи рублей и 00 коп."},
    {"ru_15000", "ru", 15000, "rub", 2, false, "Пятнадцать тысяч рублей и 00 коп."},
    {"ru_11000", "ru", 11000, "rub", 2, false, "Одиннадцать тысяч рублей и 00 коп."},
    {"ru_34000", "ru", 34000, "rub", 2, false, "Тридцать четыре тысячи рублей и 00 коп."},
    {"ru_5000000", "ru", 5000000, "rub", 2, false, "Пять миллионов рублей и 00 коп."},
    {"ru_hundreds", "ru", 987654, "rub", 2, false,
     "Девятьсот восемьдесят семь тысяч шестьсот пятьдесят четыре рубля и 00 коп."},
    {"ru_milliards", "ru", 1234567891.11, "rub", 2, false,
     "Один миллиард двести тридцать четыре миллиона пятьсот шестьдесят семь тысяч "
     "восемьсот девяносто один рубль и 11 коп."},
    {"ru_13_17", "ru", 317413, "rub", 2, false,
     "Триста семнадцать тысяч четыреста тринадцать рублей и 00 коп."},
    {"ru_fraction", "ru", 0.5, "rub", 2, true, "Ноль рублей и 50/100 коп."},
};

// An empty fixture; it only ties the parameter type to TEST_P.
class AmountInWordsTable : public testing::TestWithParam<AmountCase> {};

TEST_P(AmountInWordsTable, SpellsTheAmount)
{
    const AmountCase &c = GetParam();
    // Only the exact text "ru" selects the Russian speller; any other language falls through to
    // English.
    const auto result = QString::fromLatin1(c.language) == QLatin1String("ru")
                            ? ToWordsRu(c.value, QString::fromUtf8(c.currency), c.decimals, c.fraction)
                            : ToWords(c.value, QString::fromUtf8(c.currency), c.decimals, c.fraction);
    // Stops the test on failure, so the dereference on the next line only reads a successful
    // result.
    ASSERT_OK(result);
    EXPECT_EQ(result->toStdString(), std::string(c.expected));
}

// Names each instance after its row, e.g. Examples/AmountInWordsTable.SpellsTheAmount/en_defaults.
INSTANTIATE_TEST_SUITE_P(Examples, AmountInWordsTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AmountCase> &param) {
                             return std::string(param.param.name);
                         });

// With the value alone, both spellers must give two decimals, dollars and cents in English, and
// rubles in Russian.
TEST(AmountInWords, DefaultsAreTwoDecimalsUsdAndRub)
{
    EXPECT_EQ(ToWords(2.5)->toStdString(), "Two dollars and 50 cents");
    EXPECT_EQ(ToWordsRu(2.5)->toStdString(), "Два рубля и 50 коп.");
}

TEST(AmountInWords, NegativeValueFailsWithTheConversionError)
{
    // Every negative value fails in both languages with the same shape: a fixed prefix, a carriage
    // return, the padded integer text, a position and a period.
    for (double v : {-5.0, -0.5, -1234.56}) {
        for (const auto &r : {ToWords(v), ToWordsRu(v)}) {
            ASSERT_FALSE(r.ok()) << v;
            EXPECT_TRUE(r.error().startsWith(QStringLiteral("Ошибка преобразования строки в число:\r")))
                << r.error().toStdString();
            EXPECT_TRUE(r.error().endsWith(QLatin1Char('.')));
            EXPECT_TRUE(r.error().contains(QStringLiteral("в позиции "))) << r.error().toStdString();
        }
    }
    // The minus sign of -5 stands at position 11 of the 12-character integer text.
    EXPECT_EQ(ToWords(-5).error().toStdString(),
              "Ошибка преобразования строки в число:\r          -5в позиции 11.");
    // A negative zero is zero.
    EXPECT_EQ(ToWords(-0.0)->toStdString(), "Null dollars and 00 cents");
}

TEST(AmountInWords, SpellersRejectNonDigitsAndReadBlanksAsZero)
{
    // Leading blanks count as zeros, so "  12" spells twelve; in "1 1" the inner blank makes it
    // 101.
    EXPECT_EQ(NumberToWordsEn(QStringLiteral("  12"))->trimmed().toStdString(), "Twelve");
    EXPECT_EQ(NumberToWordsRu(QStringLiteral("1 1"))->trimmed().toStdString(), "Сто один");
    const auto bad = NumberToWordsRu(QStringLiteral("12x4"));
    ASSERT_FALSE(bad.ok());
    // "12x4" is padded to 12 characters, so the x sits at 1-based position 11.
    EXPECT_EQ(bad.error().toStdString(),
              "Ошибка преобразования строки в число:\r        12x4в позиции 11.");
    // Thirteen digits overflow the 12-character field and fail.
    EXPECT_FALSE(NumberToWordsEn(QStringLiteral("1234567890123")).ok());
}

TEST(AmountInWords, OutOfRangeAndNonFiniteValuesFailClearly)
{
    // 1e12 needs 13 integer digits and fails, while 999999999999, the largest 12-digit value,
    // succeeds.
    EXPECT_FALSE(ToWords(1e12).ok());
    EXPECT_FALSE(ToWords(std::numeric_limits<double>::quiet_NaN()).ok());
    EXPECT_FALSE(ToWordsRu(std::numeric_limits<double>::infinity()).ok());
    EXPECT_TRUE(ToWords(999999999999.0).ok());
}

} // namespace
