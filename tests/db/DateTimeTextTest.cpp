// Reading back stored dates and times, and the date-time value they become.
#include "TestEngine.h"
#include "db/DateTimeText.h"

#include <gtest/gtest.h>

using namespace quorix;
using namespace quorix::db;

namespace {

// One minute as a fraction of a day, which has 1440 minutes.
constexpr double kMinute = 1.0 / 1440.0;

} // namespace

// Day 0 is 1899-12-30, and the time of day adds a fraction. For example, 2017-03-05 14:30 is 42799
// plus 870 minutes. Before day 0 the fraction goes away from zero, so 06:00 on 1899-12-29 is
// -1.25, not -0.75. Each case is checked in both directions.
TEST(DateTimeText, ValuesCountDaysFrom1899)
{
    struct Case {
        QDateTime at;
        double value;
    };
    const Case cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 2.0},
        {QDateTime(QDate(2017, 3, 5), QTime(0, 0)), 42799.0},
        {QDateTime(QDate(2017, 3, 5), QTime(14, 30)), 42799.0 + 870 * kMinute},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(DateTimeToValue(c.at), c.value, 1e-9) << qPrintable(c.at.toString(Qt::ISODate));
        EXPECT_EQ(ValueToDateTime(c.value), c.at) << c.value;
    }
    // An invalid date-time gives 0. A value too large for a date, or NaN, gives an invalid
    // QDateTime.
    EXPECT_EQ(DateTimeToValue(QDateTime()), 0.0);
    EXPECT_FALSE(ValueToDateTime(1e300).isValid());
    EXPECT_FALSE(ValueToDateTime(std::nan("")).isValid());
}

TEST(DateTimeText, ParseStoredDateTime)
{
    test::TestEngine t; // pins the decimal separator and the clock's century
    t.engine().Format.DecimalSeparator = QLatin1Char(',');
    // The fixed clock in 2026 decides the century of a two-digit year. Here 76 and 90 fall in the
    // 1900s, while 75 and 17 fall in the 2000s.
    t.engine().setClock([] { return QDateTime(QDate(2026, 6, 1), QTime(12, 0)); });
    struct Case {
        QString text;
        QDateTime expected; // invalid: the text gives 0
    };
    // The accepted forms include a single-digit month, day or hour, extra spaces, a date alone,
    // AM/PM, and one to three fraction digits. With the comma separator, the digits after it count
    // as milliseconds, so ",5" is 5 ms. All other forms give 0, among them a T separator, dots,
    // slashes, impossible dates, hour 24, minute 60, four fraction digits, 13 PM, trailing text
    // and a five-digit year.
    const Case cases[] = {
        {"2017-03-05 14:30:00.000", QDateTime(QDate(2017, 3, 5), QTime(14, 30))},
        {"2017-03-05 14:30:00.123", QDateTime(QDate(2017, 3, 5), QTime(14, 30, 0, 123))},
        {"2017-03-05 14:30:00,5", QDateTime(QDate(2017, 3, 5), QTime(14, 30, 0, 5))},
        {"2017-03-05 14:30:59", QDateTime(QDate(2017, 3, 5), QTime(14, 30, 59))},
        {"2017-03-05 14:30", QDateTime(QDate(2017, 3, 5), QTime(14, 30))},
        {"2017-3-5 9:05", QDateTime(QDate(2017, 3, 5), QTime(9, 5))},
        {"  2017-03-05   14:30:00.000  ", QDateTime(QDate(2017, 3, 5), QTime(14, 30))},
        {"2017-03-05", QDateTime(QDate(2017, 3, 5), QTime(0, 0))},
        {"2017-03-05 02:30:00 PM", QDateTime(QDate(2017, 3, 5), QTime(14, 30))},
        {"2017-03-05 12:10 am", QDateTime(QDate(2017, 3, 5), QTime(0, 10))},
        {"17-03-05", QDateTime(QDate(2017, 3, 5), QTime(0, 0))},
        {"90-03-05", QDateTime(QDate(1990, 3, 5), QTime(0, 0))},
        {"76-03-05", QDateTime(QDate(1976, 3, 5), QTime(0, 0))},
        {"75-03-05", QDateTime(QDate(2075, 3, 5), QTime(0, 0))},
        {"1899-12-29 06:00", QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {"05.03.2017", {}},
        {"2017-03-05T14:30:00", {}},
        {"2017-02-30", {}},
        {"0000-00-00 00:00:00", {}},
        {"2017-03-05 24:00:00", {}},
        {"2017-03-05 14:60", {}},
        {"2017-03-05 14:30:00.1234", {}},
        {"2017-03-05 13:00 PM", {}},
        {"2017-03-05 14:30:00.000 x", {}},
        {"2017/03/05", {}},
        {"", {}},
        {"   ", {}},
        {"-", {}},
        {"99999-01-01", {}},
    };
    for (const Case &c : cases) {
        // A case with an invalid expected value must parse to 0.
        const double expected = c.expected.isValid() ? DateTimeToValue(c.expected) : 0.0;
        EXPECT_NEAR(ParseStoredDateTime(c.text), expected, 1e-9) << qPrintable(c.text);
    }
    // the time alone, as a TIME column reads back
    EXPECT_NEAR(ParseStoredDateTime("14:30:00"), 870 * kMinute, 1e-9);
    EXPECT_NEAR(ParseStoredDateTime("00:00:01.500"), 1.5 / 86400.0, 1e-12);
    // An hour above 23 in a time alone also gives 0.
    EXPECT_EQ(ParseStoredDateTime("25:00:00"), 0.0);
}
