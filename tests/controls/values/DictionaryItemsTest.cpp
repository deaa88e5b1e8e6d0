// The dictionary combo box's table name and entries, without the widget.
#include "QtPrinters.h"
#include "TestEngine.h"
#include "controls/DictionaryItems.h"
#include "db/Database.h"

#include <gtest/gtest.h>

using namespace quorix;
using dictionary::Entry;

TEST(DictionaryItems, TableNameOfAForeignKey)
{
    struct Case {
        const char *key;
        const char *table;
        const char *shortKey;
    };
    // The table name drops a trailing ".id" in any case; otherwise the first three characters
    // after the dot and up to two trailing digits go, so "o.id_12" and "o.ab" leave nothing; the
    // short key is everything after the first dot.
    const Case cases[] = {
        {"orders.customers.id", "orders.customers", "customers.id"},
        {"orders.id_item", "item", "id_item"},
        {"orders", "orders", "orders"},
        {"orders.id_customers2", "customers", "id_customers2"},
        {"orders.id_customers12", "customers", "id_customers12"},
        {"orders.id_customers123", "customers1", "id_customers123"}, // only two digits go
        {"orders.ID", "orders", "ID"},                                 // ".id" in any case
        {"orders.Id", "orders", "Id"},
        {"", "", ""},
        {"orders.id", "orders", "id"},
        {"o.ab", "", "ab"},                                            // shorter than "id_"
        {"o.id_12", "", "id_12"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(dictionary::TableName(QString::fromLatin1(c.key)), QString::fromLatin1(c.table)) << c.key;
        EXPECT_EQ(dictionary::ForeignKeyShort(QString::fromLatin1(c.key)), QString::fromLatin1(c.shortKey)) << c.key;
    }
}

// Each test gets its own SQLite file holding customers 7 (Ann, Oslo) and 9 (Bob, NULL city), plus
// a table with no rows.
class DictionaryEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db().OpenSqlite(t.folder() + "sqlite.db").ok());
        ASSERT_TRUE(db().active()
                        .execute("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT, city TEXT);"
                                 "INSERT INTO customers VALUES (7, 'Ann', 'Oslo'), (9, 'Bob', NULL);"
                                 "CREATE TABLE empty (id INTEGER PRIMARY KEY, name TEXT);")
                        .ok());
    }
    db::Database &db() { return t.engine().database(); }
    // A failed query marks the test as failed and is also handed back as an Error; otherwise the
    // result set goes to EntriesFromResult.
    Expected<std::vector<Entry>> entries(const QString &sql)
    {
        auto rs = db().active().query(sql);
        EXPECT_TRUE(rs.ok()) << qPrintable(rs.error());
        if (!rs)
            return Error{rs.error()};
        return dictionary::EntriesFromResult(**rs);
    }
    test::TestEngine t;
};

TEST_F(DictionaryEntries, EntriesOfQueryResults)
{
    struct Case {
        const char *sql;
        std::vector<Entry> entries;
    };
    // A non-empty result starts with {-1, ""}. The id comes from the column named id in any case
    // and position, the text from the first other column, with NULL read as ""; without an id
    // column every id is -1; with no text column only the leading entry remains; an empty result
    // gives no entries at all.
    const Case cases[] = {
        {"SELECT id, name FROM customers ORDER BY id", {{-1, ""}, {7, "Ann"}, {9, "Bob"}}},
        {"SELECT name, id FROM customers ORDER BY id", {{-1, ""}, {7, "Ann"}, {9, "Bob"}}},
        {"SELECT city, name, id FROM customers ORDER BY id", {{-1, ""}, {7, "Oslo"}, {9, ""}}},
        {"SELECT name FROM customers ORDER BY id", {{-1, ""}, {-1, "Ann"}, {-1, "Bob"}}},
        {"SELECT id FROM customers", {{-1, ""}}},
        {"SELECT id, name FROM empty", {}},
        {"SELECT id AS ID, name FROM customers WHERE id = 9", {{-1, ""}, {9, "Bob"}}},
    };
    for (const Case &c : cases) {
        const auto got = entries(QString::fromLatin1(c.sql));
        ASSERT_TRUE(got.ok()) << c.sql;
        EXPECT_EQ(*got, c.entries) << c.sql;
    }
}

TEST_F(DictionaryEntries, ARowThatFailsIsAnErrorNotAShortList)
{
    // abs() of the smallest integer overflows on the second row only.
    ASSERT_TRUE(db().active().execute("INSERT INTO empty VALUES (1, 'a'), (2, 'b')").ok());
    // The first row reads its name, so the failure comes only after an entry has already been
    // built from row 1.
    const auto got = entries("SELECT id, CASE WHEN id = 2 THEN abs(-9223372036854775807 - 1) ELSE name END FROM empty ORDER BY id");
    EXPECT_FALSE(got.ok());
}
