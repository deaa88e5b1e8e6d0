// Tables from tables.ini on a real MariaDB server (label "mysql"): columns, NOT NULL,
// defaults, companions, cascading foreign keys, and foreign key checks switched on again.
#include "SchemaFixtures.h"
#include "TestEngine.h"
#include "db/MariaDbConnection.h"
#include "db/TableCreation.h"

#include <QUuid>

#include "ExpectOk.h"

#include <gtest/gtest.h>

using namespace quorix;
using namespace quorix::db;

namespace {

// Gives each test its own freshly created database on the server described by the environment and
// drops it in TearDown, so tables left by one test cannot reach the next; the helpers read results
// back through information_schema.
class MySqlTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        const test::MySqlServer server = test::MySqlServer::fromEnvironment();
        // A fatal assertion in SetUp stops the test before its body runs, so an unset port makes
        // every test here fail rather than pass unnoticed.
        ASSERT_TRUE(server.available())
            << "QUORIX_TEST_MYSQL_PORT is not set: start scripts/mariadb.sh and export its settings";
        const Status s = db.connect(MySqlLogin{server.host, server.port, server.user, server.password, {}});
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
        // Id128 gives 32 hex digits without braces or dashes; keeping 12 of them gives each run
        // its own database name, so several runs can share one server.
        name = "qx_schema_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        ASSERT_TRUE(db.execute("CREATE DATABASE `" + name + "` DEFAULT CHARACTER SET utf8mb4").ok());
        // Creating and then selecting the database makes every unqualified CREATE TABLE and query
        // of the test land in it.
        ASSERT_TRUE(db.selectDatabase(name).ok());
    }
    void TearDown() override
    {
        // An empty name means SetUp stopped before choosing one, and a closed connection means
        // connect failed; in both cases there is nothing to drop.
        if (!name.isEmpty() && db.isOpen())
            EXPECT_OK(db.execute("DROP DATABASE `" + name + "`"));
    }
    // Goes through a file on disk, as the engine does, so the load step and its "tables.ini, line
    // N" error texts are covered, not just the statements.
    Status create(const QByteArray &ini)
    {
        t.writeFile("tables.ini", ini);
        return CreateTables(db, t.folder() + "tables.ini");
    }
    // Returns the first column of the first row as text, with "<no row>" for a failed or empty
    // result and "<null>" for SQL NULL, so every outcome is one comparable string.
    QString scalar(const QString &sql)
    {
        auto rs = db.query(sql);
        EXPECT_TRUE(rs.ok()) << qPrintable(rs.error());
        if (!rs || !(*rs)->next())
            return QStringLiteral("<no row>");
        return (*rs)->isNull(0) ? QStringLiteral("<null>") : (*rs)->text(0);
    }
    // "type nullable default" from information_schema
    QString column(const QString &table, const QString &col)
    {
        // A missing column yields no row, hence "<no row>" for orders.total; a present one reads,
        // for orders.price, "double YES 0": lower-case DATA_TYPE, YES or NO, then "-" when
        // COLUMN_DEFAULT is NULL.
        return scalar("SELECT CONCAT(DATA_TYPE, ' ', IS_NULLABLE, ' ', IFNULL(COLUMN_DEFAULT, '-')) "
                      "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '" + name
                      + "' AND TABLE_NAME = '" + table + "' AND COLUMN_NAME = '" + col + "'");
    }
    bool tableExists(const QString &table)
    {
        // COUNT(*) always yields one row, so the answer is "1" or "0" unless the query itself
        // fails.
        return scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '" + name
                      + "' AND TABLE_NAME = '" + table + "'") == "1";
    }
    test::TestEngine t;
    MariaDbConnection db;
    QString name;
};

} // namespace

TEST_F(MySqlTables, EveryKeyKindCreatesItsColumns)
{
    const Status s = create(test::kEveryKeyKind);
    ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    struct Col {
        const char *table;
        const char *name;
        const char *expected;
    };
    // MariaDB reports the default of a column that may be empty and has none as "NULL"
    const Col cols[] = {
        {"customers", "id", "int NO -"},
        {"customers", "name", "text NO -"}, // TEXT defaults are dropped on MySQL
        {"customers", "city", "text YES NULL"},
        {"orders", "title", "text NO -"},
        {"orders", "price", "double YES 0"},
        {"orders", "paid", "int YES 0"},
        {"orders", "qty", "int YES NULL"},
        {"orders", "weight", "double YES NULL"},
        {"orders", "day", "date YES NULL"},
        {"orders", "at", "time YES NULL"},
        {"orders", "stamp", "datetime YES NULL"},
        {"orders", "photo", "mediumblob YES NULL"},
        {"orders", "photo_filename", "text YES NULL"},
        {"orders", "contract", "mediumblob YES NULL"},
        {"orders", "contract_filename", "text YES NULL"},
        {"orders", "customer", "int NO -"},
        {"orders", "agent", "int YES NULL"},
        {"orders", "record_count", "int YES NULL"},
        {"orders", "total", "<no row>"},
        {"lines", "order_id", "int NO -"},
        {"lines", "note_of", "int YES NULL"},
    };
    for (const Col &c : cols)
        EXPECT_EQ(column(c.table, c.name), c.expected) << c.table << "." << c.name;
    // CreateTables has to leave foreign key checks on for this session after a successful run; the
    // failure test checks the same after each kind of error.
    EXPECT_EQ(scalar("SELECT @@foreign_key_checks"), "1");
}

TEST_F(MySqlTables, RequiredFieldsDefaultsAndCascadingDeletes)
{
    ASSERT_TRUE(create(test::kEveryKeyKind).ok());
    ASSERT_TRUE(db.execute("INSERT INTO customers (name, city) VALUES ('Ann', 'Rome')").ok());
    // title is NOT NULL without a default (see the previous test), so an order that leaves it out
    // is refused.
    EXPECT_FALSE(db.execute("INSERT INTO orders (customer) VALUES (1)").ok());
    ASSERT_TRUE(db.execute("INSERT INTO orders (title, customer, agent) VALUES ('a', 1, 1)").ok());
    // The default 0 of price comes back as "0" here, where SQLite answers "0.0".
    EXPECT_EQ(scalar("SELECT price FROM orders WHERE id = 1"), "0");
    // No customer 99 exists, so the foreign key refuses the row.
    EXPECT_FALSE(db.execute("INSERT INTO orders (title, customer) VALUES ('b', 99)").ok());
    // `lines` is backquoted because LINES is a reserved word in MySQL.
    ASSERT_TRUE(db.execute("INSERT INTO `lines` (order_id, note_of, text) VALUES (1, NULL, 'x'), "
                           "(1, 1, 'y')").ok());
    ASSERT_TRUE(db.execute("INSERT INTO orders (title, customer) VALUES ('c', 1)").ok());
    // the refused INSERT above used up an auto-increment value: look the id up
    const QString second = scalar("SELECT id FROM orders WHERE title = 'c'");
    // The third line belongs to order "c" but names order 1 through note_of, so deleting order 1
    // has to take it as well.
    ASSERT_TRUE(db.execute("INSERT INTO `lines` (order_id, note_of, text) VALUES (" + second
                           + ", 1, 'z')").ok());
    // Refused because orders still name customer 1 and that reference does not cascade.
    EXPECT_FALSE(db.execute("DELETE FROM customers WHERE id = 1").ok());
    ASSERT_TRUE(db.execute("DELETE FROM orders WHERE id = 1").ok());
    // All three lines go, two through order_id and the third through note_of, while order "c"
    // stays.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM `lines`"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM orders"), "1");
}

TEST_F(MySqlTables, TablesMayNameEachOtherInAnyOrderAndRunsRepeat)
{
    // the child stands first and names a table created after it
    const QByteArray ini = "[child]\n~head=parent\n[parent]\n_name=TEXT\n";
    ASSERT_TRUE(create(ini).ok());
    // every start runs the statements again; existing tables are left alone
    ASSERT_TRUE(db.execute("INSERT INTO parent (name) VALUES ('kept')").ok());
    // The same file plus a [later] section: parent keeps its row, so it was neither dropped nor
    // rebuilt, and only the new table is added.
    const Status again = create(ini + "[later]\n_x=TEXT\n");
    ASSERT_TRUE(again.ok()) << qPrintable(again.error());
    EXPECT_EQ(scalar("SELECT name FROM parent"), "kept");
    EXPECT_TRUE(tableExists("later"));
}

// Unlike SQLite, tables made before the failure stay: a exists afterwards, while b, the failing
// section, and c, never reached, do not; foreign key checks are back on whatever the error.
TEST_F(MySqlTables, FailureEndsTheRunAndForeignKeyChecksComeBack)
{
    struct Case {
        const char *what;
        QByteArray ini;
        QString note;
    };
    // The first two errors come from checking the file and name the file and line; for the type
    // the server rejects the note is empty, and any QString contains the empty string, so only the
    // failure itself is checked.
    const Case cases[] = {
        {"key written twice", "[a]\n_x=TEXT\n[b]\n_name=TEXT\n_name=TEXT\n[c]\n_y=TEXT\n",
         "tables.ini, line 5: the key \"_name\" stands a second time in [b] (first at line 4)."},
        {"reference without a target", "[a]\n_x=TEXT\n[b]\n^who=\n[c]\n_y=TEXT\n",
         "tables.ini, line 4: the reference \"^who\" names no table."},
        {"type the database rejects", "[a]\n_x=TEXT\n[b]\n_bad=NOSUCHTYPE\n[c]\n_y=TEXT\n", ""},
    };
    for (const Case &c : cases) {
        // All cases share the fixture database, so the tables of the previous case are dropped
        // first.
        ASSERT_OK(db.execute("DROP TABLE IF EXISTS a, b, c"));
        const Status s = create(c.ini);
        ASSERT_FALSE(s.ok()) << c.what;
        EXPECT_TRUE(s.error().contains(c.note)) << c.what << ": " << qPrintable(s.error());
        EXPECT_TRUE(tableExists("a")) << c.what;
        EXPECT_FALSE(tableExists("b")) << c.what;
        EXPECT_FALSE(tableExists("c")) << c.what;
        EXPECT_EQ(scalar("SELECT @@foreign_key_checks"), "1") << c.what;
    }
}
