// The schema steps of the start-up sequence on SQLite: tables only for a new database file,
// the first failing statement reported in the plain message dialog, the schema loaded into
// memory and released at shut-down.
#include "SchemaFixtures.h"
#include "TestEngine.h"
#include "db/Database.h"
#include "db/SqliteConnection.h"
#include "startup/Application.h"

#include <gtest/gtest.h>

using namespace quorix;

namespace {

class SchemaStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("LANG", "en_US.UTF-8");
        t.writeMinimalForms();
    }
    db::Database &db() { return t.engine().database(); }
    QStringList tables()
    {
        QStringList names;
        auto rs = db().sqlite().query("SELECT name FROM sqlite_master WHERE type = 'table' "
                                      "AND name NOT LIKE 'sqlite%' ORDER BY name");
        EXPECT_TRUE(rs.ok());
        while (rs && (*rs)->next())
            names << (*rs)->text(0);
        return names;
    }
    QStringList plainMessages()
    {
        QStringList out;
        for (const auto &m : t.dialogs().messages)
            out << (m.plain ? QString() : QStringLiteral("<box> ")) + m.text;
        return out;
    }
    test::TestEngine t;
};

} // namespace

TEST_F(SchemaStartup, NewDatabaseFileReceivesEveryTable)
{
    t.writeFile("tables.ini", test::kEveryKeyKind);
    Application app(t.engine());
    ASSERT_EQ(app.Init(), InitOutcome::Ready);
    EXPECT_EQ(plainMessages(), QStringList());
    EXPECT_EQ(tables(), QStringList({"customers", "lines", "orders"}));
    EXPECT_TRUE(t.engine().DatabaseConnected);
    EXPECT_EQ(db().schema().GetFieldType("orders", "total"), "CALC");
    EXPECT_EQ(db().schema().GetCounterStart("orders"), 100);

    app.FormClose();
    EXPECT_TRUE(db().schema().fields().empty());
    EXPECT_TRUE(db().schema().calcFields().empty());
}

// A file that holds one of the project's tables is an existing database: the others are not
// added. (One that holds none of them is new; see the start-up fault tests.)
TEST_F(SchemaStartup, ExistingDatabaseFileGetsNoTablesButTheSchemaLoads)
{
    {
        db::SqliteConnection existing;
        ASSERT_TRUE(existing.open(t.folder() + "sqlite.db").ok());
        ASSERT_TRUE(existing.execute("CREATE TABLE orders (id INTEGER PRIMARY KEY, legacy TEXT)").ok());
    }
    t.writeFile("tables.ini", test::kEveryKeyKind);
    Application app(t.engine());
    ASSERT_EQ(app.Init(), InitOutcome::Ready);
    EXPECT_EQ(tables(), QStringList({"orders"}));
    EXPECT_EQ(db().schema().GetFieldType("orders", "customer"), "INTEGER");
    EXPECT_TRUE(plainMessages().isEmpty());
}

// The tables of a new file are made all or none: after the failure none is there, it is said
// once, and no search or dictionary runs against the missing tables.
TEST_F(SchemaStartup, FailingStatementIsReportedAndStartUpGoesOn)
{
    t.writeFile("tables.ini", "[a]\n_x=TEXT\n[b]\n+who=\n[c]\n_y=TEXT\n");
    Application app(t.engine());
    ASSERT_EQ(app.Init(), InitOutcome::Ready);
    const QStringList messages = plainMessages();
    ASSERT_EQ(messages.size(), 1) << qPrintable(messages.join('\n'));
    EXPECT_TRUE(messages[0].startsWith("Exception raised with message: ")) << qPrintable(messages[0]);
    EXPECT_TRUE(messages[0].contains("\rtables.ini, line 4: the reference \"+who\" names no table.\r"))
        << qPrintable(messages[0]);
    EXPECT_TRUE(messages[0].endsWith("No table was created; the program goes on without data. The tables are "
                                     "created at the next start."))
        << qPrintable(messages[0]);
    EXPECT_EQ(tables(), QStringList());
    EXPECT_FALSE(t.engine().DatabaseConnected);
    EXPECT_TRUE(db().schema().FieldExists("c", "y"));
}

TEST_F(SchemaStartup, TablesIniProblemsOfTheFileItself)
{
    struct Case {
        const char *what;
        QByteArray content; // null: no file
        QString message;    // empty: none
    };
    const Case cases[] = {
        {"no tables.ini", QByteArray(), QString()},
        {"empty tables.ini", QByteArray(""), QString()},
        {"not UTF-8", QByteArray("[a]\n_x=TEXT\n[b]\n_caf\xE9=TEXT\n"),
         "Exception raised with message: %1tables.ini, line 4, column 5: the file is not valid UTF-8 text."},
    };
    for (const Case &c : cases) {
        test::TestEngine run;
        run.writeMinimalForms();
        if (!c.content.isNull())
            run.writeFile("tables.ini", c.content);
        Application app(run.engine());
        ASSERT_EQ(app.Init(), InitOutcome::Ready) << c.what;
        QStringList messages;
        for (const auto &m : run.dialogs().messages)
            messages << m.text;
        const QStringList expected =
            c.message.isEmpty() ? QStringList() : QStringList{c.message.arg(run.folder())};
        EXPECT_EQ(messages, expected) << c.what; // reported once, not by each step
        EXPECT_TRUE(run.engine().database().schema().fields().empty()) << c.what;
        EXPECT_TRUE(run.engine().DatabaseConnected) << c.what;
    }
}
