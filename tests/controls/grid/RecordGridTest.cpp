// The record grid's behaviour that needs no database: ids, copy, find, menu, keys.
#include "GridTestSupport.h"

#include "controls/grid/GridFindDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorix;
using namespace quorix::test;

namespace {

// name, price and the hidden id column, three rows.
struct Products : GridOnForm {
    TestEngine te;
    Products()
    {
        add(ColumnKind::Text, QStringLiteral("name"), QStringLiteral("TEXT"));
        add(ColumnKind::Number, QStringLiteral("price"), QStringLiteral("REAL"));
        addIdColumn();
        addRow({QStringLiteral("xab"), QStringLiteral("1.5"), QStringLiteral("11")});
        addRow({QStringLiteral("abc"), QStringLiteral("2"), QStringLiteral("12")});
        addRow({QStringLiteral("zz"), QString(), QStringLiteral("not a number")});
        form.resize(400, 300);
        grid->resize(400, 300);
    }
};

} // namespace

TEST(RecordGrid, RecordIdsComeFromTheLastColumn)
{
    Products p;
    EXPECT_EQ(p.grid->dbIndexToID(0), 11);
    EXPECT_EQ(p.grid->dbIndexToID(2), -1); // not an integer
    EXPECT_EQ(p.grid->dbIndexToID(3), -1); // no such row
    EXPECT_EQ(p.grid->dbItemID(), -1);
    EXPECT_EQ(p.grid->sqlValue(), QStringLiteral("NULL"));

    p.grid->setDbItemID(12);
    EXPECT_EQ(p.grid->selectedRow(), 1);
    EXPECT_EQ(p.grid->dbItemID(), 12);
    EXPECT_EQ(p.grid->sqlValue(), QStringLiteral("12"));
    // an id that is not shown leaves the selection where it is
    p.grid->setDbItemID(99);
    EXPECT_EQ(p.grid->selectedRow(), 1);
    EXPECT_EQ(p.grid->dbItemID(), 12);
}

TEST(RecordGrid, ForeignKeyTableAndNameOfTheGeneralTable)
{
    struct Case {
        const char *general, *table, *name;
    } cases[] = {
        {"orders.id_customer", "orders", "id_customer"},
        {"orders", "", ""},
        {"a.b.c", "a", "b.c"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        GridOnForm g(QString::fromUtf8(c.general));
        EXPECT_EQ(g.grid->dbGetFKTable(), QString::fromUtf8(c.table)) << c.general;
        EXPECT_EQ(g.grid->dbGetFKName(), QString::fromUtf8(c.name)) << c.general;
    }
}

TEST(RecordGrid, CopyRowAndCopyAll)
{
    Products p;
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    p.grid->CopyRow(); // no row selected: nothing
    EXPECT_EQ(clipboard->text(), QStringLiteral("before"));

    p.grid->setSelectedRow(0);
    p.grid->CopyRow(); // visible columns only
    EXPECT_EQ(clipboard->text(), QStringLiteral("xab\t1.5"));

    p.grid->CopyAll(); // every row, without the id column
    EXPECT_EQ(clipboard->text(), QStringLiteral("xab\t1.5\r\nabc\t2\r\nzz\t\r\n"));

    // Ctrl+click on a cell is the event routing's (tests/script/EventRoutingTest.cpp).
}

TEST(RecordGrid, FindCyclesThroughTheMatches)
{
    Products p;
    p.form.show();
    p.grid->Find();
    ASSERT_NE(p.grid->findDialog(), nullptr);
    EXPECT_TRUE(p.grid->findDialog()->isVisible());
    EXPECT_FALSE(p.grid->findDialog()->isModal());

    std::vector<QPoint> found;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(p.grid->FindNext(QStringLiteral("AB"), false));
        found.push_back(QPoint(p.grid->selectedColumn(), p.grid->currentIndex().row()));
    }
    EXPECT_EQ(found, (std::vector<QPoint>{{0, 0}, {0, 1}, {0, 0}}));
    // one cell shows the match, not the row
    EXPECT_EQ(p.grid->selectionBehavior(), QAbstractItemView::SelectItems);
    EXPECT_FALSE(p.grid->FindNext(QStringLiteral("AB"), true)); // match case: none
    EXPECT_FALSE(p.grid->FindNext(QStringLiteral("12"), false)); // the hidden id column is not searched

    p.grid->findDialog()->reject();
    EXPECT_EQ(p.grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(p.grid->options() & goSelectFullRow);
    // the next find starts at the top again
    ASSERT_TRUE(p.grid->FindNext(QStringLiteral("ab"), false));
    EXPECT_EQ(p.grid->currentIndex().row(), 0);

    // the menu entry opens a new dialog (Ctrl+F on the grid is the event routing's)
    GridFindDialog *first = p.grid->findDialog();
    p.grid->dbPopupMenu()->findChild<QAction *>(QStringLiteral("mniFind"))->trigger();
    EXPECT_NE(p.grid->findDialog(), first);
    EXPECT_TRUE(p.grid->findDialog()->isVisible());
}

TEST(RecordGrid, PopupMenuEntriesAndDelete)
{
    Products p;
    QMenu *menu = p.grid->dbPopupMenu();
    QStringList names;
    for (QAction *a : menu->actions())
        names << a->objectName();
    EXPECT_EQ(names, (QStringList{"mniShowRecord", "mniDeleteRecord", "mniSep22", "mniCopy",
                                  "mniCopyAll", "mniSep23", "mniFind"}));
    EXPECT_EQ(menu->defaultAction(), p.grid->mniShowRecord());
    EXPECT_FALSE(p.grid->mniDeleteRecord()->isVisible());
    EXPECT_FALSE(p.grid->mniDeleteRecord()->isEnabled());
    EXPECT_EQ(p.grid->mniDeleteRecord()->shortcut(), QKeySequence(Qt::Key_Delete));
    p.grid->setAllowDelete(true);
    EXPECT_TRUE(p.grid->mniDeleteRecord()->isVisible());
    EXPECT_TRUE(p.grid->mniDeleteRecord()->isEnabled());
    // the menu can be found by the form among its components
    EXPECT_EQ(p.form.findChild<QAction *>(QStringLiteral("mniCopyAll")), menu->actions().at(4));
}

TEST(RecordGrid, ColumnCaptionsAndClear)
{
    Products p;
    p.grid->setDbListFieldsNames(QStringLiteral("Name,Price,Id,Surplus"));
    p.grid->dbFillColumnsName();
    EXPECT_EQ(p.grid->rowCount(), 0);
    EXPECT_EQ(p.grid->column(0).header, QStringLiteral("Name"));
    EXPECT_EQ(p.grid->column(2).header, QStringLiteral("Id"));
    p.grid->setDbListFieldsNames(QStringLiteral("Only"));
    p.grid->dbFillColumnsName();
    EXPECT_EQ(p.grid->column(0).header, QStringLiteral("Only"));
    EXPECT_EQ(p.grid->column(1).header, QStringLiteral("Price")); // keeps its caption
    p.grid->dbClear();
    EXPECT_EQ(p.grid->columnCount(), 0);
    EXPECT_EQ(p.grid->rowCount(), 0);
}

TEST(RecordGrid, EnterInTheCellEditorEndsTheEdit)
{
    Products p;
    p.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.form));
    p.grid->setSelectedRow(0);
    p.grid->edit(p.grid->gridModel().index(0, 0));
    ASSERT_TRUE(p.grid->isEditing());
    auto *editor = p.grid->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("changed"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor closes once the key is through
    EXPECT_FALSE(p.grid->isEditing());
    EXPECT_EQ(p.grid->cellText(0, 0), QStringLiteral("changed"));
    // Enter outside an edit shows the record (the event routing's, see EventRoutingTest).
}

TEST(RecordGrid, DelKeyDeletesOnlyWhenTheEntryIsOffered)
{
    Products p;
    p.form.show();
    p.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.form));
    p.grid->setFocus();
    ASSERT_TRUE(p.grid->hasFocus());
    QTest::keyClick(p.grid, Qt::Key_Delete);
    EXPECT_TRUE(p.te.dialogs().messages.empty()); // AllowDelete off: the key does nothing
    p.grid->setAllowDelete(true);
    QTest::keyClick(p.grid, Qt::Key_Delete);
    ASSERT_EQ(p.te.dialogs().messages.size(), 1u); // no row selected
    EXPECT_EQ(p.te.dialogs().messages[0].text, QStringLiteral("Unable to determine the record ID"));
}
