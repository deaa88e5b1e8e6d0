// Escaping, qualified names, table names from control names and the date patterns.
#include "TestEngine.h"
#include "db/SqlText.h"

#include <gtest/gtest.h>

using namespace quorix;
using namespace quorix::db;

TEST(SqlText, EscapeSQLStringPerDialect)
{
    struct Case {
        QString text;
        QString sqlite;
        QString mysql;
    };
    // SQLite only doubles single quotes. MySQL also puts a backslash before each backslash and
    // each double quote. Text outside ASCII is unchanged.
    const Case cases[] = {
        {"O'Brien", "O''Brien", "O''Brien"},
        {"\\\"", "\\\"", "\\\\\\\""}, // backslash + quote: on MySQL two backslashes, backslash, quote
        {"it's \\n \"x\"", "it''s \\n \"x\"", "it''s \\\\n \\\"x\\\""},
        {"''", "''''", "''''"},
        {"", "", ""},
        {"Заказ №1", "Заказ №1", "Заказ №1"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EscapeSQLString(c.text, Dialect::sqlite()), c.sqlite) << qPrintable(c.text);
        EXPECT_EQ(EscapeSQLString(c.text, Dialect::mysql()), c.mysql) << qPrintable(c.text);
    }
    // without a dialect: the current engine's
    test::TestEngine t;
    // A new TestEngine uses SQLite until UseMySQL is set.
    EXPECT_EQ(EscapeSQLString("\\'"), "\\''");
    t.engine().UseMySQL = true;
    EXPECT_EQ(EscapeSQLString("\\'"), "\\\\''");
}

TEST(SqlText, QualifiedNames)
{
    struct Case {
        QString name;
        QString sqliteQuoted;
        QString stripped;
        QString table;
        QString field;
    };
    // The name is split at the first dot: the table is what comes before it and the field is the
    // rest. With no dot, the table is empty and the field alone is quoted, so an empty name
    // becomes a pair of empty quotes.
    const Case cases[] = {
        {"orders.name", "\"orders\".\"name\"", "name", "orders", "name"},
        {"a.b.c", "\"a\".\"b.c\"", "b.c", "a", "b.c"},
        {"name", "\"name\"", "name", "", "name"},
        {".x", "\"\".\"x\"", "x", "", "x"},
        {"t.", "\"t\".\"\"", "", "t", ""},
        {"", "\"\"", "", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(QuoteQualifiedName(c.name, Dialect::sqlite()), c.sqliteQuoted) << qPrintable(c.name);
        EXPECT_EQ(StripTablePrefix(c.name), c.stripped) << qPrintable(c.name);
        const auto [table, field] = SplitQualifiedName(c.name);
        EXPECT_EQ(table, c.table) << qPrintable(c.name);
        EXPECT_EQ(field, c.field) << qPrintable(c.name);
    }
    EXPECT_EQ(QuoteQualifiedName("a.b.c", Dialect::mysql()), "`a`.`b.c`");
    test::TestEngine t;
    t.engine().UseMySQL = true;
    EXPECT_EQ(QuoteQualifiedName("orders.name"), "`orders`.`name`");
}

TEST(SqlText, TableNameFromControlName)
{
    struct Case {
        QString text;
        QString table;
    };
    // The text after the first dot loses its first three characters, then up to two trailing
    // digits from 1 to 9 are removed. For example, "grdOrders123" gives "Orders123", drops 3 and
    // 2, and ends as "Orders1". In "Orders01", the 1 is removed and the 0 stops the removal. A
    // remainder shorter than three characters gives an empty result.
    const Case cases[] = {
        {"frmMain.grdOrders", "Orders"},
        {"frmMain.grdOrders2", "Orders"},
        {"frmMain.grdOrders12", "Orders"},
        {"f.grdOrders123", "Orders1"}, // at most two digits go
        {"f.grdOrders10", "Orders10"}, // a 0 is not a number suffix and stops the test
        {"f.grdOrders01", "Orders0"},
        {"f.grd9", ""},
        {"f.ab", ""},
        {"f.grdA.b", "A.b"},
        {"Orders", "Orders"}, // no ".": unchanged
        {"Orders2", "Orders2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TableNameFromControlName(c.text), c.table) << qPrintable(c.text);
}

TEST(SqlText, DatePatternsForEveryDisplayFormat)
{
    FormatSettings fs = FormatSettings::invariant();
    fs.DateSeparator = QLatin1Char('.');
    fs.TimeSeparator = QLatin1Char(':');
    struct Case {
        QString format;
        QString sqlite;
        QString mysql;
    };
    // SQLite takes only the order of the parts from the format, always writes %Y for the year and
    // %H:%M:%S for times, and uses the separators from the settings. MySQL follows each part: d is
    // %e, dd is %d, m is %c, mmm is %b, mmmm is %M, yy is %y, h is %k, and "ampm" adds %p with %l
    // or %h.
    const Case cases[] = {
        {"dd/mm/yyyy", "%d.%m.%Y", "%d.%m.%Y"},
        {"dd/mm/yy", "%d.%m.%Y", "%d.%m.%y"},
        {"d/m/yy", "%d.%m.%Y", "%e.%c.%y"},
        {"d/m/yyyy", "%d.%m.%Y", "%e.%c.%Y"},
        {"d/mm/yy", "%d.%m.%Y", "%e.%m.%y"},
        {"dd/mmm/yy", "%d.%m.%Y", "%d.%b.%y"},
        {"dd/mmm/yyyy", "%d.%m.%Y", "%d.%b.%Y"},
        {"dd/mmmm/yyyy", "%d.%m.%Y", "%d.%M.%Y"},
        {"yyyy/mm/dd", "%Y.%m.%d", "%Y.%m.%d"},
        {"yy/mm/dd", "%Y.%m.%d", "%y.%m.%d"},
        {"m/d/yyyy", "%m.%d.%Y", "%c.%e.%Y"},
        {"m/d/yy", "%m.%d.%Y", "%c.%e.%y"},
        {"mm/dd/yy", "%m.%d.%Y", "%m.%d.%y"},
        {"mm/dd/yyyy", "%m.%d.%Y", "%m.%d.%Y"},
        {"h:mm:ss", "%H:%M:%S", "%k:%i:%S"},
        {"hh:mm:ss", "%H:%M:%S", "%H:%i:%S"},
        {"h:mm:ss ampm", "%H:%M:%S", "%l:%i:%S %p"},
        {"hh:mm:ss ampm", "%H:%M:%S", "%h:%i:%S %p"},
        {"DD/MM/YYYY", "%d.%m.%Y", "%d.%m.%Y"}, // the display format is lower-cased first
    };
    for (const Case &c : cases) {
        // For these formats the field type does not change the pattern, even when it is empty.
        for (const char *type : {"DATE", "TIME", "DATETIME", ""}) {
            EXPECT_EQ(SQLiteDatePattern(c.format, type, fs), c.sqlite) << qPrintable(c.format) << " " << type;
            EXPECT_EQ(MySQLDatePattern(c.format, type, fs), c.mysql) << qPrintable(c.format) << " " << type;
        }
    }
}

TEST(SqlText, DatePatternsOfFormatsOutsideTheTable)
{
    FormatSettings fs = FormatSettings::invariant();
    fs.DateSeparator = QLatin1Char('/');
    fs.TimeSeparator = QLatin1Char('.');
    struct Case {
        QString format;
        QString type;
        QString sqlite;
        QString mysql;
    };
    // A format outside the table falls back on the type. DATE gives month/day/year, and TIME gives
    // a default whose MySQL seconds are %s. DATETIME and other types give an empty text, and
    // "date" in lower case is not recognised as a type.
    const Case cases[] = {
        {"", "DATE", "%m/%d/%Y", "%m/%d/%Y"},
        {"dddd", "DATE", "%m/%d/%Y", "%m/%d/%Y"},
        {"", "TIME", "%H.%M.%S", "%H.%i.%s"},
        {"", "DATETIME", "", ""},
        {"dd.mm.yyyy", "TEXT", "", ""},
        {"", "date", "", ""}, // the type is a fixed key word
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SQLiteDatePattern(c.format, c.type, fs), c.sqlite) << qPrintable(c.format) << " " << qPrintable(c.type);
        EXPECT_EQ(MySQLDatePattern(c.format, c.type, fs), c.mysql) << qPrintable(c.format) << " " << qPrintable(c.type);
    }
    // without settings: the current engine's
    test::TestEngine t;
    // Without settings passed in, both pattern functions use the engine's Format.
    t.engine().Format = fs;
    EXPECT_EQ(SQLiteDatePattern("dd/mm/yyyy", "DATE"), "%d/%m/%Y");
    EXPECT_EQ(MySQLDatePattern("hh:mm:ss", "TIME"), "%H.%i.%S");
}
