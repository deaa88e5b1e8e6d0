// The script classes over the services, as a project script uses them: TRegExp, TWord,
// TTurboSmsUa and TClickatellCom. The services' own cases are tested beside the services; these
// tests prove what a script sees: the registered members, their arguments and results, and
// their errors as script run-time errors.
#include "ScriptProject.h"

#include <QFile>

using namespace quorix;
using namespace quorix::test;

namespace {

// Runs a script's main block in a started project; what it showed, in order.
class ServiceScript {
public:
    QStringList run(const QString &source)
    {
        p.writeForms();
        p.writeScript(source);
        EXPECT_EQ(p.start(), InitOutcome::Ready);
        EXPECT_TRUE(p.host().registrationErrors().isEmpty()) << qPrintable(p.host().registrationErrors().join('\n'));
        EXPECT_TRUE(p.boxes("Script error").empty()) << qPrintable(p.boxes("Script error")[0].text);
        return p.shown();
    }
    // The text of the one run-time error box, empty when there was none.
    QString runtimeError()
    {
        const auto boxes = p.boxes("Script run-time error");
        EXPECT_LE(boxes.size(), 1u);
        return boxes.empty() ? QString() : boxes[0].text;
    }

    ScriptProject p;
};

// Joins a string list's lines with "|" after its count, so a script shows a whole list at once.
const char *kListText =
    "function L(S: TStrings): String;\n"
    "var i: Integer;\n"
    "begin\n"
    "  Result := IntToStr(S.Count);\n"
    "  for i := 0 to S.Count - 1 do Result := Result + '|' + S[i];\n"
    "end;\n";

TEST(ScriptRegExp, StepsThroughMatchesAndKeepsTheListWhenNothingMatches)
{
    ServiceScript s;
    const QStringList shown = s.run(QString::fromUtf8(kListText) +
        "var R: TRegExp; M: TStringList;\n"
        "begin\n"
        "  R := TRegExp.Create('(\\d+)-(\\d+)');\n"
        "  R.InputString := '10-20 and 30-40';\n"
        "  ShowMessage('next before exec ' + BoolToStr(R.ExecNext, True) + ' ' + L(R.Match));\n"
        "  ShowMessage('exec ' + BoolToStr(R.Exec, True) + ' ' + L(R.Match));\n"
        "  M := R.Match;\n"
        "  ShowMessage('next ' + BoolToStr(R.ExecNext, True) + ' ' + L(M));\n"
        "  ShowMessage('next ' + BoolToStr(R.ExecNext, True) + ' ' + L(R.Match));\n"
        "  R.InputString := 'no digits';\n"
        "  ShowMessage('input ' + R.InputString);\n"
        "  ShowMessage('exec ' + BoolToStr(R.Exec, True) + ' ' + L(R.Match));\n"
        "  R.InputString := '7-8';\n"
        "  ShowMessage('exec ' + BoolToStr(R.Exec, True) + ' ' + L(M));\n"
        "  R.Free;\n"
        "end.\n");
    EXPECT_EQ(shown, QStringList({
                         "next before exec False 0",
                         "exec True 3|10-20|10|20",
                         // The list read once is the object's own list and follows every step.
                         "next True 3|30-40|30|40",
                         "next False 3|30-40|30|40",
                         "input no digits",
                         "exec False 3|30-40|30|40",
                         "exec True 3|7-8|7|8",
                     }));
    EXPECT_EQ(s.runtimeError(), "");
}

TEST(ScriptRegExp, CaseCyrillicEmptyMatchesAndOptionalGroups)
{
    ServiceScript s;
    const QStringList shown = s.run(QString::fromUtf8(kListText) +
        "procedure All(const Pattern, Input: String);\n"
        "var R: TRegExp; Text: String;\n"
        "begin\n"
        "  R := TRegExp.Create(Pattern);\n"
        "  try\n"
        "    R.InputString := Input;\n"
        "    Text := Pattern + ' on ' + Input + ':';\n"
        "    if R.Exec then\n"
        "      repeat Text := Text + ' [' + L(R.Match) + ']'; until not R.ExecNext;\n"
        "    ShowMessage(Text);\n"
        "  finally\n"
        "    R.Free;\n"
        "  end;\n"
        "end;\n"
        "begin\n"
        "  All('abc', 'ABC');\n"
        "  All('abc', 'xabcx');\n"
        "  All('(\\w)(\\w*)', 'Привет, мир');\n"
        "  All('привет', 'Привет');\n"
        "  All('x*', 'axb');\n"
        "  All('(a)|(b)', 'ba');\n"
        "end.\n");
    EXPECT_EQ(shown, QStringList({
                         "abc on ABC:",
                         "abc on xabcx: [1|abc]",
                         QStringLiteral(u"(\\w)(\\w*) on Привет, мир: [3|Привет|П|ривет] [3|мир|м|ир]"),
                         QStringLiteral(u"привет on Привет:"),
                         // Empty matches advance: the loop ends.
                         "x* on axb: [1|] [1|x] [1|] [1|]",
                         // A group that took no part gives an empty line.
                         "(a)|(b) on ba: [3|b||b] [3|a|a|]",
                     }));
    EXPECT_EQ(s.runtimeError(), "");
}

TEST(ScriptRegExp, InvalidAndPathologicalPatternsAreRunTimeErrors)
{
    ServiceScript s;
    const QStringList shown = s.run(
        "var R: TRegExp;\n"
        "begin\n"
        "  R := TRegExp.Create('(a+)+$');\n"
        "  R.InputString := 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab';\n"
        "  try\n"
        "    R.Exec;\n"
        "    ShowMessage('no error');\n"
        "  except\n"
        "    on E: Exception do ShowMessage('stopped: ' + E.Message);\n"
        "  end;\n"
        "  R.Free;\n"
        "  R := TRegExp.Create('(\\d+');\n"
        "  ShowMessage('created');\n"
        "  R.InputString := '12';\n"
        "  R.Exec;\n"
        "  ShowMessage('not reached');\n"
        "end.\n");
    ASSERT_EQ(shown.size(), 2) << qPrintable(shown.join('\n'));
    EXPECT_TRUE(shown[0].startsWith("stopped: The regular expression \"(a+)+$\" gave up")) << qPrintable(shown[0]);
    // The invalid pattern fails at Exec, not at Create, and stops the main block there.
    EXPECT_EQ(shown[1], "created");
    const QString error = s.runtimeError();
    EXPECT_TRUE(error.startsWith("Invalid regular expression \"(\\d+\": ")) << qPrintable(error);
    EXPECT_TRUE(error.contains("at offset 4")) << qPrintable(error);
    EXPECT_TRUE(error.contains("Position: Script/script.pas:15:")) << qPrintable(error);
}

TEST(ScriptRegExp, AFreedObjectIsAnErrorNotACrash)
{
    ServiceScript s;
    const QStringList shown = s.run(
        "var R: TRegExp; M: TStringList;\n"
        "begin\n"
        "  R := TRegExp.Create('a');\n"
        "  R.InputString := 'a';\n"
        "  R.Exec;\n"
        "  M := R.Match;\n"
        "  R.Free;\n"
        "  ShowMessage('freed');\n"
        "  R.Exec;\n"
        "end.\n");
    EXPECT_EQ(shown, QStringList({"freed"}));
    const QString error = s.runtimeError();
    EXPECT_TRUE(error.startsWith("Access violation: the TRegExp object does not exist")) << qPrintable(error);
    EXPECT_TRUE(error.contains("Exception class: EAccessViolation")) << qPrintable(error);
}

} // namespace
