/*
 * Checks the grid's conversions between text and numeric number or date-time values under German
 * and American regional settings. Each table-driven test feeds its cases to one gridtext function
 * and streams the input on failure, so the failing case is named. Expected dates come from
 * EncodeDate, and the time of day is the fraction: 0.25 is 06:00 and 0.75 is 18:00.
 */
#include "controls/grid/GridText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorix;
using namespace quorix::gridtext;

namespace {

// Starts from a default FormatSettings rather than invariant(), and adds the time formats that the
// time cases read.
FormatSettings german()
{
    FormatSettings fs;
    fs.DecimalSeparator = QLatin1Char(',');
    fs.ThousandSeparator = QLatin1Char('.');
    fs.DateSeparator = QLatin1Char('.');
    fs.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    fs.LongTimeFormat = QStringLiteral("hh:nn:ss");
    fs.ShortTimeFormat = QStringLiteral("hh:nn");
    return fs;
}

// Dates are month-first and the long time uses a 12-hour clock; ShortTimeFormat keeps its default.
FormatSettings american()
{
    FormatSettings fs;
    fs.DecimalSeparator = QLatin1Char('.');
    fs.ThousandSeparator = QLatin1Char(',');
    fs.DateSeparator = QLatin1Char('/');
    fs.ShortDateFormat = QStringLiteral("m/d/yyyy");
    fs.LongTimeFormat = QStringLiteral("h:nn:ss am/pm");
    return fs;
}

// An invalid date fails the current test and yields 0.
double date(int y, int m, int d)
{
    double v = 0;
    EXPECT_TRUE(EncodeDate(y, m, d, v));
    return v;
}

} // namespace

// Only the regional decimal separator is read, and a thousand separator rejects the whole text:
// "1.234,5" gives nothing, not 1234.5.
TEST(GridText, NumbersReadWithTheRegionalDecimalSeparator)
{
    struct Case {
        const char *text;
        bool germanSettings;
        std::optional<double> expected;
    } cases[] = {
        {"1,5", true, 1.5},
        {" -2,25 ", true, -2.25},
        {"1.5", true, std::nullopt},   // the point is no decimal separator in German
        {"1.234,5", true, std::nullopt}, // grouping is not read
        {"1.5", false, 1.5},
        {"1,5", false, std::nullopt},
        {"1e3", false, 1000.0},
        {"", false, std::nullopt},
        {"-", false, std::nullopt},
        {"12abc", false, std::nullopt},
    };
    for (const Case &c : cases) {
        const auto got = ParseNumber(QString::fromUtf8(c.text), c.germanSettings ? german() : american());
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

// Separators follow the settings, ';' sections give the positive, negative and zero forms, and
// quoted text is copied as it is. -0.001 at two decimals loses its sign. An empty format writes
// 0.1 as 0,1 in German and 1e20 as 1E20.
TEST(GridText, NumbersShownByDisplayFormats)
{
    struct Case {
        double value;
        const char *format;
        bool germanSettings;
        const char *expected;
    } cases[] = {
        {1234.5, "#,##0.00", true, "1.234,50"},
        {1234.5, "#,##0.00", false, "1,234.50"},
        {-1234.5, "#,##0.00", false, "-1,234.50"},
        {0.5, "#.##", false, ".5"},
        {0.5, "0.##", false, "0.5"},
        {2, "0.##", false, "2"},
        {-3, "0;(0)", false, "(3)"},
        {0, "0.00;(0.00);'zero'", false, "zero"},
        {12.345, "'$'0.00", false, "$12.35"},
        {12, "0 'pcs'", false, "12 pcs"},
        {-0.001, "0.00", false, "0.00"},
        {1234567.0, "", true, "1234567"},
        {0.1, "", true, "0,1"},
        {1e20, "", false, "1E20"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FormatNumber(c.value, QString::fromUtf8(c.format), c.germanSettings ? german() : american()),
                  QString::fromUtf8(c.expected))
            << c.value << " " << c.format;
    }
}

// The year 2026 is passed as the current year, so no case depends on the clock: "17" becomes 2017
// and "80" becomes 1980. 31 February, ISO order and trailing text are all rejected.
TEST(GridText, DatesReadInTheOrderOfTheShortDateFormat)
{
    struct Case {
        const char *text;
        bool germanSettings;
        std::optional<double> expected;
    } cases[] = {
        {"01.02.2017", true, date(2017, 2, 1)},
        {"1.2.17", true, date(2017, 2, 1)},
        {"1.2.80", true, date(1980, 2, 1)}, // two-digit years within 50 years of now
        {"01.02", true, date(2026, 2, 1)},  // no year: the current one
        {"31.02.2017", true, std::nullopt},
        {"2017-02-01", true, std::nullopt},
        {"2/1/2017", false, date(2017, 2, 1)},
        {"01.02.2017x", true, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseDate(QString::fromUtf8(c.text), c.germanSettings ? german() : american(), 2026), c.expected)
            << c.text;
}

// An hour past 23 or a minute past 59 is rejected. SqlDateTimeText always writes milliseconds, and
// a bare time falls on 1899-12-30. DateTimeToText drops a midnight time.
TEST(GridText, TimesAndDateTimes)
{
    const FormatSettings de = german();
    EXPECT_DOUBLE_EQ(*ParseTime(u"12:00", de), 0.5);
    EXPECT_DOUBLE_EQ(*ParseTime(u"6:00:00", de), 0.25);
    EXPECT_DOUBLE_EQ(*ParseTime(u"6:00 pm", de), 0.75);
    EXPECT_FALSE(ParseTime(u"25:00", de));
    EXPECT_FALSE(ParseTime(u"12:61", de));
    EXPECT_DOUBLE_EQ(*ParseDateTime(u"01.02.2017 06:00", de, 2026), date(2017, 2, 1) + 0.25);
    EXPECT_DOUBLE_EQ(*ParseDateTime(u"01.02.2017", de, 2026), date(2017, 2, 1));
    EXPECT_FALSE(ParseDateTime(u"01.02.2017 x", de, 2026));

    EXPECT_EQ(SqlDateTimeText(date(2017, 2, 1)), QStringLiteral("2017-02-01 00:00:00.000"));
    EXPECT_EQ(SqlDateTimeText(0.75), QStringLiteral("1899-12-30 18:00:00.000"));
    EXPECT_EQ(DateTimeToText(date(2017, 2, 1), de), QStringLiteral("01.02.2017"));
    EXPECT_EQ(DateTimeToText(date(2017, 2, 1) + 0.75, de), QStringLiteral("01.02.2017 18:00:00"));
    // After hh, mm means minutes, so 0.5 on 1 February gives 12:00 rather than 12:02.
    EXPECT_EQ(FormatDateTime(QStringLiteral("h:nn am/pm"), 0.75, american()), QStringLiteral("6:00 pm"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy/mm/dd hh:mm"), date(2017, 2, 1) + 0.5, american()),
              QStringLiteral("2017/02/01 12:00"));
}

// Only ISO forms are read: a date, a date and time joined by a space or 'T', or a bare time.
TEST(GridText, StoredDateTimesFromTheDatabase)
{
    EXPECT_DOUBLE_EQ(*ParseStoredDateTimeBytes("2017-02-01"), date(2017, 2, 1));
    EXPECT_DOUBLE_EQ(*ParseStoredDateTimeBytes("2017-02-01 06:00:00.000"), date(2017, 2, 1) + 0.25);
    EXPECT_DOUBLE_EQ(*ParseStoredDateTimeBytes("2017-02-01T18:00:00"), date(2017, 2, 1) + 0.75);
    EXPECT_DOUBLE_EQ(*ParseStoredDateTimeBytes("12:00"), 0.5);
    EXPECT_FALSE(ParseStoredDateTimeBytes("01.02.2017"));
    EXPECT_FALSE(ParseStoredDateTimeBytes("2017-02-30"));
    EXPECT_FALSE(ParseStoredDateTimeBytes("2017-02-01 25:00:00"));
}
