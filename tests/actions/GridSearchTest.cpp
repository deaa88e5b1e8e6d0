// Searches and free statements filling a grid from a real SQLite database: typed columns,
// the rows each filter lets through, the parent link, the kept view, the free-SQL fill, the
// error path, the search button action and the searches a window runs when first shown.

#include "SearchFixture.h"
#include "actions/GridFill.h"
#include "actions/SearchAction.h"
#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"

#include <QSet>

namespace quorix::test {
namespace {

class GridSearchSqlite : public SearchFixture {
protected:
    // openProject(false) opens an SQLite file in the test folder, so each test starts from the
    // same rows.
    void SetUp() override { openProject(false); }
};

// Order-free comparison of row lists for searches without a sort field; duplicate titles collapse.
QSet<QString> asSet(const QStringList &list)
{
    return QSet<QString>(list.begin(), list.end());
}

TEST_F(GridSearchSqlite, TypedColumnsShowTheSearchedRows)
{
    // Eight listed fields give nine columns: the fill appends a hidden key column with each row's
    // id after the listed ones.
    setSearch(QStringLiteral("orders"),
              QStringLiteral("#,orders.title,orders.price,orders.paid,orders.day,orders.qty,clients.name,orders.total"));
    // The names are split at commas, and the two-character text \r\n inside a name becomes a line
    // break in the header, as column 1 shows.
    actions::SetGridSetting(grid, "dbListFieldsNames",
                            QStringLiteral("No.,Title\\r\\nfull,Price,Paid,Day,Qty,Client,Total"));
    actions::SetGridSetting(grid, "dbSortField", QStringLiteral("orders.title"));
    // A leftover free statement is set here to show that a search run clears dbSQL afterwards.
    actions::SetGridSetting(grid, "dbSQL", QStringLiteral("SELECT 1"));
    ASSERT_TRUE(search->dbExecute(grid));

    ASSERT_EQ(grid->columnCount(), 9);
    ASSERT_EQ(grid->rowCount(), 3);
    // Sorted by title the rows are O'Hara deal, Other, Plain; Other holds NULL in every optional
    // field, so its typed cells are empty.
    EXPECT_EQ(columnTexts(0), QStringList({"1", "2", "3"}));
    EXPECT_EQ(columnTexts(1), QStringList({"O'Hara deal", "Other", "Plain"}));
    EXPECT_EQ(columnTexts(2), QStringList({"$1,234.50EUR", "", "$10.00EUR"}));
    EXPECT_EQ(columnTexts(3), QStringList({"Yes", "", "No"}));
    EXPECT_EQ(columnTexts(4), QStringList({"01.03.2017", "01.04.2017", "31.03.2017"}));
    EXPECT_EQ(columnTexts(5), QStringList({"5", "", "7"}));
    EXPECT_EQ(columnTexts(6), QStringList({"Beta", "", "Alpha"}));
    EXPECT_EQ(columnTexts(7), QStringList({"2469", "", "20"}));
    // The hidden key column holds the ids in title order: 1, 3, 2.
    EXPECT_EQ(columnTexts(8), QStringList({"1", "3", "2"}));

    // None of the columns is editable because the grid's allow-edit flag is off here; the next
    // test turns it on.
    const struct {
        int column;
        ColumnKind kind;
        const char *fieldType;
        bool editable;
    } expected[] = {
        {0, ColumnKind::RowNumber, "AUTOINC", false}, {1, ColumnKind::Text, "TEXT", false},
        {2, ColumnKind::Number, "CURRENCY", false},   {3, ColumnKind::List, "BOOLEAN", false},
        {4, ColumnKind::Date, "DATE", false},         {5, ColumnKind::Number, "INTEGER", false},
        {6, ColumnKind::List, "FK", false},           {7, ColumnKind::Text, "CALC", false},
    };
    for (const auto &e : expected) {
        // SCOPED_TRACE labels any failing expectation with the column index.
        SCOPED_TRACE(e.column);
        EXPECT_EQ(grid->column(e.column).kind(), e.kind);
        EXPECT_EQ(grid->column(e.column).FieldType, QLatin1String(e.fieldType));
        EXPECT_EQ(grid->column(e.column).editable, e.editable);
    }
    const GridColumn &client = grid->column(6);
    EXPECT_EQ(client.TableName, QStringLiteral("clients"));
    EXPECT_EQ(client.FieldName, QStringLiteral("name"));
    // The client column keeps the foreign key both as the bare field name and qualified with the
    // general table.
    EXPECT_EQ(client.ForeignKey, QStringLiteral("id_clients"));
    EXPECT_EQ(client.ForeignKeyFull, QStringLiteral("orders.id_clients"));
    // The client choices start with an entry of id -1 before the three clients, so Beta, id 2,
    // sits at index 2.
    ASSERT_EQ(client.Items.size(), 4u);
    EXPECT_EQ(client.Items[0].id, -1);
    EXPECT_EQ(client.Items[2].text, QStringLiteral("Beta"));
    EXPECT_EQ(client.Items[2].id, 2);
    // The calculated column's input caption comes from the engine's language strings.
    EXPECT_EQ(grid->column(7).inputCaption, env.engine().Lang.Calculated_field);
    const GridColumn &key = grid->column(8);
    EXPECT_FALSE(key.visible);
    EXPECT_EQ(key.FieldName, QStringLiteral("KEY"));
    EXPECT_EQ(grid->column(1).header, QStringLiteral("Title\nfull"));
    // Row 2 is Plain, whose id is 2.
    EXPECT_EQ(grid->dbIndexToID(2), 2);

    // A successful search marks the grid as used and empties dbSQL.
    EXPECT_TRUE(actions::GridSetting(grid, "dbIfUsed").toBool());
    EXPECT_TRUE(actions::GridSetting(grid, "dbSQL").toString().isEmpty());
    // The statement starts with SELECT DISTINCT and keeps the "$autoinc" placeholder as its first
    // column.
    EXPECT_TRUE(actions::GridSetting(grid, "dbGetSqlStatement").toString().startsWith(
        QStringLiteral("SELECT DISTINCT \"$autoinc\",\"orders\".\"title\"")));
    // The grid-changed callback fires exactly once for the filled grid.
    EXPECT_EQ(changed, QStringList({"grdOrders"}));
}

TEST_F(GridSearchSqlite, EditableColumnsFollowAllowEditExceptCalculatedOnes)
{
    // With allow-edit on, the plain field and the joined client name become editable, but the
    // calculated total stays read-only.
    grid->setAllowEdit(true);
    setSearch(QStringLiteral("orders"), QStringLiteral("orders.title,orders.total,clients.name"));
    ASSERT_TRUE(search->dbExecute(grid));
    EXPECT_TRUE(grid->column(0).editable);
    EXPECT_FALSE(grid->column(1).editable);
    EXPECT_TRUE(grid->column(2).editable);
}

// One filter control at a time on the result form; the titles listed afterwards.
TEST_F(GridSearchSqlite, EachFilterListsTheRowsItSelects)
{
    // The five controls start without dbFilter; each case below sets what it needs.
    auto *title = new TdbEdit(form.get());
    title->setObjectName(QStringLiteral("edtTitle"));
    title->setProperty("dbTable", QStringLiteral("orders"));
    title->setProperty("dbField", QStringLiteral("title"));
    auto *qty = new TdbEdit(form.get());
    qty->setObjectName(QStringLiteral("edtQty"));
    qty->setProperty("dbTable", QStringLiteral("orders"));
    qty->setProperty("dbField", QStringLiteral("qty"));
    auto *paid = new TdbCheckBox(form.get());
    paid->setObjectName(QStringLiteral("chkPaid"));
    paid->setProperty("dbTable", QStringLiteral("orders"));
    paid->setProperty("dbField", QStringLiteral("paid"));
    paid->setTristate(true);
    auto *stamp = new TdbDateTimePicker(form.get());
    stamp->setObjectName(QStringLiteral("dtpStamp"));
    stamp->setProperty("dbTable", QStringLiteral("orders"));
    stamp->setProperty("dbField", QStringLiteral("stamp"));
    auto *month = new TdbDateTimePicker(form.get());
    month->setObjectName(QStringLiteral("dtpMonth"));
    month->setProperty("dbTable", QStringLiteral("orders"));
    month->setProperty("dbField", QStringLiteral("day"));
    month->setDbKind(QStringLiteral("dtkMonthYear"));

    struct Case {
        const char *name;
        const char *control;
        std::function<void()> set;
        QStringList titles;
    };
    // The cases run in order on shared controls and each changes only what it names, so "after
    // March 2017" reuses the month picker's date from the case before it; each case lists one
    // control, so earlier settings on the others do not filter.
    const std::vector<Case> cases = {
        {"no filter values", "edtTitle", [&] { title->clear(); }, {"O'Hara deal", "Plain", "Other"}},
        {"a quote in a contains filter", "edtTitle",
         [&] {
             title->setProperty("dbFilter", QStringLiteral("%s%"));
             // A quote inside a contains filter still matches: "'hara" finds "O'Hara deal".
             title->setText(QStringLiteral("'hara"));
         },
         {"O'Hara deal"}},
        {"an integer comparison", "edtQty",
         [&] {
             // qty > 5 keeps only Plain (7); O'Hara deal's 5 is not greater, and Other's NULL qty
             // never matches.
             qty->setProperty("dbFilter", QStringLiteral(">"));
             qty->setText(QStringLiteral("5"));
         },
         {"Plain"}},
        {"checked", "chkPaid", [&] { paid->setCheckState(Qt::Checked); }, {"O'Hara deal"}},
        {"unchecked", "chkPaid", [&] { paid->setCheckState(Qt::Unchecked); }, {"Plain"}},
        {"grayed", "chkPaid", [&] { paid->setCheckState(Qt::PartiallyChecked); },
         {"O'Hara deal", "Plain", "Other"}},
        {"a day of a date-and-time column leaves out its midnight", "dtpStamp",
         [&] {
             stamp->setProperty("dbFilter", QStringLiteral("="));
             stamp->writeShowCheckbox(false);
             // Any time on 6 May selects the day; Plain at 09:15 is listed, while O'Hara deal's
             // stamp at exactly midnight is left out.
             stamp->setDateTime(QDateTime(QDate(2017, 5, 6), QTime(13, 0)));
         },
         {"Plain"}},
        {"an unchecked picker has no value", "dtpStamp",
         [&] {
             // With its checkbox shown and unchecked, the picker has no value and adds no
             // condition.
             stamp->writeShowCheckbox(true);
             stamp->writeChecked(false);
         },
         {"O'Hara deal", "Plain", "Other"}},
        {"a month-year picker on March 2017", "dtpMonth",
         [&] {
             month->setProperty("dbFilter", QStringLiteral("="));
             month->writeShowCheckbox(false);
             // March 2017 keeps the rows dated 1 and 31 March and drops the one dated 1 April.
             month->setDateTime(QDateTime(QDate(2017, 3, 17), QTime(8, 0)));
         },
         {"O'Hara deal", "Plain"}},
        {"after March 2017", "dtpMonth", [&] { month->setProperty("dbFilter", QStringLiteral(">")); },
         {"Other"}},
    };
    setSearch(QStringLiteral("orders"), QStringLiteral("orders.title"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        actions::SetGridSetting(grid, "dbListControls", QString::fromLatin1(c.control));
        ASSERT_TRUE(search->dbExecute(grid));
        EXPECT_EQ(asSet(columnTexts(0)), asSet(c.titles));
    }
    // the pickers show the moment they compared with
    EXPECT_EQ(stamp->dateTime(), QDateTime(QDate(2017, 5, 6), QTime(0, 0)));
    EXPECT_EQ(month->dateTime(), QDateTime(QDate(2017, 3, 17), QTime(0, 0)));
    // None of these filters raises a dialog.
    EXPECT_TRUE(env.dialogs().messages.empty());
}

// The dictionary combo box through its published operations: a single choice, the empty
// entry (no choice), and a multiple choice of two clients.
TEST_F(GridSearchSqlite, ComboBoxChoicesSelectTheReferencingRows)
{
    auto *client = new TdbComboBox(form.get());
    client->setObjectName(QStringLiteral("cmbClient"));
    // The combo filters through the foreign key orders.id_clients rather than through dbTable and
    // dbField.
    client->setProperty("dbForeignKey", QStringLiteral("orders.id_clients"));
    client->setProperty("dbField", QStringLiteral("name"));
    // The first entry, id -1 with empty text, stands for no choice; the others are the three
    // clients with their ids.
    const std::pair<int, const char *> entries[] = {{-1, ""}, {1, "Alpha"}, {2, "Beta"}, {3, "Gamma"}};
    // dbAddRecord is called through the meta-object system, so it must stay invokable by name;
    // invokeMethod returns false otherwise.
    for (const auto &[id, text] : entries)
        ASSERT_TRUE(QMetaObject::invokeMethod(client, "dbAddRecord", Q_ARG(int, id),
                                              Q_ARG(QString, QString::fromLatin1(text))));
    setSearch(QStringLiteral("orders"), QStringLiteral("orders.title,clients.city"),
              QStringLiteral("cmbClient"));

    // Beta is id 2, which only O'Hara deal references; the joined city column shows Beta's Rome.
    client->setProperty("dbItemID", 2);
    ASSERT_TRUE(search->dbExecute(grid));
    EXPECT_EQ(columnTexts(0), QStringList({"O'Hara deal"}));
    EXPECT_EQ(columnTexts(1), QStringList({"Rome"}));

    // Selecting the empty entry (id -1) removes the condition, so all three orders are listed.
    client->setCurrentIndex(0);
    ASSERT_TRUE(search->dbExecute(grid));
    EXPECT_EQ(grid->rowCount(), 3);

    // In multiple choice, the checked entries at indexes 1 and 2 (Alpha and Beta) are joined with
    // OR, which selects Plain and O'Hara deal.
    client->setProperty("MultiSelect", true);
    ASSERT_TRUE(QMetaObject::invokeMethod(client, "SetChecked", Q_ARG(int, 1), Q_ARG(bool, true)));
    ASSERT_TRUE(QMetaObject::invokeMethod(client, "SetChecked", Q_ARG(int, 2), Q_ARG(bool, true)));
    ASSERT_TRUE(search->dbExecute(grid));
    EXPECT_EQ(asSet(columnTexts(0)), asSet({"O'Hara deal", "Plain"}));
    EXPECT_TRUE(actions::GridSetting(grid, "dbGetSqlStatement").toString().contains(
        QLatin1String("(\"orders\".\"id_clients\"=1 OR \"orders\".\"id_clients\"=2)")));
}

TEST_F(GridSearchSqlite, TextThatIsNoNumberIsRefusedAndTheSearchRunsWithoutIt)
{
    auto *title = new TdbEdit(form.get());
    title->setObjectName(QStringLiteral("edtTitle"));
    title->setProperty("dbTable", QStringLiteral("orders"));
    title->setProperty("dbField", QStringLiteral("title"));
    // ">" asks for a numeric comparison, so the text must parse as a number.
    title->setProperty("dbFilter", QStringLiteral(">"));
    title->setText(QStringLiteral("1 OR 1=1"));
    setSearch(QStringLiteral("orders"), QStringLiteral("orders.title"), QStringLiteral("edtTitle"));
    // Text that is not a number is refused with one information message, the edit is emptied, and
    // the search runs with no WHERE clause, listing every order.
    ASSERT_TRUE(search->dbExecute(grid));
    EXPECT_EQ(grid->rowCount(), 3);
    ASSERT_EQ(env.dialogs().messages.size(), 1u);
    EXPECT_EQ(env.dialogs().messages[0].text, QStringLiteral("\"1 OR 1=1\" Not a number."));
    EXPECT_EQ(env.dialogs().messages[0].icon, MessageIcon::Information);
    EXPECT_TRUE(title->text().isEmpty());
    EXPECT_FALSE(actions::GridSetting(grid, "dbGetSqlStatement").toString().contains(QLatin1String("WHERE")));
}

TEST_F(GridSearchSqlite, AParentLinkListsTheChildrenWhateverTheFiltersHold)
{
    auto *label = new TdbEdit(form.get());
    label->setObjectName(QStringLiteral("edtLabel"));
    label->setProperty("dbTable", QStringLiteral("items"));
    label->setProperty("dbField", QStringLiteral("label"));
    label->setProperty("dbFilter", QStringLiteral("="));
    label->setText(QStringLiteral("i3"));
    // The label filter alone would select only i3.
    setSearch(QStringLiteral("items"), QStringLiteral("items.label"), QStringLiteral("edtLabel"));
    actions::SetGridSetting(grid, "dbParentTable", QStringLiteral("orders"));
    // With a parent link to order 1, the search lists that order's items i1 and i2 and ignores the
    // label filter; setting the id back to -1 removes the link and the filter applies again.
    actions::SetGridSetting(grid, "dbParentTableId", 1);
    ASSERT_TRUE(search->dbExecute(grid));
    EXPECT_EQ(asSet(columnTexts(0)), asSet({"i1", "i2"}));
    actions::SetGridSetting(grid, "dbParentTableId", -1);
    ASSERT_TRUE(search->dbExecute(grid));
    EXPECT_EQ(columnTexts(0), QStringList({"i3"}));
}

TEST_F(GridSearchSqlite, RealSortColumnSortsNumericallyThroughTheCast)
{
    // values stored as text, as a column without a numeric type keeps them
    db::Connection &c = env.engine().database().active();
    // measures is recreated with an untyped weight column holding text, so as plain text the
    // weights would sort '10.5', '100', '9'.
    ASSERT_TRUE(c.execute(QStringLiteral("DROP TABLE measures")).ok());
    ASSERT_TRUE(c.execute(QStringLiteral("CREATE TABLE measures (id INTEGER PRIMARY KEY, label TEXT, weight)")).ok());
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO measures VALUES (1, 'a', '9'), (2, 'b', '10.5'), (3, 'c', '100')")).ok());
    setSearch(QStringLiteral("measures"), QStringLiteral("measures.label"));
    actions::SetGridSetting(grid, "dbSortField", QStringLiteral("measures.weight"));
    // The cast sorts the weights as numbers (9 < 10.5 < 100), giving a, b, c, and c, b, a when
    // descending.
    ASSERT_TRUE(search->dbExecute(grid));
    EXPECT_EQ(columnTexts(0), QStringList({"a", "b", "c"}));
    actions::SetGridSetting(grid, "dbSortAsc", false);
    ASSERT_TRUE(search->dbExecute(grid));
    EXPECT_EQ(columnTexts(0), QStringList({"c", "b", "a"}));
}

TEST_F(GridSearchSqlite, ARefreshKeepsWidthsSelectionAndTheUserSort)
{
    setSearch(QStringLiteral("orders"), QStringLiteral("orders.title,orders.qty"));
    // KeepUserSort makes a refresh keep the sort the user chose on the grid instead of the
    // dbSortField order.
    actions::SetGridSetting(grid, "KeepUserSort", true);
    ASSERT_TRUE(search->dbExecute(grid));
    grid->column(0).width = 211;
    // columnChanged tells the grid that the column's width was changed, so the refresh can keep
    // it.
    grid->columnChanged(0);
    grid->sortColumn(1, false);
    // Sorted by qty descending, the rows are 7, 5 and the empty value, so row 2 is Other, which
    // has no qty.
    grid->setSelectedRow(2);
    const QString selectedTitle = grid->cellText(0, 2);

    // The refresh keeps the width, the descending qty sort and the selected row, which still shows
    // the same title.
    ASSERT_TRUE(search->dbExecute(grid));
    EXPECT_EQ(grid->column(0).width, 211);
    EXPECT_EQ(grid->sortedColumn(), 1);
    EXPECT_FALSE(grid->sortedAscending());
    EXPECT_EQ(columnTexts(1), QStringList({"7", "5", ""}));
    EXPECT_EQ(grid->selectedRow(), 2);
    EXPECT_EQ(grid->cellText(0, 2), selectedTitle);

    // fewer rows now: the last one is selected
    actions::SetGridSetting(grid, "dbLimit", 1);
    ASSERT_TRUE(search->dbExecute(grid));
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->selectedRow(), 0);
}

TEST_F(GridSearchSqlite, FootersGetTheirFormulaAndSwitchTheFooterRowOn)
{
    setSearch(QStringLiteral("orders"), QStringLiteral("orders.title,orders.price"));
    // Each footer entry is a formula name, then ':' and a text in which '^' marks where the value
    // goes: "n=^" puts text before it and "^ total" puts text after it.
    actions::SetGridSetting(grid, "dbListFooters", QStringLiteral("Count:n=^,Sum:^ total,Bogus"));
    // The footer row is off until a search sets footers.
    ASSERT_FALSE(grid->options() & goFooter);
    ASSERT_TRUE(search->dbExecute(grid));
    EXPECT_TRUE(grid->options() & goFooter);
    EXPECT_EQ(grid->column(0).footerFormula, FooterFormula::Count);
    EXPECT_EQ(grid->column(0).footerTextBefore, QStringLiteral("n="));
    EXPECT_EQ(grid->column(1).footerFormula, FooterFormula::Sum);
    EXPECT_EQ(grid->column(1).footerTextAfter, QStringLiteral(" total"));
    // The sum column gets a number format, and the sum of the prices 1234.5 and 10 shows as
    // 1,244.50; Other's NULL price is not counted.
    EXPECT_EQ(grid->column(1).footerFormat, QStringLiteral("#,##0.00"));
    EXPECT_TRUE(grid->footerText(1).contains(QLatin1String("1,244.50")));
}

TEST_F(GridSearchSqlite, AFailingStatementShowsTheErrorAndLeavesTheGridEmpty)
{
    setSearch(QStringLiteral("orders"), QStringLiteral("orders.title"));
    // A first successful run fills the grid, so the failing run below must also clear it.
    ASSERT_TRUE(search->dbExecute(grid));
    setSearch(QStringLiteral("orders"), QStringLiteral("orders.title"));
    actions::SetGridSetting(grid, "dbFilter", QStringLiteral("no_such_column = 1"));
    changed.clear();
    // A Yes is queued for the dialogs that the failing statement raises.
    env.dialogs().answers.push_back(ButtonYes);
    // The unknown column makes the statement fail, so dbExecute returns false, the grid loses all
    // columns, and no grid-changed notice is sent.
    EXPECT_FALSE(search->dbExecute(grid));
    EXPECT_EQ(grid->columnCount(), 0);
    ASSERT_EQ(env.dialogs().messages.size(), 2u);
    // The first message names the grid by form and grid name; the second one quotes the failing
    // filter.
    EXPECT_TRUE(env.dialogs().messages[0].text.contains(QLatin1String("frmSearch.grdOrders")));
    EXPECT_TRUE(env.dialogs().messages[1].text.contains(QLatin1String("no_such_column = 1")));
    EXPECT_TRUE(changed.isEmpty());
}

TEST_F(GridSearchSqlite, FreeStatementShowsTextColumnsAndDropsDeleteColumns)
{
    // Line breaks, tabs and runs of spaces around FROM must not hide the table name; the WHERE
    // clause drops Other, which has no qty.
    actions::SetGridSetting(grid, "dbSQL",
                            QStringLiteral("SELECT \"$autoinc\", id, title, qty\r\n  FROM\torders   "
                                           "WHERE qty IS NOT NULL ORDER BY id"));
    // A column named delete_col is left out of the grid, so the id column disappears and Title
    // moves to column 1.
    actions::SetGridSetting(grid, "dbListFieldsNames", QStringLiteral("No.,delete_col,Title,Qty"));
    QString ran;
    // The optional out-parameter receives the statement that ran, which here equals dbSQL
    // unchanged.
    ASSERT_TRUE(search->dbSQLExecute(grid, &ran));
    EXPECT_EQ(ran, actions::GridSetting(grid, "dbSQL").toString());
    EXPECT_EQ(grid->dbGeneralTable(), QStringLiteral("orders"));
    ASSERT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(grid->column(0).kind(), ColumnKind::RowNumber);
    EXPECT_EQ(grid->column(1).header, QStringLiteral("Title"));
    EXPECT_EQ(columnTexts(0), QStringList({"1", "2"}));
    EXPECT_EQ(columnTexts(1), QStringList({"O'Hara deal", "Plain"}));
    EXPECT_EQ(columnTexts(2), QStringList({"5", "7"}));
    // The fourth column is hidden.
    EXPECT_FALSE(grid->column(3).visible);
    // Row 1 is Plain, whose id is 2.
    EXPECT_EQ(grid->dbIndexToID(1), 2);
    EXPECT_TRUE(actions::GridSetting(grid, "dbIfUsed").toBool());
    EXPECT_EQ(changed, QStringList({"grdOrders"}));
}

// The name keeps its case ("Clients"), FROM is found in any case and after any whitespace, and a
// statement without FROM gives an empty name.
TEST(TableNameFromSql, TakesTheWordAfterTheFirstFrom)
{
    const struct {
        const char *sql;
        const char *table;
    } cases[] = {
        {"SELECT * FROM orders WHERE id=1", "orders"},
        {"select a,\r\n  b\n\tfrom    Clients", "Clients"},
        {"SELECT a\nFROM items", "items"},
        {"SELECT 1", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(actions::TableNameFromSql(QString::fromLatin1(c.sql)), QLatin1String(c.table)) << c.sql;
}

TEST_F(GridSearchSqlite, SearchButtonGivesItsSettingsToTheResultGrid)
{
    auto *title = new TdbEdit(form.get());
    title->setObjectName(QStringLiteral("edtTitle"));
    title->setProperty("dbTable", QStringLiteral("orders"));
    title->setProperty("dbField", QStringLiteral("title"));
    title->setProperty("dbFilter", QStringLiteral("s%"));
    title->setText(QStringLiteral("P"));
    auto *button = new TdbButton(form.get());
    button->setObjectName(QStringLiteral("btnSearch"));
    // The result control is named in upper case, yet it still reaches grdOrders.
    button->setProperty("dbResultControl", QStringLiteral("GRDORDERS"));
    button->setProperty("dbGeneralTable", QStringLiteral("orders"));
    button->setProperty("dbListFields", QStringLiteral("orders.title,orders.qty"));
    button->setProperty("dbListFieldsNames", QStringLiteral("Title,Quantity"));
    button->setProperty("dbListControls", QStringLiteral("edtTitle"));
    button->setProperty("dbSortField", QStringLiteral("orders.title"));
    button->setProperty("dbSortAsc", false);
    // The parent link set here is cleared by the button's search, as the first two checks after
    // the run show.
    actions::SetGridSetting(grid, "dbParentTable", QStringLiteral("clients"));
    actions::SetGridSetting(grid, "dbParentTableId", 2);

    // The button copies its settings onto the grid and runs the search: "s%" with "P" means titles
    // starting with P, so only Plain is listed.
    ASSERT_TRUE(actions::RunSearchAction(button, *search));
    EXPECT_EQ(actions::GridSetting(grid, "dbParentTableId").toInt(), -1);
    EXPECT_TRUE(actions::GridSetting(grid, "dbParentTable").toString().isEmpty());
    EXPECT_EQ(grid->column(1).header, QStringLiteral("Quantity"));
    EXPECT_EQ(columnTexts(0), QStringList({"Plain"}));

    title->clear();
    // With the edit empty, all rows are listed, sorted by title descending as the button set.
    ASSERT_TRUE(actions::RunSearchAction(button, *search));
    EXPECT_EQ(columnTexts(0), QStringList({"Plain", "Other", "O'Hara deal"}));
}

TEST_F(GridSearchSqlite, AutoExecutingGridsSearchWhenTheWindowIsFirstShown)
{
    setSearch(QStringLiteral("orders"), QStringLiteral("orders.title"));
    grid->setDbAutoExecute(true);
    auto *sqlGrid = new TdbStringGridEx(form.get());
    sqlGrid->setObjectName(QStringLiteral("grdSql"));
    sqlGrid->setDbAutoExecute(true);
    sqlGrid->setProperty("dbSQL", QStringLiteral("SELECT name FROM clients"));
    auto *idle = new TdbStringGridEx(form.get());
    idle->setObjectName(QStringLiteral("grdIdle"));
    idle->setDbGeneralTable(QStringLiteral("orders"));
    idle->setProperty("dbListFields", QStringLiteral("orders.title"));

    // While the engine reports no database connection, no grid is searched, so the grid stays
    // without columns.
    env.engine().DatabaseConnected = false;
    actions::RunAutoExecuteSearches(form.get(), *search, env.engine());
    EXPECT_EQ(grid->columnCount(), 0);

    env.engine().DatabaseConnected = true;
    // Once connected, only grids marked for auto execution run: grdOrders by its search settings
    // and grdSql by its free statement, while grdIdle stays empty.
    actions::RunAutoExecuteSearches(form.get(), *search, env.engine());
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(sqlGrid->rowCount(), 3);
    EXPECT_EQ(idle->columnCount(), 0);
    EXPECT_EQ(asSet(changed), asSet({"grdOrders", "grdSql"}));
}

TEST_F(GridSearchSqlite, RecordGridsSearchThroughTheInstalledActions)
{
    // SearchGridActions is the grid's route to the search, so calls made on the grid itself run
    // through it once installed.
    actions::SearchGridActions gridActions(*search);
    QStringList refilled;
    // The dictionary refill is handed to the callback given here, which only records the table
    // name.
    gridActions.setFillDictionaries([&](const QString &table) { refilled.append(table); });
    actions::InstallGridActions({form.get()}, &gridActions);
    setSearch(QStringLiteral("orders"), QStringLiteral("orders.title"));
    // grid->dbExecute runs the search through the installed actions.
    ASSERT_TRUE(grid->dbExecute());
    EXPECT_EQ(grid->rowCount(), 3);
    grid->setProperty("dbSQL", QStringLiteral("SELECT id, name FROM clients"));
    QString ran;
    ASSERT_TRUE(grid->dbSQLExecute(&ran));
    EXPECT_EQ(ran, QStringLiteral("SELECT id, name FROM clients"));
    // The two selected values give three grid columns.
    EXPECT_EQ(grid->columnCount(), 3);
    grid->actions()->FillDictionaries(QStringLiteral("orders"));
    EXPECT_EQ(refilled, QStringList({"orders"}));
}

} // namespace
} // namespace quorix::test
