// Searches and free statements filling a grid from a real MariaDB database (label "mysql"):
// the same typed columns as on SQLite, the date filters in MySQL's literals, and the row
// number column under the name MySQL gives it.

#include "SearchFixture.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"

#include <QSet>

namespace quorix::test {
namespace {

class GridSearchMySql : public SearchFixture {
protected:
    // openProject(true) connects to the MariaDB server named by the environment and creates a
    // fresh, uniquely named database with the same three orders as on SQLite; without a reachable
    // server the setup assertion fails instead of skipping.
    void SetUp() override { openProject(true); }
};

// Compares row lists without regard to order, for searches that set no sort field; duplicate
// titles would collapse into one entry.
QSet<QString> asSet(const QStringList &list)
{
    return QSet<QString>(list.begin(), list.end());
}

TEST_F(GridSearchMySql, TypedColumnsShowTheSearchedRows)
{
    // Eight listed fields give nine grid columns, because the fill appends a hidden key column
    // holding each row's id; "#" asks for the row number column and clients.name is reached
    // through the orders-to-clients join.
    setSearch(QStringLiteral("orders"),
              QStringLiteral("#,orders.title,orders.price,orders.paid,orders.day,orders.stamp,clients.name,orders.total"));
    actions::SetGridSetting(grid, "dbSortField", QStringLiteral("orders.title"));
    // The number of dialog messages is printed on failure, since a failing statement shows its
    // error through the dialogs rather than through the return value alone.
    ASSERT_TRUE(search->dbExecute(grid)) << env.dialogs().messages.size();
    ASSERT_EQ(grid->columnCount(), 9);
    EXPECT_EQ(grid->column(0).kind(), ColumnKind::RowNumber);
    EXPECT_EQ(columnTexts(0), QStringList({"1", "2", "3"}));
    EXPECT_EQ(columnTexts(1), QStringList({"O'Hara deal", "Other", "Plain"}));
    // Sorted by title, the rows are O'Hara deal, Other, Plain; Other's NULL price, paid flag,
    // client and total show as empty cells.
    EXPECT_EQ(columnTexts(2), QStringList({"$1,234.50EUR", "", "$10.00EUR"}));
    EXPECT_EQ(columnTexts(3), QStringList({"Yes", "", "No"}));
    EXPECT_EQ(columnTexts(4), QStringList({"01.03.2017", "01.04.2017", "31.03.2017"}));
    EXPECT_EQ(grid->column(5).kind(), ColumnKind::Date);
    // Row 2 is Plain, whose stamp 2017-05-06 09:15 keeps its time in the text even though the
    // column kind is Date.
    EXPECT_TRUE(columnTexts(5)[2].contains(QLatin1String("09:15")));
    EXPECT_EQ(columnTexts(6), QStringList({"Beta", "", "Alpha"}));
    EXPECT_EQ(grid->column(6).FieldType, QStringLiteral("FK"));
    EXPECT_EQ(columnTexts(7), QStringList({"2469", "", "20"}));
    // The hidden key column holds the ids in title order: O'Hara deal is 1, Other is 3, Plain is
    // 2.
    EXPECT_EQ(columnTexts(8), QStringList({"1", "3", "2"}));
    // MySQL quotes names with backticks where SQLite uses double quotes.
    EXPECT_TRUE(actions::GridSetting(grid, "dbGetSqlStatement").toString().contains(QLatin1String("`orders`.`title`")));
}

TEST_F(GridSearchMySql, DateFiltersSelectTheirRows)
{
    auto *stamp = new TdbDateTimePicker(form.get());
    stamp->setObjectName(QStringLiteral("dtpStamp"));
    stamp->setProperty("dbTable", QStringLiteral("orders"));
    stamp->setProperty("dbField", QStringLiteral("stamp"));
    stamp->setProperty("dbFilter", QStringLiteral("="));
    stamp->writeShowCheckbox(false);
    // With "=" the picker compares by day: Plain's 09:15 on 6 May is listed, O'Hara deal's stamp
    // at exactly midnight of that day is not.
    stamp->setDateTime(QDateTime(QDate(2017, 5, 6), QTime(18, 0)));
    auto *month = new TdbDateTimePicker(form.get());
    month->setObjectName(QStringLiteral("dtpMonth"));
    month->setProperty("dbTable", QStringLiteral("orders"));
    month->setProperty("dbField", QStringLiteral("day"));
    month->setProperty("dbFilter", QStringLiteral("="));
    // A month-year picker on 9 March 2017 selects the whole month: O'Hara deal (1 March) and Plain
    // (31 March), not Other (1 April).
    month->setDbKind(QStringLiteral("dtkMonthYear"));
    month->writeShowCheckbox(false);
    month->setDateTime(QDateTime(QDate(2017, 3, 9), QTime(0, 0)));
    auto *title = new TdbEdit(form.get());
    title->setObjectName(QStringLiteral("edtTitle"));
    title->setProperty("dbTable", QStringLiteral("orders"));
    title->setProperty("dbField", QStringLiteral("title"));
    title->setProperty("dbFilter", QStringLiteral("%s%"));
    // "%s%" is a contains filter; the lower-case text with its quote still finds "O'Hara deal".
    title->setText(QStringLiteral("o'h"));

    // Several names in one control list combine their filters with AND: March 2017 and "o'h"
    // together leave only O'Hara deal.
    const struct {
        const char *controls;
        QStringList titles;
    } cases[] = {
        {"dtpStamp", {"Plain"}},
        {"dtpMonth", {"O'Hara deal", "Plain"}},
        {"edtTitle", {"O'Hara deal"}},
        {"dtpMonth,edtTitle", {"O'Hara deal"}},
    };
    setSearch(QStringLiteral("orders"), QStringLiteral("orders.title"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.controls);
        // Only the controls named in dbListControls filter the search; the others on the form are
        // ignored for that run.
        actions::SetGridSetting(grid, "dbListControls", QString::fromLatin1(c.controls));
        ASSERT_TRUE(search->dbExecute(grid));
        EXPECT_EQ(asSet(columnTexts(0)), asSet(c.titles));
    }
}

TEST_F(GridSearchMySql, FreeStatementRowNumbersAndIds)
{
    // "$autoinc" in a free statement becomes the row number column; the three selected values give
    // four grid columns, with the names in column 2.
    actions::SetGridSetting(grid, "dbSQL",
                            QStringLiteral("SELECT \"$autoinc\", id, name FROM clients ORDER BY name DESC"));
    ASSERT_TRUE(search->dbSQLExecute(grid));
    // The general table is taken from the word after FROM.
    EXPECT_EQ(grid->dbGeneralTable(), QStringLiteral("clients"));
    ASSERT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(grid->column(0).kind(), ColumnKind::RowNumber);
    EXPECT_EQ(columnTexts(2), QStringList({"Gamma", "Beta", "Alpha"}));
    // Sorted by name descending, row 0 is Gamma, whose id is 3.
    EXPECT_EQ(grid->dbIndexToID(0), 3);
}

} // namespace
} // namespace quorix::test
