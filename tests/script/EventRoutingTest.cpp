// Events of real widgets reaching the project script: a project folder started through the
// engine, driven with QTest mouse clicks and key presses like a user. The script tells what
// it received through ShowMessage; the tests read those lines, the widgets and the database.
#include "ScriptProject.h"

#include "controls/TdbButton.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbStringGridEx.h"
#include "controls/grid/GridFindDialog.h"
#include "db/Database.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using namespace quorix;
using namespace quorix::test;

namespace {

// frmMain wires edKeys to every handler kind, edFind and dtPick to re-run btnSearch, and edBad to
// a handler that raises. btnSearch and the auto-executing grid list items sorted by name. btnOpen
// and btnNew open frmItem, whose save button is refused once by the script. edFind's "%s%" filter
// matches anywhere in the name.
const char *kForms = R"(<?xml version="1.0" encoding="UTF-8"?>
<main>
  <frmMain Caption="Routing" Width="700" Height="520" ScriptEnabled="True" dbOnShow="MainShow" dbOnClose="MainClose">
    <TdbEdit Name="edFind" Left="10" Top="10" Width="120" Height="24" TabOrder="0" dbTable="items" dbField="name" dbFilter="%s%" dbIncremSearch="btnSearch" dbOnChange="FindChange"/>
    <TdbEdit Name="edQty" Left="140" Top="10" Width="80" Height="24" TabOrder="1" NumbersOnly="True" dbOnKeyPress="QtyKeyPress"/>
    <TdbEdit Name="edKeys" Left="230" Top="10" Width="120" Height="24" TabOrder="2" dbOnKeyDown="KeysDown" dbOnKeyUp="KeysUp" dbOnKeyPress="KeysPress" dbOnEnter="KeysEnter" dbOnExit="KeysExit" dbOnMouseDown="KeysMouseDown" dbOnMouseUp="KeysMouseUp" dbOnClick="KeysClick" dbOnDoubleClick="KeysDouble"/>
    <TdbEdit Name="edBad" Left="360" Top="10" Width="120" Height="24" TabOrder="3" dbTable="items" dbField="name" dbIncremSearch="btnSearch" dbOnChange="Boom"/>
    <TdbEdit Name="edLink" Left="490" Top="10" Width="150" Height="24" TabOrder="4" FontStyle="1"/>
    <TdbButton Name="btnSearch" Caption="Search" Left="10" Top="40" Width="90" Height="26" TabOrder="5" dbActionType="adbSearch" dbGeneralTable="items" dbResultControl="grid" dbListControls="edFind" dbListFields="items.name,items.qty" dbListFieldsNames="Name,Qty" dbSortField="items.name" dbSortAsc="True" dbOnAfterClick="SearchDone"/>
    <TdbStringGrid Name="grid" Left="10" Top="72" Width="660" Height="300" TabOrder="6" dbGeneralTable="items" dbListFields="items.name,items.qty" dbListFieldsNames="Name,Qty" dbSortField="items.name" dbSortAsc="True" dbAutoExecute="True" dbOnKeyDown="GridKeyDown" dbOnCellClick="GridCellClick" dbOnChange="GridChange"/>
    <TdbButton Name="btnOpen" Caption="Open" Left="10" Top="380" Width="90" Height="26" TabOrder="7" dbActionType="adbShowRecord" dbFormName="frmItem" dbResultControl="grid"/>
    <TdbButton Name="btnNew" Caption="New" Left="110" Top="380" Width="90" Height="26" TabOrder="8" dbActionType="adbNewRecord" dbFormName="frmItem"/>
    <TdbMonthCalendar Name="calDays" Left="350" Top="300" Width="220" Height="160" TabOrder="10"/>
    <TdbDateTimePicker Name="dtPick" Kind="dtkDate" Left="220" Top="380" Width="120" Height="24" TabOrder="9" dbIncremSearch="btnSearch" dbOnChange="PickChange" dbOnCloseUp="PickCloseUp"/>
  </frmMain>
  <frmItem Caption="Item" Width="320" Height="200" dbOnShow="ItemShow" dbOnClose="ItemClose">
    <TdbEdit Name="edName" Left="10" Top="10" Width="150" Height="24" TabOrder="0" dbTable="items" dbField="name"/>
    <TdbEdit Name="edItemQty" Left="10" Top="40" Width="80" Height="24" TabOrder="1" dbTable="items" dbField="qty"/>
    <TdbButton Name="btnSave" Caption="Save" Left="10" Top="80" Width="90" Height="26" TabOrder="2" dbActionType="adbSaveRecord" dbGeneralTable="items" dbListControls="edName,edItemQty" dbOnClick="SaveClick"/>
  </frmItem>
</main>
)";

// Defines one items table with a text name and an integer qty. kRows fills it.
const char *kTables = "[items]\n_name=TEXT\n_qty=INTEGER\n";

// Sorted by name the rows are apple, apricot, banana, grape, so grid row 2 is banana and cell
// (1,3) holds grape's qty 9.
const char *kRows = "INSERT INTO items (id, name, qty) VALUES (1, 'apple', 3);\n"
                    "INSERT INTO items (id, name, qty) VALUES (2, 'apricot', 5);\n"
                    "INSERT INTO items (id, name, qty) VALUES (3, 'banana', 7);\n"
                    "INSERT INTO items (id, name, qty) VALUES (4, 'grape', 9);\n";

// Each handler reports what it received through ShowMessage. B writes Booleans as T or F, so "TFF"
// reads Shift, Alt, Ctrl for key handlers and Left, Right, Middle for the button part of mouse
// handlers. Saves starts at 0 so that SaveClick refuses only the first save. Boom raises through
// Check to give a two-level call stack. AssignedHandlerTest replaces the main block by its exact
// text, so that block must stay as written.
const char *kScript = R"(var Saves: Integer;

function B(x: Boolean): String;
begin
  if x then Result := 'T' else Result := 'F';
end;

procedure MainShow(Sender, Action: String);
begin ShowMessage('show ' + Sender + ' ' + Action); end;

procedure MainClose(Sender, Action: String);
begin ShowMessage('close ' + Sender + ' ' + Action); end;

procedure ItemShow(Sender, Action: String);
begin ShowMessage('show ' + Sender + ' ' + Action); end;

procedure ItemClose(Sender, Action: String);
begin ShowMessage('close ' + Sender + ' ' + Action); end;

procedure FindChange(Sender: String);
begin ShowMessage('change ' + Sender); end;

procedure PickChange(Sender: String);
begin ShowMessage('pickchange ' + Sender); end;

procedure PickCloseUp(Sender: String);
begin ShowMessage('closeup ' + Sender); end;

procedure SearchDone(Sender: String);
begin ShowMessage('searched ' + Sender); end;

procedure QtyKeyPress(Sender: String; var Key: Char);
begin ShowMessage('press ' + Sender + ' ' + IntToStr(Ord(Key))); end;

procedure KeysDown(Sender: String; var Key: Integer; Shift, Alt, Ctrl: Boolean);
begin
  ShowMessage('down ' + Sender + ' ' + IntToStr(Key) + ' ' + B(Shift) + B(Alt) + B(Ctrl));
  if Key = 36 then Key := 35;   // Home becomes End
end;

procedure KeysUp(Sender: String; var Key: Integer; Shift, Alt, Ctrl: Boolean);
begin ShowMessage('up ' + Sender + ' ' + IntToStr(Key) + ' ' + B(Shift) + B(Alt) + B(Ctrl)); end;

procedure KeysPress(Sender: String; var Key: Char);
begin
  ShowMessage('press ' + Sender + ' ' + Key);
  if Key = 'a' then Key := 'b';
  if Key = 'q' then Key := #0;
end;

procedure KeysEnter(Sender: String);
begin ShowMessage('enter ' + Sender); end;

procedure KeysExit(Sender: String);
begin ShowMessage('exit ' + Sender); end;

procedure KeysMouseDown(Sender: String; Left, Right, Middle, Shift, Alt, Ctrl: Boolean; X, Y: Integer);
begin ShowMessage('mousedown ' + Sender + ' ' + B(Left) + B(Right) + B(Middle) + ' ' + B(Shift) + B(Alt) + B(Ctrl) + ' ' + IntToStr(X) + ',' + IntToStr(Y)); end;

procedure KeysMouseUp(Sender: String; Left, Right, Middle, Shift, Alt, Ctrl: Boolean; X, Y: Integer);
begin ShowMessage('mouseup ' + Sender + ' ' + B(Left) + B(Right) + B(Middle) + ' ' + B(Shift) + B(Alt) + B(Ctrl) + ' ' + IntToStr(X) + ',' + IntToStr(Y)); end;

procedure KeysClick(Sender: String);
begin ShowMessage('click ' + Sender); end;

procedure KeysDouble(Sender: String);
begin ShowMessage('double ' + Sender); end;

procedure GridKeyDown(Sender: String; var Key: Integer; Shift, Alt, Ctrl: Boolean);
begin
  ShowMessage('down ' + Sender + ' ' + IntToStr(Key));
  if Key = 40 then Key := 0;   // Down arrow swallowed
end;

procedure GridCellClick(Sender: String; ACol, ARow: Integer);
begin ShowMessage('cell ' + Sender + ' ' + IntToStr(ACol) + ',' + IntToStr(ARow)); end;

procedure GridChange(Sender: String);
begin ShowMessage('gridchange ' + Sender); end;

procedure SaveClick(Sender: String; var Cancel: Boolean);
begin
  Saves := Saves + 1;
  Cancel := Saves = 1;   // the first save is refused
  ShowMessage('save ' + Sender + ' ' + B(Cancel));
end;

procedure Check(n: Integer);
begin
  if n > 0 then
    raise Exception.Create('bad value');
end;

procedure Boom(Sender: String);
begin
  Check(1);
  ShowMessage('not reached');
end;

begin
  Saves := 0;
end.
)";

// A user's double click: a click, then the second press that makes it a double click.
void DoubleClick(QWidget *w, QPoint at)
{
    // The mouseRelease ends the second press. The routing test expects it to yield a second
    // mouseup and click after the double-click line.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
}

// The script line (from 1) holding the text.
int LineOf(const char *text)
{
    // Returns the first line that contains the text, counted from 1, or -1 if none does. This
    // keeps expected error positions right when kScript's lines shift, as long as the searched
    // text stays unique.
    const QStringList lines = QString::fromUtf8(kScript).split('\n');
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(QLatin1String(text)))
            return i + 1;
    return -1;
}

class EventRoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The project files must exist before start(), which reads them and runs the script's main
        // block.
        p.t.writeFile("forms.xml", kForms);
        p.t.writeFile("tables.ini", kTables);
        p.t.writeFile("sample.sql", kRows);
        p.writeScript(script());
        // Installed before start so that any modal form, opened at any time, goes to the test's
        // onModal member. Without one, 0 is returned.
        p.t.dialogs().onModal = [this](QObject *window) { return onModal ? onModal(window) : 0; };
        ASSERT_EQ(p.start(), InitOutcome::Ready);
        ASSERT_TRUE(p.host().ran());
        // Waiting for the window to be exposed lets QTest's clicks and keys reach visible widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p.main()));
    }

    // Called from SetUp before start(), so an override changes the script that actually runs.
    virtual QString script() const { return QString::fromUtf8(kScript); }

    // The ShowMessage lines since the last look.
    QStringList said()
    {
        // Clearing the dialogs' messages makes the next call return only lines shown after this
        // one.
        QStringList out = p.shown();
        p.t.dialogs().messages.clear();
        return out;
    }
    TdbEdit *edit(const char *name, const char *form = "frmMain") { return p.control<TdbEdit>(form, name); }
    TdbStringGridEx *grid() { return p.control<TdbStringGridEx>("frmMain", "grid"); }
    QStringList gridNames()
    {
        QStringList names;
        // Reads column 0, the name, of each grid row.
        for (int r = 0; r < grid()->rowCount(); ++r)
            names << grid()->cellText(0, r);
        return names;
    }
    QPoint cellCenter(int column, int row)
    {
        // The model index takes (row, column) while this helper takes (column, row), the order of
        // the script's ACol, ARow.
        return grid()->visualRect(grid()->gridModel().index(row, column)).center();
    }
    int rows(const QString &where)
    {
        // Counts directly in SQLite; the where text is pasted into the statement as is. Returns -1
        // when the query fails or yields no row.
        auto result = p.t.engine().database().sqlite().query("SELECT COUNT(*) FROM items WHERE " + where);
        return result && (*result)->next() ? (*result)->text(0).toInt() : -1;
    }

    ScriptProject p;
    // Runs when a form is opened modally; its return value is handed back to the dialogs hook.
    std::function<int(QObject *)> onModal;
};

TEST_F(EventRoutingTest, ShowingTheMainWindowSearchesItsGridsThenCallsTheShowHandler)
{
    // At start-up: the auto-executing grid filled (its change handler ran), then dbOnShow.
    EXPECT_EQ(said(), QStringList({"gridchange grid", "show frmMain Start"}));
    EXPECT_EQ(gridNames(), QStringList({"apple", "apricot", "banana", "grape"}));
    // The first control of the tab order has the focus.
    EXPECT_EQ(p.main()->focusWidget(), edit("edFind"));

    // Every showing repeats the search and the handler.
    ASSERT_TRUE(p.t.engine().database().sqlite().execute("DELETE FROM items WHERE id = 4"));
    // Hiding and showing again repeats the search: grape, deleted just before, is gone from the
    // grid.
    p.main()->hide();
    p.main()->show();
    EXPECT_EQ(said(), QStringList({"gridchange grid", "show frmMain Start"}));
    EXPECT_EQ(gridNames(), QStringList({"apple", "apricot", "banana"}));
}

TEST_F(EventRoutingTest, EveryHandlerKindGetsItsArguments)
{
    TdbEdit *keys = edit("edKeys");
    keys->setFocus();
    // Drops the enter line caused by setFocus, so the first case sees only its own lines.
    said();
    // A key with modifiers: the modifier keys are pressed and released around it.
    struct Case {
        const char *what;
        std::function<void()> act;
        QStringList expected;
    } cases[] = {
        {"focus leaves", [&] { edit("edQty")->setFocus(); }, {"exit edKeys"}},
        {"focus comes", [&] { keys->setFocus(); }, {"enter edKeys"}},
        {"letter with shift",
         [&] { QTest::keyClick(keys, 'X', Qt::ShiftModifier); },
         {"down edKeys 16 TFF", "down edKeys 88 TFF", "press edKeys X", "up edKeys 88 TFF", "up edKeys 16 FFF"}},
        {"F5 with control and alt",
         [&] { QTest::keyClick(keys, Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier); },
         {"down edKeys 17 FFT", "down edKeys 18 FTT", "down edKeys 116 FTT", "up edKeys 116 FTT",
          "up edKeys 18 FFT", "up edKeys 17 FFF"}},
        {"enter", [&] { QTest::keyClick(keys, Qt::Key_Return); },
         {"down edKeys 13 FFF", "press edKeys \r", "up edKeys 13 FFF"}},
        {"arrow", [&] { QTest::keyClick(keys, Qt::Key_Left); }, {"down edKeys 37 FFF", "up edKeys 37 FFF"}},
        {"left click with control",
         [&] { QTest::mouseClick(keys, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 6)); },
         {"mousedown edKeys TFF FFT 5,6", "mouseup edKeys TFF FFT 5,6", "click edKeys"}},
        {"right button",
         [&] {
             QTest::mousePress(keys, Qt::RightButton, Qt::NoModifier, QPoint(7, 8));
             QTest::mouseRelease(keys, Qt::RightButton, Qt::NoModifier, QPoint(7, 8));
         },
         {"mousedown edKeys FTF FFF 7,8", "mouseup edKeys FTF FFF 7,8"}},
        {"double click", [&] { DoubleClick(keys, QPoint(5, 6)); },
         {"mousedown edKeys TFF FFF 5,6", "mouseup edKeys TFF FFF 5,6", "click edKeys", "double edKeys",
          "mouseup edKeys TFF FFF 5,6", "click edKeys"}},
        {"grid cell click", [&] { QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCenter(1, 2)); },
         {"exit edKeys", "cell grid 1,2"}},
    };
    for (const Case &c : cases) {
        c.act();
        EXPECT_EQ(said(), c.expected) << c.what;
    }
}

TEST_F(EventRoutingTest, KeysComeBackChangedSwallowedOrFiltered)
{
    said();
    TdbEdit *keys = edit("edKeys");
    keys->setFocus();
    // Key press: 'a' arrives as the 'b' the handler gave back, 'q' is swallowed.
    QTest::keyClicks(keys, "aqc");
    // "aqc": 'a' comes back as 'b', 'q' set to #0 is dropped, 'c' passes, leaving "bc".
    EXPECT_EQ(keys->text(), "bc");
    // Key down: Home turned into End moves the cursor to the end instead of the start.
    keys->setCursorPosition(1);
    QTest::keyClick(keys, Qt::Key_Home);
    // The cursor at 1 in "bc" goes to End, position 2, instead of Home, position 0.
    EXPECT_EQ(keys->cursorPosition(), 2);

    // A NumbersOnly edit hands a letter and "/" to its handler as #0 and ignores them.
    said();
    TdbEdit *qty = edit("edQty");
    QTest::keyClicks(qty, "4a/2");
    EXPECT_EQ(qty->text(), "42");
    // '4' and '2' arrive as their codes 52 and 50. The letter and '/' reach the handler as 0 and
    // never enter the text.
    EXPECT_EQ(said(), QStringList({"press edQty 52", "press edQty 0", "press edQty 0", "press edQty 50"}));
}

TEST_F(EventRoutingTest, GridKeysMouseAndDoubleClickRunTheGridsOwnHandling)
{
    TdbStringGridEx *g = grid();
    g->setFocus();
    g->setSelectedRow(1);
    said();
    // Key := 0 in the key-down handler swallows the Down arrow; Up still moves.
    QTest::keyClick(g, Qt::Key_Down);
    // Row 1 stays selected because the key-down handler set the Down key to 0. The Up key is left
    // alone and moves to row 0.
    EXPECT_EQ(g->selectedRow(), 1);
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(g->selectedRow(), 0);
    EXPECT_EQ(said(), QStringList({"down grid 40", "down grid 38"}));

    // Double click and Enter open the selected row's record in its form.
    QStringList opened;
    onModal = [&](QObject *window) {
        opened << window->objectName() + " " + edit("edName", "frmItem")->text();
        return 0;
    };
    // The double click on banana's row opens frmItem with banana. Up from row 2 then selects
    // apricot, and Return opens it.
    DoubleClick(g->viewport(), cellCenter(0, 2));
    QTest::keyClick(g, Qt::Key_Up);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(opened, QStringList({"frmItem banana", "frmItem apricot"}));
    // A disabled show-record entry of the pop-up menu stops both.
    g->mniShowRecord()->setEnabled(false);
    DoubleClick(g->viewport(), cellCenter(0, 1));
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(opened.size(), 2);

    // Ctrl+F opens the find dialog; Ctrl+click copies the cell under the mouse.
    QTest::keyClick(g, Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(g->findDialog(), nullptr);
    EXPECT_TRUE(g->findDialog()->isVisible());
    g->findDialog()->reject();
    QApplication::clipboard()->setText("before");
    // A plain click leaves the clipboard alone; only Ctrl+click copies cell (1,3), grape's qty 9.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(1, 3));
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCenter(1, 3));
    EXPECT_EQ(QApplication::clipboard()->text(), "9");
}

TEST_F(EventRoutingTest, TypingIntoASearchFilterRerunsTheSearch)
{
    said();
    TdbEdit *find = edit("edFind");
    // "ap" matches apple, apricot and grape, since grape contains "ap". Adding 'r' leaves only
    // apricot.
    QTest::keyClicks(find, "ap");
    EXPECT_EQ(gridNames(), QStringList({"apple", "apricot", "grape"}));
    QTest::keyClick(find, Qt::Key_R);
    EXPECT_EQ(gridNames(), QStringList({"apricot"}));
    // Each change: the change handler, then the search button's whole click.
    const QStringList once{"change edFind", "gridchange grid", "searched btnSearch"};
    // Three key presses make three changes, each followed by one full search-button click.
    EXPECT_EQ(said(), once + once + once);
    // A change made by the program triggers it too.
    find->setText("");
    EXPECT_EQ(gridNames(), QStringList({"apple", "apricot", "banana", "grape"}));
}

TEST_F(EventRoutingTest, DatePickerSearchesOnceAtCloseUpOfItsCalendar)
{
    auto *picker = p.control<TdbDateTimePicker>("frmMain", "dtPick");
    picker->setFocus();
    said();
    // A change made in the field itself searches at once.
    QTest::keyClick(picker, Qt::Key_Up);
    // Changing the date in the field itself runs the search at once.
    EXPECT_EQ(said(), QStringList({"pickchange dtPick", "gridchange grid", "searched btnSearch"}));

    // Through the drop-down calendar: changes while it is open, one search when it closes.
    // A click on the arrow at the right end drops the calendar down.
    QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, QPoint(picker->width() - 6, picker->height() / 2));
    QCalendarWidget *calendar = picker->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->window()->isVisible());
    auto *days = calendar->findChild<QAbstractItemView *>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_FALSE(calendar->window()->isVisible());
    const QStringList lines = said();
    EXPECT_EQ(lines.count("searched btnSearch"), 1) << qPrintable(lines.join(" | "));
    // The number of change lines while the calendar is open is not fixed. The rule checked is one
    // search in total, coming right after the close-up line.
    EXPECT_GE(lines.count("pickchange dtPick"), 1) << qPrintable(lines.join(" | "));
    EXPECT_EQ(lines.mid(lines.indexOf("closeup dtPick")),
              QStringList({"closeup dtPick", "gridchange grid", "searched btnSearch"}))
        << qPrintable(lines.join(" | "));
}

TEST_F(EventRoutingTest, CancelInTheClickHandlerStopsTheSaveAndDbActionReachesShowAndClose)
{
    int shown = 0;
    // This runs while frmItem is modal. The first click is refused (Saves becomes 1, so Cancel is
    // true) and writes nothing, leaving the form open. The second click saves. Returning 1 ends
    // the modal call.
    onModal = [&](QObject *window) {
        auto *form = static_cast<TAForm *>(window);
        form->show();
        ++shown;
        QTest::keyClicks(edit("edName", "frmItem"), "cherry");
        QTest::keyClicks(edit("edItemQty", "frmItem"), "11");
        auto *save = p.control<TdbButton>("frmItem", "btnSave");
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_EQ(rows("name = 'cherry'"), 0) << "the cancelled save wrote nothing";
        EXPECT_TRUE(form->isVisible());
        QTest::mouseClick(save, Qt::LeftButton);
        return 1;
    };
    said();
    QTest::mouseClick(p.control<TdbButton>("frmMain", "btnNew"), Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(rows("name = 'cherry' AND qty = 11"), 1);
    const QStringList lines = said();
    ASSERT_GE(lines.size(), 4);
    // The first three lines come in a fixed order; the close line is only checked for presence.
    EXPECT_EQ(lines.mid(0, 3), QStringList({"show frmItem NewRecord", "save btnSave T", "save btnSave F"}));
    EXPECT_TRUE(lines.contains("close frmItem SaveRecord"));
    // The close handler ran, so dbAction is cleared.
    EXPECT_EQ(p.form("frmItem")->dbAction(), "");
}

TEST_F(EventRoutingTest, MainWindowCloseCallsItsHandler)
{
    said();
    p.main()->close();
    // The main window's close handler receives the Start action it was shown with.
    EXPECT_EQ(said(), QStringList({"close frmMain Start"}));
}

TEST_F(EventRoutingTest, RuntimeErrorInAHandlerIsReportedAndStopsOnlyThatEvent)
{
    said();
    TdbEdit *bad = edit("edBad");
    // Narrowing the grid to banana first means an unwanted search would show up as changed
    // results.
    edit("edFind")->setText("ban");
    ASSERT_EQ(grid()->rowCount(), 1);
    said();
    QTest::keyClicks(bad, "x");
    // The typed value stays; the search trigger after the failed handler did not run.
    EXPECT_EQ(bad->text(), "x");
    EXPECT_EQ(grid()->rowCount(), 1);
    // p.shown() is read without clearing. An empty list proves that neither the rest of Boom ("not
    // reached") nor the search's change and searched lines ran.
    EXPECT_EQ(p.shown(), QStringList());
    const auto boxes = p.boxes("Script run-time error");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].ownerName, "frmMain");
    const QStringList lines = boxes[0].text.split('\r');
    ASSERT_GE(lines.size(), 7) << qPrintable(boxes[0].text);
    EXPECT_EQ(lines[0], "bad value");
    EXPECT_EQ(lines[2], "Exception class: Exception");
    const QString raiseAt = QString::number(LineOf("raise Exception")) + ":";
    EXPECT_TRUE(lines[3].startsWith("Position: Script/script.pas:" + raiseAt)) << qPrintable(lines[3]);
    EXPECT_TRUE(lines[5].startsWith("  Check (Script/script.pas:" + raiseAt)) << qPrintable(lines[5]);
    EXPECT_TRUE(lines[6].startsWith(QString("  Boom (Script/script.pas:%1:").arg(LineOf("Check(1)"))))
        << qPrintable(lines[6]);
    // The application goes on: the next event is routed as usual.
    QTest::keyClick(edit("edFind"), Qt::Key_A);
    EXPECT_EQ(said(), QStringList({"change edFind", "gridchange grid", "searched btnSearch"}));
}

TEST_F(EventRoutingTest, EditLooksLikeALinkAndOpensItOnDoubleClick)
{
    TdbEdit *link = edit("edLink");
    QTest::keyClicks(link, "https://example.org");
    // These readings are the exact values the tool-facing getters must return for text that looks
    // like an address.
    EXPECT_EQ(link->readCursor(), -21);
    EXPECT_EQ(link->readFontColor(), int(0xFF00001A));
    EXPECT_EQ(link->readFontStyle(), 4 | 1); // underline, and bold as it was
    EXPECT_FALSE(link->isModified());
    DoubleClick(link, QPoint(5, 5));
    EXPECT_EQ(p.t.shell().opened, QStringList({"https://example.org"}));
    // Text that is no address takes the normal look again.
    link->setText("plain");
    EXPECT_EQ(link->readCursor(), 0);
    EXPECT_EQ(link->readFontStyle(), 1);
    DoubleClick(link, QPoint(5, 5));
    EXPECT_EQ(p.t.shell().opened.size(), 1);
}

} // namespace

namespace {

// The same project with handlers the script assigns itself in its main block.
class AssignedHandlerTest : public EventRoutingTest {
protected:
    QString script() const override
    {
        QString text = QString::fromUtf8(kScript);
        // The assignments run in the main block, during start() and before the tests, replacing
        // the configured handlers of edKeys, edFind, edBad, grid and edQty. The search text must
        // match kScript's closing block exactly, or nothing is replaced.
        text.replace("begin\n  Saves := 0;\nend.\n", R"(procedure MyPress(Sender: TObject; var Key: Char);
begin
  ShowMessage('mypress ' + Sender.ClassName + ' ' + Key);
  if Key = 'z' then Key := 'y';
end;

procedure MyDown(Sender: TObject; var Key: Word; Shift: TShiftState);
begin
  if ssCtrl in Shift then ShowMessage('mydown ctrl ' + IntToStr(Key))
  else ShowMessage('mydown ' + IntToStr(Key));
  if Key = 36 then Key := 35;
end;

procedure MyChange(Sender: TObject);
begin
  if Sender = frmMain.edBad then ShowMessage('mychange edBad');
end;

procedure MyCell(Sender: TObject; ACol, ARow: Integer);
begin ShowMessage('mycell ' + Sender.ClassName + ' ' + IntToStr(ACol) + ',' + IntToStr(ARow)); end;

procedure ReassignedPress(Sender: TObject; var Key: Char);
begin
  ShowMessage('reassigned ' + Key);
  frmMain.edQty.OnKeyPress := nil;
end;

procedure MyMonthInfo(Sender: TObject; Month: Cardinal; var MonthBoldInfo: Cardinal);
begin
  ShowMessage('monthinfo ' + IntToStr(Month));
  MonthBoldInfo := 1 + 4;
end;

begin
  Saves := 0;
  frmMain.calDays.OnGetMonthInfo := MyMonthInfo;
  frmMain.edKeys.OnKeyPress := MyPress;
  frmMain.edKeys.OnKeyDown := MyDown;
  frmMain.edFind.OnChange := nil;
  frmMain.edBad.OnChange := MyChange;
  frmMain.grid.OnCellClick := MyCell;
  frmMain.edQty.OnKeyPress := ReassignedPress;
end.
)");
        return text;
    }
};

TEST_F(AssignedHandlerTest, AssignedProceduresReplaceTheConfiguredHandlerAndItsFollowUp)
{
    // No error box means every assignment in the main block was accepted.
    ASSERT_TRUE(p.boxes("Script run-time error").empty());
    said();
    TdbEdit *keys = edit("edKeys");
    keys->setFocus();
    said();
    // The assigned key procedures get the object, the key and the shift state; the configured
    // key-down and key-press handlers no longer run, the key-up handler (not assigned) does.
    QTest::keyClick(keys, Qt::Key_Z);
    QTest::keyClick(keys, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(keys->text(), "y");
    // 'z' comes back as 'y', so the text is "y". The configured key-up handler is not replaced and
    // still reports each key. Ctrl with Left reports "mydown ctrl 17" for the Ctrl key itself,
    // then 37 for Left.
    EXPECT_EQ(said(), QStringList({"mydown 90", "mypress TdbEdit z", "up edKeys 90 FFF", "mydown ctrl 17",
                                   "mydown ctrl 37", "up edKeys 37 FFT", "up edKeys 17 FFF"}));
    keys->setCursorPosition(0);
    QTest::keyClick(keys, Qt::Key_Home);
    // In "y" with the cursor at 0, Home comes back as End and moves the cursor to 1.
    EXPECT_EQ(keys->cursorPosition(), 1) << "Home came back as End";

    // nil: no handler and no follow-up at all: typing into the search filter searches nothing.
    said();
    QTest::keyClicks(edit("edFind"), "ban");
    // The grid keeps all four rows, showing that no search ran.
    EXPECT_EQ(grid()->rowCount(), 4);
    EXPECT_TRUE(said().isEmpty());

    // A procedure instead of the failing configured one: no error, no search trigger.
    QTest::keyClicks(edit("edBad"), "zz");
    // One line per typed character, with no error box and no search.
    EXPECT_EQ(said(), QStringList({"mychange edBad", "mychange edBad"}));
    EXPECT_TRUE(p.boxes("Script run-time error").empty());
    EXPECT_EQ(grid()->rowCount(), 4);

    // The grid's cell click goes to the assigned procedure.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCenter(1, 2));
    EXPECT_EQ(said(), QStringList({"exit edKeys", "mycell TdbStringGridEx 1,2"}));

    // A procedure that removes itself: the first key reaches it, the next one reaches nothing
    // (neither the configured handler nor the numbers-only filter).
    TdbEdit *qty = edit("edQty");
    // The first key runs ReassignedPress, which clears the handler. The second key runs no
    // handler, and neither key is filtered by the numbers-only rule.
    QTest::keyClicks(qty, "12");
    EXPECT_EQ(said(), QStringList({"reassigned 1"}));
    EXPECT_EQ(qty->text(), "12");
}

} // namespace

namespace {

TEST_F(AssignedHandlerTest, MonthCalendarAsksTheAssignedProcedureForTheBoldDaysOfEveryMonth)
{
    auto *calendar = p.control<QCalendarWidget>("frmMain", "calDays");
    ASSERT_NE(calendar, nullptr);
    // Lets pending events run so that the calendar has asked for the shown month before the
    // checks.
    QCoreApplication::processEvents();
    const auto bold = [&](int day) {
        return calendar->dateTextFormat(QDate(calendar->yearShown(), calendar->monthShown(), day)).fontWeight()
            == QFont::Bold;
    };
    const int month = calendar->monthShown();
    EXPECT_TRUE(said().contains(QString("monthinfo %1").arg(month)));
    // MonthBoldInfo 1 + 4 sets bits 0 and 2, and bit n marks day n + 1. So days 1 and 3 are bold
    // and days 2 and 4 are not.
    EXPECT_TRUE(bold(1));
    EXPECT_FALSE(bold(2));
    EXPECT_TRUE(bold(3));
    // The user turns to the next month: asked again for it.
    auto *next = calendar->findChild<QWidget *>("qt_calendar_nextmonth");
    ASSERT_NE(next, nullptr);
    QTest::mouseClick(next, Qt::LeftButton);
    // month % 12 + 1 wraps December to January: 12 gives 1, 5 gives 6.
    EXPECT_EQ(said(), QStringList({QString("monthinfo %1").arg(month % 12 + 1)}));
    EXPECT_TRUE(bold(1));
    EXPECT_TRUE(bold(3));
    EXPECT_FALSE(bold(4));
}

} // namespace
