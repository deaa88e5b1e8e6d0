// The engine's grid control: its published properties drive the record grid, and show record
// presses the form's show-record buttons.
#include "controls/TdbButton.h"
#include "controls/TdbStringGridEx.h"
#include "controls/grid/GridHeader.h"
#include "forms/TAForm.h"

#include "TestEngine.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace quorix;

// Defaults are read by name through the Qt property system. Properties set by name must then reach
// the record grid: the general table splits at the first dot, AllowDelete shows and enables the
// delete entry, goInput shows the header's input row, and ReadOnly reaches the model.
TEST(TdbStringGridEx, ConstructionAndPublishedProperties)
{
    test::TestEngine te;
    TdbStringGridEx grid;
    struct Expected {
        const char *name;
        QVariant value;
    } defaults[] = {
        {"dbParentTableId", -1}, {"dbSortAsc", true}, {"KeepUserSort", false}, {"dbIfUsed", false},
        {"dbLimit", 0}, {"AllowCreate", false}, {"AllowCreateEmpty", false}, {"AllowEdit", false},
        {"AllowDelete", false}, {"dbItemID", -1}, {"sqlValue", QStringLiteral("NULL")},
        {"Options", int(DataGridDefaultOptions)}, {"dbAutoExecute", false},
    };
    for (const Expected &e : defaults)
        EXPECT_EQ(grid.property(e.name), e.value) << e.name;
    EXPECT_EQ(grid.property("dbPopupMenu").value<QMenu *>(), grid.dbPopupMenu());

    grid.setProperty("dbGeneralTable", QStringLiteral("orders.id_customer"));
    EXPECT_EQ(grid.dbGeneralTable(), QStringLiteral("orders.id_customer"));
    EXPECT_EQ(grid.property("dbGetFKTable").toString(), QStringLiteral("orders"));
    EXPECT_EQ(grid.property("dbGetFKName").toString(), QStringLiteral("id_customer"));

    grid.setProperty("AllowDelete", true);
    EXPECT_TRUE(grid.mniDeleteRecord()->isVisible());
    EXPECT_TRUE(grid.mniDeleteRecord()->isEnabled());
    grid.setProperty("AllowCreate", true);
    EXPECT_TRUE(grid.allowCreate());

    grid.setProperty("Options", int(DataGridDefaultOptions | goInput | goFooter));
    EXPECT_TRUE(static_cast<GridHeader *>(grid.horizontalHeader())->inputVisible());
    EXPECT_EQ(grid.options(), DataGridDefaultOptions | goInput | goFooter);
    grid.setProperty("ReadOnly", true);
    EXPECT_TRUE(grid.gridModel().readOnly());

    // dbFillColumnsName also removes the rows, so a row with id 7 in the hidden third column is
    // added again before dbItemID selects it.
    grid.setProperty("dbListFieldsNames", QStringLiteral("A,B"));
    grid.addColumn(ColumnKind::Text);
    grid.addColumn(ColumnKind::Text);
    grid.addColumn(ColumnKind::Text).visible = false;
    grid.setCellValue(2, grid.addRow(), QStringLiteral("7"));
    grid.dbFillColumnsName();
    EXPECT_EQ(grid.column(1).header, QStringLiteral("B"));
    grid.setCellValue(2, grid.addRow(), QStringLiteral("7"));
    // Setting dbItemID through the property selects the row whose hidden last column reads 7, and
    // sqlValue then gives the id unquoted.
    grid.setProperty("dbItemID", 7);
    EXPECT_EQ(grid.property("dbItemID").toInt(), 7);
    EXPECT_EQ(grid.property("sqlValue").toString(), QStringLiteral("7"));
}

// ShowRecord clicks each button on the form whose action is show record and whose dbResultControl
// equals the grid's name exactly. A different letter case or a different action type is not
// clicked.
TEST(TdbStringGridEx, ShowRecordPressesTheFormsShowRecordButtonsForThisGrid)
{
    test::TestEngine te;
    TAForm form;
    form.setObjectName(QStringLiteral("frmOrders"));
    auto *grid = new TdbStringGridEx(&form);
    grid->setObjectName(QStringLiteral("grdOrders"));
    // Each button is created as a child of the form, which is where ShowRecord looks for it.
    auto button = [&](const char *name, vcl::TActionDbType action, const char *target) {
        auto *b = new TdbButton(&form);
        b->setObjectName(QLatin1String(name));
        b->setDbActionType(action);
        b->setProperty("dbResultControl", QLatin1String(target));
        return b;
    };
    QSignalSpy mine(button("bShow", vcl::adbShowRecord, "grdOrders"), &QAbstractButton::clicked);
    QSignalSpy otherCase(button("bShowCase", vcl::adbShowRecord, "grdorders"), &QAbstractButton::clicked);
    QSignalSpy otherAction(button("bSearch", vcl::adbSearch, "grdOrders"), &QAbstractButton::clicked);

    // The pop-up menu's entry; a double click and Enter on a row come here through the event
    // routing (tests/script/EventRoutingTest.cpp).
    grid->mniShowRecord()->trigger();
    // Triggering the menu entry presses the button once, the same as calling ShowRecord does.
    EXPECT_EQ(mine.count(), 1);
    grid->ShowRecord();
    EXPECT_EQ(mine.count(), 2);
    EXPECT_EQ(otherCase.count(), 0);
    EXPECT_EQ(otherAction.count(), 0);

    // a disabled show-record entry stops every way of showing the record
    grid->mniShowRecord()->setEnabled(false);
    // With the entry disabled, the count stays at 2.
    grid->ShowRecord();
    EXPECT_EQ(mine.count(), 2);
    // ... unless a script has put another entry first
    grid->dbPopupMenu()->insertAction(grid->mniShowRecord(), new QAction(QStringLiteral("Other"), grid->dbPopupMenu()));
    // The count reaches 3 even though mniShowRecord is still disabled.
    grid->ShowRecord();
    EXPECT_EQ(mine.count(), 3);
}
