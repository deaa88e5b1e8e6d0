// The script host on real project folders started through the engine's start-up: where the
// script comes from, the compiled form, the error boxes, and the forms the script reaches.
#include "ScriptProject.h"

#include "db/Database.h"
#include "pascal/Engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace quorix;
using namespace quorix::test;

namespace {

// An unreadable file and an empty file both come back as an empty array, so callers check with
// isEmpty to tell whether a compiled form was written.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a fresh ScriptProject, whose destructor stops the session. t() is a short way to
// reach its TestEngine for the recorded dialogs, the folder and the engine's flags.
class ScriptHostTest : public ::testing::Test {
protected:
    TestEngine &t() { return p.t; }
    ScriptProject p;
};

TEST_F(ScriptHostTest, MainBlockRunsAfterConnectingAndReachesEveryForm)
{
    p.writeForms();
    p.writeScript(
        "begin\n"
        "  ShowMessage(frmMain.ClassName + ' ' + FormA.ClassName + ' ' + FormB.ClassName);\n"
        "  ShowMessage(frmQuorixImageViewer.ClassName + ' ' + frmOptionsQuorix.ClassName + ' ' +\n"
        "              frmQuorixAbout.ClassName + ' ' + frmMySQLLogin.ClassName);\n"
        "  if (frmMain.MainMenu <> nil) and (frmMain.mniSettings <> nil) then\n"
        "    ShowMessage('menu ' + frmMain.edMain.ClassName + ' ' + FormB.edOnlyB.ClassName);\n"
        "  FormA.dbAction := 'set by the script';\n"
        "end.\n");
    // start() runs the whole start-up, and the main block runs inside it, so the script's
    // ShowMessage texts are already recorded when start returns.
    ASSERT_EQ(p.start(), InitOutcome::Ready);
    // Only ShowMessage calls are plain. Any other recorded message here would be an error box from
    // compiling, running or registering, so each one fails the test and prints its text.
    for (const auto &m : t().dialogs().messages)
        if (!m.plain)
            ADD_FAILURE() << "unexpected box: " << qPrintable(m.text);
    EXPECT_TRUE(p.host().registrationErrors().isEmpty()) << qPrintable(p.host().registrationErrors().join('\n'));
    // Taken before the clear below, because shown() reads the same recorded message list.
    const auto shown = p.shown();
    t().dialogs().messages.clear();
    // frmMain is a TfrmMainQuorix while the project forms are TAForm. The second line reaches the
    // built-in forms by name. The third proves that menu items and controls resolve on the main
    // window and on FormB; edOnlyB exists only there.
    EXPECT_EQ(shown, QStringList({"TfrmMainQuorix TAForm TAForm",
                                      "TfrmQuorixImageViewer TfrmOptionsQuorix TfrmQuorixAbout TfrmMySQLLogin",
                                      "menu TdbEdit TdbEdit"}));
    // A control named like a property of the form's class is shadowed by the property.
    EXPECT_EQ(p.form("FormA")->dbAction(), "set by the script");
    // Start-up went on: the new database has its file, the main window was shown.
    EXPECT_TRUE(t().engine().DatabaseConnected);
    // Being visible shows that start-up got past the script to showing the main window.
    EXPECT_TRUE(p.main()->isVisible());
    // Step 15: the main window's dbAction after start-up.
    EXPECT_EQ(p.main()->dbAction(), "Start");
}

TEST_F(ScriptHostTest, CompileErrorShowsTheBoxWithThePositionAndStartUpGoesOn)
{
    p.writeForms();
    // The first statement would set FormA.dbAction, but the third line cannot compile. Since no
    // statement runs, dbAction stays empty.
    p.writeScript("begin\n  FormA.dbAction := 'not run';\n  x := ;\nend.\n");
    ASSERT_EQ(p.start(), InitOutcome::Ready);
    const auto boxes = p.boxes("Script error");
    // Exactly one compile box is expected. In its position 3:8, both numbers count from 1: in "  x
    // := ;" the ';' is the eighth character of the third line.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(boxes[0].buttons, ButtonOk);
    // The box is owned by the main window, so it is raised during start-up with frmMain as its
    // parent.
    EXPECT_EQ(boxes[0].ownerName, "frmMain");
    // The interpreter's own text and position, joined by " at ".
    EXPECT_EQ(boxes[0].text, "Expression expected but ';' found at 3:8");
    // The main block did not run; start-up went on and created the tables' database.
    EXPECT_EQ(p.form("FormA")->dbAction(), "");
    // The database file appears only if start-up carried on after the compile error.
    EXPECT_TRUE(QFile::exists(t().folder() + "sqlite.db"));
    EXPECT_TRUE(p.main()->isVisible());
    // No /debug: nothing written beside the source.
    EXPECT_FALSE(QFile::exists(t().folder() + "Script/script.dcu"));
}

TEST_F(ScriptHostTest, RuntimeErrorInTheMainBlockIsReportedWithClassPositionAndCallStack)
{
    p.writeForms();
    // Check raises once n exceeds 2, so the for loop in Loop gets through Check(1) and Check(2)
    // and fails at i = 3. The statement after Loop in the main block never runs.
    p.writeScript(
        "procedure Check(n: Integer);\n"
        "begin\n"
        "  if n > 2 then\n"
        "    raise Exception.Create('too many: ' + IntToStr(n));\n"
        "end;\n"
        "\n"
        "procedure Loop;\n"
        "var i: Integer;\n"
        "begin\n"
        "  for i := 1 to 5 do Check(i);\n"
        "end;\n"
        "\n"
        "begin\n"
        "  FormA.dbAction := 'before';\n"
        "  Loop;\n"
        "  FormA.dbAction := 'after';\n"
        "end.\n");
    ASSERT_EQ(p.start(), InitOutcome::Ready);
    const auto boxes = p.boxes("Script run-time error");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Error);
    // The box joins its lines with a bare CR. The size check keeps the index reads below in range,
    // and the second line is not checked.
    const QStringList lines = boxes[0].text.split('\r');
    ASSERT_GE(lines.size(), 8) << qPrintable(boxes[0].text);
    // The message is built by the script itself: 'too many: ' + IntToStr(3).
    EXPECT_EQ(lines[0], "too many: 3");
    EXPECT_EQ(lines[2], "Exception class: Exception");
    EXPECT_TRUE(lines[3].startsWith("Position: Script/script.pas:4:")) << qPrintable(lines[3]);
    EXPECT_EQ(lines[4], "Script call stack:");
    EXPECT_TRUE(lines[5].startsWith("  Check (Script/script.pas:4:")) << qPrintable(lines[5]);
    EXPECT_TRUE(lines[6].startsWith("  Loop (Script/script.pas:10:")) << qPrintable(lines[6]);
    EXPECT_TRUE(lines[7].startsWith("  main (Script/script.pas:15:")) << qPrintable(lines[7]);
    // The program stayed as far as it got; the application goes on.
    EXPECT_EQ(p.form("FormA")->dbAction(), "before");
    EXPECT_TRUE(p.main()->isVisible());
    EXPECT_TRUE(t().engine().DatabaseConnected);

    // The script stays loaded: its handlers still run (the show handler is not declared here,
    // so only the error box of the start-up was shown).
    EXPECT_TRUE(p.host().ran());
}

TEST_F(ScriptHostTest, NoScriptFolderOrNoScriptFileMeansNoScriptAndNoMessage)
{
    p.writeForms();
    // Only an empty Script folder is made, with neither script.pas nor script.dcu in it.
    QDir().mkpath(t().folder() + "Script");
    ASSERT_EQ(p.start(), InitOutcome::Ready);
    // Not even a plain message is expected: a missing script is silent.
    EXPECT_TRUE(t().dialogs().messages.empty());
    EXPECT_FALSE(p.host().ran());
    EXPECT_FALSE(p.host().script().isCompiled());
}

TEST_F(ScriptHostTest, ScriptDisabledIsNeverRun)
{
    QByteArray forms(kScriptForms);
    // frmMain's ScriptEnabled attribute is switched off in a copy of kScriptForms, which is
    // written in place of writeForms().
    forms.replace("ScriptEnabled=\"True\"", "ScriptEnabled=\"False\"");
    p.t.writeFile("forms.xml", forms);
    p.writeScript("begin ShowMessage('ran'); end.");
    ASSERT_EQ(p.start(), InitOutcome::Ready);
    EXPECT_TRUE(p.shown().isEmpty());
    // In the first test, with the script enabled, start-up left the main window's dbAction at
    // "Start". Here it stays empty.
    EXPECT_EQ(p.main()->dbAction(), "");
}

// MainShow is the handler name that kScriptForms gives to frmMain's dbOnShow. The main block
// leaves two marks, FormA.dbAction and a "main block" message, so a test can tell that a program
// ran whether it came from source or from a compiled form.
const char *kCounterScript =
    "var shows: Integer;\n"
    "procedure MainShow(Name, Action: String);\n"
    "begin\n"
    "  shows := shows + 1;\n"
    "  ShowMessage('shown ' + Name + ' ' + Action);\n"
    "end;\n"
    "begin\n"
    "  FormA.dbAction := 'compiled form ran';\n"
    "  ShowMessage('main block');\n"
    "end.\n";

TEST_F(ScriptHostTest, DebugRunWritesTheCompiledFormThatLaterRunsAlone)
{
    p.writeForms();
    p.writeScript(kCounterScript);
    // In debug mode the compile writes script.dcu beside script.pas. Without it no .dcu appears,
    // as the compile-error test checks.
    t().engine().DebugMode = true;
    ASSERT_EQ(p.start(), InitOutcome::Ready);
    const QString dcu = t().folder() + "Script/script.dcu";
    ASSERT_TRUE(QFile::exists(dcu));
    const QByteArray compiled = ReadAll(dcu);
    ASSERT_FALSE(compiled.isEmpty());
    // The first session is closed before the second project starts, so only one main window is
    // alive at a time.
    p.stop();

    // A distributed project: only the compiled form, started with /debug too: it is loaded,
    // runs, and is not rewritten.
    ScriptProject shipped;
    shipped.writeForms();
    // The second folder gets the compiled bytes and no script.pas, so only the compiled form can
    // supply the program.
    shipped.t.writeFile("Script/script.dcu", compiled);
    const QString shippedDcu = shipped.t.folder() + "Script/script.dcu";
    {
        QFile f(shippedDcu);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // A fixed past modification time lets the last check prove the file was not written again,
        // beyond its bytes matching.
        ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000), QFileDevice::FileModificationTime));
    }
    shipped.t.engine().DebugMode = true;
    // Debug mode is on again, yet with no source there is nothing to recompile, so the .dcu must
    // be left as it was.
    ASSERT_EQ(shipped.start(), InitOutcome::Ready);
    EXPECT_TRUE(shipped.boxes("Script error").empty());
    EXPECT_EQ(shipped.form("FormA")->dbAction(), "compiled form ran");
    // value(0) gives an empty string when nothing was shown, so a missing run fails the comparison
    // without an out-of-range read.
    EXPECT_EQ(shipped.shown().value(0), "main block");
    EXPECT_EQ(ReadAll(shippedDcu), compiled);
    EXPECT_EQ(QFileInfo(shippedDcu).lastModified().toSecsSinceEpoch(), 1000000000);
}

TEST_F(ScriptHostTest, SourceWinsOverTheCompiledFormWhichOnlyDebugRewrites)
{
    // A compiled form of another script lies beside the source.
    ScriptProject other;
    other.writeForms();
    other.writeScript("begin ShowMessage('old compiled form'); end.");
    other.t.engine().DebugMode = true;
    // The other project is compiled in debug mode so that a .dcu of a different program exists to
    // plant in p's folder.
    ASSERT_EQ(other.start(), InitOutcome::Ready);
    const QByteArray oldDcu = ReadAll(other.t.folder() + "Script/script.dcu");
    ASSERT_FALSE(oldDcu.isEmpty());

    p.writeForms();
    p.writeScript(kCounterScript);
    t().writeFile("Script/script.dcu", oldDcu);
    ASSERT_EQ(p.start(), InitOutcome::Ready);
    // "main block" comes from kCounterScript. The old compiled form would have shown 'old compiled
    // form', so the source was compiled and run.
    EXPECT_EQ(p.shown().value(0), "main block");
    EXPECT_EQ(ReadAll(t().folder() + "Script/script.dcu"), oldDcu); // not a debug run
    p.stop();

    ScriptProject debug;
    debug.writeForms();
    debug.writeScript(kCounterScript);
    debug.t.writeFile("Script/script.dcu", oldDcu);
    debug.t.engine().DebugMode = true;
    ASSERT_EQ(debug.start(), InitOutcome::Ready);
    // With debug mode on and both files present, the .dcu is replaced by the compile of the
    // current source.
    EXPECT_NE(ReadAll(debug.t.folder() + "Script/script.dcu"), oldDcu);
}

TEST_F(ScriptHostTest, DamagedOrForeignCompiledFormIsACompileErrorInTheBox)
{
    // A compiled form that names a routine this engine does not register.
    pascal::Engine foreign;
    // The routine's body returns an empty Value. Only its registration matters, so that the
    // compiled program refers to a routine that the project's engine lacks.
    ASSERT_TRUE(foreign.addFunction("procedure DesignerOnly(x: Integer)", [](pascal::HostCall &) { return pascal::Value(); }));
    ASSERT_TRUE(foreign.compile("begin DesignerOnly(1); end."));
    const QByteArray foreignDcu = foreign.saveCompiled();

    // The first half of the foreign compiled form, cut off in the middle.
    QByteArray truncated = foreignDcu.left(foreignDcu.size() / 2);
    QByteArray garbage(300, '\x5a');
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {{"foreign", foreignDcu}, {"truncated", truncated}, {"garbage", garbage}, {"empty", QByteArray()}};
    // Each case gets a fresh project whose Script folder holds only the given .dcu bytes.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptProject q;
        q.writeForms();
        q.t.writeFile("Script/script.dcu", c.bytes);
        ASSERT_EQ(q.start(), InitOutcome::Ready);
        const auto boxes = q.boxes("Script error");
        ASSERT_EQ(boxes.size(), 1u);
        // A compiled form has no source, so its load error carries the position 0:0.
        EXPECT_TRUE(boxes[0].text.endsWith(" at 0:0")) << qPrintable(boxes[0].text);
        // " at 0:0" is seven characters, so this requires some message text before it.
        EXPECT_GT(boxes[0].text.size(), 8);
        EXPECT_EQ(boxes[0].icon, MessageIcon::Error);
        EXPECT_TRUE(q.main()->isVisible());
        // A load failure must not touch the file, even when it is empty.
        EXPECT_EQ(ReadAll(q.t.folder() + "Script/script.dcu"), c.bytes);
    }
}

TEST_F(ScriptHostTest, ScriptSourceIsUtf8AndIncludesComeFromTheScriptFolder)
{
    p.writeForms();
    // The include file sits in the Script folder and is named without a path in the directive.
    t().writeFile("Script/greeting.inc", "const Greeting = 'Привет, ';\n");
    // This is written as raw bytes instead of through writeScript, so the file starts with exactly
    // the bytes given before the include directive.
    t().writeFile("Script/script.pas", "\xEF\xBB\xBF{$I greeting.inc}\nbegin\n  ShowMessage(Greeting + 'мир');\nend.\n");
    ASSERT_EQ(p.start(), InitOutcome::Ready);
    // The constant from the include and the literal in the source join into one correctly decoded
    // string.
    EXPECT_EQ(p.shown(), QStringList({QStringLiteral(u"Привет, мир")}));
}

} // namespace
