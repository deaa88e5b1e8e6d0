// The binding API seen from a small fake host: classes, members, events, global
// routines by declaration text, forms, scopes, calls by name and re-entrancy.
#include "pascal/Engine.h"

#include "pascal/Registry.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>

using namespace quorix::pascal;

// Declared in Qt's namespace so gtest finds it by argument-dependent lookup, and QString values
// show as quoted text in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// A plain host object the script reaches by pointer. onClick holds whatever script value is
// assigned to the OnClick event.
struct FakeControl {
    QString name;
    QString caption;
    int clicks = 0;
    QStringList items;
    Value onClick;
};

// Each test gets a fresh Engine. It has TForm, TFakeControl, global routines, an enum, a set, a
// constant and the Screen object registered. out collects script output, and calls records host
// callbacks in the order they ran.
class Host : public ::testing::Test {
protected:
    void SetUp() override
    {
        HostHooks h;
        h.write = [this](const QString& s) { out += s; };
        // Messages are prefixed with "[msg]" so they can be told apart from WriteLn text.
        h.showMessage = [this](const QString& s) { out += QStringLiteral("[msg]") + s + u'\n'; };
        engine.setHooks(h);
        FormatSettings fs;
        engine.setFormatSettings(fs);

        // addClass returns the ClassInfo that later member registrations attach to. The parent
        // class is named by text.
        ClassInfo* form = engine.addClass(QStringLiteral("TForm"), QStringLiteral("TComponent"));
        ASSERT_TRUE(engine.addProperty(form, QStringLiteral("Caption"), QStringLiteral("String"), getter(), setter()));
        ctl = engine.addClass(QStringLiteral("TFakeControl"), QStringLiteral("TComponent"));
        // The callback allocates a FakeControl and hands ownership to created, so it is freed with
        // the fixture. It records the call as name/className, which the first test expects as
        // "CREATE/TFakeControl".
        ASSERT_TRUE(engine.addConstructor(ctl, QStringLiteral("constructor Create(ACaption: String)"), [this](HostCall& c) {
            auto* f = new FakeControl;
            f->caption = c.args[0].str();
            created.emplace_back(f);
            calls << c.name + u'/' + c.className;
            return Value::fromObject(f, nullptr);
        }));
        ASSERT_TRUE(engine.addProperty(ctl, QStringLiteral("Caption"), QStringLiteral("String"), getter(), setter()));
        // Read-only: only a getter is given, so Clicks reports the counter that Click increments.
        ASSERT_TRUE(engine.addProperty(ctl, QStringLiteral("Clicks"), QStringLiteral("Integer"),
                                       [](void* p, const QString&, const QString&) { return Value::fromInt(static_cast<FakeControl*>(p)->clicks); }));
        ASSERT_TRUE(engine.addMethod(ctl, QStringLiteral("procedure Click"), [this](HostCall& c) {
            auto* f = static_cast<FakeControl*>(c.instance);
            ++f->clicks;
            calls << c.name;
            return Value();
        }));
        // b defaults to 5, so Sum(2) arrives with args[1] = 5 and is logged as "SUM(2,5)". The
        // result is returned as text such as "7". The declared Integer result lets the script
        // print Sum(2) + 1 as 8.
        ASSERT_TRUE(engine.addMethod(ctl, QStringLiteral("function Sum(a: Integer; b: Integer = 5): Integer"), [this](HostCall& c) {
            calls << QStringLiteral("%1(%2,%3)").arg(c.name).arg(c.args[0].i).arg(c.args[1].i);
            return Value::fromString(QString::number(c.args[0].i + c.args[1].i));   // text: the engine converts
        }));
        // A var parameter flows back by overwriting c.args[0]. The script's n goes from 21 to 42.
        ASSERT_TRUE(engine.addMethod(ctl, QStringLiteral("procedure Twice(var x: Integer)"), [](HostCall& c) {
            c.args[0] = Value::fromInt(c.args[0].i * 2);
            return Value();
        }));
        // One callback serves both read and write, and c.name tells which. On set, the list is
        // padded with empty strings up to the index. So writing Items[2] on an empty list leaves
        // Items[1] as "", and value() also gives "" for indexes out of range. The first test reads
        // b[0] as well as b.Items[2].
        ASSERT_TRUE(engine.addIndexedProperty(ctl, QStringLiteral("Items"), {QStringLiteral("Integer")}, QStringLiteral("String"),
                                              [this](HostCall& c) {
                                                  auto* f = static_cast<FakeControl*>(c.instance);
                                                  calls << c.name;
                                                  int i = int(c.args[0].i);
                                                  if (c.name == QLatin1String("ITEMS.SET")) {
                                                      while (f->items.size() <= i) f->items << QString();
                                                      f->items[i] = c.args[1].str();
                                                      return Value();
                                                  }
                                                  return Value::fromString(f->items.value(i));
                                              },
                                              false, true));
        // The event type must exist before addEvent names it. A non-procedural type such as
        // Integer is rejected, as DeclarationErrorsAreReported checks.
        ASSERT_TRUE(engine.addType(QStringLiteral("TNotifyEvent"), QStringLiteral("procedure(Sender: TObject) of object")));
        ASSERT_TRUE(engine.addEvent(ctl, QStringLiteral("OnClick"), QStringLiteral("TNotifyEvent"),
                                    [](void* p, const QString&, const QString&) { return static_cast<FakeControl*>(p)->onClick; },
                                    [](void* p, const QString&, const QString&, const Value& v) { static_cast<FakeControl*>(p)->onClick = v; }));

        ASSERT_TRUE(engine.addFunction(QStringLiteral("function SQLExecute(s: String): Variant"), [this](HostCall& c) {
            calls << c.name + u':' + c.args[0].str();
            return Value::fromInt(7);
        }));
        // Step defaults to 1. So Bump(n) and then Bump(n, 10) take n from 1 to 2 to 12.
        ASSERT_TRUE(engine.addFunction(QStringLiteral("procedure Bump(var n: Integer; Step: Integer = 1)"), [](HostCall& c) {
            c.args[0] = Value::fromInt(c.args[0].i + c.args[1].i);
            return Value();
        }));
        ASSERT_TRUE(engine.addFunction(QStringLiteral("function Greet(Name: String; Polite: Boolean = True): String"), [](HostCall& c) {
            return Value::fromString((c.args[1].b ? QStringLiteral("Dear ") : QString()) + c.args[0].str());
        }));
        // The message and the class name passed to raiseError come back in the script as an
        // EConvertError with that Message, as HostErrorsBecomeScriptExceptions shows.
        ASSERT_TRUE(engine.addFunction(QStringLiteral("function Fail(Msg: String): Integer"), [](HostCall& c) -> Value {
            raiseError(c.args[0].str(), QStringLiteral("EConvertError"));
        }));
        // Re-enters the running engine by routine name from inside a host call. An Empty result
        // maps to -1, which is what a skipped nested call prints.
        ASSERT_TRUE(engine.addFunction(QStringLiteral("function CallScript(Name: String; Arg: Integer): Integer"), [this](HostCall& c) {
            std::vector<Value> args{c.args[1]};
            Value r;
            EXPECT_TRUE(engine.call(c.args[0].str(), args, &r)) << qPrintable(engine.lastError().message);
            return r.type == VType::Empty ? Value::fromInt(-1) : r;
        }));
        ASSERT_TRUE(engine.addEnum(QStringLiteral("TFormulaKind"), QStringLiteral("fkNone, fkAverage, fkCount")));
        // The tab inside the list checks that tabs are accepted between set members.
        ASSERT_TRUE(engine.addSet(QStringLiteral("TGridOptions"), QStringLiteral("goA, goB,\tgoC")));
        ASSERT_TRUE(engine.addConst(QStringLiteral("MB_YESNO"), QStringLiteral("Integer"), Value::fromInt(4)));

        // Screen is a fixture member registered by address. The engine reads and writes its
        // caption through the shared getter and setter.
        screen.name = QStringLiteral("Screen");
        screen.caption = QStringLiteral("screen");
        ASSERT_TRUE(engine.addObject(QStringLiteral("Screen"), &screen, QStringLiteral("TFakeControl")));
    }

    // Shared by every Caption property. It logs the class and property name (a setter call shows
    // as "set TFakeControl.CAPTION") and always treats the instance as a FakeControl. That is why
    // forms in these tests are FakeControls too.
    HostGetter getter()
    {
        return [this](void* p, const QString& cls, const QString& prop) {
            calls << QStringLiteral("get %1.%2").arg(cls, prop);
            return Value::fromString(static_cast<FakeControl*>(p)->caption);
        };
    }
    HostSetter setter()
    {
        return [this](void* p, const QString& cls, const QString& prop, const Value& v) {
            calls << QStringLiteral("set %1.%2").arg(cls, prop);
            static_cast<FakeControl*>(p)->caption = v.str();
        };
    }

    // Reports which stage failed, with its position. ADD_FAILURE does not stop the test, so
    // callers wrap this in ASSERT_TRUE.
    bool runScript(const QString& src)
    {
        if (!engine.compile(src)) {
            ADD_FAILURE() << "compile: " << qPrintable(engine.lastError().position()) << " " << qPrintable(engine.lastError().message);
            return false;
        }
        if (!engine.run()) {
            ADD_FAILURE() << "run: " << qPrintable(engine.lastError().position()) << " " << qPrintable(engine.lastError().message);
            return false;
        }
        return true;
    }

    Engine engine;
    QString out;
    QStringList calls;
    ClassInfo* ctl = nullptr;
    FakeControl screen;
    // Owns the objects made by the script-side constructor, so they live until the fixture is torn
    // down.
    std::vector<std::unique_ptr<FakeControl>> created;
};

TEST_F(Host, MethodsPropertiesConstructorsAndDefaults)
{
    ASSERT_TRUE(runScript(QStringLiteral(
        "var b: TFakeControl; n: Integer;\n"
        "begin\n"
        "  b := TFakeControl.Create('first');\n"
        "  WriteLn(b.Caption);\n"
        "  b.Caption := 'second';\n"
        "  b.Click; b.Click;\n"
        "  WriteLn(b.Caption, ' ', b.Clicks, ' ', b.Sum(2) + 1, ' ', b.Sum(2, 3));\n"
        "  n := 21; b.Twice(n); WriteLn(n);\n"
        "  b[0] := 'zero'; b.Items[2] := 'two';\n"
        "  WriteLn(b[0], '|', b.Items[1], '|', b.Items[2]);\n"
        "  WriteLn(Screen.Caption);\n"
        "end.")));
    // Trace: "first" comes from the constructor and "second" from the setter. Clicks is 2,
    // Sum(2)+1 is 8 and Sum(2,3) is 5. Twice turns 21 into 42. Items[1] is the empty padding
    // between "zero" and "two". Screen's caption is "screen".
    EXPECT_EQ(out, QStringLiteral("first\nsecond 2 8 5\n42\nzero||two\nscreen\n"));
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]->clicks, 2);
    // Callback names arrive upper-cased ("CREATE", "SUM"), while the class name keeps its
    // registered case.
    EXPECT_TRUE(calls.contains(QStringLiteral("CREATE/TFakeControl")));
    EXPECT_TRUE(calls.contains(QStringLiteral("set TFakeControl.CAPTION")));
    EXPECT_TRUE(calls.contains(QStringLiteral("SUM(2,5)")));
    EXPECT_TRUE(calls.contains(QStringLiteral("ITEMS.SET")));
    EXPECT_TRUE(calls.contains(QStringLiteral("ITEMS.GET")));
}

TEST_F(Host, GlobalRoutinesByDeclarationText)
{
    ASSERT_TRUE(runScript(QStringLiteral(
        "var v: Variant; n: Integer;\n"
        "begin\n"
        "  v := SQLExecute('select 1');\n"
        "  n := 1; Bump(n); Bump(n, 10);\n"
        "  WriteLn(v, ' ', n, ' ', Greet('Ann'), ' ', Greet('Bob', False), ' ', MB_YESNO);\n"
        "  WriteLn(Ord(fkCount), ' ', goC in [goA, goC], ' ', goB in [goA]);\n"
        "end.")));
    // Greet('Ann') takes Polite's default True and gives "Dear Ann", while False gives plain
    // "Bob". Ord(fkCount) is 2, and Booleans print as TRUE and FALSE.
    EXPECT_EQ(out, QStringLiteral("7 12 Dear Ann Bob 4\n2 TRUE FALSE\n"));
    EXPECT_TRUE(calls.contains(QStringLiteral("SQLEXECUTE:select 1")));
}

TEST_F(Host, DeclarationErrorsAreReported)
{
    // Each registration fails and returns false: an unknown parameter type (the message names it),
    // a function with no name, and an event whose type is not procedural.
    EXPECT_FALSE(engine.addFunction(QStringLiteral("function Broken(a: NoSuchType): Integer"), [](HostCall&) { return Value(); }));
    EXPECT_TRUE(engine.lastError().message.contains(QStringLiteral("NoSuchType")));
    EXPECT_FALSE(engine.addFunction(QStringLiteral("function (a: Integer)"), [](HostCall&) { return Value(); }));
    EXPECT_FALSE(engine.addEvent(ctl, QStringLiteral("OnX"), QStringLiteral("Integer"), {}, {}));
}

TEST_F(Host, HostErrorsBecomeScriptExceptions)
{
    ASSERT_TRUE(runScript(QStringLiteral(
        "begin\n"
        "  try\n"
        "    Fail('from host');\n"
        "  except\n"
        "    on E: EConvertError do WriteLn('caught ', E.Message);\n"
        "  end;\n"
        "end.")));
    EXPECT_EQ(out, QStringLiteral("caught from host\n"));
    // Uncaught, the host error ends run with false. lastError keeps the host's message unchanged
    // and the line of the Fail call.
    ASSERT_TRUE(engine.compile(QStringLiteral("begin\n  Fail('uncaught');\nend.")));
    EXPECT_FALSE(engine.run());
    EXPECT_EQ(engine.lastError().message, QStringLiteral("uncaught"));
    EXPECT_EQ(engine.lastError().line, 2);
}

TEST_F(Host, EventsRunScriptProcedures)
{
    FakeControl button;
    button.caption = QStringLiteral("OK");
    ASSERT_TRUE(engine.addObject(QStringLiteral("Button1"), &button, QStringLiteral("TFakeControl")));
    ASSERT_TRUE(runScript(QStringLiteral(
        "var count: Integer;\n"
        "procedure ButtonClick(Sender: TObject);\n"
        "begin\n"
        "  count := count + 1;\n"
        "  WriteLn('clicked ', TFakeControl(Sender).Caption, ' ', count);\n"
        "end;\n"
        "begin\n"
        "  Button1.OnClick := ButtonClick;\n"
        "end.")));
    // Assigning a script procedure to the event stores a Proc value in the host object. The host
    // then fires it with callProc, passing Sender with its class so that TFakeControl(Sender)
    // resolves Caption.
    ASSERT_EQ(button.onClick.type, VType::Proc);
    for (int i = 0; i < 2; ++i) {
        std::vector<Value> args{Value::fromObject(&button, engine.findClass(QStringLiteral("TFakeControl")))};
        ASSERT_TRUE(engine.callProc(button.onClick, args)) << qPrintable(engine.lastError().message);
    }
    EXPECT_EQ(out, QStringLiteral("clicked OK 1\nclicked OK 2\n"));
    // count starts at 0 and keeps its value between event calls, so the second call prints 2.
    EXPECT_EQ(engine.global(QStringLiteral("count")).i, 2);
}

TEST_F(Host, CallByNameWritesBackVarArguments)
{
    ASSERT_TRUE(runScript(QStringLiteral(
        "procedure Inc3(var x: Integer; var s: String);\n"
        "begin\n"
        "  x := x + 3; s := s + '!';\n"
        "end;\n"
        "function Mul(a, b: Integer): Integer;\n"
        "begin\n"
        "  Result := a * b;\n"
        "end;\n"
        "var NotAProc: Integer;\n"
        "begin end.")));
    // call writes var results back into the vector: 4 becomes 7 and "hi" becomes "hi!". Names
    // match regardless of case ("inc3").
    std::vector<Value> args{Value::fromInt(4), Value::fromString(QStringLiteral("hi"))};
    ASSERT_TRUE(engine.call(QStringLiteral("inc3"), args));
    EXPECT_EQ(args[0].i, 7);
    EXPECT_EQ(args[1].str(), QStringLiteral("hi!"));
    // Arguments given as text convert to the declared types.
    std::vector<Value> m{Value::fromString(QStringLiteral("6")), Value::fromInt(7)};
    Value r;
    ASSERT_TRUE(engine.call(QStringLiteral("Mul"), m, &r));
    EXPECT_EQ(r.i, 42);
    // Missing names and names that are not routines do nothing.
    std::vector<Value> none;
    // r is preset to 99 to show that an unknown name still returns true but resets r to Empty.
    r = Value::fromInt(99);
    EXPECT_TRUE(engine.call(QStringLiteral("NoSuchProc"), none, &r));
    EXPECT_EQ(r.type, VType::Empty);
    EXPECT_TRUE(engine.call(QStringLiteral("NotAProc"), none, &r));
    // A variable is not a routine, and lookup ignores case, so "MUL" finds Mul.
    EXPECT_FALSE(engine.hasRoutine(QStringLiteral("NotAProc")));
    EXPECT_TRUE(engine.hasRoutine(QStringLiteral("MUL")));
}

TEST_F(Host, ReentrancyAndSkippedNestedHandler)
{
    ASSERT_TRUE(runScript(QStringLiteral(
        "var depth: Integer;\n"
        "function Square(x: Integer): Integer;\n"
        "begin\n"
        "  Result := x * x;\n"
        "end;\n"
        "procedure Handler(x: Integer);\n"
        "begin\n"
        "  depth := depth + 1;\n"
        "  WriteLn('handler ', depth, ' nested=', CallScript('Handler', x));\n"
        "end;\n"
        "begin\n"
        "  WriteLn(CallScript('Square', 9));\n"
        "end.")));
    // During the run, CallScript('Square', 9) re-enters the engine and gets back 81.
    EXPECT_EQ(out, QStringLiteral("81\n"));
    out.clear();
    std::vector<Value> args{Value::fromInt(1)};
    // The host calls Handler. Inside it, CallScript('Handler', x) tries to start Handler again
    // while it runs. The engine skips that call, r stays Empty and CallScript returns -1, so depth
    // rises only once.
    ASSERT_TRUE(engine.call(QStringLiteral("Handler"), args)) << qPrintable(engine.lastError().message);
    // The nested call of the running handler was skipped: it ran once.
    EXPECT_EQ(out, QStringLiteral("handler 1 nested=-1\n"));
    ASSERT_TRUE(engine.call(QStringLiteral("Handler"), args));
    // A second top-level call works again, and depth reaching 2 shows globals persist between
    // calls.
    EXPECT_EQ(engine.global(QStringLiteral("depth")).i, 2);
}

TEST_F(Host, FormsAddComponentsAndShadowing)
{
    FakeControl form1, form2, btn1, btn2, captionCtl, only2;
    form1.caption = QStringLiteral("Form One");
    form2.caption = QStringLiteral("Form Two");
    btn1.caption = QStringLiteral("btn of form1");
    btn2.caption = QStringLiteral("btn of form2");
    captionCtl.caption = QStringLiteral("control named Caption");
    only2.caption = QStringLiteral("only on form2");
    // The forms' class has its own Caption property, registered before the forms are added.
    ClassInfo* aform = engine.addClass(QStringLiteral("TAForm"), QStringLiteral("TForm"));
    ASSERT_TRUE(engine.addProperty(aform, QStringLiteral("Caption"), QStringLiteral("String"), getter(), setter()));
    ASSERT_TRUE(engine.addForm(QStringLiteral("Form1"), QStringLiteral("TAForm"), &form1,
                               {{QStringLiteral("Button1"), QStringLiteral("TFakeControl"), &btn1},
                                {QStringLiteral("Caption"), QStringLiteral("TFakeControl"), &captionCtl}}));
    // "button1" differs only in case from Form1's "Button1". The script resolves Form2.Button1 to
    // btn1, so component names are matched without regard to case.
    ASSERT_TRUE(engine.addForm(QStringLiteral("Form2"), QStringLiteral("TAForm"), &form2,
                               {{QStringLiteral("button1"), QStringLiteral("TFakeControl"), &btn2},
                                {QStringLiteral("Extra"), QStringLiteral("TFakeControl"), &only2}}));
    const ClassInfo* cls = engine.findClass(QStringLiteral("TAForm"));
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->parent, engine.findClass(QStringLiteral("TForm")));
    ASSERT_TRUE(runScript(QStringLiteral(
        "begin\n"
        "  WriteLn(Form1.Button1.Caption);\n"
        "  WriteLn(Form2.Button1.Caption);\n"
        "  WriteLn(Form2.Extra.Caption);\n"
        "  WriteLn(Form1.Caption);\n"
        "  Form2.Button1.Caption := 'changed';\n"
        "end.")));
    // Same-named components: the first added wins, also through Form2; a
    // component named like a property is shadowed by the property.
    EXPECT_EQ(out, QStringLiteral("btn of form1\nbtn of form1\nonly on form2\nForm One\n"));
    // The assignment through Form2.Button1 reached btn1, and btn2 was never touched.
    EXPECT_EQ(btn1.caption, QStringLiteral("changed"));
    EXPECT_EQ(btn2.caption, QStringLiteral("btn of form2"));
}

TEST_F(Host, RegisteredNamesHideStandardLibraryAndParentScopes)
{
    // The host registration replaces the standard IntToStr for this engine and, as shown below,
    // for child engines.
    ASSERT_TRUE(engine.addFunction(QStringLiteral("function IntToStr(V: Integer): String"), [](HostCall&) {
        return Value::fromString(QStringLiteral("host"));
    }));
    ASSERT_TRUE(runScript(QStringLiteral("begin WriteLn(IntToStr(5)); end.")));
    EXPECT_EQ(out, QStringLiteral("host\n"));

    Engine child;
    QString childOut;
    HostHooks h;
    h.write = [&childOut](const QString& s) { childOut += s; };
    child.setHooks(h);
    // Through its parent, the child sees the parent's registered routines (Greet, the IntToStr
    // override) and objects (Screen).
    child.setParent(&engine);
    ASSERT_TRUE(child.compile(QStringLiteral("begin WriteLn(Greet('Kid'), ' ', IntToStr(1), ' ', Screen.Caption); end.")))
        << qPrintable(child.lastError().message);
    ASSERT_TRUE(child.run()) << qPrintable(child.lastError().message);
    EXPECT_EQ(childOut, QStringLiteral("Dear Kid host screen\n"));
    // The script's own declarations hide registered names.
    ASSERT_TRUE(child.compile(QStringLiteral("function Greet(s: String): String; begin Result := 'own ' + s; end;\n"
                                             "begin WriteLn(Greet('x')); end.")));
    childOut.clear();
    ASSERT_TRUE(child.run());
    EXPECT_EQ(childOut, QStringLiteral("own x\n"));
}

TEST_F(Host, ChildScriptSeesParentScriptGlobals)
{
    // Globals and routines of the parent's compiled script become visible to a child after the
    // parent has run.
    ASSERT_TRUE(runScript(QStringLiteral(
        "var Memory: Double; Log: String;\n"
        "function Twice(x: Integer): Integer;\n"
        "begin\n"
        "  Result := x * 2;\n"
        "end;\n"
        "procedure Note(var s: String);\n"
        "begin\n"
        "  Log := Log + s + ';'; s := 'noted';\n"
        "end;\n"
        "begin Memory := 1.5; end.")));
    Engine child;
    QString childOut;
    HostHooks h;
    h.write = [&childOut](const QString& s) { childOut += s; };
    child.setHooks(h);
    child.setParent(&engine);
    // Trace: Memory is 1.5 + Twice(3) = 7.5. Note appends "calc;" to the parent's Log and writes
    // 'noted' back into the child's s through the var parameter. Memory:0:1 prints "7.5". The
    // parent's globals hold the new values afterwards.
    ASSERT_TRUE(child.compile(QStringLiteral(
        "var s: String;\n"
        "begin\n"
        "  Memory := Memory + Twice(3);\n"
        "  s := 'calc';\n"
        "  Note(s);\n"
        "  WriteLn(Memory:0:1, ' ', s, ' ', Log);\n"
        "end.")))
        << qPrintable(child.lastError().message);
    ASSERT_TRUE(child.run()) << qPrintable(child.lastError().message);
    EXPECT_EQ(childOut, QStringLiteral("7.5 noted calc;\n"));
    EXPECT_DOUBLE_EQ(engine.global(QStringLiteral("Memory")).d, 7.5);
    EXPECT_EQ(engine.global(QStringLiteral("Log")).str(), QStringLiteral("calc;"));
}

TEST_F(Host, NoRecompileWhileRunning)
{
    // Compiling from inside a host call during run is refused, with a message mentioning
    // "running". The script keeps going, printing FALSE and then "still here".
    ASSERT_TRUE(engine.addFunction(QStringLiteral("function Recompile: Boolean"), [this](HostCall&) {
        bool ok = engine.compile(QStringLiteral("begin end."));
        EXPECT_TRUE(engine.lastError().message.contains(QStringLiteral("running")));
        return Value::fromBool(ok);
    }));
    ASSERT_TRUE(runScript(QStringLiteral("begin WriteLn(Recompile); WriteLn('still here'); end.")));
    EXPECT_EQ(out, QStringLiteral("FALSE\nstill here\n"));
}

TEST_F(Host, CompileErrorsCarryPositions)
{
    // "  Screen." takes nine characters, so NoSuchMember starts at 1-based column 10. position()
    // formats it as "line:col".
    EXPECT_FALSE(engine.compile(QStringLiteral("begin\n  Screen.NoSuchMember := 1;\nend.")));
    EXPECT_EQ(engine.lastError().line, 2);
    EXPECT_EQ(engine.lastError().col, 10);
    EXPECT_TRUE(engine.lastError().compileError);
    EXPECT_EQ(engine.lastError().position(), QStringLiteral("2:10"));
}

} // namespace

namespace {

// Every routine declaration the engine's host registers parses: types the
// language does not know are registered first, as the host does with its classes.
TEST(HostDeclarations, AllParse)
{
    QFile f(QStringLiteral(QX_DATA_DIR "/host_declarations.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One declaration per line, and blank lines are dropped. More than 200 are expected.
    const QStringList decls = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(decls.size(), 200);
    Engine e;
    // Registered as an enum first, so findType finds it and the loop below does not turn it into a
    // class.
    ASSERT_TRUE(e.addEnum(QStringLiteral("TBestFitMode"), QStringLiteral("bfBoth, bfCells, bfHeader")));
    // Captures the type name after each colon and skips "array of". For "function F(a: array of
    // String; b: TFoo): Boolean" it yields String, TFoo and Boolean. Names findType does not know
    // are registered as TComponent classes, so every declaration can parse.
    static const QRegularExpression typeName(QStringLiteral(":\\s*(?:array of\\s+)?([A-Za-z_][A-Za-z0-9_]*)"));
    for (const QString& d : decls) {
        auto it = typeName.globalMatch(d);
        while (it.hasNext()) {
            QString t = it.next().captured(1);
            if (!e.registry().findType(t.toUpper())) e.addClass(t, QStringLiteral("TComponent"));
        }
    }
    // Every routine shares one counting callback. The script calls four of them (FileExists,
    // OpenFile, SelectDirectory with var d, ExtractFileName), so the count is 4.
    int calls = 0;
    for (const QString& d : decls)
        EXPECT_TRUE(e.addFunction(d, [&calls](HostCall&) { ++calls; return Value(); })) << qPrintable(d) << ": " << qPrintable(e.lastError().message);
    // A few of them in use, with defaults and var parameters.
    ASSERT_TRUE(e.compile(QStringLiteral(
        "var d: String; ok: Boolean;\n"
        "begin\n"
        "  ok := FileExists('x');\n"
        "  OpenFile('a.txt');\n"
        "  ok := SelectDirectory('Pick', '', d);\n"
        "  d := ExtractFileName('/a/b.txt');\n"
        "end.")))
        << qPrintable(e.lastError().message);
    ASSERT_TRUE(e.run()) << qPrintable(e.lastError().message);
    EXPECT_EQ(calls, 4);
}

} // namespace
