// The database layer against a real MariaDB server (label "mysql").
#include "TestEngine.h"
#include "db/Database.h"

#include <QUuid>

#include "ExpectOk.h"

#include <gtest/gtest.h>

using namespace quorix;
using namespace quorix::db;

namespace {

// Each test connects to the server named by the environment, then creates and selects a uniquely
// named utf8mb4 database. TearDown drops that database again.
class MySqlDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        const test::MySqlServer server = test::MySqlServer::fromEnvironment();
        // Without the port setting the fixture fails rather than skipping.
        ASSERT_TRUE(server.available())
            << "QUORIX_TEST_MYSQL_PORT is not set: start scripts/mariadb.sh and export its settings";
        // UseMySQL makes active(), the quote character and the dialect refer to the MySQL
        // connection, as the first test checks.
        t.engine().UseMySQL = true;
        MySqlLogin login{server.host, server.port, server.user, server.password, {}};
        const Status s = db().mysql().connect(login);
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
        // The name uses twelve characters of a fresh UUID, so runs that share one server get
        // separate databases. The Id128 form has no braces or dashes, so it fits inside backticks.
        name = "qx_db_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        ASSERT_TRUE(db().mysql().execute("CREATE DATABASE `" + name + "` DEFAULT CHARACTER SET utf8mb4").ok());
        ASSERT_TRUE(db().mysql().selectDatabase(name).ok());
    }
    void TearDown() override
    {
        // Dropping is skipped when SetUp stopped before the name was set, or when the connection
        // is no longer open.
        if (!name.isEmpty() && db().mysql().isOpen())
            EXPECT_OK(db().mysql().execute("DROP DATABASE `" + name + "`"));
    }
    Database &db() { return t.engine().database(); }
    // scalarText returns the first cell as text. It returns "<no row>" when there is no row or the
    // query failed, and "<null>" when the cell is NULL, so expectation messages can tell these
    // cases apart.
    QString scalarText(const QString &sql)
    {
        auto rs = db().active().query(sql);
        EXPECT_TRUE(rs.ok()) << qPrintable(rs.error());
        if (!rs || !(*rs)->next())
            return QStringLiteral("<no row>");
        return (*rs)->isNull(0) ? QStringLiteral("<null>") : (*rs)->text(0);
    }
    test::TestEngine t;
    QString name;
};

} // namespace

TEST_F(MySqlDatabase, ActiveConnectionAndDialectFollowUseMySQL)
{
    EXPECT_EQ(&db().active(), static_cast<Connection *>(&db().mysql()));
    EXPECT_EQ(t.engine().QuoteChar(), "`");
    EXPECT_TRUE(db().dialect().isMySQL());
}

TEST_F(MySqlDatabase, ForeignKeyCascadeDeletesChildren)
{
    // The statements are separated by semicolons and run in one call. On failure, the first dialog
    // message is printed. InnoDB is named because MySQL enforces foreign keys only on that engine.
    ASSERT_TRUE(db().ExecuteStatement(
        "CREATE TABLE parent (id INT AUTO_INCREMENT PRIMARY KEY, name TEXT) ENGINE=InnoDB;"
        "CREATE TABLE child (id INT AUTO_INCREMENT PRIMARY KEY, parent_id INT,"
        " FOREIGN KEY (parent_id) REFERENCES parent(id) ON DELETE CASCADE) ENGINE=InnoDB;"
        "INSERT INTO parent (name) VALUES ('a');"
        "INSERT INTO child (parent_id) VALUES (1), (1);",
        nullptr, nullptr))
        << (t.dialogs().messages.empty() ? "" : qPrintable(t.dialogs().messages[0].text));
    ASSERT_EQ(scalarText("SELECT count(*) FROM child"), "2");
    ASSERT_TRUE(db().ExecuteStatement("DELETE FROM parent WHERE id = 1", nullptr, nullptr));
    EXPECT_EQ(scalarText("SELECT count(*) FROM child"), "0");
}

TEST_F(MySqlDatabase, BlobParameterRoundTrip)
{
    ASSERT_TRUE(db().ExecuteStatement("CREATE TABLE pics (id INT AUTO_INCREMENT PRIMARY KEY, img LONGBLOB, "
                                      "img_filename TEXT)", nullptr, nullptr));
    QByteArray bytes;
    // 70000 bytes is more than the 65535 bytes a MySQL BLOB column holds, which is why the column
    // is LONGBLOB.
    for (int i = 0; i < 70000; ++i)
        bytes.append(char(i * 7));
    // The file name mixes Cyrillic letters and single quotes, so the round trip covers both UTF-8
    // and quote escaping.
    const SqlParameters params{{"img", bytes}, {"img_filename", QString::fromUtf8("фото '1'.png")}};
    ASSERT_TRUE(db().ExecuteStatement("INSERT INTO pics (img, img_filename) VALUES (:img, :img_filename)",
                                      nullptr, nullptr, &params, nullptr));
    auto rs = db().active().query("SELECT img, img_filename FROM pics");
    ASSERT_TRUE(rs.ok());
    ASSERT_TRUE((*rs)->next());
    EXPECT_EQ((*rs)->kind(0), ValueKind::Blob);
    EXPECT_EQ((*rs)->bytes(0), bytes);
    EXPECT_EQ((*rs)->text(1), QString::fromUtf8("фото '1'.png"));

    // the same parameters inside a query are written as literals of this connection
    auto found = db().active().query("SELECT id FROM pics WHERE img = :img AND img_filename = :img_filename",
                                     params);
    ASSERT_TRUE(found.ok()) << qPrintable(found.error());
    EXPECT_TRUE((*found)->next());
}

TEST_F(MySqlDatabase, StatementErrorDialogCarriesTheServerMessage)
{
    // The prepared answer Yes means the error box is followed by a second message showing the
    // statement.
    t.dialogs().answers = {ButtonYes};
    const QString sql = "SELECT * FROM missing_table";
    EXPECT_FALSE(db().ExecuteStatement(sql, nullptr, nullptr));
    ASSERT_EQ(t.dialogs().messages.size(), 2u);
    // The first message carries the server's own wording of the error.
    EXPECT_TRUE(t.dialogs().messages[0].text.contains("missing_table' doesn't exist"));
    EXPECT_EQ(t.dialogs().messages[1].text, sql);
}

TEST_F(MySqlDatabase, LastInsertIdAndCounter)
{
    ASSERT_TRUE(db().ExecuteStatement("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, record_count INT)",
                                      nullptr, nullptr));
    auto none = db().GetLastInsertId();
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(*none, 0); // the server reports 0 before any insert, and 0 is passed on

    // On an empty table the next counter value is the start value, or 1 when the start is 0.
    auto empty = db().NextCounterValue("t", 100);
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(*empty, 100);
    auto fromOne = db().NextCounterValue("t", 0);
    ASSERT_TRUE(fromOne.ok());
    EXPECT_EQ(*fromOne, 1);

    // Inserting id 40 explicitly moves the auto-increment counter, so the next insert gets 41,
    // which GetLastInsertId returns.
    ASSERT_TRUE(db().ExecuteStatement("INSERT INTO t (id, record_count) VALUES (40, 41)", nullptr, nullptr));
    ASSERT_TRUE(db().ExecuteStatement("INSERT INTO t (record_count) VALUES (3)", nullptr, nullptr));
    auto id = db().GetLastInsertId();
    ASSERT_TRUE(id.ok());
    EXPECT_EQ(*id, 41);
    // The largest record_count is 41, so the next value is 42, since that is above the start of
    // 10.
    auto next = db().NextCounterValue("t", 10);
    ASSERT_TRUE(next.ok());
    EXPECT_EQ(*next, 42);
    // A query on a missing table returns its error instead of a value.
    EXPECT_FALSE(db().NextCounterValue("no_such_table", 1).ok());
}

// A refused login returns an error status carrying the server's message and leaves the connection
// closed. Statements on that connection then fail.
TEST(MySqlConnect, WrongPasswordIsAnErrorNotACrash)
{
    const test::MySqlServer server = test::MySqlServer::fromEnvironment();
    ASSERT_TRUE(server.available());
    MariaDbConnection c;
    const Status s = c.connect({server.host, server.port, server.user, "wrong password", {}});
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains("Access denied"));
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(c.execute("SELECT 1").ok());
}
