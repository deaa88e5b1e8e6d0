// The database layer on a real SQLite file: opening, statements, parameters, the statement
// error dialog, last insert id and counter values.
#include "TestEngine.h"
#include "db/Database.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace quorix;
using namespace quorix::db;

namespace {

// Each test opens a fresh SQLite file in the TestEngine's folder through Database::OpenSqlite.
// scalarText returns the first cell as text, or "<no row>" or "<null>".
class SqliteDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.engine().database().OpenSqlite(t.folder() + "sqlite.db").ok());
    }
    Database &db() { return t.engine().database(); }
    QString scalarText(const QString &sql)
    {
        auto rs = db().active().query(sql);
        EXPECT_TRUE(rs.ok()) << qPrintable(rs.error());
        if (!rs || !(*rs)->next())
            return QStringLiteral("<no row>");
        return (*rs)->isNull(0) ? QStringLiteral("<null>") : (*rs)->text(0);
    }
    test::TestEngine t;
};

// named sets the object name that the error dialog uses for its component path, and returns the
// object.
QObject *named(QObject &o, const char *name)
{
    o.setObjectName(QString::fromLatin1(name));
    return &o;
}

} // namespace

TEST_F(SqliteDatabase, OpensWithForeignKeysAndBusyTimeout)
{
    EXPECT_TRUE(QFile::exists(t.folder() + "sqlite.db"));
    EXPECT_EQ(scalarText("PRAGMA foreign_keys"), "1");
    EXPECT_EQ(scalarText("PRAGMA busy_timeout"), "3000");
}

TEST_F(SqliteDatabase, ForeignKeyCascadeDeletesChildren)
{
    // SQLite enforces foreign keys only when they are switched on for the connection, so this
    // cascade depends on OpenSqlite having enabled them.
    ASSERT_TRUE(db().ExecuteStatement(
        "CREATE TABLE parent (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT);"
        "CREATE TABLE child (id INTEGER PRIMARY KEY AUTOINCREMENT, parent_id INTEGER "
        "REFERENCES parent(id) ON DELETE CASCADE);"
        "INSERT INTO parent (name) VALUES ('a');"
        "INSERT INTO child (parent_id) VALUES (1), (1);",
        nullptr, nullptr));
    ASSERT_EQ(scalarText("SELECT count(*) FROM child"), "2");
    ASSERT_TRUE(db().ExecuteStatement("DELETE FROM parent WHERE id = 1", nullptr, nullptr));
    EXPECT_EQ(scalarText("SELECT count(*) FROM child"), "0");
    // a child pointing nowhere is refused
    EXPECT_FALSE(db().ExecuteStatement("INSERT INTO child (parent_id) VALUES (7)", nullptr, nullptr));
}

TEST_F(SqliteDatabase, BlobParameterRoundTrip)
{
    ASSERT_TRUE(db().ExecuteStatement("CREATE TABLE pics (id INTEGER PRIMARY KEY, img BLOB, img_filename TEXT)",
                                      nullptr, nullptr));
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i)
        bytes.append(char(i * 7));
    // An explicit zero byte is set inside the data, in addition to the zero at index 0.
    bytes[10] = '\0';
    const SqlParameters params{{"img", bytes}, {"img_filename", QString::fromUtf8("фото 1.png")}};
    ASSERT_TRUE(db().ExecuteStatement("INSERT INTO pics (img, img_filename) VALUES (:img, :img_filename)",
                                      nullptr, nullptr, nullptr, &params));
    auto rs = db().active().query("SELECT img, img_filename FROM pics");
    ASSERT_TRUE(rs.ok());
    ASSERT_TRUE((*rs)->next());
    EXPECT_EQ((*rs)->kind(0), ValueKind::Blob);
    EXPECT_EQ((*rs)->bytes(0), bytes);
    EXPECT_EQ((*rs)->text(1), QString::fromUtf8("фото 1.png"));
}

TEST_F(SqliteDatabase, EmptyParameterListRunsWithoutParameters)
{
    ASSERT_TRUE(db().ExecuteStatement("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)", nullptr, nullptr));
    const SqlParameters empty;
    // ":v" stays unbound, which SQLite stores as NULL; no error is reported
    EXPECT_TRUE(db().ExecuteStatement("INSERT INTO t (v) VALUES (:v)", nullptr, nullptr, nullptr, &empty));
    EXPECT_EQ(scalarText("SELECT v FROM t"), "<null>");
    // No dialog appears, so an empty parameter list is not treated as an error.
    EXPECT_TRUE(t.dialogs().messages.empty());
}

// The message text separates its parts with carriage returns. The component is shown as form name,
// dot, control name, and the box is owned by the form.
TEST_F(SqliteDatabase, StatementErrorDialogWordsTheErrorAndShowsTheStatementOnYes)
{
    QObject form, control;
    named(form, "frmOrders");
    named(control, "btnSave");
    const QString sql = "INSERT INTO missing_table (a) VALUES (1)";

    // Each dialog takes the next prepared answer. No ends things after the first box. Yes adds a
    // second, plain message holding the SQL.
    t.dialogs().answers = {ButtonNo};
    EXPECT_FALSE(db().ExecuteStatement(sql, &form, &control));
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    const auto &box = t.dialogs().messages[0];
    EXPECT_EQ(box.text, "Error message: \rno such table: missing_table\r\rComponent: \r"
                        "frmOrders.btnSave\r\rDisplay the SQL query for debugging?");
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.icon, MessageIcon::Error);
    EXPECT_EQ(box.buttons, ButtonYes | ButtonNo);
    EXPECT_EQ(box.ownerName, "frmOrders");

    t.dialogs().messages.clear();
    t.dialogs().answers = {ButtonYes};
    EXPECT_FALSE(db().ExecuteStatement(sql, &form, &control));
    ASSERT_EQ(t.dialogs().messages.size(), 2u);
    EXPECT_TRUE(t.dialogs().messages[1].plain);
    EXPECT_EQ(t.dialogs().messages[1].text, sql);
}

// OpenReportQuery keeps the result set inside the Database until FreeReportResults clears it,
// after which reportResult returns null. A failing query shows the error dialog and returns false.
TEST_F(SqliteDatabase, OpenReportQueryKeepsRowsOrReportsTheError)
{
    ASSERT_TRUE(db().ExecuteStatement("CREATE TABLE r (v INTEGER); INSERT INTO r VALUES (5), (6);",
                                      nullptr, nullptr));
    ASSERT_TRUE(db().OpenReportQuery("SELECT v FROM r ORDER BY v", nullptr, nullptr));
    ResultSet *rows = db().reportResult();
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->toInt64(0), 5);
    db().FreeReportResults();
    EXPECT_EQ(db().reportResult(), nullptr);

    t.dialogs().answers = {ButtonNo};
    EXPECT_FALSE(db().OpenReportQuery("SELECT nope FROM r", nullptr, nullptr));
    EXPECT_EQ(t.dialogs().messages.size(), 1u);
}

TEST_F(SqliteDatabase, LastInsertIdFollowsTheConnection)
{
    // a fresh connection has inserted nothing: SQLite reports 0, which is passed on
    auto none = db().GetLastInsertId();
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(*none, 0);
    // After an explicit id of 41, the autoincrement row gets 42, which GetLastInsertId returns.
    ASSERT_TRUE(db().ExecuteStatement("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT);"
                                      "INSERT INTO t (id, v) VALUES (41, 'a');"
                                      "INSERT INTO t (v) VALUES ('b');",
                                      nullptr, nullptr));
    auto id = db().GetLastInsertId();
    ASSERT_TRUE(id.ok());
    EXPECT_EQ(*id, 42);
}

TEST_F(SqliteDatabase, NextCounterValueCases)
{
    // The three tables cover no rows, numbers mixed with a NULL, and a text maximum.
    ASSERT_TRUE(db().ExecuteStatement("CREATE TABLE empty_t (record_count INTEGER);"
                                      "CREATE TABLE filled (record_count INTEGER);"
                                      "INSERT INTO filled VALUES (41), (7), (NULL);"
                                      "CREATE TABLE texty (record_count TEXT);"
                                      "INSERT INTO texty VALUES ('abc');",
                                      nullptr, nullptr));
    // The result is one above the largest record_count, raised to the start value when smaller.
    // For example, filled holds 41, 7 and NULL, so start 10 gives 42 but start 50 gives 50. The
    // NULL row does not lead to an error.
    struct Case {
        const char *table;
        int start;
        int expected;
    } cases[] = {
        {"empty_t", 100, 100}, // empty: 1, raised to the start value
        {"empty_t", 0, 1},
        {"filled", 10, 42},
        {"filled", 50, 50},
        {"texty", 9, 9}, // a maximum that is no number falls back to the start value
    };
    for (const Case &c : cases) {
        auto v = db().NextCounterValue(c.table, c.start);
        ASSERT_TRUE(v.ok()) << c.table;
        EXPECT_EQ(*v, c.expected) << c.table << " start " << c.start;
    }
    // the query's own error reaches the caller
    EXPECT_FALSE(db().NextCounterValue("no_such_table", 1).ok());
}

// A text file and a directory both fail to open. Each returns a non-empty error and leaves the
// SQLite connection closed.
TEST(SqliteOpen, FilesThatAreNoDatabaseFailToOpen)
{
    test::TestEngine t;
    t.writeFile("notes.db", QByteArray("this is plain text, not an SQLite database file.......").repeated(20));
    QDir(t.folder()).mkdir("folder.db");
    for (const char *name : {"notes.db", "folder.db"}) {
        const Status s = t.engine().database().OpenSqlite(t.folder() + name);
        EXPECT_FALSE(s.ok()) << name;
        EXPECT_FALSE(s.error().isEmpty()) << name;
        EXPECT_FALSE(t.engine().database().sqlite().isOpen()) << name;
    }
}

// Each :name outside string literals, double-quoted identifiers and comments becomes ? and its
// name is recorded in order. A double colon as in f::int is left alone. In this statement only :a
// and :d_2 are replaced, giving the names a and d_2.
TEST(PositionalParameters, NamesOutsideQuotesAndCommentsOnly)
{
    const PositionalSql p = ToPositionalParameters(
        "UPDATE t SET a = :a, b = ':not', c = \":nor\" -- :comment\n, d = :d_2 /* :x */ WHERE e = 'it''s :y' AND f::int = 1");
    ASSERT_EQ(p.names.size(), 2u);
    EXPECT_EQ(p.names[0], "a");
    EXPECT_EQ(p.names[1], "d_2");
    EXPECT_EQ(p.sql, "UPDATE t SET a = ?, b = ':not', c = \":nor\" -- :comment\n, d = ? /* :x */ WHERE e = 'it''s :y' AND f::int = 1");
}
