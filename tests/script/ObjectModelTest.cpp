// The object model on real forms built from forms.xml: published properties and the standard
// members written by a script and seen in the widgets and back, the form lookups the script
// engine's rules give, objects freed under a script, controls a script creates.
#include "ScriptProject.h"

#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbEdit.h"
#include "controls/TdbLabel.h"
#include "controls/TdbMemo.h"
#include "controls/TdbPageControl.h"
#include "controls/TdbPanel.h"
#include "startup/Diagnostics.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

using namespace quorix;
using namespace quorix::test;

namespace {

// frmMain has one control of each family the member test touches. FormA has an edit named Caption,
// which clashes with the form property, and both FormA and FormB own an edShared, for the lookup
// test.
const char *kForms = R"(<?xml version="1.0" encoding="UTF-8"?>
<main>
  <frmMain Caption="Object model" Width="600" Height="420" ScriptEnabled="True">
    <TdbEdit Name="edName" Left="10" Top="10" Width="120" Height="24" TabOrder="0" TabStop="True"/>
    <TdbButton Name="btnGo" Caption="Go" Left="140" Top="10" Width="80" Height="25" TabOrder="1" TabStop="True" dbActionType="adbNone"/>
    <TdbCheckBox Name="chkDone" Caption="Done" Left="10" Top="40" Width="100" Height="20"/>
    <TdbCheckBox Name="chkMaybe" Caption="Maybe" Left="120" Top="40" Width="100" Height="20" AllowGrayed="True"/>
    <TdbMemo Name="memNotes" Left="10" Top="70" Width="200" Height="60"/>
    <TdbLabel Name="lblInfo" Caption="Info" Left="230" Top="10" Width="80" Height="16"/>
    <TdbPanel Name="pnlBox" Caption="Box" Left="230" Top="40" Width="150" Height="90"/>
    <TdbPageControl Name="pcPages" Left="10" Top="140" Width="300" Height="150">
      <TdbTabSheet Name="tsOne" Caption="One" PageIndex="0"/>
      <TdbTabSheet Name="tsTwo" Caption="Two" PageIndex="1"/>
    </TdbPageControl>
  </frmMain>
  <FormA Caption="A" Width="300" Height="200">
    <TdbEdit Name="edShared" Left="10" Top="10" Width="120" Height="24" TabOrder="0" TabStop="True"/>
    <TdbEdit Name="Caption" Left="10" Top="40" Width="120" Height="24" TabOrder="1" TabStop="True"/>
  </FormA>
  <FormB Caption="B" Width="300" Height="200">
    <TdbEdit Name="edShared" Left="10" Top="10" Width="120" Height="24" TabOrder="0"/>
    <TdbEdit Name="edOnlyB" Left="10" Top="40" Width="120" Height="24" TabOrder="1"/>
  </FormB>
</main>
)";

// SetUp writes the shared forms. A test may write other forms before starting, as the click test
// does.
class ObjectModelTest : public ::testing::Test {
public:
    void SetUp() override { p.writeForms(kForms); }
    // Starts with the script and gives the texts of its ShowMessage calls.
    QStringList run(const QString &script)
    {
        p.writeScript(script);
        // start must report Ready, and the host must show no registration errors, before the texts
        // are taken.
        EXPECT_EQ(p.start(), InitOutcome::Ready);
        EXPECT_TRUE(p.host().registrationErrors().isEmpty()) << qPrintable(p.host().registrationErrors().join('\n'));
        // Any box other than a plain ShowMessage, such as a script error, fails the test.
        for (const auto &m : p.t.dialogs().messages)
            if (!m.plain)
                ADD_FAILURE() << "unexpected box: " << qPrintable(m.text);
        return p.shown();
    }
    // Looks up a frmMain control by name as the requested widget type. The default is plain
    // QWidget.
    template<typename T = QWidget>
    T *main(const char *name) { return p.control<T>("frmMain", name); }

    ScriptProject p;
};

// One member of a class family: the statement that writes it, the expression read back as
// text, what the widget shows afterwards.
struct MemberCase {
    // family only labels the trace. write may be empty, for cases that only read.
    const char *family;
    const char *write;
    const char *read;
    const char *readBack;
    // Run against the fixture after the whole script has finished, so it sees the final widget
    // state rather than the state right after its own write.
    std::function<bool(ObjectModelTest &)> seen;
};

// All cases go into one script and run in order, so later cases see what earlier ones wrote. The
// CharCase case reads the 'hello' written two cases before as HELLO.
TEST_F(ObjectModelTest, MembersWrittenByTheScriptAreSeenInTheWidgetsAndReadBack)
{
    const std::vector<MemberCase> cases = {
        {"TdbEdit", "frmMain.edName.Text := 'hello'", "frmMain.edName.Text", "hello",
         // CharCase below makes it upper case.
         [](ObjectModelTest &t) { return t.main<QLineEdit>("edName")->text().toLower() == "hello"; }},
        {"TdbEdit", "frmMain.edName.MaxLength := 5", "IntToStr(frmMain.edName.MaxLength)", "5",
         [](ObjectModelTest &t) { return t.main<QLineEdit>("edName")->maxLength() == 5; }},
        {"TdbEdit", "frmMain.edName.CharCase := ecUpperCase", "IntToStr(Ord(frmMain.edName.CharCase))", "1",
         [](ObjectModelTest &t) { return t.main<QLineEdit>("edName")->text() == "HELLO"; }},
        {"TdbEdit", "frmMain.edName.Anchors := [akLeft, akRight]", "BoolToStr(akRight in frmMain.edName.Anchors, True)", "True",
         [](ObjectModelTest &t) { return t.main<TdbEdit>("edName")->readAnchors() == 5; }},
        {"TControl", "frmMain.edName.Left := 33", "IntToStr(frmMain.edName.Left)", "33",
         [](ObjectModelTest &t) { return t.main("edName")->x() == 33; }},
        {"TControl", "frmMain.edName.Width := 140", "IntToStr(frmMain.edName.Width)", "140",
         [](ObjectModelTest &t) { return t.main("edName")->width() == 140; }},
        {"TControl", "frmMain.lblInfo.Enabled := False", "BoolToStr(frmMain.lblInfo.Enabled, True)", "False",
         [](ObjectModelTest &t) { return !t.main("lblInfo")->isEnabled(); }},
        {"TControl", "frmMain.pnlBox.Visible := False", "BoolToStr(frmMain.pnlBox.Visible, True)", "False",
         [](ObjectModelTest &t) { return t.main("pnlBox")->isHidden(); }},
        {"TFont", "frmMain.edName.Font.Size := 14", "IntToStr(frmMain.edName.Font.Size)", "14",
         [](ObjectModelTest &t) { return t.main("edName")->font().pointSize() == 14; }},
        {"TFont", "frmMain.edName.Font.Style := [fsBold, fsItalic]", "BoolToStr(fsItalic in frmMain.edName.Font.Style, True)", "True",
         [](ObjectModelTest &t) { return t.main("edName")->font().bold() && t.main("edName")->font().italic(); }},
        {"TFont", "frmMain.lblInfo.Font.Name := 'Serif'", "frmMain.lblInfo.Font.Name", "Serif",
         [](ObjectModelTest &t) { return t.main("lblInfo")->font().family() == "Serif"; }},
        {"TdbButton", "frmMain.btnGo.Caption := 'Run'", "frmMain.btnGo.Caption", "Run",
         [](ObjectModelTest &t) { return t.main<QPushButton>("btnGo")->text() == "Run"; }},
        {"TdbCheckBox", "frmMain.chkMaybe.State := cbGrayed", "IntToStr(Ord(frmMain.chkMaybe.State))", "2",
         [](ObjectModelTest &t) { return t.main<TdbCheckBox>("chkMaybe")->checkState() == Qt::PartiallyChecked; }},
        {"TdbCheckBox", "frmMain.chkDone.Checked := True", "BoolToStr(frmMain.chkDone.Checked, True)", "True",
         [](ObjectModelTest &t) { return t.main<TdbCheckBox>("chkDone")->isChecked(); }},
        {"TdbMemo", "frmMain.memNotes.Text := 'a' + #13#10 + 'b'", "IntToStr(Length(frmMain.memNotes.Text))", "3",
         [](ObjectModelTest &t) { return t.main<TdbMemo>("memNotes")->toPlainText() == "a\nb"; }},
        {"TdbLabel", "frmMain.lblInfo.Caption := 'Ready'", "frmMain.lblInfo.Caption", "Ready",
         [](ObjectModelTest &t) { return t.main<QLabel>("lblInfo")->text() == "Ready"; }},
        {"TdbPanel", "frmMain.pnlBox.Caption := 'Framed'", "frmMain.pnlBox.Caption", "Framed",
         [](ObjectModelTest &t) { return t.main<TdbPanel>("pnlBox")->readCaption() == "Framed"; }},
        {"TdbPageControl", "frmMain.pcPages.ActivePageIndex := 1", "IntToStr(frmMain.pcPages.ActivePageIndex)", "1",
         [](ObjectModelTest &t) { return t.main<TdbPageControl>("pcPages")->activePageIndex() == 1; }},
        {"TdbTabSheet", "frmMain.tsTwo.Caption := 'Second'", "frmMain.tsTwo.Caption + IntToStr(frmMain.tsTwo.TabIndex)", "Second1",
         [](ObjectModelTest &t) { return t.main<TdbTabSheet>("tsTwo")->readCaption() == "Second"; }},
        {"TAForm", "FormA.Caption := 'Title A'", "FormA.Caption", "Title A",
         [](ObjectModelTest &t) { return t.p.form("FormA")->windowTitle() == "Title A"; }},
        {"TAForm", "FormA.Width := 333", "IntToStr(FormA.Width)", "333",
         [](ObjectModelTest &t) { return t.p.form("FormA")->width() == 333; }},
        {"TAForm", "FormA.Position := poDesigned", "IntToStr(Ord(FormA.Position))", "0",
         [](ObjectModelTest &t) { return t.p.form("FormA")->position() == 0; }},
        {"TComponent", "frmMain.edName.Tag := 42", "IntToStr(frmMain.edName.Tag)", "42",
         [](ObjectModelTest &t) { return t.main("edName")->property("Tag").toInt() == 42; }},
        {"TComponent", "", "frmMain.edName.Owner.Name + ' ' + frmMain.tsTwo.Parent.Name + ' ' + frmMain.edName.Parent.Name",
         "frmMain pcPages frmMain", [](ObjectModelTest &) { return true; }},
        {"TComponent", "", "TdbEdit(FormA.FindComponent('EDSHARED')).Name + IntToStr(FormB.ComponentCount)", "edShared2",
         [](ObjectModelTest &) { return true; }},
    };
    // Each non-empty write is followed by a ShowMessage of its read expression, so there is
    // exactly one message per case.
    QString script = "begin\n";
    for (const MemberCase &c : cases) {
        if (*c.write)
            script += QString::fromUtf8(c.write) + ";\n";
        script += "  ShowMessage(" + QString::fromUtf8(c.read) + ");\n";
    }
    script += "end.\n";
    const QStringList shown = run(script);
    // A count mismatch would misalign every comparison below, so it stops the test.
    ASSERT_EQ(shown.size(), qsizetype(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        // Names the case by its write, or by its read when it writes nothing.
        SCOPED_TRACE(std::string(cases[i].family) + ": " + (*cases[i].write ? cases[i].write : cases[i].read));
        // For example, the memo gets 'a', CR LF, 'b' but reads back a length of 3, because its
        // widget text holds a single \n between the letters.
        EXPECT_EQ(shown[qsizetype(i)], QString::fromUtf8(cases[i].readBack));
        // The tab sheet case reads back Second1, its caption followed by a TabIndex of 1. The
        // owner case reads frmMain pcPages frmMain, because tsTwo lies on the page control.
        EXPECT_TRUE(cases[i].seen(*this));
    }
}

// Two lookup rules are tested: a form property wins over a control with the same name, and a name
// owned by two forms resolves to the form added first.
TEST_F(ObjectModelTest, FormMembersFollowTheLookupRulesOfTheScriptEngine)
{
    const QStringList shown = run(
        "begin\n"
        // A control named like a property of the form's class is shadowed by the property.
        "  FormA.Caption := 'form caption';\n"
        // Both forms own an edShared: through FormB the one of the form added first is reached.
        "  FormB.edShared.Text := 'through B';\n"
        "  FormB.edOnlyB.Text := 'only B';\n"
        "  ShowMessage(FormA.Caption);\n"
        "end.\n");
    EXPECT_EQ(shown, QStringList({"form caption"}));
    EXPECT_EQ(p.form("FormA")->windowTitle(), "form caption");
    // The edit named Caption stays empty, which shows the assignment reached the form's title.
    EXPECT_EQ(p.control<QLineEdit>("FormA", "Caption")->text(), "");
    EXPECT_EQ(p.control<QLineEdit>("FormA", "edShared")->text(), "through B");
    // FormB's own edShared is untouched, even though the script went through FormB.
    EXPECT_EQ(p.control<QLineEdit>("FormB", "edShared")->text(), "");
    EXPECT_EQ(p.control<QLineEdit>("FormB", "edOnlyB")->text(), "only B");
}

// Click runs the button's hooks: dbOnClick first, which may cancel, then dbOnAfterClick with the
// button's name as Sender.
TEST_F(ObjectModelTest, ClickRunsTheButtonsWholeClickProcessingWithItsHooks)
{
    // These forms replace the ones from SetUp, which is possible because start has not run yet.
    p.writeForms(R"(<?xml version="1.0" encoding="UTF-8"?>
<main>
  <frmMain Caption="Click" Width="400" Height="300" ScriptEnabled="True">
    <TdbEdit Name="edLog" Left="10" Top="10" Width="200" Height="24"/>
    <TdbButton Name="btnHooked" Caption="Hooked" Left="10" Top="40" Width="80" Height="25" dbActionType="adbSearch" dbOnClick="BeforeClick" dbOnAfterClick="AfterClick"/>
    <TdbButton Name="btnCancelled" Caption="Cancelled" Left="100" Top="40" Width="80" Height="25" dbActionType="adbSearch" dbOnClick="Cancel" dbOnAfterClick="AfterClick"/>
  </frmMain>
</main>
)");
    // The dbOnClick hooks take a var Cancel parameter. The procedure named Cancel sets it, which
    // stops its button's processing.
    p.writeScript(
        "procedure BeforeClick(Sender: String; var Cancel: Boolean);\n"
        "begin frmMain.edLog.Text := frmMain.edLog.Text + 'before ' + Sender + ';'; end;\n"
        "procedure Cancel(Sender: String; var Cancel: Boolean);\n"
        "begin frmMain.edLog.Text := frmMain.edLog.Text + 'cancel;'; Cancel := True; end;\n"
        "procedure AfterClick(Sender: String);\n"
        "begin frmMain.edLog.Text := frmMain.edLog.Text + 'after ' + Sender + ';'; end;\n"
        "begin\n"
        "  frmMain.btnHooked.Click;\n"
        "  frmMain.btnCancelled.Click;\n"
        "end.\n");
    ASSERT_EQ(p.start(), InitOutcome::Ready);
    // The hooked button logs before and then after. The cancelled button logs only cancel, so its
    // after-click hook never ran.
    EXPECT_EQ(p.control<QLineEdit>("frmMain", "edLog")->text(), "before btnHooked;after btnHooked;cancel;");
}

// A freed control used by the script makes the call fail with a run-time error box, whether the
// script freed it or the program deleted it.
TEST_F(ObjectModelTest, AFreedObjectUsedByTheScriptIsAClearScriptErrorNotACrash)
{
    p.writeScript(
        "procedure UseOnlyB;\n"
        "begin FormB.edOnlyB.Text := 'still here?'; end;\n"
        "procedure UseFreed;\n"
        "var e: TdbEdit;\n"
        "begin\n"
        "  e := FormA.edShared;\n"
        "  e.Free;\n"
        "  ShowMessage('freed');\n"
        "  e.Text := 'gone';\n"
        "  ShowMessage('not reached');\n"
        "end;\n"
        "begin end.\n");
    ASSERT_EQ(p.start(), InitOutcome::Ready);

    // Freed by the script itself, then used through the same variable.
    std::vector<pascal::Value> none;
    // The call fails at the use of e after Free, so only 'freed' is shown and 'not reached' never
    // is.
    EXPECT_EQ(p.host().Call("UseFreed", none), script::CallOutcome::Failed);
    // Delivers pending deferred deletes, so the control is gone before the lookup below, whether
    // Free deleted it at once or through deleteLater.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(p.control("FormA", "edShared"), nullptr);
    EXPECT_EQ(p.shown(), QStringList({"freed"}));
    // The run-time error shows in exactly one box under this title. Its text starts with the freed
    // message and names EAccessViolation.
    auto boxes = p.boxes("Script run-time error");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("The object has been freed")) << qPrintable(boxes[0].text);
    EXPECT_TRUE(boxes[0].text.contains("Exception class: EAccessViolation")) << qPrintable(boxes[0].text);

    // Freed elsewhere (by the program), then reached through its form.
    delete p.control("FormB", "edOnlyB");
    // Clearing the messages makes the next count cover only the second failure.
    p.t.dialogs().messages.clear();
    // The edit was deleted by C++, not by the script, and reaching it through FormB must fail in
    // the same way.
    EXPECT_EQ(p.host().Call("UseOnlyB", none), script::CallOutcome::Failed);
    boxes = p.boxes("Script run-time error");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("The object has been freed")) << qPrintable(boxes[0].text);
    // The application goes on; other controls still work.
    EXPECT_TRUE(p.main()->isVisible());
}

// Controls the script creates are checked in the UI dump, in tab order, under keyboard and mouse
// input, and again when their owner goes away.
TEST_F(ObjectModelTest, ControlsCreatedByTheScriptAppearTakeTheirTabPlaceAndGoWithTheirOwner)
{
    const QStringList shown = run(
        "var b: TButton; e: TdbEdit; orphan: TdbEdit;\n"
        "begin\n"
        "  b := TButton.Create(frmMain);\n"
        "  b.Name := 'btnMade';\n"
        "  b.Parent := frmMain.pnlBox;\n"
        "  b.SetBounds(8, 30, 90, 28);\n"
        "  b.Caption := 'Made';\n"
        "  e := TdbEdit.Create(frmMain);\n"
        "  e.Name := 'edMade';\n"
        "  e.Parent := frmMain;\n"
        "  e.Left := 320; e.Top := 300;\n"
        "  e.Text := 'typed by script';\n"
        "  orphan := TdbEdit.Create(frmMain);\n"
        "  orphan.Name := 'edNoParent';\n"
        "  ShowMessage(b.Parent.Name + ' ' + b.Owner.Name + ' ' + e.Parent.Name);\n"
        "  ShowMessage(TButton(frmMain.FindComponent('btnMade')).Caption);\n"
        "end.\n");
    // The created button reports pnlBox as parent and frmMain as owner, and FindComponent on
    // frmMain finds it by its new name.
    EXPECT_EQ(shown, QStringList({"pnlBox frmMain frmMain", "Made"}));

    // In the UI dump with parent, geometry and properties.
    QJsonObject made, edit, orphan;
    // DescribeUi lists every form with its controls. Only frmMain's entries for the three created
    // controls are kept.
    for (const QJsonValue form : DescribeUi()["forms"].toArray()) {
        if (form["name"] != "frmMain")
            continue;
        for (const QJsonValue c : form["controls"].toArray()) {
            if (c["name"] == "btnMade")
                made = c.toObject();
            if (c["name"] == "edMade")
                edit = c.toObject();
            if (c["name"] == "edNoParent")
                orphan = c.toObject();
        }
    }
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(made["parent"], "pnlBox");
    EXPECT_EQ(made["owner"], "frmMain");
    // The geometry is exactly the one passed to SetBounds, relative to the panel.
    EXPECT_EQ(made["geometry"].toObject(), (QJsonObject{{"x", 8}, {"y", 30}, {"width", 90}, {"height", 28}}));
    EXPECT_EQ(made["visible"], true);
    EXPECT_EQ(made["properties"].toObject()["Caption"], "Made");
    ASSERT_FALSE(edit.isEmpty());
    EXPECT_EQ(edit["parent"], "frmMain");
    EXPECT_EQ(edit["properties"].toObject()["Text"], "typed by script");
    EXPECT_EQ(edit["visible"], true);
    // Without a parent it is not shown.
    EXPECT_EQ(orphan["visible"], false);

    // The edit takes the last place in the window's tab sequence: Tab from the form's last
    // tab stop reaches it, and typing goes into it.
    auto *created = p.control<QLineEdit>("frmMain", "edMade");
    ASSERT_NE(created, nullptr);
    // Every direct sibling with a TabOrder property must come before the created edit, so the edit
    // is last in the tab sequence.
    for (QWidget *sibling : created->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (sibling != created && sibling->property("TabOrder").isValid()) {
            EXPECT_LT(sibling->property("TabOrder").toInt(), created->property("TabOrder").toInt());
        }
    }
    // Key events only move focus in an active window, so the test waits for activation before
    // pressing Tab.
    QApplication::setActiveWindow(p.main());
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.main()));
    // Focus starts on btnGo, the last declared tab stop. Up to three Tabs are allowed, and the
    // loop stops early on reaching the edit or losing focus.
    p.control<QPushButton>("frmMain", "btnGo")->setFocus();
    for (int i = 0; i < 3 && QApplication::focusWidget() && QApplication::focusWidget() != created; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), created);
    // Entered by Tab, the edit selected its text (AutoSelect): typing replaces it.
    QTest::keyClicks(created, "!");
    EXPECT_EQ(created->text(), "!");

    // A click on the created button reaches it.
    auto *pushed = p.control<QPushButton>("frmMain", "btnMade");
    ASSERT_NE(pushed, nullptr);
    // Counts clicked signals, to show the mouse click reached the button itself.
    int clicks = 0;
    QObject::connect(pushed, &QPushButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(pushed, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    // Freed with the owner.
    QPointer<QWidget> guard(pushed);
    p.stop();
    EXPECT_TRUE(guard.isNull());
}

} // namespace

namespace {

// Fills a tree the script created, reads counts, levels and the selection, then uses a node after
// its parent's children were deleted.
TEST_F(ObjectModelTest, TreeViewsFilledByTheScriptAndNodesDeletedUnderIt)
{
    const QStringList shown = run(
        "var t: TTreeView; root, child: TTreeNode;\n"
        "begin\n"
        "  t := TTreeView.Create(frmMain);\n"
        "  t.Name := 'tvMade';\n"
        "  t.Parent := frmMain.pnlBox;\n"
        "  t.Align := alClient;\n"
        "  root := t.Items.AddChild(nil, 'Root');\n"
        "  child := t.Items.AddChild(root, 'Child 1');\n"
        "  t.Items.AddChild(root, 'Child 2');\n"
        "  t.Items.Add(root, 'Second root');\n"
        "  root.Expand(True);\n"
        "  t.Selected := child;\n"
        "  ShowMessage(IntToStr(t.Items.Count) + ' ' + root.getFirstChild.Text + ' ' + IntToStr(root.Count) + ' ' +\n"
        "              t.Items[3].Text + ' ' + IntToStr(child.Level) + ' ' + t.Selected.Parent.Text);\n"
        "  root.DeleteChildren;\n"
        "  try\n"
        "    ShowMessage(child.Text);\n"
        "  except\n"
        "    ShowMessage('deleted: ' + ExceptionMessage);\n"
        "  end;\n"
        "end.\n");
    // Items[3] is Second root because items are counted Root, Child 1, Child 2, Second root: Add
    // placed the new node beside root at the top level. Using child after DeleteChildren raises a
    // catchable exception instead of crashing.
    EXPECT_EQ(shown, QStringList({"4 Child 1 2 Second root 1 Root", "deleted: The tree node has been deleted"}));
    auto *tree = p.control<QTreeWidget>("frmMain", "tvMade");
    ASSERT_NE(tree, nullptr);
    // Two top-level items remain, and Root has no children left.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Root");
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Second root");
    // Aligned to the whole client area of the panel it lies on.
    EXPECT_EQ(tree->geometry(), p.control("frmMain", "pnlBox")->contentsRect());
}

// Covers a timer the script creates, Application members, and the open and save dialogs, all
// answered from the queued dialog results.
TEST_F(ObjectModelTest, TimersApplicationAndFileDialogs)
{
    // One Yes answer is queued for MessageBox, and it comes back to the script as 6.
    p.t.dialogs().answers.push_back(ButtonYes);
    // The open dialog takes the first file name and the first save takes the second. The second
    // save finds none left, so Execute returns False and the script shows 'cancelled'.
    p.t.dialogs().fileNames = {"/data/in.txt", "/data/out"};
    p.writeScript(
        "var ticks: Integer; tm: TTimer;\n"
        "procedure Tick(Sender: TObject);\n"
        "begin\n"
        "  ticks := ticks + 1;\n"
        "  frmMain.edName.Text := IntToStr(ticks);\n"
        "  if ticks = 2 then TTimer(Sender).Enabled := False;\n"
        "end;\n"
        "var o: TOpenDialog; s: TSaveDialog;\n"
        "begin\n"
        "  tm := TTimer.Create(frmMain);\n"
        "  tm.Interval := 5;\n"
        "  tm.OnTimer := @Tick;\n"
        "  Application.Title := 'Goods';\n"
        "  ShowMessage(Application.Title + ' ' + IntToStr(Application.MessageBox('Sure?', 'Ask', 36)));\n"
        "  o := TOpenDialog.Create(frmMain);\n"
        "  o.Filter := 'Text files|*.txt';\n"
        "  if o.Execute then ShowMessage(o.FileName + ' ' + IntToStr(o.Files.Count));\n"
        "  s := TSaveDialog.Create(nil);\n"
        "  s.DefaultExt := 'csv';\n"
        "  if s.Execute then ShowMessage(s.FileName);\n"
        "  if not s.Execute then ShowMessage('cancelled');\n"
        "end.\n");
    ASSERT_EQ(p.start(), InitOutcome::Ready);
    EXPECT_TRUE(p.host().registrationErrors().isEmpty()) << qPrintable(p.host().registrationErrors().join('\n'));
    // The save dialog appends DefaultExt to the chosen name, which had no extension, and the open
    // dialog reports one file.
    EXPECT_EQ(p.shown(), QStringList({"Goods 6", "/data/in.txt 1", "/data/out.csv", "cancelled"}));
    // One box titled Ask is expected, and the flags 36 gave it Yes and No buttons and a question
    // icon.
    const auto asked = p.boxes("Ask");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].buttons, ButtonYes | ButtonNo);
    EXPECT_EQ(asked[0].icon, MessageIcon::Question);
    // The filter reaches the file dialog exactly as the script wrote it.
    EXPECT_EQ(p.t.dialogs().fileFilters.front(), "Text files|*.txt");
    // The timer runs its procedure until the procedure stops it.
    auto *edit = p.control<QLineEdit>("frmMain", "edName");
    // Polls for up to about a second until the 5 ms timer has ticked twice.
    for (int i = 0; i < 100 && edit->text() != "2"; ++i)
        QTest::qWait(10);
    EXPECT_EQ(edit->text(), "2");
    // Waits again to show that the timer, disabled on its second tick, does not tick a third time.
    QTest::qWait(50);
    EXPECT_EQ(edit->text(), "2");
}

} // namespace
