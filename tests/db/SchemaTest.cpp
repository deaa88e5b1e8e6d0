// The in-memory schema and its lookups, the lookups that read tables.ini as it is now, and
// the select-list, calculated-field and joined-table helpers built on them.
#include "SchemaFixtures.h"
#include "TestEngine.h"
#include "db/Database.h"
#include "db/Schema.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quorix;
using namespace quorix::db;

namespace {

// load writes the text to tables.ini in the engine's folder and reads it into the engine's schema.
// A failed load stops only load itself, with the error printed.
class SchemaTest : public ::testing::Test {
protected:
    void load(const QByteArray &ini)
    {
        t.writeFile("tables.ini", ini);
        const Status s = schema().LoadSchema(t.folder() + "tables.ini");
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    }
    Schema &schema() { return t.engine().database().schema(); }
    test::TestEngine t;
};

} // namespace

TEST_F(SchemaTest, ListsOfTheWorkedExample)
{
    load(test::kOrdersExample);
    // Each entry is "table=field=type" in file order, with the kind character dropped. The
    // references "+" and "^" become INTEGER, the counter shows its start value, and "%" shows as
    // CALC. The "@" default line adds no entry.
    EXPECT_EQ(schema().SchemaFields(), QStringList({"orders=name=TEXT", "orders=price=CURRENCY",
                                                    "orders=customer=INTEGER",
                                                    "orders=parent=INTEGER", "orders=photo=IMAGE",
                                                    "orders=record_count=100",
                                                    "orders=total=CALC"}));
    // Calculated fields are listed as "table.field=expression".
    EXPECT_EQ(schema().CalcFields(), QStringList({"orders.total=price*2"}));
}

TEST_F(SchemaTest, KeysOutsideTheKnownKindsAndLetterCase)
{
    load("[Stock]\n"
         "isdictionary=1\n"
         "IsDictionary=1\n"  // not the exact key word: listed as it stands
         "plain=TEXT\n"      // no kind character: listed with its name unchanged
         "%>odd=a+b\n"       // after the "%" comes a reference character
         "%%twice=1\n"
         "_Amount=REAL\n"
         "@Amount=0\n"
         "@1Amount=$\n");
    // "isdictionary" counts as a key word only in that exact spelling. "%>odd" loses its "%" and
    // is then read as a ">" reference, so it becomes INTEGER. "%%twice" loses one "%" and is still
    // CALC. The "@" keys stay out of the list.
    EXPECT_EQ(schema().SchemaFields(),
              QStringList({"Stock=IsDictionary=1", "Stock=plain=TEXT", "Stock=odd=INTEGER",
                           "Stock=twice=CALC", "Stock=Amount=REAL"}));
    // CalcFields keeps the key as written after its first "%", so the ">" and the second "%"
    // remain part of the name here.
    EXPECT_EQ(schema().CalcFields(), QStringList({"Stock.>odd=a+b", "Stock.%twice=1"}));
}

TEST_F(SchemaTest, MissingEmptyAndBrokenFilesGiveEmptyLists)
{
    // A missing tables.ini is not an error; the schema is simply empty.
    EXPECT_TRUE(schema().LoadSchema(t.folder() + "tables.ini").ok());
    EXPECT_TRUE(schema().fields().empty());
    load("");
    EXPECT_TRUE(schema().fields().empty());

    load(test::kOrdersExample);
    t.writeFile("tables.ini", "[orders]\n_n\xC0\xAF=TEXT\n");
    const Status s = schema().LoadSchema(t.folder() + "tables.ini");
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains("line 2, column 3")) << qPrintable(s.error());
    // A failed load also empties what the earlier successful load had put in memory.
    EXPECT_TRUE(schema().fields().empty());
    EXPECT_TRUE(schema().calcFields().empty());
}

TEST_F(SchemaTest, FieldTypesCountersAndExistence)
{
    load(test::kOrdersExample + "[counted]\n*record_count=abc\n[other]\n_x=TEXT\n");
    struct Case {
        const char *table;
        const char *field;
        const char *type;
        bool exists;
    };
    // Table and field names match whatever their letter case. The counter is the exception: only
    // the exact name "record_count" gives COUNTER, while another spelling gives the stored start
    // value. Unknown names give an empty type.
    const Case cases[] = {
        {"orders", "name", "TEXT", true},
        {"ORDERS", "Name", "TEXT", true},
        {"orders", "price", "CURRENCY", true},
        {"orders", "customer", "INTEGER", true},
        {"orders", "parent", "INTEGER", true},
        {"orders", "photo", "IMAGE", true},
        {"orders", "total", "CALC", true},
        {"orders", "record_count", "COUNTER", true},
        {"orders", "RECORD_COUNT", "100", true}, // not exactly the counter's name
        {"orders", "missing", "", false},
        {"other", "record_count", "", false},
        {"nosuch", "name", "", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(schema().GetFieldType(c.table, c.field), c.type) << c.table << "." << c.field;
        EXPECT_EQ(schema().FieldExists(c.table, c.field), c.exists) << c.table << "." << c.field;
    }
    EXPECT_EQ(schema().GetCounterStart("orders"), 100);
    EXPECT_EQ(schema().GetCounterStart("Orders"), 100);
    // A start value that is not an integer counts as 0, and so does a table without a counter.
    EXPECT_EQ(schema().GetCounterStart("counted"), 0);
    EXPECT_EQ(schema().GetCounterStart("other"), 0);
}

TEST_F(SchemaTest, LookupsReadTheFileAsItIsNow)
{
    // loaded once; the file then changes without a new load
    load(test::kEveryKeyKind);
    EXPECT_TRUE(schema().IsDictionaryTable("customers"));
    EXPECT_TRUE(schema().IsDictionaryTable("CUSTOMERS"));
    EXPECT_FALSE(schema().IsDictionaryTable("orders"));
    EXPECT_FALSE(schema().IsDictionaryTable("nosuch"));
    // "@3price=2" sets two decimals and "@4price=1" turns on grouping, which gives "#,##0.00".
    EXPECT_EQ(schema().GetNumberFormat("orders", "price"), "#,##0.00");

    // same length, other content: a cache keyed on size or time would miss it
    QByteArray changed = test::kEveryKeyKind;
    changed.replace("isdictionary=1", "isdictionary=0");
    changed.replace("@3price=2", "@3price=4");
    // Because the size stays equal, the next answers prove that the file is read again on each
    // call.
    ASSERT_EQ(changed.size(), test::kEveryKeyKind.size());
    t.writeFile("tables.ini", changed);
    EXPECT_FALSE(schema().IsDictionaryTable("customers"));
    EXPECT_EQ(schema().GetNumberFormat("orders", "price"), "#,##0.0000");
    EXPECT_EQ(schema().GetFieldType("orders", "price"), "CURRENCY"); // the in-memory list stays

    QFile::remove(t.folder() + "tables.ini");
    // With no file at all, the lookups fall back to their defaults: two decimals, no grouping, not
    // required.
    EXPECT_EQ(schema().GetNumberFormat("orders", "price"), "0.00");
    EXPECT_FALSE(schema().IsRequiredField("orders", "title"));
}

TEST_F(SchemaTest, RequiredFieldsAndAttributes)
{
    load(test::kEveryKeyKind);
    struct Case {
        const char *table;
        const char *field;
        bool required;
    };
    // Only the "-", "+" and "~" kinds make a field required. Unknown fields are not required.
    const Case cases[] = {
        {"orders", "title", true},      // "-"
        {"orders", "customer", true},   // "+"
        {"lines", "order_id", true},    // "~"
        {"LINES", "ORDER_ID", true},
        {"orders", "price", false},     // "_"
        {"orders", "agent", false},     // ">"
        {"lines", "note_of", false},    // "^"
        {"orders", "record_count", false},
        {"orders", "nosuch", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(schema().IsRequiredField(c.table, c.field), c.required) << c.table << "." << c.field;
    // Attribute n is the value of the key "@n" followed by the field name, matched regardless of
    // letter case. A missing key gives an empty text.
    EXPECT_EQ(schema().GetFieldAttribute("orders", "price", 1), "$");
    EXPECT_EQ(schema().GetFieldAttribute("Orders", "PRICE", 2), "USD");
    EXPECT_EQ(schema().GetFieldAttribute("orders", "qty", 1), "");
    EXPECT_EQ(schema().GetFieldAttribute("orders", "price", 3), "2");
}

TEST_F(SchemaTest, NumberFormats)
{
    struct Case {
        const char *keys; // keys of the field "n"
        const char *format;
    };
    // "@3" is the number of decimals, 2 by default, and "@4" switches grouping. For example,
    // "@3n=0" with "@4n=1" gives "#,##0". A negative count is treated as no decimals.
    const Case cases[] = {
        {"", "0.00"},
        {"@3n=0\n@4n=1\n", "#,##0"},
        {"@3n=2\n@4n=1\n", "#,##0.00"},
        {"@3n=0\n@4n=0\n", "0"},
        {"@3n=3\n", "0.000"},
        {"@3n=-1\n", "0"},
        {"@3n=two\n@4n=yes\n", "0.00"}, // not integers: the defaults
        {"@4n=5\n", "#,##0.00"},        // any integer but 0 is on
    };
    for (const Case &c : cases) {
        t.writeFile("tables.ini", QByteArray("[t]\n_n=REAL\n") + c.keys);
        EXPECT_EQ(schema().GetNumberFormat("t", "n"), c.format) << c.keys;
    }
    // a wild decimals count gives a bounded format, not a huge text
    t.writeFile("tables.ini", "[t]\n@3n=2000000000\n");
    // The field has no type line, yet the attribute lookup still works. The decimals are capped,
    // so the format stays under 64 characters.
    const QString wide = schema().GetNumberFormat("t", "n");
    EXPECT_TRUE(wide.startsWith("0.0000")) << qPrintable(wide);
    EXPECT_LT(wide.size(), 64);
}

TEST_F(SchemaTest, SelectListOnBothDialects)
{
    load(test::kOrdersExample + "[files]\n_doc=FILE\n_n=TEXT\n");
    // Columns come in file order as table."field" in the dialect's quoting. An IMAGE or FILE field
    // is followed directly by its "_filename" column.
    EXPECT_EQ(schema().BuildSelectList("orders", Dialect::sqlite()),
              "\"orders\".\"name\",\"orders\".\"price\",\"orders\".\"customer\","
              "\"orders\".\"parent\",\"orders\".\"photo\",\"orders\".\"photo_filename\","
              "\"orders\".\"record_count\",\"orders\".\"total\"");
    // The table name is used as given ("FILES"), while the lookup ignores its letter case.
    EXPECT_EQ(schema().BuildSelectList("FILES", Dialect::mysql()),
              "`FILES`.`doc`,`FILES`.`doc_filename`,`FILES`.`n`");
    EXPECT_EQ(schema().BuildSelectList("nosuch", Dialect::sqlite()), "");
    // With no dialect given, the engine's UseMySQL flag chooses the quoting.
    t.engine().UseMySQL = true;
    EXPECT_EQ(schema().BuildSelectList("files"), "`files`.`doc`,`files`.`doc_filename`,`files`.`n`");
}

TEST_F(SchemaTest, CalculatedFields)
{
    // The "^equally^" text stands for "=" in expressions. A literal "\r\n" pair turns into a
    // space, and an empty or blank expression is expanded to ' '.
    load("[orders]\n"
         "%total=price*2\n"
         "%flag=CASE WHEN paid^equally^1 THEN 'yes' END\n"
         "%empty=\n"
         "%blank=\\r\\n\n"
         "%multi=a\\r\\n+b\n"
         "[Stock]\n"
         "%Worth=qty*price\n");
    struct Case {
        const char *list;
        bool alias;
        const char *expanded;
    };
    // A quoted name that matches a calculated field becomes its expression AS an alias. The alias
    // is "table.field" when requested, and otherwise the field name as the file spells it
    // ('Worth'). Other items pass through unchanged.
    const Case sqlite[] = {
        {"\"orders\".\"total\"", false, "price*2 AS 'total'"},
        {"\"orders\".\"total\"", true, "price*2 AS 'orders.total'"},
        {"\"ORDERS\".\"TOTAL\"", false, "price*2 AS 'total'"},
        {"\"orders\".\"empty\"", false, "' ' AS 'empty'"},
        {"\"orders\".\"blank\"", true, "' ' AS 'orders.blank'"},
        {"\"orders\".\"multi\"", false, "a +b AS 'multi'"},
        {"\"orders\".\"name\",\"orders\".\"flag\",\"stock\".\"worth\"", false,
         "\"orders\".\"name\",CASE WHEN paid=1 THEN 'yes' END AS 'flag',qty*price AS 'Worth'"},
        {"orders.total", false, "orders.total"}, // only the quoted form is a field
        {"", false, ""},
    };
    for (const Case &c : sqlite)
        EXPECT_EQ(schema().ExpandCalcFields(c.list, c.alias, Dialect::sqlite()), c.expanded) << c.list;
    // Only the dialect's own quote style is recognised, so double-quoted names pass through
    // unchanged under MySQL.
    EXPECT_EQ(schema().ExpandCalcFields("`orders`.`total`,`orders`.`x`", true, Dialect::mysql()),
              "price*2 AS 'orders.total',`orders`.`x`");
    EXPECT_EQ(schema().ExpandCalcFields("\"orders\".\"total\"", true, Dialect::mysql()),
              "\"orders\".\"total\"");

    // The expression is given in parentheses, even when empty. A field that is not calculated
    // gives an empty text.
    EXPECT_EQ(schema().GetCalcExpression("orders", "flag"), "(CASE WHEN paid=1 THEN 'yes' END)");
    EXPECT_EQ(schema().GetCalcExpression("orders", "multi"), "(a +b)");
    EXPECT_EQ(schema().GetCalcExpression("orders", "empty"), "()");
    EXPECT_EQ(schema().GetCalcExpression("stock", "worth"), "(qty*price)");
    EXPECT_EQ(schema().GetCalcExpression("orders", "name"), "");

    // The name must be "table.field" and must match a calculated field exactly apart from letter
    // case. A bare field name is refused.
    EXPECT_TRUE(schema().IsCalcField("orders.total"));
    EXPECT_TRUE(schema().IsCalcField("Stock.Worth"));
    EXPECT_TRUE(schema().IsCalcField("stock.worth"));
    EXPECT_FALSE(schema().IsCalcField("orders.tot"));
    EXPECT_FALSE(schema().IsCalcField("orders.total2"));
    EXPECT_FALSE(schema().IsCalcField("total"));
}

TEST_F(SchemaTest, JoinedTablesSortedOnceWithTheDictionarySwap)
{
    load("[d1]\nisdictionary=1\n[d2]\nisdictionary=1\n[d3]\nisdictionary=1\n"
         "[o1]\n_x=TEXT\n[o2]\n_x=TEXT\n[main]\n_x=TEXT\n");
    struct Case {
        const char *list;
        QStringList tables;
    };
    // Trace of the first case: the names other than main, without duplicates, sort to d1 d2 d3 o1
    // o2. At place 0, d1 swaps with o2, giving o2 d2 d3 o1 d1. At place 1, d2 swaps with d1,
    // giving o2 d1 d3 o1 d2. At place 2, d3 swaps with d2, giving o2 d1 d2 o1 d3. The main table
    // is left out in any letter case, spaces after commas are ignored, and a duplicate keeps its
    // first spelling.
    const Case cases[] = {
        // sorted d1 d2 d3 o1 o2; each dictionary met is exchanged with the last place, so
        // not every dictionary ends up last
        {"main.a,o2.x,d1.y,d3.z,o1.w,d2.v,D1.q", {"o2", "d1", "d2", "o1", "d3"}},
        {"MAIN.a, main.b", {}},
        {"o2.a, O1.b,o2.c", {"O1", "o2"}},
        {"d1.a,o1.b", {"o1", "d1"}},
        {"nodot,o1.b,.x", {"o1"}}, // a field without a table names none
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(schema().JoinedTables("main", c.list), c.tables) << c.list;
}

TEST_F(SchemaTest, ClearedAtShutDown)
{
    load(test::kOrdersExample);
    // After Clear, the lookups act as though nothing was loaded.
    schema().Clear();
    EXPECT_TRUE(schema().SchemaFields().isEmpty());
    EXPECT_FALSE(schema().IsCalcField("orders.total"));
    EXPECT_EQ(schema().GetFieldType("orders", "name"), "");
}
