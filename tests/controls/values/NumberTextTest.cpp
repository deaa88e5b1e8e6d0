// Number entry of the edit: typed keys, cleaning, display, reading and pasting.
#include "controls/NumberText.h"

#include <gtest/gtest.h>

using namespace quorix;
using namespace quorix::number;

namespace {

FormatSettings settings(QChar decimal, QChar thousand)
{
    FormatSettings f = FormatSettings::invariant();
    f.DecimalSeparator = decimal;
    f.ThousandSeparator = thousand;
    return f;
}

// Types the keys one by one at the end of the text, as the edit would.
QString typeKeys(const QString &keys, QChar decimal)
{
    QString text;
    for (const QChar key : keys) {
        if (const auto entered = FilterKey(key, text, int(text.size()), decimal))
            text += *entered;
    }
    return text;
}

} // namespace

TEST(NumberText, TypedKeys)
{
    struct Case {
        const char *keys;
        char decimal;
        const char *text;
    };
    const Case cases[] = {
        {"12..5", '.', "12.5"},     // two "." give one separator
        {"12,,5", '.', "12.5"},     // "," enters the control's separator
        {"12.,5", ',', "12,5"},
        {"1-2", '.', "12"},         // "-" after a digit is ignored
        {"-12", '.', "-12"},
        {"--12", '.', "-12"},
        {"1a2 b3e", '.', "123"},    // letters and blanks are dropped
        {"+5", '.', "5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(typeKeys(QString::fromLatin1(c.keys), QLatin1Char(c.decimal)), QString::fromLatin1(c.text)) << c.keys;

    // The control characters pass untouched.
    for (const char16_t control : {kBackspace, kCtrlC, kCtrlV, kCtrlZ})
        EXPECT_EQ(FilterKey(QChar(control), QStringLiteral("1.5"), 3, QLatin1Char('.')), QChar(control));
    // "-" is taken at the start only when the text has none yet, whatever the caret did before.
    EXPECT_EQ(FilterKey(QLatin1Char('-'), QStringLiteral("12"), 0, QLatin1Char('.')), QLatin1Char('-'));
    EXPECT_EQ(FilterKey(QLatin1Char('-'), QStringLiteral("-12"), 0, QLatin1Char('.')), std::nullopt);
    EXPECT_EQ(FilterKey(QLatin1Char('-'), QStringLiteral("12"), 1, QLatin1Char('.')), std::nullopt);
}

TEST(NumberText, Cleaning)
{
    const Decoration money{QStringLiteral("$ "), QStringLiteral(" USD")};
    struct Case {
        const char *text;
        char decimal;
        bool separatorPresent;
        bool minusForbidden;
        const char *clean;
    };
    const Case cases[] = {
        {"$ 1,234.50 USD", '.', false, false, "1234.50"},
        {"$ 1.234,50 USD", ',', false, false, "1234,50"},
        {"$ -1,234.50 USD", '.', false, false, "-1234.50"},
        {"$  USD", '.', false, false, "0"},         // nothing left: "0"
        {"", '.', false, false, "0"},
        {".5", '.', false, false, "0.5"},          // a leading separator gets its zero
        {"1.2.3", '.', false, false, "1.23"},      // only the first separator stays
        {"1.5", '.', true, false, "15"},           // a separator is there already
        {"-15", '.', false, true, "15"},           // minus forbidden
        {"1-5", '.', false, false, "15"},          // a minus that does not lead is dropped
        {"12 345 abc", '.', false, false, "12345"},
        {"USD 5", '.', false, false, "5"},         // the suffix only counts at the end
    };
    for (const Case &c : cases)
        EXPECT_EQ(Clean(QString::fromLatin1(c.text), money, QLatin1Char(c.decimal), c.separatorPresent, c.minusForbidden),
                  QString::fromLatin1(c.clean))
            << c.text;
}

TEST(NumberText, Formatting)
{
    const Decoration money{QStringLiteral("$ "), QStringLiteral(" USD")};
    const Decoration none;
    struct Case {
        double value;
        int accuracy;
        bool grouping;
        char decimal;
        char thousand;
        bool decorated;
        const char *text;
    };
    const Case cases[] = {
        {1234.5, 2, true, '.', ',', true, "$ 1,234.50 USD"},
        {1234.5, 2, true, ',', '.', true, "$ 1.234,50 USD"},
        {1234.5, 2, false, '.', ',', true, "$ 1234.50 USD"},
        {1234567.891, 1, true, '.', ' ', false, "1 234 567.9"},
        {-1234.5, 2, true, '.', ',', false, "-1,234.50"},
        {-0.001, 2, true, '.', ',', false, "0.00"},   // rounds to zero: no minus
        {999.996, 2, true, '.', ',', false, "1,000.00"},
        {12, 0, true, '.', ',', false, "12"},
        {100, 2, true, '.', ',', false, "100.00"},
        {5, -3, false, '.', ',', false, "5"},         // a negative accuracy shows no decimals
    };
    for (const Case &c : cases)
        EXPECT_EQ(Format(c.value, c.accuracy, c.grouping, c.decorated ? money : none,
                         settings(QLatin1Char(c.decimal), QLatin1Char(c.thousand))),
                  QString::fromLatin1(c.text))
            << c.value;
}

TEST(NumberText, GeneralFormatAndParsing)
{
    EXPECT_EQ(General(1234.5, settings(QLatin1Char('.'), QLatin1Char(','))), "1234.5");
    EXPECT_EQ(General(1234.5, settings(QLatin1Char(','), QLatin1Char('.'))), "1234,5");
    EXPECT_EQ(General(-0.0, settings(QLatin1Char('.'), QLatin1Char(','))), "0");

    struct Case {
        const char *text;
        char decimal;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"12,5", ',', 12.5},
        {"12,5", '.', std::nullopt},
        {"12.5", '.', 12.5},
        {"  -3.25 ", '.', -3.25},
        {"+7", '.', 7.0},
        {"1e3", '.', 1000.0},
        {".5", '.', 0.5},
        {"5.", '.', 5.0},
        {"1,234.5", '.', std::nullopt},  // grouping is not a number
        {"", '.', std::nullopt},
        {"-", '.', std::nullopt},
        {"1e", '.', std::nullopt},
        {"abc", '.', std::nullopt},
        {"1e999", '.', std::nullopt},    // out of range
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Parse(QString::fromLatin1(c.text), QLatin1Char(c.decimal)), c.value) << c.text;
        EXPECT_EQ(ParseOrZero(QString::fromLatin1(c.text), QLatin1Char(c.decimal)), c.value.value_or(0.0)) << c.text;
    }
}

TEST(NumberText, SeparatorsOfPastedText)
{
    struct Case {
        const char *text;
        char decimal;
        const char *result;
    };
    const Case cases[] = {
        {"1,234.50", '.', "1234.50"},
        {"1,234.50", ',', "1234,50"},
        {"1.234,50", '.', "1234.50"},
        {"1.234,50", ',', "1234,50"},
        {"12,5", '.', "12.5"},
        {"12.5", ',', "12,5"},
        {"1.234.567", ',', "1234567"},
        {"1,234,567.5", ',', "1234567,5"},
        {"42", '.', "42"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NormalizeSeparators(QString::fromLatin1(c.text), QLatin1Char(c.decimal)), QString::fromLatin1(c.result)) << c.text;
}

TEST(NumberText, Pasting)
{
    const Decoration money{QStringLiteral("$ "), QStringLiteral(" USD")};
    struct Case {
        const char *text;
        int selStart;
        int selLength;
        int caret;
        const char *clipboard;
        char decimal;
        const char *result;
        int resultCaret;
    };
    const Case cases[] = {
        {"", -1, 0, 0, "$ 1,234.50 USD", '.', "1234.50", 7},
        {"", -1, 0, 0, "1.234,5", ',', "1234,5", 6},   // "." becomes "," and grouping goes
        {"12", -1, 0, 2, "3.5", '.', "123.5", 5},
        {"1.5", -1, 0, 3, "2.5", '.', "1.525", 5},     // a second separator is dropped
        {"15", -1, 0, 1, "-3", '.', "135", 2},         // a minus inside the text is dropped
        {"-15", -1, 0, 3, "-3", '.', "-153", 4},
        {"15", -1, 0, 0, "-3", '.', "-315", 2},        // at the start the pasted minus leads
        {"-15", -1, 0, 0, "-3", '.', "-315", 2},       // and the old one goes
        {"1999", 1, 3, 4, "23", '.', "123", 3},        // the selection is replaced
        {"1.5", 1, 1, 2, ".25", '.', "10.255", 5},     // the selected separator goes
        {".5", -1, 0, 0, "abc", '.', "0.5", 1},        // a leading separator gets its zero
        {"5", -1, 0, 0, ".5", '.', "0.55", 3},
        {"", -1, 0, 0, "1,234,567", '.', "1234567", 7}, // repeated commas group digits
        {"", -1, 0, 0, "12,5", '.', "12.5", 4},        // a single comma separates decimals
        {"12", -1, 0, 2, "abc", '.', "12", 2},
    };
    for (const Case &c : cases) {
        const auto r = Paste(QString::fromLatin1(c.text), c.selStart, c.selLength, c.caret,
                             QString::fromLatin1(c.clipboard), money, QLatin1Char(c.decimal));
        ASSERT_TRUE(r.has_value()) << c.text << " + " << c.clipboard;
        EXPECT_EQ(r->text, QString::fromLatin1(c.result)) << c.text << " + " << c.clipboard;
        EXPECT_EQ(r->caret, c.resultCaret) << c.text << " + " << c.clipboard;
    }
    EXPECT_FALSE(Paste(QStringLiteral("12"), -1, 0, 2, QString(), money, QLatin1Char('.')).has_value());
}
