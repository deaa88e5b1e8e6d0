// The dictionary combo box filled by dbSQLExecute, on both dialects.
#include "DatabaseFixture.h"
#include "ValueSuites.h"
#include "controls/SqlLiteral.h"
#include "controls/TdbComboBox.h"

using namespace quorix;

namespace {

// Flattens the entries into (id, text) pairs in display order, so a whole list compares in one
// EXPECT_EQ.
std::vector<std::pair<int, QString>> entriesOf(const TdbComboBox &combo)
{
    std::vector<std::pair<int, QString>> out;
    for (int i = 0; i < combo.count(); ++i)
        out.emplace_back(combo.itemData(i).toInt(), combo.itemText(i));
    return out;
}

using Entries = std::vector<std::pair<int, QString>>;

} // namespace

TEST_P(ComboBoxDb, NewComboBoxGivesNull)
{
    TdbComboBox combo;
    EXPECT_EQ(combo.property("sqlValue").toString(), "NULL");
    EXPECT_EQ(combo.dbItemID(), -1);
}

// A fill puts an empty entry with id -1 first, then one entry per row. setDbItemID selects by id,
// so 8 lands on index 2. Both -1 and an absent id clear the selection, and the empty entry also
// gives NULL.
TEST_P(ComboBoxDb, FilledFromAQuery)
{
    exec("INSERT INTO customers (id, name) VALUES (5, 'Ann'), (8, 'Bob')");
    TdbComboBox combo;
    combo.dbSQLExecute("SELECT id, name FROM customers ORDER BY id");
    EXPECT_EQ(entriesOf(combo), (Entries{{-1, ""}, {5, "Ann"}, {8, "Bob"}}));
    combo.setProperty("dbItemID", 8);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(combo.sqlValue(), "8");
    combo.setDbItemID(-1);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.sqlValue(), "NULL");
    combo.setDbItemID(5);
    combo.setDbItemID(99); // not present: nothing stays selected
    EXPECT_EQ(combo.currentIndex(), -1);
    combo.setCurrentIndex(0); // the empty entry
    EXPECT_EQ(combo.sqlValue(), "NULL");
}

// Each combo starts with an old entry that the fill replaces. No row leaves no empty entry, an id
// column alone adds no rows, and a name alone gives id -1. Name before id still finds the ids, so
// the id is not simply taken from the first column.
TEST_P(ComboBoxDb, QueryShapes)
{
    exec("INSERT INTO customers (id, name) VALUES (5, 'Ann'), (8, 'Bob')");
    struct Case {
        const char *sql;
        Entries entries;
    };
    const Case cases[] = {
        {"SELECT id, name FROM customers WHERE id < 0", {}},                 // no row: no entries at all
        {"SELECT id FROM customers ORDER BY id", {{-1, ""}}},                // only "id": the empty entry
        {"SELECT name FROM customers ORDER BY id", {{-1, ""}, {-1, "Ann"}, {-1, "Bob"}}},
        {"SELECT name, id FROM customers ORDER BY id", {{-1, ""}, {5, "Ann"}, {8, "Bob"}}},
    };
    for (const Case &c : cases) {
        TdbComboBox combo;
        combo.dbAddRecord(1, "old");
        combo.dbSQLExecute(QString::fromLatin1(c.sql));
        EXPECT_EQ(entriesOf(combo), c.entries) << c.sql;
        // Each entry's sqlValue is its id, or NULL where the id is -1.
        for (int i = 0; i < combo.count(); ++i) {
            combo.setCurrentIndex(i);
            const int id = c.entries[size_t(i)].first;
            EXPECT_EQ(combo.sqlValue(), id == -1 ? QStringLiteral("NULL") : QString::number(id)) << c.sql;
        }
    }
    EXPECT_TRUE(t.dialogs().messages.empty());
}

// The failed query keeps the old entries. It shows an error box that names the component as
// form.control and the function, and asks whether to show the SQL. The queued Yes adds a plain
// message holding the statement.
TEST_P(ComboBoxDb, AFailingQueryIsReportedAndKeepsTheEntries)
{
    QWidget form;
    form.setObjectName("frmOrders");
    auto *combo = new TdbComboBox(&form);
    combo->setObjectName("cbCustomer");
    combo->dbAddRecord(3, "kept");
    t.dialogs().answers = {ButtonYes};
    const QString sql = "SELECT id, name FROM no_such_table";
    combo->dbSQLExecute(sql);
    EXPECT_EQ(entriesOf(*combo), (Entries{{3, "kept"}}));
    ASSERT_EQ(t.dialogs().messages.size(), 2u);
    const auto &box = t.dialogs().messages[0];
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.icon, MessageIcon::Error);
    EXPECT_EQ(box.buttons, ButtonYes | ButtonNo);
    EXPECT_TRUE(box.ownerName.isEmpty());
    EXPECT_TRUE(box.text.startsWith("Error message: \r"));
    EXPECT_TRUE(box.text.contains("no_such_table"));
    EXPECT_TRUE(box.text.endsWith("\r\rComponent: \rfrmOrders.cbCustomer\r\rScript:\rfunction dbSQLExecute"
                                  "\r\rDisplay the SQL query for debugging?"))
        << qPrintable(box.text);
    EXPECT_TRUE(t.dialogs().messages[1].plain);
    EXPECT_EQ(t.dialogs().messages[1].text, sql);

    // No: the statement is not shown.
    t.dialogs().messages.clear();
    t.dialogs().answers = {ButtonNo};
    combo->dbSQLExecute(sql);
    EXPECT_EQ(t.dialogs().messages.size(), 1u);
}

// The literal comes from sql::Text for the active dialect, so the text reads back unchanged only
// if quotes, backslashes and non-ASCII characters survive the escaping. The count of 2 includes
// the empty entry.
TEST_P(ComboBoxDb, TextFromTheUserReachesTheDatabaseIntact)
{
    // A name with quotes and backslashes, written through the dialect's escaping.
    const QString name = QString::fromUtf8("O'Brien \\ \"Ltd\" – Zürich");
    exec("INSERT INTO customers (id, name) VALUES (1, " + sql::Text(name, db().dialect()) + ")");
    TdbComboBox combo;
    combo.dbSQLExecute("SELECT id, name FROM customers");
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), name);
}

