// The SQL literals of data-aware controls, per dialect.
#include "controls/SqlLiteral.h"
#include "db/Dialect.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <limits>

using namespace quorix;
using quorix::db::Dialect;

// Each case pairs an input text with the expected literal for each dialect. Both dialects double a
// single quote and wrap the text in single quotes. Only MySQL also puts a backslash before a
// backslash or a double quote. Carriage return and line feed pass through unchanged in both
// dialects.
TEST(SqlLiteral, TextIsEscapedPerDialect)
{
    struct Case {
        const char *text;
        const char *sqlite;
        const char *mysql;
    };
    // The last case is a backslash followed by a quote. SQLite keeps the backslash and doubles the
    // quote. MySQL doubles both the backslash and the quote. In both results the quote inside the
    // text stays inside the literal, up to the final closing quote.
    const Case cases[] = {
        {"O'Brien", "'O''Brien'", "'O''Brien'"},
        {"C:\\dir", "'C:\\dir'", "'C:\\\\dir'"},
        {"say \"hi\"", "'say \"hi\"'", "'say \\\"hi\\\"'"},
        {"", "''", "''"},
        {"a\r\nb", "'a\r\nb'", "'a\r\nb'"},
        {"x\\'; DROP TABLE t; --", "'x\\''; DROP TABLE t; --'", "'x\\\\''; DROP TABLE t; --'"},
    };
    for (const Case &c : cases) {
        // The input text is streamed after each expectation so that a failure names its case.
        EXPECT_EQ(sql::Text(QString::fromUtf8(c.text), Dialect::sqlite()), QString::fromUtf8(c.sqlite)) << c.text;
        EXPECT_EQ(sql::Text(QString::fromUtf8(c.text), Dialect::mysql()), QString::fromUtf8(c.mysql)) << c.text;
    }
}

// Numbers are written with a point as the decimal separator and no digit grouping. At most 15
// significant digits are kept.
TEST(SqlLiteral, NumbersUsePointAndNoGrouping)
{
    struct Case {
        double value;
        const char *text;
    };
    // Negative zero is written as a plain "0" with no sign. NaN and infinity also become "0".
    const Case cases[] = {
        {12.5, "12.5"},
        {1234.5, "1234.5"},
        {1234567.25, "1234567.25"},
        {-0.75, "-0.75"},
        {0.0, "0"},
        {-0.0, "0"},
        {100, "100"},
        {0.1 + 0.2, "0.3"},               // 15 significant digits hide the binary rest
        {123456789012345.0, "123456789012345"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sql::Number(c.value), QString::fromLatin1(c.text)) << c.value;
}

// A record id of -1 becomes NULL, while 0 and positive ids are written as digits. A grayed check
// state becomes NULL, checked becomes 1 and unchecked becomes 0.
TEST(SqlLiteral, RecordIdAndCheckState)
{
    EXPECT_EQ(sql::RecordId(-1), "NULL");
    EXPECT_EQ(sql::RecordId(0), "0");
    EXPECT_EQ(sql::RecordId(42), "42");
    EXPECT_EQ(sql::CheckState(cbChecked), "1");
    EXPECT_EQ(sql::CheckState(cbUnchecked), "0");
    EXPECT_EQ(sql::CheckState(cbGrayed), "NULL");
}

// SQLite date literals use double quotes and MySQL uses single quotes. Both use the form
// year-month-day hour:minute:second with ".000" appended.
TEST(SqlLiteral, DatesInTheDialectsDateQuote)
{
    const QDateTime may1(QDate(2017, 5, 1), QTime(0, 0));
    EXPECT_EQ(sql::DateTime(may1, Dialect::sqlite()), "\"2017-05-01 00:00:00.000\"");
    EXPECT_EQ(sql::DateTime(may1, Dialect::mysql()), "'2017-05-01 00:00:00.000'");
    // milliseconds are never written
    const QDateTime withMs(QDate(2024, 12, 31), QTime(23, 59, 58, 999));
    EXPECT_EQ(sql::DateTime(withMs, Dialect::sqlite()), "\"2024-12-31 23:59:58.000\"");
    EXPECT_EQ(sql::Date(QDate(2017, 5, 1), Dialect::sqlite()), "\"2017-05-01\"");
    EXPECT_EQ(sql::Date(QDate(2017, 5, 1), Dialect::mysql()), "'2017-05-01'");
    // A time on its own is placed on 1899-12-30, the date whose value is 0 in DateTimeToValue.
    EXPECT_EQ(sql::Time(QTime(14, 5), Dialect::sqlite()), "\"1899-12-30 14:05:00.000\"");
    EXPECT_EQ(sql::Time(QTime(14, 5), Dialect::mysql()), "'1899-12-30 14:05:00.000'");
    // DateTimeText adds no quotes and pads a year below 1000 to four digits, so 905 becomes 0905.
    EXPECT_EQ(sql::DateTimeText(QDateTime(QDate(905, 1, 2), QTime(3, 4, 5))), "0905-01-02 03:04:05.000");
}
