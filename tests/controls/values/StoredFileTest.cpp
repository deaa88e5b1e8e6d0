// Stored files and pictures: the statements, reading a record's file, the menu per kind.
#include "QtPrinters.h"
#include "TestEngine.h"
#include "controls/StoredFile.h"
#include "db/Database.h"

#include <gtest/gtest.h>

using namespace quorix;
using quorix::db::Dialect;

// Both builders select the column and its "_filename" companion for a single id. The table and
// column names use the dialect's identifier quote: double quotes on SQLite, backticks on MySQL.
// The only difference between FileQuery and PictureQuery is the space after the comma.
TEST(StoredFile, Statements)
{
    EXPECT_EQ(storedfile::FileQuery("docs", "contract", 5, Dialect::sqlite()),
              "SELECT \"contract\",\"contract_filename\" FROM \"docs\" WHERE id=5");
    EXPECT_EQ(storedfile::FileQuery("docs", "contract", 5, Dialect::mysql()),
              "SELECT `contract`,`contract_filename` FROM `docs` WHERE id=5");
    EXPECT_EQ(storedfile::PictureQuery("people", "photo", 12, Dialect::sqlite()),
              "SELECT \"photo\", \"photo_filename\" FROM \"people\" WHERE id=12");
    EXPECT_EQ(storedfile::PictureQuery("people", "photo", 12, Dialect::mysql()),
              "SELECT `photo`, `photo_filename` FROM `people` WHERE id=12");
}

TEST(StoredFile, NamePartAndMenu)
{
    // NamePart keeps what follows the last separator, whether that is a backslash or a slash. A
    // bare name comes back unchanged.
    EXPECT_EQ(storedfile::NamePart("C:\\docs\\report.pdf"), "report.pdf");
    EXPECT_EQ(storedfile::NamePart("/home/u/report.pdf"), "report.pdf");
    EXPECT_EQ(storedfile::NamePart("report.pdf"), "report.pdf");

    // The captions compared below come from the language table filled here.
    TLang lang;
    FillLang(lang, false);
    struct Case {
        TTypeFileDatabase type;
        const char *run;
        const char *save;
        bool saveVisible;
        const char *del;
    };
    // A stored file offers saving and deleting. A linked file offers opening its folder in place
    // of saving, and clearing in place of deleting. A linked folder hides the save item.
    const Case cases[] = {
        {tflStore, "Open file", "Save file", true, "Delete file"},
        {tflLinkFile, "Open file", "Open folder with file", true, "Clear"},
        {tflLinkFolder, "Open", "", false, "Clear"},
    };
    for (const Case &c : cases) {
        const storedfile::MenuPlan plan = storedfile::MenuFor(c.type, lang);
        EXPECT_EQ(plan.runCaption, c.run);
        EXPECT_EQ(plan.saveVisible, c.saveVisible);
        // saveCaption is compared only when the item is visible, so no caption is checked for the
        // hidden linked-folder item.
        if (c.saveVisible) {
            EXPECT_EQ(plan.saveCaption, c.save);
        }
        EXPECT_EQ(plan.deleteCaption, c.del);
    }
}

// Each test gets a fresh SQLite file in the engine's folder. It holds a docs table with two
// content columns, f and t, each with a "_filename" companion.
class StoredFileRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db().OpenSqlite(t.folder() + "sqlite.db").ok());
        ASSERT_TRUE(db().active()
                        .execute("CREATE TABLE docs (id INTEGER PRIMARY KEY, f BLOB, f_filename TEXT, t TEXT, t_filename TEXT)")
                        .ok());
    }
    db::Database &db() { return t.engine().database(); }
    test::TestEngine t;
};

// Read returns a status holding an optional record. A missing row (id 3) and id -1 both give an ok
// status with an empty optional. A failing query, here on an unknown table, gives an error status.
TEST_F(StoredFileRead, ReadsContentAndNameOfExactlyOneRecord)
{
    QByteArray bytes;
    // The 1000 bytes cycle through every byte value, zero included, so the equality check covers
    // all of them.
    for (int i = 0; i < 1000; ++i)
        bytes.append(char(i % 256));
    const db::SqlParameters params{{"f", bytes}, {"n", QStringLiteral("report.pdf")}};
    ASSERT_TRUE(db().active().execute("INSERT INTO docs (id, f, f_filename) VALUES (1, :f, :n)", params).ok());
    ASSERT_TRUE(db().active().execute("INSERT INTO docs (id, f, f_filename, t, t_filename) VALUES (2, NULL, 'link.txt', 'abc', 'x.txt')").ok());

    auto one = storedfile::Read(db().active(), "docs", "f", 1);
    ASSERT_TRUE(one.ok());
    ASSERT_TRUE(one->has_value());
    EXPECT_EQ((*one)->content, bytes);
    EXPECT_EQ((*one)->fileName, "report.pdf");

    // A NULL content column reads back as an empty buffer, and the file name is still returned.
    auto nullContent = storedfile::Read(db().active(), "docs", "f", 2);
    ASSERT_TRUE(nullContent.ok() && nullContent->has_value());
    EXPECT_TRUE((*nullContent)->content.isEmpty());
    EXPECT_EQ((*nullContent)->fileName, "link.txt");

    // a column that is not binary gives an empty buffer
    auto textColumn = storedfile::Read(db().active(), "docs", "t", 2);
    ASSERT_TRUE(textColumn.ok() && textColumn->has_value());
    EXPECT_TRUE((*textColumn)->content.isEmpty());
    EXPECT_EQ((*textColumn)->fileName, "x.txt");

    auto gone = storedfile::Read(db().active(), "docs", "f", 3);
    ASSERT_TRUE(gone.ok());
    EXPECT_FALSE(gone->has_value());

    auto noRecord = storedfile::Read(db().active(), "docs", "f", -1);
    ASSERT_TRUE(noRecord.ok());
    EXPECT_FALSE(noRecord->has_value());

    auto badColumn = storedfile::Read(db().active(), "nosuch", "f", 1);
    EXPECT_FALSE(badColumn.ok());
}

// The remembered folder is set and read through free functions. Setting a null QString clears it,
// and the test ends with it cleared.
TEST(StoredFile, RememberedFolderIsSharedForTheRun)
{
    storedfile::SetRememberedFolder(QStringLiteral("/srv/share"));
    EXPECT_EQ(storedfile::RememberedFolder(), "/srv/share");
    storedfile::SetRememberedFolder(QString());
    EXPECT_EQ(storedfile::RememberedFolder(), QString());
}
