// CREATE TABLE statements from tables.ini: the exact text on both dialects, and real tables
// on SQLite with NOT NULL, defaults, the "_filename" companions and cascading foreign keys.
#include "SchemaFixtures.h"
#include "TestEngine.h"
#include "db/SqliteConnection.h"
#include "db/TableCreation.h"

#include <QFile>

#include "ExpectOk.h"

#include <gtest/gtest.h>

using namespace quorix;
using namespace quorix::db;

namespace {

// Parses the text, builds the statements for one dialect and, when table is given, only for that
// section; exactly one is expected, and an empty list yields an empty string through
// QStringList::value.
QString statementOf(const QByteArray &ini, const Dialect &dialect, const QString &table = {})
{
    const QStringList list = BuildCreateStatements(IniFile::parse(ini), dialect, table);
    EXPECT_EQ(list.size(), 1);
    return list.value(0);
}

} // namespace

// Pins the whole text: SQLite leaves nullable columns bare and writes PRIMARY KEY ASC
// AUTOINCREMENT, while MySQL writes NULL or NOT NULL on each column except the counter
// record_count, turns BLOB into MEDIUMBLOB, names each constraint table_field and ends with
// ENGINE=INNODB and the utf8 character set.
TEST(CreateStatements, WorkedExampleOnBothDialects)
{
    EXPECT_EQ(statementOf(test::kOrdersExample, Dialect::sqlite()),
              "CREATE TABLE IF NOT EXISTS \"orders\" (id INTEGER PRIMARY KEY ASC AUTOINCREMENT, "
              "\"name\" TEXT NOT NULL, \"price\" REAL DEFAULT 0, \"customer\" INTEGER NOT NULL, "
              "\"parent\" INTEGER, \"photo\" BLOB, \"photo_filename\" TEXT, "
              "\"record_count\" INTEGER, FOREIGN KEY(customer) REFERENCES customers(id), "
              "FOREIGN KEY(parent) REFERENCES \"orders\"(id) ON DELETE CASCADE);");
    // The cascading self reference stands with bare names on MySQL, FOREIGN KEY(parent) REFERENCES
    // orders(id), while the plain reference to customers is backquoted; on SQLite only the
    // cascading target is double-quoted.
    EXPECT_EQ(statementOf(test::kOrdersExample, Dialect::mysql()),
              "CREATE TABLE IF NOT EXISTS `orders` (id INTEGER NOT NULL PRIMARY KEY "
              "AUTO_INCREMENT, `name` TEXT NOT NULL, `price` REAL NULL DEFAULT 0, "
              "`customer` INTEGER NOT NULL, `parent` INTEGER NULL, `photo` MEDIUMBLOB NULL, "
              "`photo_filename` TEXT NULL, `record_count` INTEGER, CONSTRAINT "
              "`orders_customer` FOREIGN KEY(`customer`) REFERENCES `customers`(id), "
              "CONSTRAINT `orders_parent` FOREIGN KEY(parent) REFERENCES orders(id) ON DELETE "
              "CASCADE) ENGINE=INNODB DEFAULT CHARACTER SET=utf8;");
}

TEST(CreateStatements, ColumnPiecesPerKeyAndDialect)
{
    // Each section yields "<start>" + piece + "<end>"; the table compares the piece.
    struct Case {
        const char *what;
        QByteArray keys;
        QString sqlite;
        QString mysql;
    };
    // Key prefixes as these cases show: "_" a nullable field, "-" a required one, "@" a default
    // for the field named after it, ">" a nullable reference, "+" and "~" required references of
    // which "~" cascades on delete, "*" a counter, "%" a calculated field that adds no column.
    const Case cases[] = {
        {"only isdictionary: the id column alone", "isdictionary=1\n", "", ""},
        {"TEXT default: quoted, dropped on MySQL", "_note=TEXT\n@note=none\n",
         ", \"note\" TEXT DEFAULT 'none'", ", `note` TEXT NULL"},
        {"required TEXT with a default", "-note=TEXT\n@note=x\n", ", \"note\" TEXT NOT NULL DEFAULT 'x'",
         ", `note` TEXT NOT NULL"},
        {"DATE default: quoted on SQLite (TEXT), bare on MySQL", "_day=DATE\n@day=CURRENT_DATE\n",
         ", \"day\" TEXT DEFAULT 'CURRENT_DATE'", ", `day` DATE NULL DEFAULT CURRENT_DATE"},
        {"TIME and DATETIME", "_at=TIME\n-stamp=DATETIME\n",
         ", \"at\" TEXT, \"stamp\" TEXT NOT NULL", ", `at` TIME NULL, `stamp` DATETIME NOT NULL"},
        {"BOOLEAN and CURRENCY map to INTEGER and REAL", "_ok=BOOLEAN\n_sum=CURRENCY\n",
         ", \"ok\" INTEGER, \"sum\" REAL", ", `ok` INTEGER NULL, `sum` REAL NULL"},
        {"FILE gets its companion; NOT NULL on both", "-doc=FILE\n",
         ", \"doc\" BLOB NOT NULL, \"doc_filename\" TEXT NOT NULL",
         ", `doc` MEDIUMBLOB NOT NULL, `doc_filename` TEXT NOT NULL"},
        {"IMAGE default: SQLite repeats it on the companion, MySQL drops it", "_pic=IMAGE\n@pic=none\n",
         ", \"pic\" BLOB DEFAULT 'none', \"pic_filename\" TEXT DEFAULT 'none'",
         ", `pic` MEDIUMBLOB NULL, `pic_filename` TEXT NULL"},
        {"BLOB written: a companion on SQLite only", "_raw=BLOB\n",
         ", \"raw\" BLOB, \"raw_filename\" TEXT", ", `raw` BLOB NULL"},
        {"other types as written", "_code=VARCHAR(20)\n", ", \"code\" VARCHAR(20)",
         ", `code` VARCHAR(20) NULL"},
        {"reference default always quoted", ">cust=customers\n@cust=1\n",
         ", \"cust\" INTEGER DEFAULT '1', FOREIGN KEY(cust) REFERENCES customers(id)",
         ", `cust` INTEGER NULL DEFAULT '1', CONSTRAINT `t_cust` FOREIGN KEY(`cust`) REFERENCES "
         "`customers`(id)"},
        {"required cascading reference", "~head=orders\n",
         ", \"head\" INTEGER NOT NULL, FOREIGN KEY(head) REFERENCES \"orders\"(id) ON DELETE CASCADE",
         ", `head` INTEGER NOT NULL, CONSTRAINT `t_head` FOREIGN KEY(head) REFERENCES orders(id) ON "
         "DELETE CASCADE"},
        {"counter named otherwise", "*num=5\n", ", \"num\" INTEGER", ", `num` INTEGER"},
        {"calculated fields, attributes and unknown keys add nothing",
         "%calc=1+1\n@1x=$\n@3x=2\nnote=1\n", "", ""},
        {"a quote inside a quoted default stays inside the literal", "_who=TEXT\n@who=O'Brien\n>r=q\n@r=1'2\n",
         ", \"who\" TEXT DEFAULT 'O''Brien', \"r\" INTEGER DEFAULT '1''2', FOREIGN KEY(r) REFERENCES q(id)",
         ", `who` TEXT NULL, `r` INTEGER NULL DEFAULT '1''2', CONSTRAINT `t_r` FOREIGN KEY(`r`) "
         "REFERENCES `q`(id)"},
        {"a reference without a target keeps its place", "+lost=\n",
         ", \"lost\" INTEGER NOT NULL, FOREIGN KEY(lost) REFERENCES (id)",
         ", `lost` INTEGER NOT NULL, CONSTRAINT `t_lost` FOREIGN KEY(`lost`) REFERENCES ``(id)"},
    };
    // Every SQLite statement opens with the id column, so each case lists only what follows it;
    // for isdictionary alone that is nothing.
    const QString sqliteStart = "CREATE TABLE IF NOT EXISTS \"t\" (id INTEGER PRIMARY KEY ASC AUTOINCREMENT";
    // The MySQL constraint names in the cases start with "t_" because they join the table name t
    // and the field name.
    const QString mysqlStart = "CREATE TABLE IF NOT EXISTS `t` (id INTEGER NOT NULL PRIMARY KEY AUTO_INCREMENT";
    // On SQLite DATE, TIME and DATETIME become TEXT, so "@day=CURRENT_DATE" becomes the quoted
    // literal 'CURRENT_DATE', not the current date, while MySQL keeps the DATE type and writes the
    // default bare.
    for (const Case &c : cases) {
        // All keys of a case go under a single [t] header, so each case yields exactly one
        // statement for statementOf to check.
        const QByteArray ini = "[t]\n" + c.keys;
        // Defaults are single-quoted with inner quotes doubled, so O'Brien becomes 'O''Brien',
        // reference defaults included; MySQL drops TEXT and IMAGE defaults, SQLite repeats an
        // IMAGE default on its _filename companion, and a written BLOB gets a companion on SQLite
        // only.
        EXPECT_EQ(statementOf(ini, Dialect::sqlite()), sqliteStart + c.sqlite + ");") << c.what;
        EXPECT_EQ(statementOf(ini, Dialect::mysql()),
                  mysqlStart + c.mysql + ") ENGINE=INNODB DEFAULT CHARACTER SET=utf8;")
            << c.what;
    }
}

// Sections come out in file order, and section names match without regard to case: [B] is the same
// table as [b], and its key _z is not added to b.
TEST(CreateStatements, SectionsInFileOrderOrTheNamedTable)
{
    const IniFile ini = IniFile::parse("[b]\n_x=TEXT\n[a]\n_y=TEXT\n[B]\n_z=TEXT\n");
    const QStringList all = BuildCreateStatements(ini, Dialect::sqlite());
    ASSERT_EQ(all.size(), 2); // the repeated [B] is the same table
    EXPECT_TRUE(all[0].startsWith("CREATE TABLE IF NOT EXISTS \"b\" ("));
    EXPECT_FALSE(all[0].contains("\"z\""));
    EXPECT_TRUE(all[1].startsWith("CREATE TABLE IF NOT EXISTS \"a\" ("));

    // The table name matches without regard to case too and gives the same text as in the full
    // list; a name with no section gives an empty list.
    const QStringList one = BuildCreateStatements(ini, Dialect::sqlite(), "A");
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0], all[1]);
    EXPECT_TRUE(BuildCreateStatements(ini, Dialect::sqlite(), "none").isEmpty());
}

// The path overload returns an Expected: a missing file and an empty file both succeed with no
// statements, and a readable file gives the same list as parsing its text.
TEST(CreateStatements, FromTheFile)
{
    test::TestEngine t;
    const QString path = t.folder() + "tables.ini";
    auto missing = BuildCreateStatements(path, Dialect::sqlite());
    ASSERT_TRUE(missing.ok());
    EXPECT_TRUE(missing->isEmpty());

    t.writeFile("tables.ini", "");
    auto empty = BuildCreateStatements(path, Dialect::mysql());
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->isEmpty());

    t.writeFile("tables.ini", test::kOrdersExample);
    auto example = BuildCreateStatements(path, Dialect::sqlite());
    ASSERT_TRUE(example.ok());
    EXPECT_EQ(*example, BuildCreateStatements(IniFile::parse(test::kOrdersExample), Dialect::sqlite()));

    t.writeFile("tables.ini", "[orders]\n_na\xFFme=TEXT\n");
    auto bad = BuildCreateStatements(path, Dialect::sqlite());
    ASSERT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().contains("tables.ini, line 2")) << qPrintable(bad.error());
}

namespace {

// A new SQLite file in the test's project folder.
class SqliteTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        const Status s = db.open(t.folder() + "sqlite.db");
        // A failed open stops the test here, before its body runs.
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    }
    Status create(const QByteArray &ini)
    {
        t.writeFile("tables.ini", ini);
        return CreateTables(db, t.folder() + "tables.ini");
    }
    QString scalar(const QString &sql)
    {
        auto rs = db.query(sql);
        EXPECT_TRUE(rs.ok()) << qPrintable(rs.error());
        if (!rs || !(*rs)->next())
            return QStringLiteral("<no row>");
        return (*rs)->isNull(0) ? QStringLiteral("<null>") : (*rs)->text(0);
    }
    // "type notnull default" of a column, from the table's own description
    QString column(const QString &table, const QString &name)
    {
        auto rs = db.query("PRAGMA table_info(\"" + table + "\")");
        EXPECT_TRUE(rs.ok());
        while (rs && (*rs)->next()) {
            if ((*rs)->text(1) == name)
                return (*rs)->text(2) + " " + (*rs)->text(3) + " "
                    + ((*rs)->isNull(4) ? QStringLiteral("-") : (*rs)->text(4));
        }
        // A missing table or column gives no matching row, so both read as "<absent>".
        return QStringLiteral("<absent>");
    }
    bool tableExists(const QString &name)
    {
        // sqlite_master lists each table once, so the count is "1" or "0".
        return scalar("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='" + name + "'") == "1";
    }
    test::TestEngine t;
    SqliteConnection db;
};

} // namespace

// Compared with the MariaDB test: types stay as declared, so DATE and the others are TEXT; NOT
// NULL shows as 1 or 0, the id primary key reports 0, and the TEXT default 'anonymous' survives
// here while MariaDB drops it.
TEST_F(SqliteTables, EveryKeyKindCreatesItsColumns)
{
    const Status s = create(test::kEveryKeyKind);
    ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    struct Col {
        const char *table;
        const char *name;
        const char *expected;
    };
    const Col cols[] = {
        {"customers", "id", "INTEGER 0 -"},
        {"customers", "name", "TEXT 1 'anonymous'"},
        {"customers", "city", "TEXT 0 -"},
        {"orders", "title", "TEXT 1 -"},
        {"orders", "price", "REAL 0 0"},
        {"orders", "paid", "INTEGER 0 0"},
        {"orders", "qty", "INTEGER 0 -"},
        {"orders", "weight", "REAL 0 -"},
        {"orders", "day", "TEXT 0 -"},
        {"orders", "at", "TEXT 0 -"},
        {"orders", "stamp", "TEXT 0 -"},
        {"orders", "photo", "BLOB 0 -"},
        {"orders", "photo_filename", "TEXT 0 -"},
        {"orders", "contract", "BLOB 0 -"},
        {"orders", "contract_filename", "TEXT 0 -"},
        {"orders", "customer", "INTEGER 1 -"},
        {"orders", "agent", "INTEGER 0 -"},
        {"orders", "record_count", "INTEGER 0 -"},
        {"orders", "total", "<absent>"},
        {"lines", "order_id", "INTEGER 1 -"},
        {"lines", "note_of", "INTEGER 0 -"},
    };
    for (const Col &c : cols)
        EXPECT_EQ(column(c.table, c.name), c.expected) << c.table << "." << c.name;
}

TEST_F(SqliteTables, RequiredFieldsDefaultsAndCascadingDeletes)
{
    ASSERT_TRUE(create(test::kEveryKeyKind).ok());
    // name is left out and takes its default; the MariaDB test has to give a name, since there the
    // TEXT default is dropped.
    ASSERT_TRUE(db.execute("INSERT INTO customers (city) VALUES ('Rome')").ok());
    EXPECT_EQ(scalar("SELECT name FROM customers WHERE id = 1"), "anonymous");
    // NOT NULL without a value is refused
    EXPECT_FALSE(db.execute("INSERT INTO orders (customer) VALUES (1)").ok());
    ASSERT_TRUE(db.execute("INSERT INTO orders (title, customer, agent) VALUES ('a', 1, 1)").ok());
    // SQLite stores the default 0 of a REAL column as 0.0, so the text reads "0.0".
    EXPECT_EQ(scalar("SELECT price FROM orders WHERE id = 1"), "0.0");
    // a reference to a row that does not exist is refused
    EXPECT_FALSE(db.execute("INSERT INTO orders (title, customer) VALUES ('b', 99)").ok());
    ASSERT_TRUE(db.execute("INSERT INTO lines (order_id, note_of, text) VALUES (1, NULL, 'x'), "
                           "(1, 1, 'y')").ok());
    ASSERT_TRUE(db.execute("INSERT INTO orders (title, customer) VALUES ('c', 1)").ok());
    // Order "c" is named as id 2 directly: unlike the MariaDB test, this relies on the refused
    // insert above leaving no gap in the ids.
    ASSERT_TRUE(db.execute("INSERT INTO lines (order_id, note_of, text) VALUES (2, 1, 'z')").ok());
    // ">" and "+" without cascade: the customer cannot go while orders name it
    EXPECT_FALSE(db.execute("DELETE FROM customers WHERE id = 1").ok());
    // "~" and "^" cascade: deleting order 1 takes both of its lines and the line that names
    // it through note_of
    ASSERT_TRUE(db.execute("DELETE FROM orders WHERE id = 1").ok());
    // All three lines are gone, and only order "c" remains.
    EXPECT_EQ(scalar("SELECT count(*) FROM lines"), "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM orders"), "1");
}

// On SQLite the run is one transaction: the tables made before the failure go as well.
TEST_F(SqliteTables, FirstFailingStatementEndsTheRunAndNamesTheLine)
{
    struct Case {
        const char *what;
        QByteArray ini;
        QString note; // part of the error text
    };
    // "_name" and "-NAME" are one field because field names match without regard to case, so the
    // second declaration is refused though the keys differ.
    const Case cases[] = {
        {"key written twice",
         "[a]\n_x=TEXT\n[b]\n_name=TEXT\n_name=TEXT\n[c]\n_y=TEXT\n",
         "tables.ini, line 5: the key \"_name\" stands a second time in [b] (first at line 4)."},
        {"field declared under two kinds of key",
         "[a]\n_x=TEXT\n[b]\n_name=TEXT\n-NAME=TEXT\n[c]\n_y=TEXT\n",
         "tables.ini, line 5: the field \"NAME\" is declared a second time (first at line 4)."},
        {"reference without a target",
         "[a]\n_x=TEXT\n[b]\n+who=\n[c]\n_y=TEXT\n",
         "tables.ini, line 4: the reference \"+who\" names no table."},
        {"type the database rejects", "[a]\n_x=TEXT\n[b]\n_bad=VARCHAR(\n[c]\n_y=TEXT\n", ""},
    };
    for (const Case &c : cases) {
        // One execute call runs the three DROP statements in turn, clearing the tables of the
        // previous case.
        ASSERT_OK(db.execute("DROP TABLE IF EXISTS a; DROP TABLE IF EXISTS b; DROP TABLE IF EXISTS c;"));
        const Status s = create(c.ini);
        ASSERT_FALSE(s.ok()) << c.what;
        // The rejected "VARCHAR(" type has an empty note, and any QString contains the empty
        // string, so that case checks only that the run failed.
        EXPECT_TRUE(s.error().contains(c.note)) << c.what << ": " << qPrintable(s.error());
        EXPECT_FALSE(tableExists("a")) << c.what << ": all tables or none";
        EXPECT_FALSE(tableExists("b")) << c.what;
        EXPECT_FALSE(tableExists("c")) << c.what << ": the run ends at the first failure";
    }
}

TEST_F(SqliteTables, ExistingTablesAreLeftAsTheyAre)
{
    // Builds an orders table by hand, with other columns and one row, before CreateTables runs.
    ASSERT_TRUE(db.execute("CREATE TABLE orders (id INTEGER PRIMARY KEY, legacy TEXT);"
                           "INSERT INTO orders (legacy) VALUES ('kept')").ok());
    ASSERT_TRUE(create(test::kOrdersExample).ok());
    // CREATE TABLE IF NOT EXISTS leaves the existing orders as it is, so the example's name column
    // never appears.
    EXPECT_EQ(column("orders", "name"), "<absent>");
    EXPECT_EQ(scalar("SELECT legacy FROM orders"), "kept");
}

TEST_F(SqliteTables, FileThatIsNotUtf8CreatesNothing)
{
    const Status s = create("[a]\n_x=TEXT\n[b]\n_caf\xE9=TEXT\n");
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains("tables.ini, line 4, column 5")) << qPrintable(s.error());
    EXPECT_FALSE(tableExists("a"));
}
