// The grid's script members against a real grid filled from a SQLite table by its own
// search: cells, cell and row objects, columns, footers, sorting, the text and HTML files.
#include "ScriptProject.h"

#include "controls/TdbStringGridEx.h"
#include "core/Engine.h"
#include "db/Database.h"

#include <QFile>
#include <QFont>
#include <QHeaderView>

using namespace quorix;
using namespace quorix::test;

namespace {

// The grid lists three goods fields under the headers Name, Price and Qty, and starts sorted by
// name. Its Caption is the text the full HTML export writes as the table caption.
const char *kForms = R"(<?xml version="1.0" encoding="UTF-8"?>
<main>
  <frmMain Caption="Goods" Width="640" Height="420" ScriptEnabled="True">
    <TdbStringGrid Name="grid" Left="8" Top="8" Width="600" Height="300" Caption="Price list" dbGeneralTable="goods" dbListFields="goods.name,goods.price,goods.qty" dbListFieldsNames="Name,Price,Qty" dbSortField="goods.name"/>
  </frmMain>
</main>
)";

// The goods table holds the three fields the grid lists. It is written to tables.ini, so the
// project creates the table on start and the inserts in exercise have somewhere to go.
const char *kTables = "[goods]\n-name=TEXT\n_price=REAL\n_qty=INTEGER\n";

// Gives an empty string when the file cannot be opened, so a missing export fails the later
// contains and startsWith checks instead of stopping the test.
QString ReadText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Each test gets the same form and table in SetUp and then runs its own script body through
// exercise.
class GridObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both files must exist before exercise calls p.start, because starting reads the forms
        // and creates the table.
        p.writeForms(kForms);
        p.t.writeFile("tables.ini", kTables);
    }
    // Starts the project with the script, fills the table and runs procedure Exercise with
    // the project folder; gives the texts it showed.
    QStringList exercise(const QString &body)
    {
        // The body becomes procedure Exercise with locals i and s. The main block is empty, so
        // starting runs nothing and the script only acts when Exercise is called after the rows
        // are inserted.
        p.writeScript("procedure Exercise(Folder: String);\nvar i: Integer; s: String;\nbegin\n" + body +
                      "end;\nbegin end.\n");
        // EXPECT rather than ASSERT lets the helper go on and still return whatever was shown.
        EXPECT_EQ(p.start(), InitOutcome::Ready);
        EXPECT_TRUE(p.host().registrationErrors().isEmpty()) << qPrintable(p.host().registrationErrors().join('\n'));
        db::Database &db = p.t.engine().database();
        // The rows go in as Pear, Apple, Melon. The tests sort ascending by name, which turns this
        // into Apple, Melon, Pear, and the expected texts depend on that order.
        for (const char *sql : {"INSERT INTO goods (name, price, qty) VALUES ('Pear', 2.5, 10)",
                                "INSERT INTO goods (name, price, qty) VALUES ('Apple', 1.25, 40)",
                                "INSERT INTO goods (name, price, qty) VALUES ('Melon', 4, 3)"})
            EXPECT_TRUE(db.ExecuteStatement(QString::fromLatin1(sql), nullptr, nullptr));
        // The script and the C++ checks both add file names straight onto this folder string, so
        // they read and write the same paths.
        std::vector<pascal::Value> args{pascal::Value::fromString(p.t.folder())};
        EXPECT_EQ(p.host().Call("Exercise", args), script::CallOutcome::Done);
        // Only plain ShowMessage boxes are expected. Any other box, such as a script error, fails
        // the test.
        for (const auto &m : p.t.dialogs().messages)
            if (!m.plain)
                ADD_FAILURE() << "unexpected box: " << qPrintable(m.text);
        // Gives the texts of the ShowMessage calls, in the order the script made them.
        return p.shown();
    }
    TdbStringGridEx *grid() { return p.control<TdbStringGridEx>("frmMain", "grid"); }

    ScriptProject p;
};

// A single script run covers sorting, reading and writing cells, styling single cells, adding,
// deleting, hiding and sizing rows, selection, and the error for a column index out of range.
TEST_F(GridObjectTest, CellsRowsAndIdsOfTheSearchedGrid)
{
    const QStringList shown = exercise(
        "  frmMain.grid.dbUpdate;\n"
        "  frmMain.grid.SortColumn(frmMain.grid.Columns[0], True);\n"
        "  ShowMessage(IntToStr(frmMain.grid.RowCount) + ' ' + IntToStr(frmMain.grid.Columns.Count));\n"
        // Cells takes the column first; Cell shows the same text as AsString.
        "  ShowMessage(frmMain.grid.Cells[0, 0] + '|' + frmMain.grid.Cell[0, 0].AsString + '|' + frmMain.grid.Cells[2, 2]);\n"
        "  ShowMessage(IntToStr(frmMain.grid.dbIndexToID(0)) + ' ' + IntToStr(frmMain.grid.Cell[2, 0].AsInteger * 2));\n"
        "  frmMain.grid.Cells[0, 1] := 'Melon, ripe';\n"
        "  frmMain.grid.Cell[1, 0].Color := clRed;\n"
        "  frmMain.grid.Cell[1, 0].TextColor := clWhite;\n"
        "  frmMain.grid.Cell[1, 1].FontStyle := [fsBold];\n"
        "  frmMain.grid.Cell[0, 2].Hint := 'ripe soon';\n"
        "  ShowMessage(IntToStr(frmMain.grid.AddRow(3)) + ' ' + IntToStr(frmMain.grid.RowCount));\n"
        "  frmMain.grid.DeleteRow(5);\n"
        "  frmMain.grid.Row[3].Visible := False;\n"
        "  frmMain.grid.RowHeight[0] := 40;\n"
        "  frmMain.grid.SelectedRow := 2;\n"
        "  ShowMessage(IntToStr(frmMain.grid.RowCount) + ' ' + IntToStr(frmMain.grid.SelectedRow) + ' ' +\n"
        "              BoolToStr(frmMain.grid.Selected[2], True) + ' ' + IntToStr(frmMain.grid.Row[0].RowHeight));\n"
        "  try\n"
        "    frmMain.grid.Cells[9, 0] := 'x';\n"
        "  except\n"
        "    ShowMessage('index: ' + ExceptionMessage);\n"
        "  end;\n");
    // Six messages are expected, counting the one shown from the except branch.
    ASSERT_EQ(shown.size(), 6);
    // Three rows, the three listed columns and the hidden record id.
    EXPECT_EQ(shown[0], "3 4");
    // Row 0 is Apple after the ascending sort, and Cell[0, 0].AsString gives the same text as
    // Cells. Cells[2, 2] is the Qty of row 2, Pear, which is 10.
    EXPECT_EQ(shown[1], "Apple|Apple|10");
    auto *g = grid();
    // Cell[2, 0] is Apple's Qty, 40, so doubling it shows 80. The id is compared with what the C++
    // grid reports for the same row.
    EXPECT_EQ(shown[2], QString::number(g->dbIndexToID(0)) + " 80");
    // A positive id rules out both sides agreeing on 0.
    EXPECT_GT(g->dbIndexToID(0), 0);
    // AddRow(3) adds three rows to the three records, so RowCount becomes 6. The call itself
    // yields 0.
    EXPECT_EQ(shown[3], "0 6");
    // DeleteRow(5) leaves 5 rows. The selection set to 2 reads back both as SelectedRow and as
    // Selected[2], and Row[0].RowHeight gives the 40 set through RowHeight[0].
    EXPECT_EQ(shown[4], "5 2 True 40");
    // Only four columns exist, so index 9 raises a script exception whose message names the bad
    // index.
    EXPECT_EQ(shown[5], "index: Column index out of bounds (9)");

    // cellText takes column then row, like the script's Cells. index takes row then column, like
    // any Qt model, so Cell[1, 0] (column 1, row 0) is index(0, 1).
    GridModel &m = g->gridModel();
    EXPECT_EQ(m.cellText(0, 1), "Melon, ripe");
    EXPECT_EQ(m.data(m.index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m.data(m.index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    // The cell below the red one, at row 1 and column 0, has no background of its own, so the
    // colour stayed on one cell.
    EXPECT_FALSE(m.data(m.index(1, 0), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(m.data(m.index(1, 1), Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(m.data(m.index(2, 0), Qt::ToolTipRole).toString(), "ripe soon");
    // Row 3 is one of the rows AddRow added. Hiding it through Row[3].Visible hides it in the
    // widget.
    EXPECT_TRUE(g->isRowHidden(3));
    EXPECT_EQ(g->rowHeight(0), 40);
    EXPECT_EQ(g->selectedRow(), 2);
}

// Covers column headers and field names, sorting by a column, colouring and moving columns,
// inserting and deleting a check box column, and setting a footer value.
TEST_F(GridObjectTest, ColumnsFootersAndSorting)
{
    const QStringList shown = exercise(
        "  frmMain.grid.dbUpdate;\n"
        "  ShowMessage(frmMain.grid.Columns[1].Header + ' ' + frmMain.grid.Columns.Item[0].FieldName);\n"
        "  frmMain.grid.SortColumn(frmMain.grid.Columns[1], False);\n"
        "  ShowMessage(frmMain.grid.Cells[0, 0] + ' ' + IntToStr(frmMain.grid.SortedColumn.Index));\n"
        "  frmMain.grid.Columns[2].Color := clYellow;\n"
        "  frmMain.grid.Columns[0].Index := 2;\n"
        "  ShowMessage(frmMain.grid.Cells[2, 0] + ' ' + frmMain.grid.Columns[2].Header);\n"
        "  frmMain.grid.Columns.InsertCheckBoxColumn(1);\n"
        "  ShowMessage(IntToStr(frmMain.grid.Columns.Count) + ' ' + frmMain.grid.Columns[1].ClassName);\n"
        "  frmMain.grid.Columns.Delete(1);\n"
        "  frmMain.grid.Columns[1].Footer.FormulaValue := 12.5;\n"
        "  ShowMessage(FloatToStr(frmMain.grid.Columns[1].Footer.FormulaValue));\n");
    ASSERT_EQ(shown.size(), 5);
    // The field name reads back as name, without the goods. prefix used in dbListFields.
    EXPECT_EQ(shown[0], "Price name");
    // A descending sort on Price puts Melon (4) first, and SortedColumn reports index 1.
    EXPECT_EQ(shown[1], "Melon 1");
    // Moving column 0 to index 2 gives the order Price, Qty, Name, id. Row order is unchanged, so
    // Cells[2, 0] is still Melon.
    EXPECT_EQ(shown[2], "Melon Name");
    // The inserted check box column raises the count from 4 to 5 and reports its class as
    // TNxCustomColumn.
    EXPECT_EQ(shown[3], "5 TNxCustomColumn");
    // After Delete(1) removes the check box column, column 1 is Qty again, and its footer reads
    // back the 12.5 just written.
    EXPECT_EQ(shown[4], "12.5");
    auto *g = grid();
    // The move and the delete are also seen in the widget: Name stays at 2, and four columns
    // remain.
    EXPECT_EQ(g->column(2).header, "Name");
    EXPECT_EQ(g->columnCount(), 4);
    // Cells of the yellow column (now at 1) without a colour of their own show it.
    EXPECT_EQ(g->gridModel().data(g->gridModel().index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    // The footer value is kept by the model under the column's current position.
    EXPECT_DOUBLE_EQ(g->gridModel().footerValue(1), 12.5);
}

// Writes a text file and two HTML files from the sorted grid, then clears the grid and reads the
// text file back from its second line on.
TEST_F(GridObjectTest, TextAndHtmlFilesAreWrittenAndReadBack)
{
    const QStringList shown = exercise(
        "  frmMain.grid.dbUpdate;\n"
        "  frmMain.grid.SortColumn(frmMain.grid.Columns[0], True);\n"
        "  frmMain.grid.Cells[0, 0] := 'Apple' + #10 + 'green';\n"
        "  frmMain.grid.BeginUpdate;\n"
        "  for i := 0 to frmMain.grid.RowCount - 1 do\n"
        "    frmMain.grid.Cells[2, i] := IntToStr(i * 100);\n"
        "  frmMain.grid.EndUpdate;\n"
        "  frmMain.grid.SaveToTextFile(Folder + 'goods.txt', ';', '~');\n"
        "  frmMain.grid.Row[2].Visible := False;\n"
        "  frmMain.grid.SaveToHtml(Folder + 'plain.html');\n"
        "  frmMain.grid.SaveToHtml(Folder + 'full.html', True, True, False, True, True);\n"
        "  frmMain.grid.ClearRows;\n"
        "  frmMain.grid.LoadFromTextFile(Folder + 'goods.txt', ';', '~', 1);\n"
        "  ShowMessage(IntToStr(frmMain.grid.RowCount) + ' ' + frmMain.grid.Cells[0, 0] + ' ' + frmMain.grid.Cells[2, 1]);\n");
    // Only the final ShowMessage runs, so one message is expected.
    ASSERT_EQ(shown.size(), 1);
    // From the second line on: Melon (100) and Pear (200).
    EXPECT_EQ(shown[0], "2 Melon 200");

    auto *g = grid();
    // The text export ends each row with CR LF, so splitting on it gives one entry per row plus a
    // trailing empty one.
    const QStringList lines = ReadText(p.t.folder() + "goods.txt").split("\r\n");
    ASSERT_EQ(lines.size(), 4); // three rows and the empty text after the last line break
    // The line break inside the Apple cell is written as the '~' given to SaveToTextFile. The Qty
    // loop wrote 0 for row 0, and the trailing ';' starts the id field, whose value varies, so
    // only the start of the line is compared.
    EXPECT_TRUE(lines[0].startsWith("Apple~green;1.25;0;")) << qPrintable(lines[0]);
    EXPECT_TRUE(lines[1].startsWith("Melon;4;100;")) << qPrintable(lines[1]);
    // Each row has four fields: the three listed ones and the record id.
    EXPECT_EQ(lines[2].split(';').size(), 4);

    const QString plain = ReadText(p.t.folder() + "plain.html");
    // With default arguments the export has a style block, a header row made from the column
    // headers, and cell line breaks as <br>. It leaves out the hidden Pear row and has no footer
    // and no caption.
    EXPECT_TRUE(plain.contains("<style>"));
    EXPECT_TRUE(plain.contains("<th>Name</th><th>Price</th><th>Qty</th></tr>"));
    EXPECT_TRUE(plain.contains("<td>Apple<br>green</td>"));
    EXPECT_TRUE(plain.contains("<td>Melon</td>"));
    EXPECT_FALSE(plain.contains("<td>Pear</td>")); // hidden row
    EXPECT_FALSE(plain.contains("<tfoot>"));
    EXPECT_FALSE(plain.contains("<caption>"));
    const QString full = ReadText(p.t.folder() + "full.html");
    // This set of flags gives the opposite on every point: no style block, the hidden row
    // included, a tfoot, and the grid's Caption as the table caption.
    EXPECT_FALSE(full.contains("<style>"));
    EXPECT_TRUE(full.contains("<td>Pear</td>"));
    EXPECT_TRUE(full.contains("<tfoot>"));
    EXPECT_TRUE(full.contains("<caption>Price list</caption>"));
    (void)g;
}

} // namespace
