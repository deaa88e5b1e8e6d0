/*
 * Builds XML forms documents with BuildForms and checks what comes out. Each test uses a fresh
 * TestEngine and a document, either a fixture file or one wrapped by onForm. It then inspects the
 * main window, the hidden forms and their controls. The built result carries a status, the main
 * window, the other forms and lookups by form and control name. Status is asserted first, because
 * a failed build still keeps what was created before the error. The tests cover how attributes are
 * parsed, clamped, defaulted or ignored, how element names choose classes and parents, and how tab
 * order, anchors, focus and size behave after construction.
 */
#include "FormTestSupport.h"

#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbImage.h"
#include "controls/TdbLabel.h"
#include "controls/TdbMemo.h"
#include "controls/TdbMonthCalendar.h"
#include "controls/TdbPageControl.h"
#include "controls/TdbPanel.h"
#include "controls/TdbStringGridEx.h"
#include "controls/AttributeValues.h"

#include <QApplication>
#include <QFile>
#include <QTabBar>

#include <gtest/gtest.h>

using namespace quorix;
using quorix::test::BuildForms;
using quorix::test::TestEngine;

namespace {

// Reads a named file from the fixtures directory. A file that cannot be opened yields an empty
// array, which the caller then hands to BuildForms like any other document.
QByteArray fixture(const char *name)
{
    // QUORIX_FORMS_FIXTURES is pasted as a string literal, so the path is the directory, a slash
    // and the given name.
    QFile f(QStringLiteral(QUORIX_FORMS_FIXTURES "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Wraps controls into a document whose first form is the main window and second frmTest.
QByteArray onForm(const char *formAttributes, const char *controls)
{
    // The attribute text goes unescaped inside the frmTest start tag, so callers pass XML-quoted
    // attributes. An empty string leaves just a space after the tag name. frmMain is empty, so the
    // main window gets no controls and frmTest is the only hidden form.
    return QByteArray("<main><frmMain/><frmTest ") + formAttributes + ">" + controls + "</frmTest></main>";
}

} // namespace

// The fixture's first element configures built->main, including its name, caption and show
// handler, and switches on two engine flags. Exactly one other form, frmOrder, lands in forms:
// top-level, with no parent, and hidden until shown.
TEST(FormBuilder, TheFirstElementConfiguresTheMainWindowAndTheOthersBecomeHiddenForms)
{
    TestEngine t;
    auto built = BuildForms(t.engine(), fixture("all-controls.xml"));
    ASSERT_TRUE(built->status.ok()) << qPrintable(built->status.error());
    EXPECT_EQ(built->main->objectName(), "frmMain");
    EXPECT_EQ(built->main->windowTitle(), "Orders");
    EXPECT_EQ(built->main->property("dbOnShow").toString(), "MainShow");
    // These flags come from the fixture; the next test shows that without them ScriptEnabled stays
    // false on a fresh engine.
    EXPECT_TRUE(t.engine().ScriptEnabled);
    EXPECT_TRUE(t.engine().MySQLConnectDialogDisabled);
    ASSERT_EQ(built->forms.size(), 1u);
    TAForm *order = built->form("frmOrder");
    ASSERT_NE(order, nullptr);
    EXPECT_TRUE(order->isHidden());
    EXPECT_TRUE(order->isWindow());
    EXPECT_EQ(order->parentWidget(), nullptr);
    EXPECT_EQ(order->clientWidth(), 520);
    EXPECT_EQ(order->clientHeight(), 380);
    EXPECT_EQ(order->property("dbOnClose").toString(), "OrderClose");
    EXPECT_TRUE(order->keyPreview());
    EXPECT_EQ(order->borderStyle(), bsDialog);
    EXPECT_EQ(order->position(), poMainFormCenter);

    // Controls nested in sheets and boxes are found on their form, with their parents.
    auto *memo = built->control<TdbMemo>("frmOrder", "mmNotes");
    // Asserted, not expected, because the next line dereferences the control to read its parent.
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->parentWidget()->objectName(), "tsNotes");
    auto *file = built->control<TdbFileToDatabase>("frmOrder", "fdContract");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->parentWidget()->objectName(), "gbFiles");
    // imgScan and imgLogo resolve to two different classes, so each is looked up with its own
    // type.
    EXPECT_NE(built->control<TdbImageDataBase>("frmOrder", "imgScan"), nullptr);
    EXPECT_NE(built->control<TdbImage>("frmOrder", "imgLogo"), nullptr);
    EXPECT_NE(built->control<TdbMonthCalendar>("frmOrder", "mcDue"), nullptr);
    EXPECT_NE(built->control<TdbStringGridEx>("frmMain", "gridOrders"), nullptr);
}

// "abc" and an empty string both fail to parse. The form then falls back to 640 by 480, a single
// border, screen centre and an empty caption.
TEST(FormBuilder, FormWithoutVersionOrControlsStillGetsItsDefaults)
{
    TestEngine t;
    auto built = BuildForms(t.engine(), onForm("Width=\"abc\" Height=\"\"", ""));
    ASSERT_TRUE(built->status.ok());
    TAForm *f = built->form("frmTest");
    EXPECT_EQ(f->clientWidth(), 640);
    EXPECT_EQ(f->clientHeight(), 480);
    EXPECT_EQ(f->borderStyle(), bsSingle);
    EXPECT_EQ(f->position(), poScreenCenter);
    EXPECT_EQ(f->windowTitle(), "");
    // A fixed frame: the size cannot be dragged.
    EXPECT_EQ(f->minimumSize(), f->maximumSize());
    // Nothing in this document enables scripting, so the flag keeps its initial false.
    EXPECT_FALSE(t.engine().ScriptEnabled);
}

TEST(FormBuilder, BorderIconsAndSizeable)
{
    // Each row is an attribute set and the icons, border style and title-bar buttons it must
    // produce.
    struct Case {
        const char *attributes;
        int icons;
        int borderStyle;
        bool maximizeButton;
        bool minimizeButton;
    } cases[] = {
        {"", biSystemMenu | biMinimize, bsSingle, false, true},
        {"BorderIcons=\"[biSystemMenu,biFoo]\"", 0, bsSingle, false, false},
        {"BorderIcons=\"[biSystemMenu,biMaximize]\"", biSystemMenu | biMaximize, bsSingle, true, false},
        {"Sizeable=\"1\" BorderStyle=\"bsDialog\" BorderIcons=\"[]\"", biSystemMenu | biMinimize | biMaximize, bsSizeable, true, true},
        {"BorderStyle=\"bsSizeToolWin\"", biSystemMenu | biMinimize, bsSingle, false, true},
        {"BorderStyle=\"bsSizeToolWin\" Sizeable=\"False\"", biSystemMenu | biMinimize, bsSingle, false, true},
        {"BorderStyle=\"bsToolWindow\"", biSystemMenu | biMinimize, bsToolWindow, false, false},
    };
    // A new engine per row keeps one document's engine state out of the next.
    for (const Case &c : cases) {
        TestEngine t;
        auto built = BuildForms(t.engine(), onForm(c.attributes, ""));
        ASSERT_TRUE(built->status.ok());
        TAForm *f = built->form("frmTest");
        // Traced rows: no BorderIcons gives system menu plus minimize. One unknown name, biFoo,
        // empties the whole set to 0. Sizeable="1" turns bsDialog into bsSizeable, and the empty
        // list then holds all three icons. bsSizeToolWin falls back to bsSingle whether Sizeable
        // is absent or "False".
        EXPECT_EQ(f->borderIcons(), c.icons) << c.attributes;
        EXPECT_EQ(f->borderStyle(), c.borderStyle) << c.attributes;
        // Buttons are checked apart from the icon set because they can differ: bsToolWindow keeps
        // the default set that includes biMinimize, yet it shows no minimize button.
        EXPECT_EQ(bool(f->windowFlags() & Qt::WindowMaximizeButtonHint), c.maximizeButton) << c.attributes;
        EXPECT_EQ(bool(f->windowFlags() & Qt::WindowMinimizeButtonHint), c.minimizeButton) << c.attributes;
        // Ties isSizeable to the size limits: a form can be resized exactly when its minimum and
        // maximum sizes differ.
        EXPECT_EQ(f->minimumSize() != f->maximumSize(), f->isSizeable()) << c.attributes;
    }
}

TEST(FormBuilder, FormLookAttributes)
{
    TestEngine t;
    auto built = BuildForms(t.engine(), onForm(
        "Color=\"$00FF0000\" Caption=\"Look\" AlphaBlend=\"True\" AlphaBlendValue=\"128\" "
        "BiDiMode=\"bdRightToLeft\" Cursor=\"crHourGlass\" WindowState=\"wsMaximized\" "
        "MinWidth=\"300\" MaxHeight=\"900\" Sizeable=\"1\"", ""));
    TAForm *f = built->form("frmTest");
    // The colour is read with the lowest byte as red, so in $00FF0000 the FF lands in blue:
    // QColor(0, 0, 255).
    EXPECT_EQ(f->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(f->windowTitle(), "Look");
    // AlphaBlendValue 128 becomes opacity 128/255, about 0.502, compared within 0.01 rather than
    // exactly.
    EXPECT_NEAR(f->windowOpacity(), 128 / 255.0, 0.01);
    EXPECT_EQ(f->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(f->cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(f->windowState() & Qt::WindowMaximized);
    // With Sizeable set, the form is not a fixed frame, and MinWidth and MaxHeight stay as its own
    // limits.
    EXPECT_EQ(f->minimumWidth(), 300);
    EXPECT_EQ(f->maximumHeight(), 900);
}

TEST(FormBuilder, BadNamesStopTheLoadingAndNameTheElement)
{
    // Each row is a control list and a fragment the error must contain. The third row checks only
    // part of the message, with contains.
    struct Case {
        const char *controls;
        const char *message;
    } cases[] = {
        {"<TdbEdit Name=\"ed1\"/><TdbButton Name=\"ED1\"/>", "element \"TdbButton\": a component named \"ED1\" already exists on the form \"frmTest\""},
        {"<TdbEdit Name=\"1ed\"/>", "element \"TdbEdit\": the Name \"1ed\" is not a valid component name"},
        {"<TdbPanel Name=\"p\"><TdbLabel Name=\"my label\"/></TdbPanel>", "the Name \"my label\""},
    };
    for (const Case &c : cases) {
        TestEngine t;
        auto built = BuildForms(t.engine(), onForm("", c.controls));
        ASSERT_FALSE(built->status.ok()) << c.controls;
        EXPECT_TRUE(built->status.error().startsWith("forms.xml:1:")) << qPrintable(built->status.error());
        EXPECT_TRUE(built->status.error().contains(QLatin1String(c.message))) << qPrintable(built->status.error());
        // What was built before the bad name stays.
        EXPECT_NE(built->form("frmTest"), nullptr);
    }
    TestEngine t;
    // Two form elements with the same name fail the build with a form-level message, not a
    // control-level one.
    auto built = BuildForms(t.engine(), QByteArray("<main><frmMain/><frmA/><frmA/></main>"));
    ASSERT_FALSE(built->status.ok());
    EXPECT_TRUE(built->status.error().contains("a form named \"frmA\" already exists"));
    // The same name on two different forms is fine.
    auto twoForms = BuildForms(t.engine(), QByteArray("<main><frmMain><TdbEdit Name=\"e\"/></frmMain><f2><TdbEdit Name=\"e\"/></f2></main>"));
    // The second element f2 becomes a form even without an frm prefix, and its own "e" does not
    // clash with the main window's.
    EXPECT_TRUE(twoForms->status.ok());
}

// The name errors of controls on the main window name the form as the file does: the main
// window takes the first element's name only once its controls are built.
TEST(FormBuilder, NameErrorsOnTheMainWindowNameTheFirstElement)
{
    // Both documents put a bad name among the main window's controls: a duplicate, and a nested
    // name with a space.
    const char *documents[] = {
        "<main><frmStart><TdbEdit Name=\"ed1\"/><TdbButton Name=\"ED1\"/></frmStart></main>",
        "<main><frmStart><TdbPanel Name=\"p\"><TdbLabel Name=\"my label\"/></TdbPanel></frmStart></main>",
    };
    for (const char *document : documents) {
        TestEngine t;
        auto built = BuildForms(t.engine(), QByteArray(document));
        ASSERT_FALSE(built->status.ok()) << document;
        // The message must name the document's first element, frmStart. It must not contain
        // frmMainQuorix, whatever name the window holds while its controls are built.
        EXPECT_TRUE(built->status.error().contains(QLatin1String("the form \"frmStart\"")))
            << qPrintable(built->status.error());
        EXPECT_FALSE(built->status.error().contains(QLatin1String("frmMainQuorix"))) << qPrintable(built->status.error());
    }
}

// forms.xml is outside input: numbers no control can use are clamped to a sane range instead
// of making the builder lay out, format or paint without end.
TEST(FormBuilder, NumbersBeyondWhatAControlCanUseAreBounded)
{
    TestEngine t;
    // Traced bounds: form width 2000000000 becomes 32767 and height -7 becomes 0. A control's
    // Left, Top and Width are held to -32768..32767, and dbAccuracy stops at 18. Font size, grid
    // row height and drop-down count stop at 1000, and a negative HeaderSize becomes 0.
    auto built = BuildForms(t.engine(), onForm("Width=\"2000000000\" Height=\"-7\"",
        "<TdbEdit Name=\"ed\" Left=\"-2000000000\" Top=\"2000000000\" Width=\"2000000000\" Height=\"30\""
        " dbCurrency=\"True\" dbAccuracy=\"2000000000\" Text=\"12\" FontSize=\"2000000000\"/>"
        "<TdbStringGrid Name=\"g\" DefaultRowHeight=\"2000000000\" HeaderSize=\"-5\"/>"
        "<TdbComboBox Name=\"cb\" DropDownCount=\"2000000000\"/>"));
    ASSERT_TRUE(built->status.ok()) << qPrintable(built->status.error());
    TAForm *f = built->form("frmTest");
    EXPECT_EQ(f->clientWidth(), 32767);
    EXPECT_EQ(f->clientHeight(), 0);
    // findChild searches every descendant of the form by object name, whatever its parent.
    auto *ed = f->findChild<TdbEdit *>("ed");
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->property("Left").toInt(), -32768);
    EXPECT_EQ(ed->property("Top").toInt(), 32767);
    EXPECT_EQ(ed->property("Width").toInt(), 32767);
    EXPECT_EQ(ed->property("dbAccuracy").toInt(), 18);
    EXPECT_EQ(ed->font().pointSize(), 1000);
    // The TdbStringGrid element produces a TdbStringGridEx, so the grid is looked up with that
    // class.
    auto *g = f->findChild<TdbStringGridEx *>("g");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->property("DefaultRowHeight").toInt(), 1000);
    EXPECT_EQ(g->property("HeaderSize").toInt(), 0);
    EXPECT_EQ(f->findChild<TdbComboBox *>("cb")->maxVisibleItems(), 1000);
}

TEST(FormBuilder, ElementNamesSelectTheClass)
{
    TestEngine t;
    // The element name picks the class. TdbStringGrid builds a TdbStringGridEx, while a
    // TdbStringGridEx element itself builds nothing. An unknown element and a TdbTabSheet outside
    // a page control are skipped, and the build still succeeds.
    auto built = BuildForms(t.engine(), onForm("",
        "<TdbStringGridEx Name=\"gEx\"/><TdbStringGrid Name=\"g\"/><TdbUnknown Name=\"u\"/>"
        "<TdbTabSheet Name=\"loose\"/>"));
    ASSERT_TRUE(built->status.ok());
    TAForm *f = built->form("frmTest");
    EXPECT_EQ(f->findChild<QWidget *>("gEx"), nullptr);
    EXPECT_NE(f->findChild<TdbStringGridEx *>("g"), nullptr);
    EXPECT_EQ(f->findChild<QWidget *>("u"), nullptr);
    EXPECT_EQ(f->findChild<QWidget *>("loose"), nullptr);
}

TEST(FormBuilder, ChildrenOfAnElementThatCreatesNothingGoIntoTheChildOfTheSameName)
{
    TestEngine t;
    // An element that creates nothing looks for an already built control of the same name,
    // ignoring case, and puts its children there. PNL finds pnl. With no match ("nothing") the
    // children are dropped. A match that is a label ("lbl") receives none either.
    auto built = BuildForms(t.engine(), onForm("",
        "<TdbPanel Name=\"pnl\" Width=\"100\" Height=\"100\"/>"
        "<TdbTabSheet Name=\"PNL\"><TdbEdit Name=\"edInside\"/></TdbTabSheet>"
        "<TdbTabSheet Name=\"nothing\"><TdbEdit Name=\"edLost\"/></TdbTabSheet>"
        "<TdbLabel Name=\"lbl\"/><TdbTabSheet Name=\"lbl\"><TdbEdit Name=\"edInLabel\"/></TdbTabSheet>"));
    ASSERT_TRUE(built->status.ok());
    auto *edit = built->control<TdbEdit>("frmTest", "edInside");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->parentWidget()->objectName(), "pnl");
    EXPECT_EQ(built->control<TdbEdit>("frmTest", "edLost"), nullptr);
    EXPECT_EQ(built->control<TdbEdit>("frmTest", "edInLabel"), nullptr);
}

TEST(FormBuilder, TabSheetsFollowTheirPageIndexAndTheTabIndexSelects)
{
    TestEngine t;
    // Sheets are placed by PageIndex, not by document order, so tsTwo, written first, ends at page
    // 2. TabIndex 2 selects that page. TabVisible="0" hides only the tab of page 1, not its index.
    auto built = BuildForms(t.engine(), onForm("",
        "<TdbPageControl Name=\"pc\" Width=\"300\" Height=\"200\" TabIndex=\"2\">"
        "<TdbTabSheet Name=\"tsTwo\" Caption=\"Two\" PageIndex=\"2\"/>"
        "<TdbTabSheet Name=\"tsZero\" Caption=\"Zero\" PageIndex=\"0\"/>"
        "<TdbTabSheet Name=\"tsOne\" Caption=\"One\" PageIndex=\"1\" TabVisible=\"0\"/>"
        "</TdbPageControl>"));
    ASSERT_TRUE(built->status.ok());
    auto *pc = built->control<TdbPageControl>("frmTest", "pc");
    ASSERT_NE(pc, nullptr);
    ASSERT_EQ(pc->pageCount(), 3);
    EXPECT_EQ(pc->page(0)->objectName(), "tsZero");
    EXPECT_EQ(pc->page(1)->objectName(), "tsOne");
    EXPECT_EQ(pc->page(2)->objectName(), "tsTwo");
    EXPECT_EQ(pc->tabBar()->tabText(0), "Zero");
    EXPECT_EQ(pc->tabBar()->tabText(2), "Two");
    EXPECT_FALSE(pc->tabBar()->isTabVisible(1));
    EXPECT_EQ(pc->activePageIndex(), 2);
    // The selected page also carries its index as Tag. The unselected page 0 is hidden, while the
    // selected one is not.
    EXPECT_EQ(pc->page(2)->readTag(), 2);
    EXPECT_FALSE(pc->page(2)->isHidden());
    EXPECT_TRUE(pc->page(0)->isHidden());
    EXPECT_EQ(pc->page(1)->readPageIndex(), 1);
}

TEST(FormBuilder, TabOrderSortsNumbersFirstAndTabStopNeedsTheExactFlag)
{
    TestEngine t;
    // TabSequence puts numeric TabOrder values in numeric order, so 10 comes after 2. Controls
    // without one follow, and the label is left out despite TabOrder 0. TabStop turns on only for
    // exactly "True": eOne's "true" leaves it off and removes Qt::TabFocus, though eOne comes
    // first in the sequence.
    auto built = BuildForms(t.engine(), onForm("",
        "<TdbEdit Name=\"eNone\" TabStop=\"True\"/>"
        "<TdbEdit Name=\"eTwo\" TabOrder=\"2\" TabStop=\"True\"/>"
        "<TdbEdit Name=\"eTen\" TabOrder=\"10\" TabStop=\"True\"/>"
        "<TdbEdit Name=\"eOne\" TabOrder=\"1\" TabStop=\"true\"/>"
        "<TdbLabel Name=\"lbl\" TabOrder=\"0\"/>"));
    ASSERT_TRUE(built->status.ok());
    TAForm *f = built->form("frmTest");
    std::vector<QString> order;
    for (Control *c : TabSequence(f))
        order.push_back(c->readName());
    EXPECT_EQ(order, (std::vector<QString>{"eOne", "eTwo", "eTen", "eNone"}));
    auto *one = built->control<TdbEdit>("frmTest", "eOne");
    EXPECT_FALSE(one->readTabStop());
    EXPECT_FALSE(one->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(built->control<TdbEdit>("frmTest", "eTwo")->readTabStop());
    // The focus chain follows the tab order.
    EXPECT_EQ(built->control<TdbEdit>("frmTest", "eTwo")->nextInFocusChain(), built->control<TdbEdit>("frmTest", "eTen"));
}

TEST(FormBuilder, CommonAttributes)
{
    TestEngine t;
    // dbEnabled "0" disables, while "xyz" leaves the edit enabled. dbVisible "False" hides. A Hint
    // becomes a tooltip only when ShowHint is given. FontStyle 3 gives bold and italic, not
    // underline. MaxWidth 50 overrides Width 80. The negative Color resolves to the application's
    // Base palette colour.
    auto built = BuildForms(t.engine(), onForm("",
        "<TdbEdit Name=\"eOff\" dbEnabled=\"0\"/>"
        "<TdbEdit Name=\"eXyz\" dbEnabled=\"xyz\" dbVisible=\"False\" Hint=\"Type here\" ShowHint=\"1\"/>"
        "<TdbLabel Name=\"lbl\" Caption=\"Hi\" FontName=\"Serif\" FontSize=\"14\" FontStyle=\"3\" FontColor=\"$000000FF\" "
        "Color=\"-16777211\" Transparent=\"False\" Cursor=\"crHandPoint\" MaxWidth=\"50\" Width=\"80\" Hint=\"h\"/>"
        "<TdbEdit Name=\"eCur\" dbCurrency=\"True\"/>"
        "<TdbEdit Name=\"eCurRight\" dbCurrency=\"True\" Alignment=\"taRightJustify\" FontStyle=\"4\" Cursor=\"crIBeam\"/>"
        "<TdbPanel Name=\"pnl\" BorderStyle=\"bsSingle\"/>"
        "<TdbMemo Name=\"mm\" BorderStyle=\"bsNone\" WordWrap=\"False\"/>"));
    ASSERT_TRUE(built->status.ok()) << qPrintable(built->status.error());
    EXPECT_FALSE(built->control<TdbEdit>("frmTest", "eOff")->isEnabled());
    auto *xyz = built->control<TdbEdit>("frmTest", "eXyz");
    EXPECT_TRUE(xyz->isEnabled());
    EXPECT_TRUE(xyz->isHidden());
    EXPECT_EQ(xyz->toolTip(), "Type here");
    auto *lbl = built->control<TdbLabel>("frmTest", "lbl");
    EXPECT_EQ(lbl->font().pointSize(), 14);
    EXPECT_TRUE(lbl->font().bold());
    EXPECT_TRUE(lbl->font().italic());
    EXPECT_FALSE(lbl->font().underline());
    // FontColor $000000FF uses the same byte order as the form colour, so FF in the lowest byte is
    // red.
    EXPECT_EQ(lbl->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(lbl->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Base));
    EXPECT_TRUE(lbl->autoFillBackground());
    EXPECT_EQ(lbl->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(lbl->width(), 50);
    EXPECT_TRUE(lbl->toolTip().isEmpty()); // ShowHint absent: no hint shown
    // The currency setter right-aligns, the common Alignment row comes after it.
    EXPECT_EQ(built->control<TdbEdit>("frmTest", "eCur")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    auto *right = built->control<TdbEdit>("frmTest", "eCurRight");
    EXPECT_EQ(right->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // FontStyle 4 reads back as fsUnderline and crIBeam as -4. With no FontColor given, the stored
    // value is 0.
    EXPECT_EQ(right->property("dbDefaultFontStyle").toInt(), fsUnderline);
    EXPECT_EQ(right->property("dbDefaultCursor").toInt(), -4);
    EXPECT_EQ(right->property("dbDefaultFontColor").toInt(), 0);
    // BorderStyle bsSingle gives a panel a box frame. On a memo, bsNone removes the frame, and
    // WordWrap "False" turns line wrapping off.
    EXPECT_EQ(built->control<TdbPanel>("frmTest", "pnl")->frameShape(), QFrame::Box);
    auto *memo = built->control<TdbMemo>("frmTest", "mm");
    EXPECT_EQ(memo->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST(FormBuilder, ButtonAttributes)
{
    TestEngine t;
    // bPlain shows the defaults: adbSearch, table id 0, sort off, not-null check on and no image.
    // Boolean flags differ per attribute. dbSortAsc takes only exactly "True", while
    // dbCloseFormAfterSave also accepts "true". The backslash sequences in dbSQL arrive as a
    // literal backslash, r, backslash, n and are turned into CR LF. The unknown dbOnNothing does
    // not fail the build.
    auto built = BuildForms(t.engine(), onForm("",
        "<TdbButton Name=\"bPlain\"/>"
        "<TdbButton Name=\"bReport\" dbActionType=\"adbReport\" dbSortAsc=\"true\" dbCloseFormAfterSave=\"true\" "
        "dbSQL=\"SELECT *\\r\\nFROM t\" dbIconName=\"Save\" dbReportOpenIn=\"rpoPDF\" dbOnClick=\"Go\" dbOnNothing=\"x\"/>"
        "<TdbButton Name=\"bExact\" dbSortAsc=\"True\" dbCloseFormAfterSave=\"0\" dbIconName=\"save\" dbActionType=\"adbBogus\"/>"));
    ASSERT_TRUE(built->status.ok());
    auto *plain = built->control<TdbButton>("frmTest", "bPlain");
    EXPECT_EQ(plain->dbActionType(), adbSearch);
    EXPECT_EQ(plain->dbGeneralTableId(), 0);
    EXPECT_FALSE(plain->property("dbSortAsc").toBool());
    EXPECT_TRUE(plain->property("dbCheckNotNull").toBool());
    EXPECT_EQ(plain->readImageIndex(), -1);
    auto *report = built->control<TdbButton>("frmTest", "bReport");
    EXPECT_EQ(report->dbActionType(), adbReport);
    // Choosing adbReport leaves the general table id at -1 instead of the plain button's 0.
    EXPECT_EQ(report->dbGeneralTableId(), -1);
    EXPECT_FALSE(report->property("dbSortAsc").toBool());
    EXPECT_TRUE(report->property("dbCloseFormAfterSave").toBool());
    EXPECT_EQ(report->property("dbSQL").toString(), "SELECT *\r\nFROM t");
    // The icon name "Save" resolves to an image index and a non-null icon. The lowercase "save" on
    // bExact keeps its name but finds no index.
    EXPECT_EQ(report->readImageIndex(), 8);
    EXPECT_FALSE(report->icon().isNull());
    EXPECT_EQ(report->property("dbReportOpenIn").toInt(), int(rpoPDF));
    EXPECT_EQ(report->property("dbOnClick").toString(), "Go");
    auto *exact = built->control<TdbButton>("frmTest", "bExact");
    EXPECT_TRUE(exact->property("dbSortAsc").toBool());
    EXPECT_FALSE(exact->property("dbCloseFormAfterSave").toBool());
    EXPECT_EQ(exact->dbIconName(), "save");
    EXPECT_EQ(exact->readImageIndex(), -1);
    // An unknown action type, adbBogus, falls back to adbSearch.
    EXPECT_EQ(exact->dbActionType(), adbSearch);
}

TEST(FormBuilder, FilterAttributesPerClass)
{
    // Each row pairs a class and a raw dbFilter with the value it stores. Parentheses turn into
    // comparison signs: "(=" becomes "<=", ")" becomes ">" and ")=" becomes ">=". Each class keeps
    // only its own operators: the edit keeps "%s%" but turns "LIKE" into "=". The date picker and
    // month calendar reduce pattern filters to "=", and the combo box keeps "LIKE".
    struct Case {
        const char *element;
        const char *filter;
        const char *expected;
    } cases[] = {
        {"TdbEdit", "(=", "<="},          {"TdbEdit", ")", ">"},
        {"TdbEdit", "%s%", "%s%"},        {"TdbDateTimePicker", "%s%", "="},
        {"TdbEdit", "LIKE", "="},         {"TdbMonthCalendar", ")=", ">="},
        {"TdbMonthCalendar", "s%", "="},  {"TdbComboBox", "LIKE", "LIKE"},
    };
    for (const Case &c : cases) {
        TestEngine t;
        const QByteArray controls = QByteArray("<") + c.element + " Name=\"c\" dbFilter=\"" + c.filter + "\"/>";
        auto built = BuildForms(t.engine(), onForm("", controls.constData()));
        // A QWidget lookup serves every class in the table; the filter is read back as a dynamic
        // property.
        QWidget *w = built->control<QWidget>("frmTest", "c");
        ASSERT_NE(w, nullptr) << c.element;
        EXPECT_EQ(w->property("dbFilter").toString(), QLatin1String(c.expected)) << c.element << " " << c.filter;
    }
}

TEST(FormBuilder, AnchorsFollowTheParentsSize)
{
    TestEngine t;
    // The form grows from 400 by 300 to 500 by 400, 100 each way. Panel "2222" stretches from
    // 380x280 to 480x380. Its button "0022" keeps its size and moves by 100 to 400,350 inside the
    // larger panel. Edit "0202" grows only in height, from 20 to 120. Edit "22" stays put.
    auto built = BuildForms(t.engine(), onForm("Width=\"400\" Height=\"300\" Sizeable=\"1\"",
        "<TdbPanel Name=\"all\" Left=\"10\" Top=\"10\" Width=\"380\" Height=\"280\" dbAnchors=\"2222\">"
        "<TdbButton Name=\"br\" Left=\"300\" Top=\"250\" Width=\"70\" Height=\"20\" dbAnchors=\"0022\"/></TdbPanel>"
        "<TdbEdit Name=\"tb\" Left=\"10\" Top=\"10\" Width=\"50\" Height=\"20\" dbAnchors=\"0202\"/>"
        "<TdbEdit Name=\"lt\" Left=\"10\" Top=\"10\" Width=\"50\" Height=\"20\" dbAnchors=\"22\"/>"));
    ASSERT_TRUE(built->status.ok());
    TAForm *f = built->form("frmTest");
    // The client size is changed after the build, so the anchors must react to a resize of a form
    // that is already laid out.
    f->setClientWidth(500);
    f->setClientHeight(400);
    auto *all = built->control<TdbPanel>("frmTest", "all");
    EXPECT_EQ(all->geometry(), QRect(10, 10, 480, 380));
    auto *br = built->control<TdbButton>("frmTest", "br");
    EXPECT_EQ(br->geometry(), QRect(400, 350, 70, 20));
    auto *tb = built->control<TdbEdit>("frmTest", "tb");
    EXPECT_EQ(tb->geometry(), QRect(10, 10, 50, 120));
    EXPECT_EQ(built->control<TdbEdit>("frmTest", "lt")->geometry(), QRect(10, 10, 50, 20));
}

// A picker starts at the current moment, date and time, whatever its display shows: a search
// form's date filter and a form opened to look at start from now.
TEST(FormBuilder, DatePickersStartAtNow)
{
    TestEngine t;
    const QDateTime now(QDate(2026, 5, 17), QTime(14, 5, 33));
    // The clock is injected before BuildForms, so every picker's start value is this fixed moment.
    // The main window's search picker uses a ">=" filter, written as &gt;= because it sits inside
    // an XML attribute.
    t.engine().setClock([now] { return now; });
    auto built = BuildForms(t.engine(),
        "<main><frmMain><TdbDateTimePicker Name=\"dtFrom\" Kind=\"dtkDate\" dbFilter=\"&gt;=\"/></frmMain>"
        "<frmTest><TdbDateTimePicker Name=\"day\" Kind=\"dtkDate\" dbDefaultChecked=\"True\"/>"
        "<TdbDateTimePicker Name=\"long\" Kind=\"dtkDate\" DateFormat=\"dfLong\"/>"
        "<TdbDateTimePicker Name=\"pictured\" Format=\"dd.MM.yyyy\"/>"
        "<TdbDateTimePicker Name=\"time\" Kind=\"dtkTime\"/></frmTest></main>");
    ASSERT_TRUE(built->status.ok()) << qPrintable(built->status.error());
    auto *search = built->main->findChild<TdbDateTimePicker *>("dtFrom");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->dateTime(), now);
    for (const char *name : {"day", "long", "pictured", "time"})
        EXPECT_EQ(built->control<TdbDateTimePicker>("frmTest", name)->dateTime(), now) << name;
    // sqlDateTime wraps the value in double quotes and writes milliseconds, here .000.
    EXPECT_EQ(built->control<TdbDateTimePicker>("frmTest", "day")->sqlDateTime(), "\"2026-05-17 14:05:33.000\"");
}

TEST(FormBuilder, DatePickerKindsAndModes)
{
    TestEngine t;
    t.engine().setClock([] { return QDateTime(QDate(2026, 5, 17), QTime(14, 5)); });
    // dtkMonthYear moves the date to the first of the month. DateMode dmComboBox gives a calendar
    // popup, and the default gives up-down arrows. dtkTime shows minutes but no day. ShowCheckbox
    // "False" hides the box. dbDefaultChecked "1" shows and checks it, and the unknown Kind "odd"
    // still builds a picker with a popup.
    auto built = BuildForms(t.engine(), onForm("",
        "<TdbDateTimePicker Name=\"month\" Kind=\"dtkMonthYear\" DateMode=\"dmComboBox\"/>"
        "<TdbDateTimePicker Name=\"upDown\" Kind=\"dtkMonthYear\"/>"
        "<TdbDateTimePicker Name=\"time\" Kind=\"dtkTime\" ShowCheckbox=\"False\"/>"
        "<TdbDateTimePicker Name=\"checked\" dbDefaultChecked=\"1\" Kind=\"odd\"/>"));
    ASSERT_TRUE(built->status.ok());
    auto *month = built->control<TdbDateTimePicker>("frmTest", "month");
    EXPECT_EQ(month->date(), QDate(2026, 5, 1));
    EXPECT_TRUE(month->calendarPopup());
    EXPECT_EQ(month->dbKind(), "dtkMonthYear");
    EXPECT_FALSE(built->control<TdbDateTimePicker>("frmTest", "upDown")->calendarPopup());
    auto *time = built->control<TdbDateTimePicker>("frmTest", "time");
    EXPECT_FALSE(time->readShowCheckbox());
    EXPECT_TRUE(time->displayedSections() & QDateTimeEdit::MinuteSection);
    EXPECT_FALSE(time->displayedSections() & QDateTimeEdit::DaySection);
    auto *checked = built->control<TdbDateTimePicker>("frmTest", "checked");
    EXPECT_TRUE(checked->readShowCheckbox());
    EXPECT_TRUE(checked->readChecked());
    EXPECT_TRUE(checked->property("dbDefaultChecked").toBool());
    EXPECT_TRUE(checked->calendarPopup());
    // Without dbDefaultChecked, the month picker starts unchecked.
    EXPECT_FALSE(month->readChecked());
}

TEST(FormBuilder, CheckBoxComboGridAndFileFieldAttributes)
{
    TestEngine t;
    // cbGrayed starts partially checked. taLeftJustify flips the check box to right-to-left
    // layout. AllowGrayed "true" is not the exact flag, so no tristate. csDropDown makes the combo
    // editable.
    auto built = BuildForms(t.engine(), onForm("",
        "<TdbCheckBox Name=\"cb\" dbDefaultState=\"cbGrayed\" Alignment=\"taLeftJustify\"/>"
        "<TdbCheckBox Name=\"cb2\" dbDefaultState=\"cbChecked\" AllowGrayed=\"true\"/>"
        "<TdbComboBox Name=\"combo\" Style=\"csDropDown\" DropDownCount=\"12\" TextHint=\"pick\"/>"
        "<TdbStringGrid Name=\"grid\" Options=\"[goHeader,goBogus]\" DefaultRowHeight=\"24\"/>"
        "<TdbStringGrid Name=\"grid2\"/>"
        "<TdbFileToDatabase Name=\"file\" Height=\"99\" dbType=\"tflLinkFolder\"/>"
        "<TdbFileToDatabase Name=\"file2\" ShowHint=\"1\" dbType=\"tflOther\"/>"));
    ASSERT_TRUE(built->status.ok());
    auto *cb = built->control<TdbCheckBox>("frmTest", "cb");
    EXPECT_EQ(cb->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(cb->layoutDirection(), Qt::RightToLeft);
    auto *cb2 = built->control<TdbCheckBox>("frmTest", "cb2");
    EXPECT_TRUE(cb2->isChecked());
    EXPECT_FALSE(cb2->isTristate()); // "true" is not the exact flag
    auto *combo = built->control<TdbComboBox>("frmTest", "combo");
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->maxVisibleItems(), 12);
    EXPECT_EQ(combo->placeholderText(), "pick");
    auto *grid = built->control<TdbStringGridEx>("frmTest", "grid");
    // A grid without Options draws grid lines and selects whole rows. Here the unknown goBogus
    // empties the set, and the lines disappear.
    EXPECT_EQ(grid->readOptions(), 0); // one unknown name empties the set
    EXPECT_FALSE(grid->showGrid());
    EXPECT_EQ(grid->readDefaultRowHeight(), 24);
    auto *grid2 = built->control<TdbStringGridEx>("frmTest", "grid2");
    EXPECT_TRUE(grid2->showGrid());
    EXPECT_EQ(grid2->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(grid2->property("dbSortAsc").toBool());
    auto *file = built->control<TdbFileToDatabase>("frmTest", "file");
    // tflLinkFolder makes the field read-only with both buttons visible. The unknown tflOther
    // falls back to tflStore. With ShowHint, the left button's tooltip comes from the engine's
    // language table.
    EXPECT_NE(file->height(), 99); // no height is read
    EXPECT_EQ(file->property("dbType").toInt(), int(tflLinkFolder));
    EXPECT_TRUE(file->isReadOnly());
    EXPECT_TRUE(file->leftButtonVisible());
    EXPECT_TRUE(file->rightButtonVisible());
    EXPECT_TRUE(file->leftButton()->toolTip().isEmpty()); // ShowHint absent turns the hints off
    auto *file2 = built->control<TdbFileToDatabase>("frmTest", "file2");
    EXPECT_EQ(file2->property("dbType").toInt(), int(tflStore));
    EXPECT_EQ(file2->leftButton()->toolTip(), t.engine().Lang.Select_file_stored_in_database);
}

TEST(FormBuilder, SetFocusNextControlWrapsAndSkipsNestedControls)
{
    TestEngine t;
    // SetFocusNextControl moves through the form's top-level tab sequence from the focused control
    // and wraps from the last candidate to the first. eNoStop, without TabStop, and the disabled
    // eOff are skipped. The inner edit is not a candidate, and focus inside the panel moves on to
    // e2, the control after it.
    auto built = BuildForms(t.engine(), onForm("",
        "<TdbEdit Name=\"e1\" TabStop=\"True\" TabOrder=\"0\"/>"
        "<TdbPanel Name=\"pnl\" TabOrder=\"1\"><TdbEdit Name=\"inner\" TabStop=\"True\"/></TdbPanel>"
        "<TdbEdit Name=\"e2\" TabStop=\"True\" TabOrder=\"2\"/>"
        "<TdbEdit Name=\"eNoStop\" TabOrder=\"3\"/>"
        "<TdbEdit Name=\"eOff\" TabStop=\"True\" dbEnabled=\"False\" TabOrder=\"4\"/>"));
    ASSERT_TRUE(built->status.ok());
    TAForm *f = built->form("frmTest");
    // The form is shown so that setFocus and focusWidget act on a live window; it is hidden again
    // at the end.
    f->show();
    auto *e1 = built->control<TdbEdit>("frmTest", "e1");
    auto *e2 = built->control<TdbEdit>("frmTest", "e2");
    e1->setFocus();
    f->SetFocusNextControl();
    EXPECT_EQ(f->focusWidget(), e2);
    f->SetFocusNextControl();
    EXPECT_EQ(f->focusWidget(), e1);
    built->control<TdbEdit>("frmTest", "inner")->setFocus();
    f->SetFocusNextControl();
    EXPECT_EQ(f->focusWidget(), e2);
    f->hide();
}

TEST(FormBuilder, SetFocusNextControlWithNoCandidateLeavesNoFocus)
{
    TestEngine t;
    // The only edit has no TabStop, so there is no candidate. The call then clears focus instead
    // of leaving it on "e".
    auto built = BuildForms(t.engine(), onForm("", "<TdbEdit Name=\"e\" TabOrder=\"0\"/>"));
    TAForm *f = built->form("frmTest");
    f->show();
    built->control<TdbEdit>("frmTest", "e")->setFocus();
    f->SetFocusNextControl();
    EXPECT_EQ(f->focusWidget(), nullptr);
    f->hide();
}

TEST(FormBuilder, ClientSizeSurvivesEveryFrame)
{
    // Each variant changes border style, position or limits. The widget's size and geometry must
    // still equal the requested 480 by 330, and a MinWidth of 100 below that changes nothing.
    const char *frames[] = {"", "Sizeable=\"1\"", "BorderStyle=\"bsDialog\"", "Position=\"poMainFormCenter\"",
                            "BorderStyle=\"bsNone\"", "BorderStyle=\"bsSizeToolWin\" MinWidth=\"100\""};
    for (const char *frame : frames) {
        TestEngine t;
        auto built = BuildForms(t.engine(), onForm((std::string("Width=\"480\" Height=\"330\" ") + frame).c_str(), ""));
        TAForm *f = built->form("frmTest");
        EXPECT_EQ(f->size(), QSize(480, 330)) << frame;
        EXPECT_EQ(f->geometry().size(), QSize(480, 330)) << frame;
    }
}

TEST(FormBuilder, AutoSizedLabelsFitTheirCaption)
{
    TestEngine t;
    // AutoSize "True" sizes the label to its sizeHint, overriding the given 5 by 5. Without it,
    // the 5 by 5 stays even though the caption does not fit.
    auto built = BuildForms(t.engine(), onForm("",
        "<TdbLabel Name=\"fit\" AutoSize=\"True\" Caption=\"A rather long caption\" Width=\"5\" Height=\"5\"/>"
        "<TdbLabel Name=\"fixed\" Caption=\"A rather long caption\" Width=\"5\" Height=\"5\"/>"));
    auto *fit = built->control<TdbLabel>("frmTest", "fit");
    EXPECT_EQ(fit->size(), fit->sizeHint());
    EXPECT_GT(fit->width(), 5);
    EXPECT_EQ(built->control<TdbLabel>("frmTest", "fixed")->size(), QSize(5, 5));
}
