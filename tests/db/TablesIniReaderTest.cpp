// The INI reader that tables.ini and settings.ini go through: file order, letter case,
// byte-order mark, repeated names with their lines, and text that is not UTF-8.
#include "core/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorix;

namespace {

// Writes the bytes as tables.ini in the temporary folder and returns its path; a failed open only
// marks the test as failed.
QString writeTemp(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.path() + QStringLiteral("/tables.ini");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

TEST(TablesIniReader, KeepsFileOrderAndAnswersWithoutRegardToCase)
{
    const IniFile ini = IniFile::parse("\xEF\xBB\xBF[Orders]\r\n-name=TEXT\r\n_Price = REAL \r\n"
                                       "; a comment\r\n[customers]\r\nisdictionary=1\r\n");
    ASSERT_EQ(ini.sections().size(), 2u);
    EXPECT_EQ(ini.sections()[0].name, "Orders");
    EXPECT_EQ(ini.sections()[0].line, 1);
    ASSERT_EQ(ini.sections()[0].entries.size(), 2u);
    EXPECT_EQ(ini.sections()[0].entries[0].key, "-name");
    EXPECT_EQ(ini.sections()[0].entries[1].key, "_Price");
    EXPECT_EQ(ini.sections()[0].entries[1].value, "REAL");
    EXPECT_EQ(ini.sections()[0].entries[1].line, 3);
    // Names keep their case as written, but value, hasKey and boolValue match section and key
    // without regard to case.
    EXPECT_EQ(ini.value("ORDERS", "_price"), "REAL");
    EXPECT_TRUE(ini.hasKey("orders", "-NAME"));
    EXPECT_TRUE(ini.boolValue("Customers", "ISDICTIONARY", false));
    // A key is found only in its own section, not in another.
    EXPECT_FALSE(ini.hasKey("orders", "isdictionary"));
    EXPECT_TRUE(ini.duplicates().empty());
}

TEST(TablesIniReader, RepeatedNamesAreReportedWithTheirLinesAndTheFirstWins)
{
    const IniFile ini = IniFile::parse("[orders]\n"         // 1
                                       "_name=TEXT\n"        // 2
                                       "_NAME=INTEGER\n"     // 3
                                       "[other]\n"           // 4
                                       "_x=TEXT\n"           // 5
                                       "[Orders]\n"          // 6
                                       "_late=TEXT\n"        // 7
                                       "_late=REAL\n");      // 8
    EXPECT_EQ(ini.value("orders", "_name"), "TEXT");
    EXPECT_FALSE(ini.hasKey("orders", "_late")); // the repeated section is not looked into
    // Three reports in file order: the key repeated in another case, the repeated section with an
    // empty key and the line of its header, and the key repeated inside that section, which is
    // still checked though its entries are not looked into.
    ASSERT_EQ(ini.duplicates().size(), 3u);
    const auto &d = ini.duplicates();
    EXPECT_EQ(d[0].section, "orders");
    EXPECT_EQ(d[0].key, "_NAME");
    EXPECT_EQ(d[0].line, 3);
    EXPECT_EQ(d[0].firstLine, 2);
    EXPECT_EQ(d[1].section, "orders");
    EXPECT_TRUE(d[1].key.isEmpty());
    EXPECT_EQ(d[1].line, 6);
    EXPECT_EQ(d[1].firstLine, 1);
    EXPECT_EQ(d[2].key, "_late");
    EXPECT_EQ(d[2].line, 8);
    EXPECT_EQ(d[2].firstLine, 7);
}

TEST(TablesIniReader, Utf8CheckFindsTheFirstBadByte)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        qsizetype bad;
    };
    const Case cases[] = {
        {"plain ASCII", "abc", -1},
        {"two, three and four byte forms", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", -1},
        {"Cyrillic", "\xD0\x97\xD0\xB0\xD0\xBA\xD0\xB0\xD0\xB7", -1},
        {"Latin-1 byte", "caf\xE9", 3},
        {"lone continuation byte", "a\x80z", 1},
        {"overlong slash", "a\xC0\xAF", 1},
        {"overlong three-byte", "\xE0\x80\xAF", 0},
        {"surrogate", "x\xED\xA0\x80", 1},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"cut at the end", "ab\xE2\x82", 2},
        {"bad continuation", "\xE2\x28\xA1", 0},
    };
    // firstInvalidUtf8 returns the offset where the first bad sequence starts, or -1 when every
    // byte is valid; overlong forms, surrogates, values above U+10FFFF, a sequence cut off at the
    // end and a wrong continuation byte all count as bad.
    for (const Case &c : cases)
        EXPECT_EQ(IniFile::firstInvalidUtf8(c.bytes), c.bad) << c.what;
}

TEST(TablesIniReader, LoadNamesFileLineAndColumnOfTextThatIsNotUtf8)
{
    QTemporaryDir dir;
    const QString path = writeTemp(dir, "[orders]\n_name=TEXT\n_caf\xE9=TEXT\n");
    const Expected<IniFile> ini = IniFile::load(path);
    ASSERT_FALSE(ini.ok());
    EXPECT_TRUE(ini.error().startsWith(path)) << qPrintable(ini.error());
    EXPECT_TRUE(ini.error().contains("line 3, column 5")) << qPrintable(ini.error());
}

TEST(TablesIniReader, MissingFileReadsAsEmpty)
{
    QTemporaryDir dir;
    const Expected<IniFile> ini = IniFile::load(dir.path() + "/absent.ini");
    // A file that does not exist loads as an IniFile with no sections instead of an error.
    ASSERT_TRUE(ini.ok());
    EXPECT_TRUE(ini->sections().empty());
}
