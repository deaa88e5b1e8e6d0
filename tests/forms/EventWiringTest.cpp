/*
 * Builds small forms from XML through the test engine and sends their events to a recording
 * router. It then drives the controls with synthetic mouse, key and focus input and checks which
 * handler each event reaches, with what arguments and in what order. RecordingRouter stores every
 * call as a string and, through its flags, can veto keys, closes and page changes by writing to
 * the handlers' by-reference arguments. Fixture builds the forms, installs the router on the main
 * form, shows the test form and clears the calls that showing produced, so each test sees only its
 * own events.
 */
#include "FormTestSupport.h"

#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbLabel.h"
#include "controls/TdbMemo.h"
#include "controls/TdbMonthCalendar.h"
#include "controls/TdbPageControl.h"
#include "controls/TdbPanel.h"
#include "controls/TdbStringGridEx.h"
#include "forms/EventRouter.h"

#include <QAction>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorix;
using quorix::test::BuildForms;
using quorix::test::TestEngine;

namespace {

// Records every handler call as "Handler(sender, arguments)".
class RecordingRouter : public EventRouter {
public:
    // Every handler call in arrival order, formatted by rec as Name(sender) or Name(sender, args).
    std::vector<QString> calls;
    // When set, OnDefaultKeyDown writes 0 back into the key; the swallow test expects the edit
    // then receives no text.
    bool swallowKeys = false;
    // When set, OnDefaultClose answers caNone, and the close test expects the form to stay
    // visible.
    bool refuseClose = false;
    // When set, OnDefaultChanging denies the page change, and the active page must stay put.
    bool refusePageChange = false;

    // A sender matches only when its name is followed by a comma or the closing bracket, so "e1"
    // does not pick up calls from a sender named "e10".
    std::vector<QString> of(const QString &sender) const
    {
        std::vector<QString> out;
        for (const QString &c : calls) {
            if (c.contains(QLatin1Char('(') + sender + QLatin1Char(',')) || c.contains(QLatin1Char('(') + sender + QLatin1Char(')')))
                out.push_back(c);
        }
        return out;
    }
    bool has(const QString &call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

    void rec(const char *handler, QObject *sender, const QString &args = {})
    {
        // The sender's objectName carries the Name attribute from the XML. Empty args leave the
        // sender alone inside the brackets.
        calls.push_back(QStringLiteral("%1(%2%3)").arg(QLatin1String(handler), sender->objectName(),
                                                      args.isEmpty() ? QString() : QStringLiteral(", ") + args));
    }
    // Modifiers print in hex, so Qt::ControlModifier (0x04000000) appears as 4000000 and no
    // modifier as 0.
    static QString mods(Qt::KeyboardModifiers m) { return QString::number(int(m), 16); }

    void OnDefaultClick(QObject *s) override { rec("OnDefaultClick", s); }
    void OnDefaultDblClick(QObject *s) override { rec("OnDefaultDblClick", s); }
    void OnDefaultChange(QObject *s) override { rec("OnDefaultChange", s); }
    void OnDefaultEnter(QObject *s) override { rec("OnDefaultEnter", s); }
    void OnDefaultExit(QObject *s) override { rec("OnDefaultExit", s); }
    void OnDefaultKeyDown(QObject *s, int &key, Qt::KeyboardModifiers shift) override
    {
        rec("OnDefaultKeyDown", s, QStringLiteral("%1, %2").arg(key).arg(mods(shift)));
        if (swallowKeys)
            key = 0;
    }
    void OnDefaultKeyPress(QObject *s, QChar &key) override { rec("OnDefaultKeyPress", s, QString(key)); }
    void OnDefaultKeyUp(QObject *s, int &key, Qt::KeyboardModifiers shift) override
    {
        rec("OnDefaultKeyUp", s, QStringLiteral("%1, %2").arg(key).arg(mods(shift)));
    }
    void OnDefaultMouseDown(QObject *s, Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) override
    {
        rec("OnDefaultMouseDown", s, QStringLiteral("%1, %2, %3, %4").arg(int(b)).arg(mods(m)).arg(x).arg(y));
    }
    void OnDefaultMouseUp(QObject *s, Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) override
    {
        rec("OnDefaultMouseUp", s, QStringLiteral("%1, %2, %3, %4").arg(int(b)).arg(mods(m)).arg(x).arg(y));
    }
    void OnDefaultMouseMove(QObject *s, Qt::KeyboardModifiers, int x, int y) override
    {
        rec("OnDefaultMouseMove", s, QStringLiteral("%1, %2").arg(x).arg(y));
    }
    void OnDefaultResize(QObject *s) override { rec("OnDefaultResize", s); }
    void OnDefaultShow(QObject *s) override { rec("OnDefaultShow", s); }
    void OnDefaultClose(QObject *s, CloseAction &action) override
    {
        rec("OnDefaultClose", s);
        if (refuseClose)
            action = CloseAction::caNone;
    }
    void OnDefaultCloseUp(QObject *s) override { rec("OnDefaultCloseUp", s); }
    void OnDefaultDropDown(QObject *s) override { rec("OnDefaultDropDown", s); }
    void OnDefaultChanging(QObject *s, bool &allow) override
    {
        rec("OnDefaultChanging", s);
        if (refusePageChange)
            allow = false;
    }
    void OnDefaultLeftButtonClick(QObject *s) override { rec("OnDefaultLeftButtonClick", s); }
    void OnDefaultRightButtonClick(QObject *s) override { rec("OnDefaultRightButtonClick", s); }
    void OnButtonClick(QObject *s) override { rec("OnButtonClick", s); }
    void OnEditChange(QObject *s) override { rec("OnEditChange", s); }
    void OnEditDblClick(QObject *s) override { rec("OnEditDblClick", s); }
    void OnCheckBoxClick(QObject *s) override { rec("OnCheckBoxClick", s); }
    void OnDateTimePickerChange(QObject *s) override { rec("OnDateTimePickerChange", s); }
    void OnMonthCalendarOnClick(QObject *s) override { rec("OnMonthCalendarOnClick", s); }
    void OnComboChange(QObject *s) override { rec("OnComboChange", s); }
    // Grid handlers record the column first, then the row, and the sort direction as true or
    // false.
    void OnGridHeaderClick(QObject *s, int c) override { rec("OnGridHeaderClick", s, QString::number(c)); }
    void OnGridCellClick(QObject *s, int c, int r) override { rec("OnGridCellClick", s, QStringLiteral("%1, %2").arg(c).arg(r)); }
    void OnStringGridOnClick(QObject *s) override { rec("OnStringGridOnClick", s); }
    void OnGridFooterClick(QObject *s, int c) override { rec("OnGridFooterClick", s, QString::number(c)); }
    void OnGridSortColumn(QObject *s, int c, bool asc) override { rec("OnGridSortColumn", s, QStringLiteral("%1, %2").arg(c).arg(asc ? "true" : "false")); }
};

// Owns the engine, the router and the built forms; form points into built and is valid only while
// built lives.
struct Fixture {
    TestEngine t;
    RecordingRouter router;
    std::unique_ptr<test::BuiltForms> built;
    TAForm *form = nullptr;

    // The controls go inside a frmTest element next to an empty frmMain. formAttributes is spliced
    // into the frmTest tag, e.g. KeyPreview="True". The calls are cleared after show so startup
    // events do not reach the expectations.
    explicit Fixture(const char *controls, const char *formAttributes = "")
    {
        built = BuildForms(t.engine(), QByteArray("<main><frmMain/><frmTest Width=\"400\" Height=\"300\" ") + formAttributes + ">"
                                           + controls + "</frmTest></main>");
        EXPECT_TRUE(built->status.ok()) << qPrintable(built->status.error());
        built->main->setEventRouter(&router);
        form = built->form("frmTest");
        form->show();
        router.calls.clear();
    }
    // Detaches the router before any member is destroyed, so nothing raised while built tears the
    // forms down is routed.
    ~Fixture() { built->main->setEventRouter(nullptr); }

    template<typename T>
    T *control(const char *name) { return built->control<T>("frmTest", QLatin1String(name)); }
};

} // namespace

TEST(EventWiring, ButtonClickGoesToOnButtonClickWithTheMouseEvents)
{
    // The expected list is exact: mouse down and up with button 1 (Qt::LeftButton), no modifiers
    // and the local point (5, 6), then the class handler OnButtonClick and no generic
    // OnDefaultClick.
    Fixture f("<TdbButton Name=\"bGo\" Left=\"10\" Top=\"10\" Width=\"80\" Height=\"25\"/>");
    QTest::mouseClick(f.control<TdbButton>("bGo"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    EXPECT_EQ(f.router.of("bGo"), (std::vector<QString>{"OnDefaultMouseDown(bGo, 1, 0, 5, 6)",
                                                        "OnDefaultMouseUp(bGo, 1, 0, 5, 6)",
                                                        "OnButtonClick(bGo)"}));
}

TEST(EventWiring, KeysReachTheControlAndAPreviewingFormFirst)
{
    Fixture f("<TdbEdit Name=\"ed\" Width=\"100\" Height=\"21\"/>");
    auto *ed = f.control<TdbEdit>("ed");
    ed->setFocus();
    f.router.calls.clear();
    QTest::keyClick(ed, Qt::Key_A);
    // Key A is 65. The key press carries the typed character, and the edit's change handler fires
    // before the key up.
    EXPECT_EQ(f.router.calls, (std::vector<QString>{"OnDefaultKeyDown(ed, 65, 0)", "OnDefaultKeyPress(ed, a)",
                                                    "OnEditChange(ed)", "OnDefaultKeyUp(ed, 65, 0)"}));
    f.router.calls.clear();
    QTest::keyPress(ed, Qt::Key_Home, Qt::ControlModifier);
    // The Control modifier is pressed first, so its own key code 16777249 (Qt::Key_Control) comes
    // before Home, 16777232. keyPress sends no release, so no key up follows.
    EXPECT_EQ(f.router.calls, (std::vector<QString>{"OnDefaultKeyDown(ed, 16777249, 4000000)",
                                                    "OnDefaultKeyDown(ed, 16777232, 4000000)"}));

    Fixture preview("<TdbMemo Name=\"mm\" Width=\"100\" Height=\"50\"/>", "KeyPreview=\"True\"");
    preview.control<TdbMemo>("mm")->setFocus();
    preview.router.calls.clear();
    QTest::keyClick(preview.control<TdbMemo>("mm"), Qt::Key_B);
    // With KeyPreview the form's handler runs before the memo's for each of key down, key press
    // and key up. The memo's text change goes to the generic OnDefaultChange.
    EXPECT_EQ(preview.router.calls,
              (std::vector<QString>{"OnDefaultKeyDown(frmTest, 66, 0)", "OnDefaultKeyDown(mm, 66, 0)",
                                    "OnDefaultKeyPress(frmTest, b)", "OnDefaultKeyPress(mm, b)",
                                    "OnDefaultChange(mm)", "OnDefaultKeyUp(frmTest, 66, 0)",
                                    "OnDefaultKeyUp(mm, 66, 0)"}));
}

TEST(EventWiring, AHandlerThatClearsTheKeySwallowsIt)
{
    // Every key down is zeroed, so typing "xy" must leave the edit empty and raise no change.
    Fixture f("<TdbEdit Name=\"ed\" Width=\"100\" Height=\"21\"/>");
    f.router.swallowKeys = true;
    QTest::keyClicks(f.control<TdbEdit>("ed"), QStringLiteral("xy"));
    EXPECT_TRUE(f.control<TdbEdit>("ed")->text().isEmpty());
    EXPECT_FALSE(f.router.has("OnEditChange(ed)"));
}

TEST(EventWiring, ClicksOnALabelAreTheLabelsNotTheForms)
{
    Fixture f("<TdbLabel Name=\"lbl\" Caption=\"Text\" Left=\"20\" Top=\"20\" Width=\"60\" Height=\"20\"/>");
    // The label's click is reported for the label and nothing for the form. A click on empty form
    // area at (300, 200) then gives the form's down, up and click in that order.
    QTest::mouseClick(f.control<TdbLabel>("lbl"), Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
    EXPECT_TRUE(f.router.has("OnDefaultClick(lbl)"));
    EXPECT_TRUE(f.router.of("frmTest").empty());
    f.router.calls.clear();
    QTest::mouseClick(f.form, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    EXPECT_EQ(f.router.calls, (std::vector<QString>{"OnDefaultMouseDown(frmTest, 1, 0, 300, 200)",
                                                    "OnDefaultMouseUp(frmTest, 1, 0, 300, 200)",
                                                    "OnDefaultClick(frmTest)"}));
    f.router.calls.clear();
    QTest::mouseDClick(f.control<TdbLabel>("lbl"), Qt::LeftButton);
    EXPECT_TRUE(f.router.has("OnDefaultDblClick(lbl)"));
}

TEST(EventWiring, FormCloseAndShowReachTheirHandlers)
{
    Fixture f("");
    // With the veto the form stays shown after exactly one OnDefaultClose. Without it the form
    // hides, and showing it again fires OnDefaultShow.
    f.router.refuseClose = true;
    f.form->close();
    EXPECT_TRUE(f.form->isVisible());
    EXPECT_EQ(f.router.calls, (std::vector<QString>{"OnDefaultClose(frmTest)"}));
    f.router.refuseClose = false;
    f.form->close();
    EXPECT_FALSE(f.form->isVisible());
    f.router.calls.clear();
    f.form->show();
    EXPECT_TRUE(f.router.has("OnDefaultShow(frmTest)"));
    // The main window keeps its own close handling.
    f.built->main->show();
    f.router.calls.clear();
    f.built->main->close();
    EXPECT_TRUE(f.router.of("frmMain").empty());
}

TEST(EventWiring, ValueChangesReachTheClassHandlers)
{
    // Each control reports its value change to its class handler. The file control's two buttons
    // and its text change use the generic handlers, as does the memo.
    Fixture f("<TdbCheckBox Name=\"cb\" Caption=\"x\" Width=\"80\" Height=\"20\"/>"
              "<TdbComboBox Name=\"combo\" Top=\"30\" Width=\"80\" Height=\"21\"/>"
              "<TdbDateTimePicker Name=\"dtp\" Top=\"60\" Width=\"120\" Height=\"21\"/>"
              "<TdbMonthCalendar Name=\"cal\" Top=\"90\" Width=\"200\" Height=\"150\"/>"
              "<TdbFileToDatabase Name=\"file\" Top=\"250\" Width=\"200\"/>"
              "<TdbMemo Name=\"mm\" Left=\"250\" Width=\"100\" Height=\"40\"/>");
    QTest::mouseClick(f.control<TdbCheckBox>("cb"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    EXPECT_TRUE(f.router.has("OnCheckBoxClick(cb)"));
    auto *combo = f.control<TdbComboBox>("combo");
    combo->addItems({"a", "b"});
    // The signal is emitted directly, so this checks the wiring of activated rather than the
    // drop-down itself.
    emit combo->activated(1);
    EXPECT_TRUE(f.router.has("OnComboChange(combo)"));
    // A date set in code, not only one picked by the user, must reach the change handler.
    f.control<TdbDateTimePicker>("dtp")->setDate(QDate(2020, 1, 2));
    EXPECT_TRUE(f.router.has("OnDateTimePickerChange(dtp)"));
    emit f.control<TdbMonthCalendar>("cal")->clicked(QDate(2020, 1, 2));
    EXPECT_TRUE(f.router.has("OnMonthCalendarOnClick(cal)"));
    auto *file = f.control<TdbFileToDatabase>("file");
    file->leftButton()->trigger();
    file->rightButton()->trigger();
    file->setText(QStringLiteral("x"));
    EXPECT_TRUE(f.router.has("OnDefaultLeftButtonClick(file)"));
    EXPECT_TRUE(f.router.has("OnDefaultRightButtonClick(file)"));
    EXPECT_TRUE(f.router.has("OnDefaultChange(file)"));
    f.control<TdbMemo>("mm")->setPlainText(QStringLiteral("x"));
    EXPECT_TRUE(f.router.has("OnDefaultChange(mm)"));
    // The combo box's own click is not a change.
    EXPECT_FALSE(f.router.has("OnDefaultChange(combo)"));
}

TEST(EventWiring, PageControlAsksBeforeChangingPages)
{
    Fixture f("<TdbPageControl Name=\"pc\" Width=\"300\" Height=\"200\">"
              "<TdbTabSheet Name=\"ts1\" Caption=\"One\"/><TdbTabSheet Name=\"ts2\" Caption=\"Two\" PageIndex=\"1\"/>"
              "</TdbPageControl>");
    auto *pc = f.control<TdbPageControl>("pc");
    pc->setActivePageIndex(0);
    f.router.calls.clear();
    // The centre of the second tab is taken once and reused for both clicks.
    const QPoint second = pc->tabBar()->tabRect(1).center();
    f.router.refusePageChange = true;
    // The denied click must ask OnDefaultChanging but keep page 0 and raise no OnDefaultChange.
    // After the veto is lifted, the same click moves to page 1.
    QTest::mouseClick(pc->tabBar(), Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(pc->activePageIndex(), 0);
    EXPECT_TRUE(f.router.has("OnDefaultChanging(pc)"));
    EXPECT_FALSE(f.router.has("OnDefaultChange(pc)"));
    f.router.refusePageChange = false;
    QTest::mouseClick(pc->tabBar(), Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(pc->activePageIndex(), 1);
    EXPECT_TRUE(f.router.has("OnDefaultChange(pc)"));
}

TEST(EventWiring, GridEventsCarryColumnsAndRows)
{
    Fixture f("<TdbStringGrid Name=\"grid\" Width=\"300\" Height=\"200\"/>");
    auto *grid = f.control<TdbStringGridEx>("grid");
    QStandardItemModel model(3, 2);
    grid->setModel(&model);
    // Header clicks and the footer signal pass the column. Setting a descending sort indicator on
    // column 1 must report ascending as false.
    emit grid->horizontalHeader()->sectionClicked(1);
    EXPECT_TRUE(f.router.has("OnGridHeaderClick(grid, 1)"));
    emit grid->footerClick(0);
    EXPECT_TRUE(f.router.has("OnGridFooterClick(grid, 0)"));
    grid->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    EXPECT_TRUE(f.router.has("OnGridSortColumn(grid, 1, false)"));
    // Lays out the rows so visualRect returns a real cell. The model index (row 2, column 1) must
    // then be reported as column 1, row 2, together with the grid's generic click.
    grid->doItemsLayout();
    f.router.calls.clear();
    const QRect cell = grid->visualRect(model.index(2, 1));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_TRUE(f.router.has("OnGridCellClick(grid, 1, 2)")) << testing::PrintToString(f.router.calls);
    EXPECT_TRUE(f.router.has("OnStringGridOnClick(grid)"));
    // The model is a local declared after f and is destroyed before the grid, so it is detached
    // first.
    grid->setModel(nullptr);
}

TEST(EventWiring, FocusEntersAndLeavesControlsOnce)
{
    Fixture f("<TdbEdit Name=\"e1\" Width=\"80\" Height=\"21\"/>"
              "<TdbDateTimePicker Name=\"dtp\" Top=\"30\" Width=\"120\" Height=\"21\"/>");
    // The form is made the active window so setFocus delivers focus events. Only enter and exit
    // calls are compared, and each move must give exactly one exit followed by one enter.
    f.form->activateWindow();
    QApplication::setActiveWindow(f.form);
    f.control<TdbEdit>("e1")->setFocus();
    f.control<TdbDateTimePicker>("dtp")->setFocus();
    f.control<TdbEdit>("e1")->setFocus();
    const std::vector<QString> expected{"OnDefaultEnter(e1)", "OnDefaultExit(e1)", "OnDefaultEnter(dtp)",
                                        "OnDefaultExit(dtp)", "OnDefaultEnter(e1)"};
    std::vector<QString> focus;
    for (const QString &c : f.router.calls) {
        if (c.startsWith("OnDefaultEnter") || c.startsWith("OnDefaultExit"))
            focus.push_back(c);
    }
    EXPECT_EQ(focus, expected);
}

TEST(EventWiring, ResizeOfAPanelAndMouseMovesReachTheirHandlers)
{
    Fixture f("<TdbPanel Name=\"pnl\" Width=\"100\" Height=\"100\"/>");
    auto *pnl = f.control<TdbPanel>("pnl");
    // Resizing in code raises OnDefaultResize, and mouse move coordinates are reported in the
    // panel's own coordinates.
    pnl->resize(150, 120);
    EXPECT_TRUE(f.router.has("OnDefaultResize(pnl)"));
    QTest::mouseMove(pnl, QPoint(10, 12));
    EXPECT_TRUE(f.router.has("OnDefaultMouseMove(pnl, 10, 12)"));
}

TEST(EventWiring, EscAndEnterClickTheCancelAndDefaultButtons)
{
    Fixture f("<TdbEdit Name=\"ed\" Width=\"80\" Height=\"21\"/>"
              "<TdbButton Name=\"bOk\" Top=\"30\" Width=\"80\" Height=\"25\" Default=\"True\"/>"
              "<TdbButton Name=\"bCancel\" Top=\"60\" Width=\"80\" Height=\"25\" Cancel=\"1\"/>"
              "<TdbButton Name=\"bOther\" Top=\"90\" Width=\"80\" Height=\"25\"/>");
    auto *ed = f.control<TdbEdit>("ed");
    ed->setFocus();
    // Return in the edit clicks the Default button and Escape the Cancel button. Cancel="1" counts
    // as set, as the boolean decoding allows.
    QTest::keyClick(ed, Qt::Key_Return);
    EXPECT_TRUE(f.router.has("OnButtonClick(bOk)"));
    f.router.calls.clear();
    QTest::keyClick(ed, Qt::Key_Escape);
    EXPECT_TRUE(f.router.has("OnButtonClick(bCancel)"));
    EXPECT_FALSE(f.router.has("OnButtonClick(bOk)"));
    // A focused button takes Enter itself.
    f.router.calls.clear();
    f.control<TdbButton>("bOther")->setFocus();
    QTest::keyClick(f.control<TdbButton>("bOther"), Qt::Key_Return);
    EXPECT_FALSE(f.router.has("OnButtonClick(bOk)"));
}
