/*
 * Widget tests for DataGrid, run against a real, shown window. They cover option flags and the Qt
 * view settings they drive, header-click sorting, the header input line, in-place editors chosen
 * by column kind, column resizing and hiding, click signals, right-to-left layout, row selection
 * and selection colours. Most tests build a Fixture, which adds a text, a number and a list
 * column, fills three rows through setCellValue and waits for exposure, so geometry from
 * sectionViewportPosition and visualRect gives real click positions. Edits pass an editAccept or
 * inputAccept handler that gets a bool by reference; the tests set it to accept or refuse and then
 * check the cells.
 */
#include "controls/grid/DataGrid.h"
#include "controls/grid/GridFooter.h"
#include "controls/grid/GridHeader.h"

#include "TestEngine.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QTimeEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorix;

namespace {

// A shown grid with a text, a number and a list column and three rows.
struct Fixture {
    // Declared before grid, so it is constructed first and destroyed last.
    test::TestEngine te;
    DataGrid grid;
    Fixture()
    {
        grid.resize(400, 300);
        grid.addColumn(ColumnKind::Text, QStringLiteral("Name"));
        grid.addColumn(ColumnKind::Number, QStringLiteral("Qty"));
        GridColumn &list = grid.addColumn(ColumnKind::List, QStringLiteral("Kind"));
        // Entry 0 is an empty item. The row values "1" and "2" pick Big and Small by position, and
        // fig's "" leaves its Kind cell empty.
        list.Items = {{QString(), -1}, {QStringLiteral("Big"), 7}, {QStringLiteral("Small"), 9}};
        const char *rows[][3] = {{"pear", "10", "1"}, {"apple", "9", "2"}, {"fig", "100", ""}};
        for (const auto &row : rows) {
            const int r = grid.addRow();
            for (int c = 0; c < 3; ++c)
                grid.setCellValue(c, r, QString::fromUtf8(row[c]));
        }
        grid.show();
        // Waiting for exposure makes header and cell geometry valid for the mouse clicks below.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // Makes the cell current, flushes deferred deletes, opens the editor and looks up the line
    // edit in the viewport. It returns null if no line edit was created.
    QLineEdit *openLineEditor(int column, int row)
    {
        grid.setFocus();
        grid.setCurrentIndex(grid.gridModel().index(row, column));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // closed editors
        grid.edit(grid.gridModel().index(row, column));
        // findChild returns the first match, which is why an editor closed earlier must already be
        // deleted.
        return grid.viewport()->findChild<QLineEdit *>();
    }
};

} // namespace

TEST(DataGrid, OptionSetsActOnTheView)
{
    Fixture f;
    DataGrid &g = f.grid;
    EXPECT_EQ(g.options(), DataGridDefaultOptions);
    EXPECT_TRUE(g.showGrid());
    EXPECT_EQ(g.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(g.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(g.horizontalHeader()->sectionsMovable());
    EXPECT_TRUE(g.editTriggers() & QAbstractItemView::SelectedClicked);
    EXPECT_FALSE(g.verticalHeader()->isVisible());
    EXPECT_FALSE(g.findChild<GridFooter *>()->isVisible());

    // The whole option set is replaced, so the default flags are dropped. Grid lines, row
    // selection and click editing switch off, while the vertical header, the footer and movable
    // sections switch on.
    g.setOptions(goMultiSelect | goIndicator | goFooter | goInput);
    EXPECT_FALSE(g.showGrid());
    EXPECT_EQ(g.selectionBehavior(), QAbstractItemView::SelectItems);
    EXPECT_EQ(g.selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(g.horizontalHeader()->sectionsMovable());
    EXPECT_FALSE(g.editTriggers() & QAbstractItemView::SelectedClicked);
    EXPECT_TRUE(g.verticalHeader()->isVisible());
    EXPECT_TRUE(g.findChild<GridFooter *>()->isVisible());
    // no captions, but the input line keeps the header area
    auto *header = static_cast<GridHeader *>(g.horizontalHeader());
    EXPECT_TRUE(header->isVisible());
    EXPECT_FALSE(header->captionVisible());
    EXPECT_TRUE(header->inputVisible());

    // With goGrid alone neither captions nor the input line are requested, so the header hides
    // entirely.
    g.setOptions(goGrid);
    EXPECT_FALSE(g.horizontalHeader()->isVisible());
}

TEST(DataGrid, HeaderClickSortsAndTogglesTheDirection)
{
    Fixture f;
    QSignalSpy headerClicks(&f.grid, &DataGrid::headerClick);
    QSignalSpy sortRequests(&f.grid, &DataGrid::sortColumnRequested);
    QSignalSpy afterSort(&f.grid, &DataGrid::afterSort);
    auto *header = f.grid.horizontalHeader();
    // Ten pixels into section 1 and five down lands on the Qty caption.
    const QPoint qtyHeader(header->sectionViewportPosition(1) + 10, 5);
    // Column 0, row 1 selects apple, so the test can check that the selection follows the row
    // through the sort.
    f.grid.selectCell(0, 1); // apple
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, qtyHeader);
    // The first click sorts ascending by value (9, 10, 100), not as text, where "100" would come
    // before "9".
    EXPECT_EQ(f.grid.cellText(1, 0), QStringLiteral("9"));
    EXPECT_EQ(f.grid.cellText(1, 2), QStringLiteral("100"));
    EXPECT_EQ(f.grid.cellText(0, f.grid.selectedRow()), QStringLiteral("apple")); // selection follows
    // Clicking the same column again flips the order to descending.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, qtyHeader);
    EXPECT_EQ(f.grid.cellText(1, 0), QStringLiteral("100"));
    ASSERT_EQ(sortRequests.count(), 2);
    // sortColumnRequested carries the column and true for ascending.
    EXPECT_EQ(sortRequests.at(0), (QVariantList{1, true}));
    EXPECT_EQ(sortRequests.at(1), (QVariantList{1, false}));
    EXPECT_EQ(headerClicks.count(), 2);
    EXPECT_EQ(afterSort.count(), 2);
    EXPECT_EQ(f.grid.sortedColumn(), 1);
}

TEST(DataGrid, InputLineOffersItsValuesAsANewRecord)
{
    Fixture f;
    f.grid.setOptions(DataGridDefaultOptions | goInput);
    bool accept = false;
    int offers = 0;
    // Counts each offer and answers through the bool reference; accept decides whether a row is
    // added.
    QObject::connect(&f.grid, &DataGrid::inputAccept, [&](bool &a) {
        ++offers;
        a = accept;
    });
    // typing into the input cell and pressing Enter offers the line
    f.grid.editInput(0);
    // The input editor is a child of the header's viewport, not the grid's.
    auto *editor = f.grid.horizontalHeader()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("plum"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(f.grid.column(0).InputValue, QStringLiteral("plum"));
    EXPECT_EQ(f.grid.rowCount(), 3); // refused: no row, the values stay
    accept = true;
    // InputValue can be set directly. acceptInput then offers the whole line, and when it is
    // accepted it appends the values as row 3 and clears the inputs.
    f.grid.column(1).InputValue = QStringLiteral("4");
    f.grid.acceptInput();
    EXPECT_EQ(offers, 2);
    ASSERT_EQ(f.grid.rowCount(), 4);
    EXPECT_EQ(f.grid.cellText(0, 3), QStringLiteral("plum"));
    EXPECT_EQ(f.grid.cellText(1, 3), QStringLiteral("4"));
    EXPECT_TRUE(f.grid.column(0).InputValue.isEmpty());
}

TEST(DataGrid, InPlaceEditsPassEditAccept)
{
    Fixture f;
    bool accept = false;
    std::vector<QVariantList> offers;
    // Records column, row and the proposed text; the bool decides whether the model takes the
    // value.
    QObject::connect(&f.grid, &DataGrid::editAccept,
                     [&](int column, int row, const QString &value, bool &a) {
                         offers.push_back({column, row, value});
                         a = accept;
                     });
    QLineEdit *editor = f.openLineEditor(1, 0);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("11"));
    // commitEdit returns true even when the handler refuses; the refusal shows only in the cell
    // text.
    EXPECT_TRUE(f.grid.commitEdit());
    EXPECT_EQ(f.grid.cellText(1, 0), QStringLiteral("10")); // refused: the old value is back
    accept = true;
    editor = f.openLineEditor(1, 0);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("12"));
    // This time Return commits through the editor instead of a direct commitEdit call.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on its next turn
    EXPECT_EQ(f.grid.cellText(1, 0), QStringLiteral("12"));
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0], (QVariantList{1, 0, QStringLiteral("11")}));
    EXPECT_EQ(offers[1], (QVariantList{1, 0, QStringLiteral("12")}));

    // a list cell edits through a drop-down and gives the entry index
    f.grid.setCurrentIndex(f.grid.gridModel().index(0, 2));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.grid.edit(f.grid.gridModel().index(0, 2));
    auto *combo = f.grid.viewport()->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    // The stored value "1" preselects entry 1, Big.
    EXPECT_EQ(combo->currentIndex(), 1);
    combo->setCurrentIndex(2);
    EXPECT_TRUE(f.grid.commitEdit());
    // The offer carries the entry index "2", and the cell then shows that entry's text.
    EXPECT_EQ(offers.back(), (QVariantList{2, 0, QStringLiteral("2")}));
    EXPECT_EQ(f.grid.cellText(2, 0), QStringLiteral("Small"));
}

TEST(DataGrid, ColumnsHideResizeAndReportClicks)
{
    Fixture f;
    QSignalSpy resized(&f.grid, &DataGrid::columnResize);
    QSignalSpy cellClicks(&f.grid, &DataGrid::cellClick);
    QSignalSpy footerClicks(&f.grid, &DataGrid::footerClick);

    // Resizing the header section writes the width back into the column and emits columnResize
    // with the column index.
    f.grid.horizontalHeader()->resizeSection(1, 120);
    EXPECT_EQ(f.grid.column(1).width, 120);
    ASSERT_EQ(resized.count(), 1);
    EXPECT_EQ(resized.at(0).at(0).toInt(), 1);

    f.grid.column(2).visible = false;
    // columnChanged is called after editing the field so that the view applies it.
    f.grid.columnChanged(2);
    EXPECT_TRUE(f.grid.isColumnHidden(2));

    const QRect cell = f.grid.visualRect(f.grid.gridModel().index(1, 1));
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(cellClicks.count(), 1);
    // cellClick reports column, then row, and the click also selects that row.
    EXPECT_EQ(cellClicks.at(0), (QVariantList{1, 1}));
    EXPECT_EQ(f.grid.selectedRow(), 1);
    EXPECT_EQ(f.grid.cellAt(cell.center()), QPoint(1, 1));

    f.grid.setOptions(DataGridDefaultOptions | goFooter);
    f.grid.column(1).footerFormula = FooterFormula::Sum;
    f.grid.columnChanged(1);
    auto *footer = f.grid.findChild<GridFooter *>();
    // Sum of Qty: 10 + 9 + 100 = 119.
    EXPECT_EQ(f.grid.footerText(1), QStringLiteral("119"));
    const int x = f.grid.horizontalHeader()->sectionViewportPosition(1) + 5;
    // x comes from the header section, so the footer click lands under column 1.
    QTest::mouseClick(footer, Qt::LeftButton, {}, QPoint(x, 5));
    ASSERT_EQ(footerClicks.count(), 1);
    EXPECT_EQ(footerClicks.at(0).at(0).toInt(), 1);
    // the footer sits over the bottom of the rows
    EXPECT_EQ(footer->geometry().bottom(), f.grid.viewport()->geometry().bottom());
}

TEST(DataGrid, RightToLeftPutsTheFirstColumnOnTheRight)
{
    Fixture f;
    const QRect ltr = f.grid.visualRect(f.grid.gridModel().index(0, 0));
    // visualRect is queried again after the switch, so it reflects the mirrored layout.
    f.grid.setLayoutDirection(Qt::RightToLeft);
    const QRect rtl = f.grid.visualRect(f.grid.gridModel().index(0, 0));
    EXPECT_LT(ltr.left(), 5);
    EXPECT_GT(rtl.right(), f.grid.viewport()->width() - 5);
}

TEST(DataGrid, SelectionByRow)
{
    Fixture f;
    EXPECT_EQ(f.grid.selectedRow(), -1);
    // setSelectedRow selects the whole row in the selection model, and -1 clears it.
    f.grid.setSelectedRow(2);
    EXPECT_EQ(f.grid.selectedRow(), 2);
    EXPECT_TRUE(f.grid.selectionModel()->isRowSelected(2, {}));
    f.grid.setSelectedRow(-1);
    EXPECT_EQ(f.grid.selectedRow(), -1);
    // Removing pear shifts apple up to row 0.
    f.grid.deleteRow(0);
    EXPECT_EQ(f.grid.rowCount(), 2);
    EXPECT_EQ(f.grid.cellText(0, 0), QStringLiteral("apple"));
}

TEST(DataGrid, DateTimeAndCheckBoxCellsEditByKind)
{
    test::TestEngine te; // dd.mm.yyyy, hh:nn:ss
    DataGrid grid;
    grid.resize(400, 200);
    grid.addColumn(ColumnKind::Date, QStringLiteral("Day"));
    grid.addColumn(ColumnKind::Time, QStringLiteral("At"));
    grid.addColumn(ColumnKind::CheckBox, QStringLiteral("Done"));
    const int row = grid.addRow();
    grid.setCellValue(0, row, QStringLiteral("01.02.2017"));
    grid.setCellValue(1, row, QStringLiteral("06:30:00"));
    grid.setCellValue(2, row, QStringLiteral("True"));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    std::vector<QVariantList> offers;
    // The handler leaves the bool as it was passed. The edits below still take effect, so the
    // value the grid passes in accepts.
    QObject::connect(&grid, &DataGrid::editAccept, [&](int c, int r, const QString &v, bool &) {
        offers.push_back({c, r, v});
    });

    grid.setCurrentIndex(grid.gridModel().index(0, 0));
    // A Date column opens a QDateTimeEdit loaded from the stored text "01.02.2017".
    grid.edit(grid.gridModel().index(0, 0));
    auto *dateEdit = grid.viewport()->findChild<QDateTimeEdit *>();
    ASSERT_NE(dateEdit, nullptr);
    EXPECT_EQ(dateEdit->date(), QDate(2017, 2, 1));
    dateEdit->setDate(QDate(2018, 3, 4));
    // The chosen date is stored back as text in the engine's dd.mm.yyyy format.
    ASSERT_TRUE(grid.commitEdit());
    EXPECT_EQ(grid.cellText(0, 0), QStringLiteral("04.03.2018"));

    // Flushes the closed date editor before the time editor opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid.setCurrentIndex(grid.gridModel().index(0, 1));
    grid.edit(grid.gridModel().index(0, 1));
    auto *timeEdit = grid.viewport()->findChild<QTimeEdit *>();
    ASSERT_NE(timeEdit, nullptr);
    EXPECT_EQ(timeEdit->time(), QTime(6, 30));
    timeEdit->setTime(QTime(7, 15));
    ASSERT_TRUE(grid.commitEdit());
    EXPECT_EQ(grid.cellText(1, 0), QStringLiteral("07:15:00"));

    EXPECT_EQ(grid.gridModel().data(grid.gridModel().index(0, 2), Qt::CheckStateRole), Qt::Checked);
    EXPECT_TRUE(grid.gridModel().flags(grid.gridModel().index(0, 2)) & Qt::ItemIsUserCheckable);
    // A check-box cell changes through CheckStateRole rather than an editor, yet it still passes
    // editAccept and stores "False".
    grid.gridModel().setData(grid.gridModel().index(0, 2), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(grid.cellValue(2, 0), QStringLiteral("False"));

    EXPECT_EQ(offers, (std::vector<QVariantList>{{0, 0, QStringLiteral("04.03.2018")},
                                                 {1, 0, QStringLiteral("07:15:00")},
                                                 {2, 0, QStringLiteral("False")}}));
}

TEST(DataGrid, HiddenSelectionKeepsTheSelectionColours)
{
    test::TestEngine te;
    DataGrid grid;
    QPalette pal = grid.palette();
    pal.setColor(QPalette::Highlight, QColor(1, 2, 3));
    grid.setPalette(pal);
    grid.setOptions(grid.options() & ~quint32(goSelectFullRow)); // other options leave colours alone
    EXPECT_EQ(grid.palette().color(QPalette::Highlight), QColor(1, 2, 3));
    // aoHideSelection paints the highlight in the base colour. Setting 0 brings back the highlight
    // set earlier, so the grid must hold on to the colour it replaced.
    grid.setAppearanceOptions(aoHideSelection);
    EXPECT_EQ(grid.palette().color(QPalette::Highlight), grid.palette().color(QPalette::Base));
    grid.setAppearanceOptions(0);
    EXPECT_EQ(grid.palette().color(QPalette::Highlight), QColor(1, 2, 3));
}
