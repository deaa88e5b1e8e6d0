/*
 * Tests the TurboSmsUa and ClickatellCom SMS clients against one local FakeGateway HTTPS server
 * shared by the suite. Each test queues canned answers, calls the client, then reads back the
 * requests it sent. TurboSmsUa speaks SOAP. auth must succeed before sendSms, getBalance or
 * getMessageStatus send anything, and the Auth session cookie is sent with later requests. Its
 * failures become messages in ScriptedDialogs while the call returns an empty string.
 * ClickatellCom posts forms and returns a result holding either the gateway's answer text or an
 * error. SmsSettings, read from an ini file, supplies the addresses and the CA file that decides
 * which server certificates are accepted.
 */
#include "FakeGateway.h"
#include "ScriptedDialogs.h"

#include "core/IniFile.h"
#include "services/SmsGateways.h"

#include <gtest/gtest.h>

#include <memory>

using quorix::IniFile;
using quorix::services::ClickatellCom;
using quorix::services::SmsSettings;
using quorix::services::TurboSmsUa;
using quorix::test::FakeGateway;
using quorix::test::ScriptedDialogs;

namespace {

using quorix::test::TurboSmsEnvelope;

// Shorter local names for the shared TurboSMS helpers: the expected request envelope around an
// operation element, a queued SOAP answer for an operation with optional extra headers, and a SOAP
// fault.
std::string Envelope(const QByteArray &operationAndParameters) { return TurboSmsEnvelope(operationAndParameters); }
FakeGateway::Answer SoapAnswer(const QByteArray &operation, const QByteArray &content,
                               QMap<QString, QString> headers = {})
{
    return quorix::test::TurboSmsAnswer(operation, content, std::move(headers));
}
FakeGateway::Answer Fault(const QByteArray &text) { return quorix::test::TurboSmsFault(text); }

// Keeps a literal as raw bytes, so the UTF-8 Cyrillic in the source goes into expected bodies
// unchanged.
QByteArray Utf8(const char *text) { return QByteArray(text); }

class SmsGatewaysTest : public ::testing::Test {
protected:
    // One gateway serves every test in the suite, so SetUp checks that it started. It also drains
    // requests left by an earlier test, so each test's takeRequests sees only its own traffic.
    static void SetUpTestSuite() { gateway = new FakeGateway; }
    static void TearDownTestSuite()
    {
        delete gateway;
        gateway = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(gateway->ok()) << gateway->error().toStdString();
        gateway->takeRequests();
        // Settings belong to the fixture and are rebuilt for each test from the gateway's address
        // and CA file, so a test that points them elsewhere affects only itself.
        settings.turboSmsEndpoint = gateway->baseUrl() + QStringLiteral("/api/soap.html");
        settings.clickatellAddress = gateway->baseUrl();
        settings.caFile = gateway->caFile();
    }

    // Authorises a TurboSMS object against a gateway that answers with the success text.
    std::unique_ptr<TurboSmsUa> connectedTurboSms()
    {
        auto sms = std::make_unique<TurboSmsUa>(dialogs, settings);
        // The Auth answer sets a session cookie, which later tests expect back in the cookie
        // header without the path attribute. The login request is taken away so callers count only
        // their own requests.
        gateway->queue({SoapAnswer("Auth", "<AuthResult>" + TurboSmsUa::successText().toUtf8()
                                               + "</AuthResult>",
                                   {{QStringLiteral("Set-Cookie"),
                                     QStringLiteral("ASP.NET_SessionId=s1; path=/")}})});
        sms->auth(QStringLiteral("user"), QStringLiteral("secret"));
        gateway->takeRequests();
        return sms;
    }

    static FakeGateway *gateway;
    SmsSettings settings;
    ScriptedDialogs dialogs;
};

FakeGateway *SmsGatewaysTest::gateway = nullptr;

TEST_F(SmsGatewaysTest, AuthSendsTheEnvelopeAndConnectsOnTheExactSuccessText)
{
    TurboSmsUa sms(dialogs, settings);
    EXPECT_FALSE(sms.connected());
    gateway->queue({SoapAnswer("Auth", "<AuthResult>" + TurboSmsUa::successText().toUtf8()
                                           + "</AuthResult>")});
    // The credentials are escaped as XML text: &, < and > become entities and the double quote
    // becomes &quot;, while the single quote stays as it is, as the expected body shows.
    EXPECT_EQ(sms.auth(QStringLiteral("логин"), QStringLiteral("p&w<\"'>")),
              TurboSmsUa::successText());
    EXPECT_TRUE(sms.connected());
    EXPECT_TRUE(dialogs.messages.empty());

    const auto requests = gateway->takeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, QStringLiteral("/api/soap.html"));
    // The SOAPAction header is the TurboSMS namespace followed by the operation name, wrapped in
    // double quotes.
    EXPECT_EQ(requests[0].headers.value(QStringLiteral("soapaction")),
              QStringLiteral("\"http://turbosms.in.ua/api/Turbo/Auth\""));
    EXPECT_EQ(requests[0].headers.value(QStringLiteral("content-type")),
              QStringLiteral("text/xml; charset=utf-8"));
    EXPECT_EQ(requests[0].body.toStdString(),
              Envelope(Utf8("<NS1:Auth xmlns:NS1=\"http://turbosms.in.ua/api/Turbo\">"
                            "<login xsi:type=\"xsd:string\">логин</login>"
                            "<password xsi:type=\"xsd:string\">p&amp;w&lt;&quot;'&gt;</password>"
                            "</NS1:Auth>")));
}

TEST_F(SmsGatewaysTest, WrongAuthAnswerIsReturnedAndLeavesConnectedFalse)
{
    auto sms = connectedTurboSms();
    ASSERT_TRUE(sms->connected());
    // A new Auth starts a new session: its wrong answer disconnects.
    gateway->queue({SoapAnswer("Auth", Utf8("<AuthResult>Неверный логин или пароль</AuthResult>"))});
    EXPECT_EQ(sms->auth(QStringLiteral("user"), QStringLiteral("bad")),
              QStringLiteral("Неверный логин или пароль"));
    EXPECT_FALSE(sms->connected());
    // The success text with anything around it is not the success text.
    gateway->queue({SoapAnswer("Auth", "<AuthResult>" + TurboSmsUa::successText().toUtf8()
                                           + ".</AuthResult>")});
    EXPECT_EQ(sms->auth(QStringLiteral("user"), QStringLiteral("pw")),
              TurboSmsUa::successText() + QLatin1Char('.'));
    EXPECT_FALSE(sms->connected());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SmsGatewaysTest, SendSmsEnvelopeAndAnswersOfOneTwoAndThreeElements)
{
    auto sms = connectedTurboSms();
    struct Case {
        QByteArray content;
        QString result;
    };
    // One or two ResultArray elements are joined with a comma, whether or not they sit inside a
    // SendSMSResult wrapper. Three elements or an empty body yield an empty string. Because the
    // dialogs stay empty at the end, neither of these counts as a failure shown to the user.
    const Case cases[] = {
        {Utf8("<ResultArray>Сообщения успешно отправлены</ResultArray>"),
         QStringLiteral("Сообщения успешно отправлены")},
        {Utf8("<ResultArray>Сообщения успешно отправлены</ResultArray>"
              "<ResultArray>c9482a41-27d1-44f8-bd5c-d34104ca5ba9</ResultArray>"),
         QStringLiteral("Сообщения успешно отправлены,c9482a41-27d1-44f8-bd5c-d34104ca5ba9")},
        {Utf8("<ResultArray>a</ResultArray><ResultArray>b</ResultArray>"
              "<ResultArray>c</ResultArray>"),
         QString()},
        {QByteArray(), QString()},
        // A wrapped array reads the same as an inline one.
        {"<SendSMSResult><ResultArray>ok</ResultArray><ResultArray>id-7</ResultArray>"
         "</SendSMSResult>",
         QStringLiteral("ok,id-7")},
    };
    for (const Case &c : cases) {
        gateway->queue({SoapAnswer("SendSMS", c.content)});
        EXPECT_EQ(sms->sendSms(QStringLiteral("Shop"), QStringLiteral("+380501234567"),
                               QStringLiteral("Заказ №5 готов & ждёт")),
                  c.result)
            << c.content.constData();
        const auto requests = gateway->takeRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].headers.value(QStringLiteral("soapaction")),
                  QStringLiteral("\"http://turbosms.in.ua/api/Turbo/SendSMS\""));
        // The session cookie of Auth goes with every later request.
        EXPECT_EQ(requests[0].headers.value(QStringLiteral("cookie")),
                  QStringLiteral("ASP.NET_SessionId=s1"));
        // The wappush element goes out empty, since sendSms takes no value for it, and the text's
        // & is escaped like the Auth password.
        EXPECT_EQ(requests[0].body.toStdString(),
                  Envelope(Utf8("<NS1:SendSMS xmlns:NS1=\"http://turbosms.in.ua/api/Turbo\">"
                                "<sender xsi:type=\"xsd:string\">Shop</sender>"
                                "<destination xsi:type=\"xsd:string\">+380501234567</destination>"
                                "<text xsi:type=\"xsd:string\">Заказ №5 готов &amp; ждёт</text>"
                                "<wappush xsi:type=\"xsd:string\"></wappush>"
                                "</NS1:SendSMS>")));
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SmsGatewaysTest, BalanceAndMessageStatusEnvelopes)
{
    auto sms = connectedTurboSms();
    // Two answers are queued together and served in order, one per request.
    gateway->queue({SoapAnswer("GetCreditBalance", "<GetCreditBalanceResult>12.5</GetCreditBalanceResult>"),
                    SoapAnswer("GetMessageStatus",
                               Utf8("<GetMessageStatusResult>Сообщение доставлено получателю"
                                    "</GetMessageStatusResult>"))});
    EXPECT_EQ(sms->getBalance(), QStringLiteral("12.5"));
    EXPECT_EQ(sms->getMessageStatus(QStringLiteral("c9482a41")),
              QStringLiteral("Сообщение доставлено получателю"));
    const auto requests = gateway->takeRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].headers.value(QStringLiteral("soapaction")),
              QStringLiteral("\"http://turbosms.in.ua/api/Turbo/GetCreditBalance\""));
    // An operation with no parameters is sent as a self-closing element.
    EXPECT_EQ(requests[0].body.toStdString(),
              Envelope("<NS1:GetCreditBalance xmlns:NS1=\"http://turbosms.in.ua/api/Turbo\"/>"));
    EXPECT_EQ(requests[1].headers.value(QStringLiteral("soapaction")),
              QStringLiteral("\"http://turbosms.in.ua/api/Turbo/GetMessageStatus\""));
    EXPECT_EQ(requests[1].body.toStdString(),
              Envelope("<NS1:GetMessageStatus xmlns:NS1=\"http://turbosms.in.ua/api/Turbo\">"
                       "<MessageId xsi:type=\"xsd:string\">c9482a41</MessageId>"
                       "</NS1:GetMessageStatus>"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SmsGatewaysTest, NothingIsSentBeforeAuthAndEachOperationShowsItsMessage)
{
    // A fresh client has no session. Each of the three operations therefore refuses locally, sends
    // nothing and returns an empty string. Each also shows one message whose inner text names the
    // error kind and reason, wrapped in that operation's own Russian prefix.
    TurboSmsUa sms(dialogs, settings);
    EXPECT_EQ(sms.sendSms(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")), QString());
    EXPECT_EQ(sms.getBalance(), QString());
    EXPECT_EQ(sms.getMessageStatus(QStringLiteral("id")), QString());
    EXPECT_TRUE(gateway->takeRequests().empty());
    EXPECT_FALSE(sms.connected());
    const QString inner = QStringLiteral("ENotConnected. no session with the gateway: call Auth first");
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Ошибка отправки SMS. \"%1\".").arg(inner));
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("Ошибка получения баланса. \"%1\".").arg(inner));
    EXPECT_EQ(dialogs.messages[2].text,
              QStringLiteral("Ошибка получения статуса сообщения. \"%1\".").arg(inner));
    for (const auto &message : dialogs.messages)
        EXPECT_TRUE(message.plain);
}

TEST_F(SmsGatewaysTest, FaultsHttpErrorsAndBadAnswersShowTheirMessages)
{
    auto sms = connectedTurboSms();
    // Four answers for four calls: a SOAP fault, an HTTP 404, an HTML page, and a balance answer
    // whose last 40 bytes are dropped so it is no longer well-formed XML.
    FakeGateway::Answer notFound;
    notFound.status = 404;
    notFound.body = "missing";
    FakeGateway::Answer garbage;
    garbage.body = "<html><body>maintenance";
    FakeGateway::Answer broken = SoapAnswer("GetCreditBalance", "<GetCreditBalanceResult>1");
    broken.body.chop(40);
    gateway->queue({Fault("Server was unable to process request."), notFound, garbage, broken});
    EXPECT_EQ(sms->getBalance(), QString());
    EXPECT_EQ(sms->getMessageStatus(QStringLiteral("x")), QString());
    EXPECT_EQ(sms->sendSms(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")), QString());
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("Ошибка получения баланса. \"ESoapFault. Server was unable to process "
                             "request.\"."));
    EXPECT_EQ(dialogs.messages[1].text,
              QStringLiteral("Ошибка получения статуса сообщения. \"EHttpError. %1/api/soap.html: "
                             "the server answered with HTTP status 404\".")
                  .arg(gateway->baseUrl()));
    EXPECT_EQ(dialogs.messages[2].text,
              QStringLiteral("Ошибка отправки SMS. \"ESoapAnswerError. the answer is not a SOAP "
                             "envelope with a body\"."));
    // This second getBalance call takes the truncated fourth answer. Its message ends with parser
    // detail, so only the prefix is compared.
    EXPECT_EQ(sms->getBalance(), QString());
    ASSERT_EQ(dialogs.messages.size(), 4u);
    EXPECT_TRUE(dialogs.messages[3].text.startsWith(
        QStringLiteral("Ошибка получения баланса. \"ESoapAnswerError. the answer is not "
                       "well-formed XML: ")))
        << dialogs.messages[3].text.toStdString();
    // Failures leave Connected as it was.
    EXPECT_TRUE(sms->connected());
}

TEST_F(SmsGatewaysTest, AuthFailureShowsItsMessageAndStaysDisconnected)
{
    TurboSmsUa sms(dialogs, settings);
    // A fault on Auth returns an empty string. Its message uses the authorisation prefix, which is
    // followed by a colon rather than the full stop of the other operations.
    gateway->queue({Fault("Login failed")});
    EXPECT_EQ(sms.auth(QStringLiteral("u"), QStringLiteral("p")), QString());
    EXPECT_FALSE(sms.connected());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("Ошибка авторизации: \"ESoapFault. Login failed\"."));
}

TEST_F(SmsGatewaysTest, UntrustedCertificateAndPlainHttpAreRefused)
{
    // A server whose certificate no trusted CA signed.
    settings.caFile = gateway->otherCaFile();
    TurboSmsUa sms(dialogs, settings);
    EXPECT_EQ(sms.auth(QStringLiteral("u"), QStringLiteral("p")), QString());
    EXPECT_FALSE(sms.connected());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("Ошибка авторизации: \"EHttpError. ")));
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("certificate")))
        << dialogs.messages[0].text.toStdString();
    // The certificate check fails before any HTTP request reaches the gateway, so the gateway
    // records none.
    EXPECT_TRUE(gateway->takeRequests().empty());

    // Plain HTTP is not accepted as a gateway address.
    settings.caFile = gateway->caFile();
    // The address is refused by its scheme, so the message reports ESettingsError with the
    // setting's name and value rather than a connection failure.
    settings.turboSmsEndpoint = QStringLiteral("http://127.0.0.1:1/api/soap.html");
    TurboSmsUa plain(dialogs, settings);
    plain.auth(QStringLiteral("u"), QStringLiteral("p"));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text,
              QStringLiteral("Ошибка авторизации: \"ESettingsError. The setting [SMS] TurboSmsEndpoint "
                             "must be an https:// address, not \"http://127.0.0.1:1/api/soap.html\"\"."));

    settings.clickatellAddress = QStringLiteral("http://api.example.com");
    // ClickatellCom reports the same setting check as an error result instead of a dialog message.
    auto refused = ClickatellCom(settings).getBalance(QStringLiteral("u"), QStringLiteral("p"),
                                                      QStringLiteral("1"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), QStringLiteral("The setting [SMS] ClickatellAddress must be an "
                                              "https:// address, not \"http://api.example.com\""));
}

TEST_F(SmsGatewaysTest, ClickatellFormPostsInOrder)
{
    ClickatellCom clickatell(settings);
    FakeGateway::Answer id;
    id.body = "ID: 5c1ae1b7a0f5b2b1";
    FakeGateway::Answer id2 = id;
    FakeGateway::Answer balance;
    balance.body = "Credit: 10.5";
    FakeGateway::Answer status;
    status.body = "ID: 5c1ae1b7a0f5b2b1 Status: 004";
    FakeGateway::Answer gatewayError;
    gatewayError.body = "ERR: 001, Authentication failed";
    // Five answers for five calls, in order. The last is an ERR text sent with a normal status,
    // which ClickatellCom passes back as a successful result.
    gateway->queue({id, id2, balance, status, gatewayError});

    auto sent = clickatell.sendSms(QStringLiteral("user"), QStringLiteral("p@ss word"),
                                   QStringLiteral("3210"), QStringLiteral("380501234567"),
                                   QStringLiteral("Привет, мир! 100% a+b=c"));
    ASSERT_TRUE(sent.ok()) << sent.error().toStdString();
    EXPECT_EQ(*sent, QStringLiteral("ID: 5c1ae1b7a0f5b2b1"));
    auto sentFrom = clickatell.sendSms(QStringLiteral("user"), QStringLiteral("pw"),
                                       QStringLiteral("3210"), QStringLiteral("380501234567"),
                                       QStringLiteral("Hi"), QStringLiteral("Shop"));
    ASSERT_TRUE(sentFrom.ok());
    auto credit = clickatell.getBalance(QStringLiteral("user"), QStringLiteral("pw"),
                                        QStringLiteral("3210"));
    ASSERT_TRUE(credit.ok());
    EXPECT_EQ(*credit, QStringLiteral("Credit: 10.5"));
    auto queried = clickatell.getMessageStatus(QStringLiteral("user"), QStringLiteral("pw"),
                                               QStringLiteral("3210"),
                                               QStringLiteral("5c1ae1b7a0f5b2b1"));
    ASSERT_TRUE(queried.ok());
    EXPECT_EQ(*queried, QStringLiteral("ID: 5c1ae1b7a0f5b2b1 Status: 004"));
    // The gateway's own error answer comes back unchanged.
    auto refused = clickatell.getBalance(QStringLiteral("user"), QStringLiteral("bad"),
                                         QStringLiteral("3210"));
    ASSERT_TRUE(refused.ok());
    EXPECT_EQ(*refused, QStringLiteral("ERR: 001, Authentication failed"));

    const auto requests = gateway->takeRequests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].path, QStringLiteral("/http/sendmsg"));
    EXPECT_EQ(requests[0].headers.value(QStringLiteral("content-type")),
              QStringLiteral("application/x-www-form-urlencoded"));
    // Form encoding turns @ into %40 and a space into +. Cyrillic is percent-encoded as UTF-8
    // bytes, and ',', '!', '%', '+' and '=' are escaped so they cannot be read as separators.
    EXPECT_EQ(requests[0].body,
              QByteArray("user=user&password=p%40ss+word&api_id=3210&to=380501234567&text="
                         "%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82%2C+%D0%BC%D0%B8%D1%80%21+100%25+"
                         "a%2Bb%3Dc"));
    EXPECT_EQ(requests[1].path, QStringLiteral("/http/sendmsg"));
    // from is appended last and only when a sender is given; the first request has none.
    EXPECT_EQ(requests[1].body,
              QByteArray("user=user&password=pw&api_id=3210&to=380501234567&text=Hi&from=Shop"));
    EXPECT_EQ(requests[2].path, QStringLiteral("/http/getbalance"));
    EXPECT_EQ(requests[2].body, QByteArray("user=user&password=pw&api_id=3210"));
    EXPECT_EQ(requests[3].path, QStringLiteral("/http/querymsg"));
    EXPECT_EQ(requests[3].body,
              QByteArray("user=user&password=pw&api_id=3210&apimsgid=5c1ae1b7a0f5b2b1"));
    EXPECT_EQ(requests[4].body, QByteArray("user=user&password=bad&api_id=3210"));
}

TEST_F(SmsGatewaysTest, ClickatellTransportAndHttpErrorsAreErrors)
{
    FakeGateway::Answer serverError;
    // An unsuccessful status becomes an error naming the URL, the status and the response body.
    serverError.status = 503;
    serverError.body = "busy";
    gateway->queue({serverError});
    auto busy = ClickatellCom(settings).getBalance(QStringLiteral("u"), QStringLiteral("p"),
                                                   QStringLiteral("1"));
    ASSERT_FALSE(busy.ok());
    EXPECT_EQ(busy.error(), QStringLiteral("Clickatell: %1/http/getbalance answered with HTTP "
                                           "status 503: busy")
                                .arg(gateway->baseUrl()));

    settings.caFile = gateway->otherCaFile();
    auto untrusted = ClickatellCom(settings).getBalance(QStringLiteral("u"), QStringLiteral("p"),
                                                        QStringLiteral("1"));
    ASSERT_FALSE(untrusted.ok());
    EXPECT_TRUE(untrusted.error().contains(QStringLiteral("certificate")))
        << untrusted.error().toStdString();
    // Only the 503 request arrived; the call with the untrusted certificate failed before sending
    // anything.
    EXPECT_TRUE(gateway->takeRequests().size() == 1u);
}

TEST(SmsSettings, DefaultsAndSettingsIni)
{
    // An empty ini yields the built-in addresses and namespace, with no CA file.
    const SmsSettings defaults = SmsSettings::fromIni(IniFile::parse(QByteArray()));
    EXPECT_EQ(defaults.turboSmsEndpoint, QStringLiteral("https://turbosms.in.ua/api/soap.html"));
    EXPECT_EQ(defaults.turboSmsNamespace, QStringLiteral("http://turbosms.in.ua/api/Turbo"));
    EXPECT_EQ(defaults.clickatellAddress, QStringLiteral("https://api.clickatell.com"));
    EXPECT_TRUE(defaults.caFile.isEmpty());

    // Section and key names match regardless of case, so [sms] and turbosmsnamespace are read, and
    // ClickatellAddress keeps its trailing slash as written.
    const SmsSettings set = SmsSettings::fromIni(IniFile::parse(
        "[sms]\nTurboSmsEndpoint=https://gw.example/soap\nturbosmsnamespace=urn:turbo\n"
        "ClickatellAddress=https://click.example/\nCaFile=/etc/ca.pem\n"));
    EXPECT_EQ(set.turboSmsEndpoint, QStringLiteral("https://gw.example/soap"));
    EXPECT_EQ(set.turboSmsNamespace, QStringLiteral("urn:turbo"));
    EXPECT_EQ(set.clickatellAddress, QStringLiteral("https://click.example/"));
    EXPECT_EQ(set.caFile, QStringLiteral("/etc/ca.pem"));
}

} // namespace
