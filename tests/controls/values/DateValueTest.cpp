// Texts of the date picker and month calendar.
#include "controls/DateValue.h"

#include <gtest/gtest.h>

using namespace quorix;

TEST(DateValue, ParsesTheEnginesSqlDateForms)
{
    struct Case {
        const char *text;
        QDateTime value; // invalid: the text is no date
    };
    // Time-only texts take 1899-12-30 as their date; impossible days such as February 30, hours
    // past 23 and the dotted day-first form yield no value.
    const Case cases[] = {
        {"2017-05-01 00:00:00.000", QDateTime(QDate(2017, 5, 1), QTime(0, 0))},
        {"2017-05-01 14:05:30.250", QDateTime(QDate(2017, 5, 1), QTime(14, 5, 30, 250))},
        {"2017-05-01", QDateTime(QDate(2017, 5, 1), QTime(0, 0))},
        {"2017-05-01 14:05", QDateTime(QDate(2017, 5, 1), QTime(14, 5))},
        {"14:05:00", QDateTime(QDate(1899, 12, 30), QTime(14, 5))},
        {"1899-12-30 00:00:00.000", QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {"1899-12-30", QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {"00:00", QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {"", QDateTime()},
        {"no date", QDateTime()},
        {"2017-02-30", QDateTime()},
        {"2017-05-01 25:00", QDateTime()},
        {"01.05.2017", QDateTime()},
    };
    for (const Case &c : cases) {
        const auto parsed = datevalue::ParseSqlText(QString::fromLatin1(c.text));
        // An invalid expected value means ParseSqlText must return nothing at all, not some
        // fallback date.
        if (c.value.isValid()) {
            ASSERT_TRUE(parsed.has_value()) << c.text;
            EXPECT_EQ(*parsed, c.value) << c.text;
        } else {
            EXPECT_FALSE(parsed.has_value()) << c.text;
        }
    }
}

TEST(DateValue, CalendarTakesDayZeroForTextThatIsNoDate)
{
    // The date part is kept and the time dropped; text that is no date, empty text included, gives
    // 1899-12-30.
    EXPECT_EQ(datevalue::CalendarDate(QStringLiteral("2020-02-29 10:00:00.000")), QDate(2020, 2, 29));
    EXPECT_EQ(datevalue::CalendarDate(QStringLiteral("yesterday")), QDate(1899, 12, 30));
    EXPECT_EQ(datevalue::CalendarDate(QString()), QDate(1899, 12, 30));
}

TEST(DateValue, NowOfTheMonthYearKindIsTheFirstOfTheMonth)
{
    const QDateTime now(QDate(2026, 12, 13), QTime(1, 2, 3, 400));
    // Only the exact kind "dtkMonthYear" moves now to the first of its month at midnight, here
    // 2026-12-13 01:02:03.400 to 2026-12-01 00:00; other kinds return now unchanged.
    EXPECT_EQ(datevalue::NowFor(QStringLiteral("dtkMonthYear"), now), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    EXPECT_EQ(datevalue::NowFor(QStringLiteral("dtkDate"), now), now);
    EXPECT_EQ(datevalue::NowFor(QStringLiteral("dtkTime"), now), now);
    EXPECT_EQ(datevalue::NowFor(QStringLiteral("dtkmonthyear"), now), now); // kinds are exact
}
