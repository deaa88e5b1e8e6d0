// Grids built from forms.xml: the numbered columns a new grid starts with, and the grid-line
// styles as drawn (pixels of the rendered grid).
#include "controls/TdbStringGridEx.h"
#include "forms/FormBuilder.h"
#include "forms/TAForm.h"

#include "TestEngine.h"

#include <QHeaderView>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

using namespace quorix;

namespace {

// Owns the forms; the grid is a child found in form, so the pointer stays valid only while form
// lives.
struct BuiltGrid {
    std::unique_ptr<TAForm> main = std::make_unique<TAForm>();
    std::unique_ptr<TAForm> form;
    TdbStringGridEx *grid = nullptr;
};

// Wraps one 300x200 TdbStringGrid in frmGrid, with the given attributes appended to its tag. On a
// parse or build failure grid stays null, so callers check it first.
std::unique_ptr<BuiltGrid> buildGrid(test::TestEngine &t, const QByteArray &gridAttributes)
{
    auto built = std::make_unique<BuiltGrid>();
    const QByteArray xml = "<main><frmMain/><frmGrid Width=\"400\" Height=\"300\"><TdbStringGrid Name=\"grid\" "
                           "Left=\"0\" Top=\"0\" Width=\"300\" Height=\"200\" "
        + gridAttributes + "/></frmGrid></main>";
    Expected<FormsDocument> doc = ParseFormsXml(xml, QStringLiteral("forms.xml"));
    EXPECT_TRUE(doc.ok());
    if (!doc)
        return built;
    FormBuilder builder(built->main.get(), t.engine());
    EXPECT_TRUE(builder.Build(*doc).ok());
    if (!builder.createdForms().empty())
        built->form.reset(builder.createdForms().front());
    built->grid = built->form ? built->form->findChild<TdbStringGridEx *>("grid") : nullptr;
    return built;
}

} // namespace

TEST(GridFromForms, StartsWithFiveNumberedColumns)
{
    test::TestEngine t;
    for (const char *allowDelete : {"False", "True"}) {
        auto b = buildGrid(t, QByteArray("AllowDelete=\"") + allowDelete + "\"");
        ASSERT_NE(b->grid, nullptr);
        ASSERT_EQ(b->grid->columnCount(), 5) << allowDelete;
        // After three rows are added, row index 2 shows "3" in every RowNumber column.
        b->grid->addRow(3);
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(b->grid->column(c).kind(), ColumnKind::RowNumber);
            EXPECT_EQ(b->grid->cellText(c, 2), "3");
        }
        // The delete-record menu item is visible only when AllowDelete is True.
        EXPECT_EQ(b->grid->mniDeleteRecord()->isVisible(), QByteArray(allowDelete) == "True");
    }
}

// Which lines each style draws: between rows, down the columns within the rows, and in the
// empty area below the last row.
TEST(GridFromForms, GridLineStylesAsDrawn)
{
    // Each case names a GridLinesStyle and says whether red pixels are expected at four sample
    // points.
    struct Case {
        const char *style;
        bool rowLines, columnLines, belowRows, columnsBelow;
    } cases[] = {
        {"lsNormal", true, true, true, true},
        {"lsActiveHorzOnly", true, false, false, false},
        {"lsActiveRows", true, true, false, false},
        {"lsFramed", false, true, false, false},
        {"lsHorizontalOnly", true, false, true, false},
        {"lsVerticalOnly", false, true, false, true},
        {"", true, true, false, false}, // the default: lsActiveRows
    };
    test::TestEngine t;
    const QColor red(255, 0, 0);
    for (const Case &c : cases) {
        // $000000FF is pure red in the forms.xml colour order (0x00BBGGRR)
        QByteArray attributes = "GridLinesColor=\"$000000FF\" DefaultRowHeight=\"20\" Options=\"[goGrid]\"";
        // The style is added only when it is non-empty, so the last case exercises the default.
        if (*c.style)
            attributes += QByteArray(" GridLinesStyle=\"") + c.style + "\"";
        auto b = buildGrid(t, attributes);
        ASSERT_NE(b->grid, nullptr) << c.style;
        TdbStringGridEx &g = *b->grid;
        // The five starting columns are replaced by three 60-pixel text columns; columnChanged
        // applies each width to the view.
        g.clearColumns();
        for (int i = 0; i < 3; ++i)
            g.addColumn(ColumnKind::Text, QStringLiteral("C%1").arg(i)).width = 60;
        for (int i = 0; i < 3; ++i)
            g.columnChanged(i);
        g.addRow(3);
        for (int r = 0; r < 3; ++r)
            g.setCellValue(0, r, QStringLiteral("row %1").arg(r));
        // With no row selected, no highlight covers the sampled pixels.
        g.setSelectedRow(-1);
        b->form->show();
        const QImage image = g.viewport()->grab().toImage();
        // rowBottom is the last pixel row of row 0 and columnRight the last pixel column of column
        // 0, where any line would be drawn.
        const int rowBottom = g.rowViewportPosition(0) + g.rowHeight(0) - 1;
        const int lastBottom = g.rowViewportPosition(2) + g.rowHeight(2) - 1;
        const int columnRight = g.columnViewportPosition(0) + g.columnWidth(0) - 1;
        // Ensures the samples at lastBottom + 20 and + 30 fall inside the image, below all rows.
        ASSERT_LT(lastBottom + 40, image.height()) << "room below the rows";
        auto lineAt = [&](int x, int y) { return image.pixelColor(x, y) == red; };
        EXPECT_EQ(lineAt(30, rowBottom), c.rowLines) << c.style << ": line between rows";
        EXPECT_EQ(lineAt(columnRight, 10), c.columnLines) << c.style << ": column line within a row";
        EXPECT_EQ(lineAt(30, lastBottom + 20), c.belowRows) << c.style << ": row line below the rows";
        EXPECT_EQ(lineAt(columnRight, lastBottom + 30), c.columnsBelow) << c.style << ": column line below the rows";
        // lsFramed draws no line between rows, but it still closes the last row.
        EXPECT_EQ(lineAt(30, lastBottom), c.rowLines || std::string(c.style) == "lsFramed")
            << c.style << ": the last row's bottom";
    }
    // without goGrid nothing is drawn
    auto b = buildGrid(t, "GridLinesColor=\"$000000FF\" Options=\"[goHeader]\"");
    b->grid->addRow(2);
    b->form->show();
    const QImage image = b->grid->viewport()->grab().toImage();
    // Every viewport pixel is scanned; the first red one fails and stops the test.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_NE(image.pixelColor(x, y), red) << x << "," << y;
}
