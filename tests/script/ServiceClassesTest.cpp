// The script classes over the services, as a project script uses them: TRegExp, TWord,
// TTurboSmsUa and TClickatellCom. The services' own cases are tested beside the services; these
// tests prove what a script sees: the registered members, their arguments and results, and
// their errors as script run-time errors.
#include "FakeGateway.h"
#include "ScriptProject.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

using namespace quorix;
using namespace quorix::test;

namespace {

// Runs a script's main block in a started project; what it showed, in order.
class ServiceScript {
public:
    // Start-up problems are checked with EXPECT so the shown texts still come back for the test's
    // own comparison.
    QStringList run(const QString &source)
    {
        p.writeForms();
        p.writeScript(source);
        EXPECT_EQ(p.start(), InitOutcome::Ready);
        EXPECT_TRUE(p.host().registrationErrors().isEmpty()) << qPrintable(p.host().registrationErrors().join('\n'));
        // gtest builds the streamed message only when the check fails, that is, when at least one
        // box exists, so index 0 is valid there.
        EXPECT_TRUE(p.boxes("Script error").empty()) << qPrintable(p.boxes("Script error")[0].text);
        return p.shown();
    }
    // The text of the one run-time error box, empty when there was none.
    QString runtimeError()
    {
        // More than one run-time box fails the test. The first box's text is returned, or an empty
        // string when there is none.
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
    // The pattern has two groups, so a match list holds three lines: the whole match, then each
    // group.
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
    // ExecNext before any Exec finds nothing and leaves the list empty (count 0). Later, neither a
    // failed ExecNext, a new InputString nor a failed Exec clears the list, which keeps the last
    // match until a new one replaces it.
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
    // All runs Exec once, then ExecNext until it fails, and shows every match list in one line.
    // try/finally frees R even if matching raises.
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
    // Matching is case-sensitive, including for Cyrillic ('abc' on 'ABC', 'привет' on 'Привет'),
    // and \w takes Cyrillic letters. 'x*' on 'axb' yields four matches: an empty one at 0, 'x',
    // and empty ones at 2 and 3. Each has count 1 because the pattern has no groups.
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
    // The first pattern is caught by the script's own except block, so it shows a message. The
    // second is invalid, and nothing catches it, so it ends the main block.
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
    // Exactly two texts are expected: the caught error and 'created'. 'not reached' must be
    // missing.
    ASSERT_EQ(shown.size(), 2) << qPrintable(shown.join('\n'));
    EXPECT_TRUE(shown[0].startsWith("stopped: The regular expression \"(a+)+$\" gave up")) << qPrintable(shown[0]);
    // The invalid pattern fails at Exec, not at Create, and stops the main block there.
    EXPECT_EQ(shown[1], "created");
    const QString error = s.runtimeError();
    // The script sees the pattern as (\d+ with the group left open. It is four characters long, so
    // offset 4 is its end.
    EXPECT_TRUE(error.startsWith("Invalid regular expression \"(\\d+\": ")) << qPrintable(error);
    EXPECT_TRUE(error.contains("at offset 4")) << qPrintable(error);
    EXPECT_TRUE(error.contains("Position: Script/script.pas:15:")) << qPrintable(error);
}

TEST(ScriptRegExp, AFreedObjectIsAnErrorNotACrash)
{
    ServiceScript s;
    // M keeps the match list after R is freed. The second Exec on the freed R must raise a script
    // error.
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
    // The freed-object error is raised as EAccessViolation, which the run-time box names in its
    // class line.
    EXPECT_TRUE(error.contains("Exception class: EAccessViolation")) << qPrintable(error);
}

// ---- SMS gateways ----

class ScriptSms : public ::testing::Test {
protected:
    // One fake gateway serves every test in the suite. It is created once here and deleted after
    // the last test.
    static void SetUpTestSuite() { gateway = new FakeGateway; }
    static void TearDownTestSuite()
    {
        delete gateway;
        gateway = nullptr;
    }
    void SetUp() override
    {
        // A gateway that failed to start would make every request fail, so its own error is
        // printed instead.
        ASSERT_TRUE(gateway->ok()) << gateway->error().toStdString();
        // Requests left over from earlier tests are dropped, so each test counts only its own.
        // Then settings.ini, written before run() starts the project, points both services and the
        // CA file at the fake gateway.
        gateway->takeRequests();
        // The gateways' addresses and the test CA come from settings.ini.
        s.p.t.writeFile("settings.ini", ("[SMS]\nTurboSmsEndpoint=" + gateway->baseUrl() + "/api/soap.html\n"
                                         "ClickatellAddress=" + gateway->baseUrl() + "\n"
                                         "CaFile=" + gateway->caFile() + "\n").toUtf8());
    }

    static FakeGateway *gateway;
    ServiceScript s;
};

FakeGateway *ScriptSms::gateway = nullptr;

// The quoted SOAPAction header value for one operation; for example, "Auth" gives the Turbo
// namespace followed by /Auth, in double quotes.
QString Soap(const char *operation) { return QStringLiteral("\"http://turbosms.in.ua/api/Turbo/%1\"").arg(QLatin1String(operation)); }

TEST_F(ScriptSms, TurboSmsFromAScriptAnswersErrorDialogsAndConnected)
{
    const QByteArray success = QStringLiteral(u"Вы успешно авторизировались").toUtf8();
    // Answers are handed out in request order. Only the eight calls that reach the gateway take
    // one, so the three calls made before Auth consume none.
    gateway->queue({
        TurboSmsAnswer("Auth", "<AuthResult>" + success + "</AuthResult>",
                       {{QStringLiteral("Set-Cookie"), QStringLiteral("ASP.NET_SessionId=s1; path=/")}}),
        TurboSmsAnswer("SendSMS", "<ResultArray>sent</ResultArray>"),
        TurboSmsAnswer("SendSMS", "<ResultArray>sent</ResultArray><ResultArray>id-1</ResultArray>"),
        TurboSmsAnswer("SendSMS", "<ResultArray>a</ResultArray><ResultArray>b</ResultArray><ResultArray>c</ResultArray>"),
        TurboSmsAnswer("GetCreditBalance", "<GetCreditBalanceResult>12.5</GetCreditBalanceResult>"),
        TurboSmsAnswer("GetMessageStatus", "<GetMessageStatusResult>delivered</GetMessageStatusResult>"),
        TurboSmsAnswer("Auth", QStringLiteral(u"<AuthResult>Неверный пароль</AuthResult>").toUtf8()),
        TurboSmsFault("Login failed"),
    });
    // Errors from these calls appear as plain messages shown by the class itself, and the call
    // returns an empty string. The script therefore runs to the end, and no run-time box appears.
    const QStringList shown = s.run(
        "var S: TTurboSmsUa;\n"
        "begin\n"
        "  S := TTurboSmsUa.Create;\n"
        "  ShowMessage('created ' + BoolToStr(S.Connected, True));\n"
        "  ShowMessage('[' + S.SendSMS('Shop', '+380501234567', 'text') + ']');\n"
        "  ShowMessage('[' + S.GetBalance + ']');\n"
        "  ShowMessage('[' + S.GetMessageStatus('id-0') + ']');\n"
        "  ShowMessage(S.Auth('логин', 'p&w<'));\n"
        "  ShowMessage('auth ' + BoolToStr(S.Connected, True));\n"
        "  ShowMessage('[' + S.SendSMS('Shop', '+380501234567', 'Заказ №5 & готов') + ']');\n"
        "  ShowMessage('[' + S.SendSMS('Shop', '+380501234567', 'two') + ']');\n"
        "  ShowMessage('[' + S.SendSMS('Shop', '+380501234567', 'three') + ']');\n"
        "  ShowMessage(S.GetBalance);\n"
        "  ShowMessage(S.GetMessageStatus('id-1'));\n"
        "  ShowMessage(S.Auth('логин', 'wrong'));\n"
        "  ShowMessage('wrong ' + BoolToStr(S.Connected, True));\n"
        "  ShowMessage('[' + S.Auth('логин', 'x') + '] ' + BoolToStr(S.Connected, True));\n"
        "  S.Free;\n"
        "end.\n");
    const QString notConnected = QStringLiteral("ENotConnected. no session with the gateway: call Auth first");
    // SendSMS joins the ResultArray entries with commas when there are one or two; the answer with
    // three entries gives an empty string. A rejected Auth returns the gateway's text and leaves
    // Connected false, and a SOAP fault is shown as a message.
    EXPECT_EQ(shown, QStringList({
                         "created False",
                         // Nothing sent before Auth: each operation shows its own message.
                         QStringLiteral(u"Ошибка отправки SMS. \"%1\".").arg(notConnected),
                         "[]",
                         QStringLiteral(u"Ошибка получения баланса. \"%1\".").arg(notConnected),
                         "[]",
                         QStringLiteral(u"Ошибка получения статуса сообщения. \"%1\".").arg(notConnected),
                         "[]",
                         QStringLiteral(u"Вы успешно авторизировались"),
                         "auth True",
                         "[sent]",
                         "[sent,id-1]",
                         "[]",
                         "12.5",
                         "delivered",
                         QStringLiteral(u"Неверный пароль"),
                         "wrong False",
                         QStringLiteral(u"Ошибка авторизации: \"ESoapFault. Login failed\"."),
                         "[] False",
                     }));
    EXPECT_EQ(s.runtimeError(), "");

    const auto requests = gateway->takeRequests();
    // Auth, the three sends, balance, status, and two more Auth calls: eight requests in all.
    ASSERT_EQ(requests.size(), 8u);
    const char *ns = "<NS1:%1 xmlns:NS1=\"http://turbosms.in.ua/api/Turbo\">";
    // The login goes into the envelope as UTF-8 text. The '&' and '<' in the password are escaped
    // as XML entities.
    EXPECT_EQ(requests[0].headers.value("soapaction"), Soap("Auth"));
    EXPECT_EQ(requests[0].body.toStdString(),
              TurboSmsEnvelope(QString::fromLatin1(ns).arg("Auth").toUtf8()
                               + QStringLiteral(u"<login xsi:type=\"xsd:string\">логин</login>"
                                                "<password xsi:type=\"xsd:string\">p&amp;w&lt;</password>"
                                                "</NS1:Auth>").toUtf8()));
    EXPECT_EQ(requests[1].headers.value("soapaction"), Soap("SendSMS"));
    // The session cookie from the first Auth answer is sent back as name=value only; its path
    // attribute is dropped.
    EXPECT_EQ(requests[1].headers.value("cookie"), "ASP.NET_SessionId=s1");
    // The SMS text is escaped the same way, and the body always carries a wappush element, empty
    // here.
    EXPECT_EQ(requests[1].body.toStdString(),
              TurboSmsEnvelope(QString::fromLatin1(ns).arg("SendSMS").toUtf8()
                               + QStringLiteral(u"<sender xsi:type=\"xsd:string\">Shop</sender>"
                                                "<destination xsi:type=\"xsd:string\">+380501234567</destination>"
                                                "<text xsi:type=\"xsd:string\">Заказ №5 &amp; готов</text>"
                                                "<wappush xsi:type=\"xsd:string\"></wappush>"
                                                "</NS1:SendSMS>").toUtf8()));
    EXPECT_EQ(requests[4].headers.value("soapaction"), Soap("GetCreditBalance"));
    // GetCreditBalance has no arguments, so its operation element is self-closing.
    EXPECT_EQ(requests[4].body.toStdString(),
              TurboSmsEnvelope("<NS1:GetCreditBalance xmlns:NS1=\"http://turbosms.in.ua/api/Turbo\"/>"));
    EXPECT_EQ(requests[5].headers.value("soapaction"), Soap("GetMessageStatus"));
    EXPECT_EQ(requests[5].body.toStdString(),
              TurboSmsEnvelope(QString::fromLatin1(ns).arg("GetMessageStatus").toUtf8()
                               + "<MessageId xsi:type=\"xsd:string\">id-1</MessageId></NS1:GetMessageStatus>"));
    // The two later Auth calls go out even though a session already exists.
    EXPECT_EQ(requests[6].headers.value("soapaction"), Soap("Auth"));
    EXPECT_EQ(requests[7].headers.value("soapaction"), Soap("Auth"));
}

TEST_F(ScriptSms, ClickatellFormPostsFromAScriptAndHttpErrorsAsRunTimeErrors)
{
    // The answer keeps FakeGateway's default status and carries the given text as its body.
    auto body = [](const char *text) {
        FakeGateway::Answer a;
        a.body = text;
        return a;
    };
    FakeGateway::Answer busy;
    busy.status = 503;
    busy.body = "busy";
    // Six answers, one for each request. The last is the 503 that ends the script.
    gateway->queue({body("ID: 5c1a"), body("ID: 5c1b"), body("Credit: 10.5"), body("ID: 5c1a Status: 004"),
                    body("ERR: 001, Authentication failed"), busy});
    const QStringList shown = s.run(
        "var C: TClickatellCom;\n"
        "begin\n"
        "  C := TClickatellCom.Create;\n"
        "  ShowMessage(C.SendSMS('user', 'p@ss word', '3210', '380501234567', 'Привет, мир!'));\n"
        "  ShowMessage(C.SendSMS('user', 'pw', '3210', '380501234567', 'Hi', 'Shop'));\n"
        "  ShowMessage(C.GetBalance('user', 'pw', '3210'));\n"
        "  ShowMessage(C.GetMessageStatus('user', 'pw', '3210', '5c1a'));\n"
        "  ShowMessage(C.GetBalance('user', 'bad', '3210'));\n"
        "  ShowMessage(C.GetBalance('user', 'pw', '3210'));\n"
        "  ShowMessage('not reached');\n"
        "end.\n");
    EXPECT_EQ(shown, QStringList({"ID: 5c1a", "ID: 5c1b", "Credit: 10.5", "ID: 5c1a Status: 004",
                                  "ERR: 001, Authentication failed"}));
    const QString error = s.runtimeError();
    // The error names the service, the full request URL, the status and the answer body, and ends
    // its first line with CR like every run-time box.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Clickatell: %1/http/getbalance answered with HTTP status 503: busy\r")
                                     .arg(gateway->baseUrl())))
        << qPrintable(error);
    EXPECT_TRUE(error.contains("Position: Script/script.pas:9:")) << qPrintable(error);

    const auto requests = gateway->takeRequests();
    // Every call is a form POST. Reserved characters in the password and the UTF-8 text are
    // percent-encoded, spaces become '+', and from is added only when the sender argument is
    // given.
    ASSERT_EQ(requests.size(), 6u);
    const struct {
        const char *path;
        QByteArray body;
    } expected[] = {
        {"/http/sendmsg", "user=user&password=p%40ss+word&api_id=3210&to=380501234567&text="
                          "%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82%2C+%D0%BC%D0%B8%D1%80%21"},
        {"/http/sendmsg", "user=user&password=pw&api_id=3210&to=380501234567&text=Hi&from=Shop"},
        {"/http/getbalance", "user=user&password=pw&api_id=3210"},
        {"/http/querymsg", "user=user&password=pw&api_id=3210&apimsgid=5c1a"},
        {"/http/getbalance", "user=user&password=bad&api_id=3210"},
        {"/http/getbalance", "user=user&password=pw&api_id=3210"},
    };
    // The index is streamed so that a failure names the request that differs.
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].path, expected[i].path) << i;
        EXPECT_EQ(requests[i].body, expected[i].body) << i;
    }
}

// ---- Word documents ----

// Runs a program and gives its standard output; a failed test names what went wrong.
QByteArray RunProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // The wait is 180000 ms, that is, 180 seconds, and is long enough for a LibreOffice
    // conversion.
    const bool finished = process.waitForFinished(180000);
    // One check covers a timeout, a crash and a nonzero exit, and its message includes the command
    // and its standard error.
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
        << process.readAllStandardError().toStdString();
    // Standard output is returned even when the check failed, so callers still get whatever was
    // printed.
    return process.readAllStandardOutput();
}

// The python-docx helper of the Word tests: makes letters and reads documents back.
QByteArray DocxTool(const QStringList &arguments)
{
    // The helper's script path comes from the QUORIX_DOCX_TOOL build macro and is passed to
    // python3 before the helper's own arguments.
    return RunProgram(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(QUORIX_DOCX_TOOL)} + arguments);
}

// Output that is not JSON gives an empty object, so the checks that follow fail instead of
// crashing.
QJsonObject Dump(const QString &file) { return QJsonDocument::fromJson(DocxTool({"dump", file})).object(); }

// Collects the strings of a JSON array. When a field is given, each element is an object and that
// field's string is taken.
QStringList Texts(const QJsonValue &array, const char *field = nullptr)
{
    QStringList out;
    for (const auto &v : array.toArray())
        out << (field ? v.toObject()[QLatin1String(field)].toString() : v.toString());
    return out;
}

class ScriptWord : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Each test starts from a freshly made letter.docx in its own temporary folder.
        DocxTool({"letter", path("letter.docx")});
        ASSERT_TRUE(QFile::exists(path("letter.docx")));
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    // The script text with {dir} standing for the test's folder.
    QString script(QString source) const { return source.replace("{dir}", dir.path()); }

    // QTemporaryDir removes the folder when the fixture is destroyed.
    QTemporaryDir dir;
    // Declared after dir, so it is destroyed first: the project's session stops before the folder
    // is removed.
    ServiceScript s;
};

TEST_F(ScriptWord, ScriptFillsALetterThatOtherProgramsReadBack)
{
    // The Cyrillic placeholders and texts come from the letter that the helper generates.
    const QStringList shown = s.run(script(
        "var W: TWord; T: String;\n"
        "begin\n"
        "  W := TWord.Create;\n"
        "  W.Open('{dir}/letter.docx');\n"
        "  ShowMessage(IntToStr(W.DocumentsCount) + ' ' + W.GetDocumentName(1) + ' ' + BoolToStr(W.Visible, True));\n"
        "  T := W.ActiveDocumentText;\n"
        "  ShowMessage(T);\n"
        "  ShowMessage(BoolToStr(W.FindAndReplace('{Name}', 'Иван Петров'), True));\n"
        "  ShowMessage(BoolToStr(W.FindAndReplace('{Date}', '01.02.2026', False), True));\n"
        "  ShowMessage(BoolToStr(W.FindAndReplace('{Item}', 'Стол'), True));\n"
        "  ShowMessage(BoolToStr(W.FindAndReplace('{Company}', 'ООО Ромашка'), True));\n"
        "  ShowMessage(BoolToStr(W.FindAndReplace('{Missing}', 'x'), True));\n"
        "  W.RangeInsertBefore('[A]');\n"
        "  W.SetRange(1, 2);\n"
        "  W.RangeInsertAfter('[B]');\n"
        "  W.Insert('<', Pos('Дата', W.ActiveDocumentText) - 1);\n"
        "  W.InsertBefore('Начало' + #13);\n"
        "  W.InsertAfter(#13 + 'Конец');\n"
        "  W.SaveAs('{dir}/filled.docx');\n"
        "  ShowMessage(W.GetDocumentName(1));\n"
        "  W.ActiveDocumentClose;\n"
        "  ShowMessage(IntToStr(W.DocumentsCount));\n"
        "  W.Quit;\n"
        "  W.Free;\n"
        "end.\n"));
    EXPECT_EQ(s.runtimeError(), "");
    // DocumentsCount is 1 after Open, and Visible defaults to False. FindAndReplace returns False
    // for a placeholder that is not in the document. After SaveAs the document takes the new
    // file's name, and closing it leaves 0 open.
    EXPECT_EQ(shown, QStringList({
                         "1 letter.docx False",
                         // The whole body, paragraphs ended by CR, cells by CR BEL.
                         QStringLiteral(u"Уважаемый {Name}, добрый день!\r"
                                        "Дата: {Date}. Повторим дату: {Date}.\r"
                                        "Товар\r\aСумма\r\a\r\a{Item}\r\a{Amount}\r\a\r\a"
                                        "С уважением,\r"),
                         "True", "True", "True", "True", "False",
                         "filled.docx",
                         "0",
                     }));

    const QString out = path("filled.docx");
    const QJsonObject dump = Dump(out);
    // Paragraph texts of the saved body, in order, read back by the python-docx helper.
    const QStringList paragraphs = Texts(dump["paragraphs"], "text");
    ASSERT_GE(paragraphs.size(), 4) << qPrintable(paragraphs.join('\n'));
    // Both InsertBefore and InsertAfter added a CR, so each of their texts became a paragraph of
    // its own.
    EXPECT_EQ(paragraphs[0], QStringLiteral(u"Начало"));
    // The placeholder split over three runs is replaced; the range inserts before SetRange
    // went to position 0, the one after it behind the "A" of "[A]".
    EXPECT_EQ(paragraphs[1], QStringLiteral(u"[A[B]]Уважаемый Иван Петров, добрый день!"));
    // ReplaceAll false replaced the first date only.
    EXPECT_EQ(paragraphs[2], QStringLiteral(u"<Дата: 01.02.2026. Повторим дату: {Date}."));
    // Pos is 1-based, so Pos('Дата', …) - 1 is the 0-based offset just before "Дата", which is
    // where '<' in the third paragraph went.
    EXPECT_EQ(paragraphs.last(), QStringLiteral(u"Конец"));
    const QJsonArray table = dump["tables"].toArray()[0].toArray();
    // The second table row shows that FindAndReplace reached table cells, while {Amount}, which
    // was never replaced, is still there.
    EXPECT_EQ(Texts(table[1]), QStringList({QStringLiteral(u"Стол"), "{Amount}"}));
    // The header text was replaced too: the replacement works beyond the body.
    EXPECT_EQ(Texts(dump["header"]), QStringList({QStringLiteral(u"ООО Ромашка — письмо")}));
    // unzip -p prints one part of the .docx archive to standard output without extracting it.
    const QString xml = QString::fromUtf8(RunProgram("unzip", {"-p", out, "word/document.xml"}));
    // The replaced name sits whole in a single text run, and no piece of the split placeholder
    // remains.
    EXPECT_TRUE(xml.contains(QStringLiteral(u">Иван Петров</w:t>"))) << qPrintable(xml);
    EXPECT_FALSE(xml.contains("{Na"));

    // LibreOffice reads the saved file with the replaced text.
    const QString soffice = QStandardPaths::findExecutable("soffice");
    // The skip comes after every earlier check has already run, so only the LibreOffice read-back
    // depends on the program being installed.
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    // A separate profile inside the temporary folder keeps the conversion away from any user
    // profile. The text output goes to the txt folder.
    RunProgram(soffice, {"--headless", "--norestore", "-env:UserInstallation=file://" + path("profile"),
                         "--convert-to", "txt:Text (encoded):UTF8", "--outdir", path("txt"), out});
    // LibreOffice names the converted file after the input, with the .txt extension.
    QFile txt(path("txt/filled.txt"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(txt.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral(u"Уважаемый Иван Петров, добрый день!"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral(u"Стол"))) << qPrintable(text);
}

TEST_F(ScriptWord, DocumentsTemplatesFilesAndErrorsFromAScript)
{
    // The helper turns the letter into a .dotx template and makes part.docx to insert later.
    DocxTool({"template", path("letter.docx"), path("letter.dotx")});
    DocxTool({"insert", path("part.docx")});
    {
        // A file with a .docx name but plain-text content, which Open must reject.
        QFile bad(path("text.docx"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("just text");
    }
    // Attempt catches each call's exception and shows its message, so the script goes on. Only the
    // final Open has no handler and ends the script.
    const QStringList shown = s.run(script(
        "var W: TWord;\n"
        "procedure Attempt(const What: String);\n"
        "begin\n"
        "  try\n"
        "    if What = 'text' then ShowMessage(W.ActiveDocumentText)\n"
        "    else if What = 'save' then W.SaveAs('{dir}/letter.docx')\n"
        "    else if What = 'name' then ShowMessage(W.GetDocumentName(7))\n"
        "    else if What = 'close' then W.ActiveDocumentClose;\n"
        "  except\n"
        "    on E: Exception do ShowMessage(What + ': ' + E.Message);\n"
        "  end;\n"
        "end;\n"
        "begin\n"
        "  W := TWord.Create;\n"
        "  Attempt('text');\n"
        "  Attempt('close');\n"
        "  W.AddDocument;\n"
        "  W.AddTemplate('{dir}/letter.dotx');\n"
        "  ShowMessage(IntToStr(W.DocumentsCount) + ' ' + W.GetDocumentName(1) + ' ' + W.GetDocumentName(2));\n"
        "  Attempt('name');\n"
        "  W.ActivateDocument(1);\n"
        "  W.InsertAfter('Привет');\n"
        "  W.InsertFile('{dir}/part.docx');\n"
        "  ShowMessage(W.ActiveDocumentText);\n"
        "  W.SaveAs('{dir}/new.docx');\n"
        "  W.Open('{dir}/letter.docx', True);\n"
        "  ShowMessage(IntToStr(W.DocumentsCount) + ' ' + W.GetDocumentName(3));\n"
        "  Attempt('save');\n"
        "  W.Visible := True;\n"
        "  ShowMessage(BoolToStr(W.Visible, True));\n"
        "  W.SaveAs('{dir}/copy.docx');\n"
        "  W.Open('{dir}/text.docx');\n"
        "  ShowMessage('not reached');\n"
        "end.\n"));
    // With nothing open, reading text and closing both fail. New documents are named Document1 and
    // Document2, and a bad index reports how many are open. A document opened read-only cannot be
    // saved under its own name.
    EXPECT_EQ(shown, QStringList({
                         "text: Word: no document is open",
                         "close: Word: no document is open",
                         "2 Document1 Document2",
                         "name: Word: there is no document 7 (2 open)",
                         // The file went in at the selection: the end of the last insertion.
                         QStringLiteral(u"ПриветВставка один\rA\r\aB\r\a\r\aВставка два\r"),
                         "3 letter.docx",
                         QStringLiteral("save: Word: \"%1\" was opened read-only: save it under another name")
                             .arg(path("letter.docx")),
                         "True",
                     })) << qPrintable(shown.join("\n"));
    // An unreadable document stops the script with a run-time error naming the file.
    const QString error = s.runtimeError();
    // The error names the full path of the file that failed and says it is not a .docx.
    EXPECT_TRUE(error.contains(path("text.docx")) && error.contains("is not a Word document (.docx)"))
        << qPrintable(error);
    EXPECT_TRUE(error.contains("Position: Script/script.pas:32:")) << qPrintable(error);

    // "Привет" and the first inserted paragraph ended up in one paragraph of new.docx, because
    // InsertFile placed its content at the end of the previous insertion.
    EXPECT_EQ(Texts(Dump(path("new.docx"))["paragraphs"], "text"),
              QStringList({QStringLiteral(u"ПриветВставка один"), QStringLiteral(u"Вставка два")}));
    // Visible: the saved copy was opened with the desktop's handler.
    EXPECT_EQ(s.p.t.shell().opened, QStringList({QFileInfo(path("copy.docx")).canonicalFilePath()}));
}

} // namespace

