/*
 * Reads the [SMS] settings and talks to two SMS gateways. TurboSmsUa sends each operation as a
 * SOAP envelope through the HttpClient that auth() creates, so auth() has to run before any other
 * operation. call() turns every transport, HTTP, fault and parse problem into a Failure. report()
 * shows that Failure in a dialog, and the public operation then returns an empty text.
 * ClickatellCom keeps no session: each operation builds its form fields and goes through post(),
 * which opens its own HttpClient and hands failures back to the caller as errors.
 */
#include "services/SmsGateways.h"

#include "core/Dialogs.h"
#include "core/IniFile.h"

namespace quorix::services {

namespace {

// Every key is read from this one ini section.
const QString Section = QStringLiteral("SMS");

QString Setting(const IniFile &ini, const QString &key, const QString &fallback)
{
    // Surrounding whitespace is dropped, so a key that is present but blank or only spaces counts
    // as absent and the built-in value is kept.
    const QString value = ini.value(Section, key).trimmed();
    return value.isEmpty() ? fallback : value;
}

HttpOptions OptionsOf(const SmsSettings &settings)
{
    // Only the CA file is carried over; every other HttpOptions field keeps its default.
    HttpOptions options;
    options.caFile = settings.caFile;
    return options;
}

} // namespace

SmsSettings SmsSettings::fromIni(const IniFile &ini)
{
    // A default-constructed settings object supplies each fallback, so a missing key keeps the
    // value written in the struct's initializer.
    SmsSettings settings;
    settings.turboSmsEndpoint =
        Setting(ini, QStringLiteral("TurboSmsEndpoint"), settings.turboSmsEndpoint);
    settings.turboSmsNamespace =
        Setting(ini, QStringLiteral("TurboSmsNamespace"), settings.turboSmsNamespace);
    settings.clickatellAddress =
        Setting(ini, QStringLiteral("ClickatellAddress"), settings.clickatellAddress);
    settings.caFile = Setting(ini, QStringLiteral("CaFile"), settings.caFile);
    return settings;
}

// ---- TurboSMS ----

TurboSmsUa::TurboSmsUa(Dialogs &dialogs, SmsSettings settings)
    : m_dialogs(dialogs), m_settings(std::move(settings))
{
}

TurboSmsUa::~TurboSmsUa() = default;

// auth() compares the answer text with this exact string; any difference in spacing or case leaves
// the object not connected.
QString TurboSmsUa::successText()
{
    return QStringLiteral("Вы успешно авторизировались");
}

TurboSmsUa::Reply TurboSmsUa::call(const QString &operation,
                                   const QList<QPair<QString, QString>> &parameters)
{
    // A Reply carries either a failure or an answer; the callers look at failure first and read
    // answer only when it is empty.
    Reply reply;
    // Only auth() creates the proxy, so before the first auth() every operation fails here with
    // ENotConnected.
    if (!m_proxy) {
        reply.failure = Failure{QStringLiteral("ENotConnected"),
                                QStringLiteral("no session with the gateway: call Auth first")};
        return reply;
    }
    // The endpoint is checked on every call, after the proxy test, so an auth() with a bad
    // endpoint fails with ESettingsError before anything is sent.
    if (Status valid = CheckHttpsUrl(m_settings.turboSmsEndpoint,
                                     QStringLiteral("[SMS] TurboSmsEndpoint"));
        !valid) {
        reply.failure = Failure{QStringLiteral("ESettingsError"), valid.error()};
        return reply;
    }
    const QString &ns = m_settings.turboSmsNamespace;
    // The operation element and the SOAPAction header come from the same namespace and operation:
    // namespace "urn:x" with "Auth" gives the header value "urn:x/Auth" in quotes.
    auto response = m_proxy->post(m_settings.turboSmsEndpoint,
                                  QByteArrayLiteral("text/xml; charset=utf-8"),
                                  SoapRequest(ns, operation, parameters),
                                  {"SOAPAction: " + SoapAction(ns, operation)});
    if (!response) {
        reply.failure = Failure{QStringLiteral("EHttpError"), response.error()};
        return reply;
    }
    auto answer = ParseSoapAnswer(response->body);
    // A fault comes with a server error status; any readable fault is the better message.
    if (answer && answer->fault) {
        // faultCode is used when the server sends an empty fault string.
        reply.failure = Failure{QStringLiteral("ESoapFault"),
                                answer->faultString.isEmpty() ? answer->faultCode
                                                              : answer->faultString};
        return reply;
    }
    // Reached only when no fault was read: a non-2xx status is reported with the endpoint and the
    // status number, even if the body parsed.
    if (response->status < 200 || response->status > 299) {
        reply.failure = Failure{QStringLiteral("EHttpError"),
                                QStringLiteral("%1: the server answered with HTTP status %2")
                                    .arg(m_settings.turboSmsEndpoint)
                                    .arg(response->status)};
        return reply;
    }
    // Only a 2xx answer that is not a readable SOAP envelope with a body gets here.
    if (!answer) {
        reply.failure = Failure{QStringLiteral("ESoapAnswerError"), answer.error()};
        return reply;
    }
    reply.answer = std::move(*answer);
    return reply;
}

void TurboSmsUa::report(const QString &format, const Failure &failure)
{
    // The format's %1 receives the class name, ". " and the message, so ESoapFault with "bad
    // login" becomes "ESoapFault. bad login" inside the format's quotes.
    m_dialogs.showMessage(nullptr, format.arg(failure.className + QStringLiteral(". ")
                                              + failure.message));
}

QString TurboSmsUa::auth(const QString &login, const QString &password)
{
    // A new session: whatever the last Auth achieved does not carry over.
    m_proxy = std::make_unique<HttpClient>(OptionsOf(m_settings));
    // Cleared before the request, so a failing Auth leaves the object not connected.
    m_connected = false;
    Reply reply = call(QStringLiteral("Auth"),
                       {{QStringLiteral("login"), login}, {QStringLiteral("password"), password}});
    // A failure returns an empty text and leaves m_connected false.
    if (reply.failure) {
        report(QStringLiteral("Ошибка авторизации: \"%1\"."), *reply.failure);
        return {};
    }
    // Any other answer, such as a server message about a wrong password, is returned as it is but
    // leaves connected() false.
    m_connected = reply.answer.text == successText();
    return reply.answer.text;
}

QString TurboSmsUa::sendSms(const QString &sender, const QString &phoneNumber,
                            const QString &textMessage)
{
    // Parameters go into the envelope in this order; wappush is always sent, and always empty.
    Reply reply = call(QStringLiteral("SendSMS"), {{QStringLiteral("sender"), sender},
                                                   {QStringLiteral("destination"), phoneNumber},
                                                   {QStringLiteral("text"), textMessage},
                                                   {QStringLiteral("wappush"), QString()}});
    if (reply.failure) {
        report(QStringLiteral("Ошибка отправки SMS. \"%1\"."), *reply.failure);
        return {};
    }
    // items come from ParseSoapAnswer: inline ResultArray elements, or else the children of the
    // response's first child.
    const QStringList &items = reply.answer.items;
    if (items.size() == 1)
        return items[0];
    if (items.size() == 2)
        return items[0] + QLatin1Char(',') + items[1];
    return {};
}

QString TurboSmsUa::getBalance()
{
    // GetCreditBalance takes no parameters, so its operation element is empty.
    Reply reply = call(QStringLiteral("GetCreditBalance"), {});
    if (reply.failure) {
        report(QStringLiteral("Ошибка получения баланса. \"%1\"."), *reply.failure);
        return {};
    }
    return reply.answer.text;
}

QString TurboSmsUa::getMessageStatus(const QString &messageId)
{
    Reply reply = call(QStringLiteral("GetMessageStatus"), {{QStringLiteral("MessageId"), messageId}});
    if (reply.failure) {
        report(QStringLiteral("Ошибка получения статуса сообщения. \"%1\"."), *reply.failure);
        return {};
    }
    return reply.answer.text;
}

// ---- Clickatell ----

ClickatellCom::ClickatellCom(SmsSettings settings) : m_settings(std::move(settings)) {}

Expected<QString> ClickatellCom::post(const QString &path,
                                      const QList<QPair<QString, QString>> &fields)
{
    // The address is checked as configured, before the path is added, so the error names the
    // setting as it appears in settings.ini.
    if (Status valid = CheckHttpsUrl(m_settings.clickatellAddress,
                                     QStringLiteral("[SMS] ClickatellAddress"));
        !valid)
        return Error{valid.error()};
    QString url = m_settings.clickatellAddress;
    // All trailing slashes are removed, so an address ending in "//" followed by
    // "/http/getbalance" still has a single slash between them.
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    url += path;
    // A fresh client for each request: no cookies or connection state are kept between Clickatell
    // calls.
    HttpClient client(OptionsOf(m_settings));
    auto response = client.post(url, QByteArrayLiteral("application/x-www-form-urlencoded"),
                                FormEncode(fields));
    if (!response)
        return Error{QStringLiteral("Clickatell: %1").arg(response.error())};
    // The body is decoded as UTF-8; on a non-2xx status, at most its first 200 characters go into
    // the error.
    const QString body = QString::fromUtf8(response->body);
    if (response->status < 200 || response->status > 299)
        return Error{QStringLiteral("Clickatell: %1 answered with HTTP status %2: %3")
                         .arg(url)
                         .arg(response->status)
                         .arg(body.left(200))};
    return body;
}

Expected<QString> ClickatellCom::sendSms(const QString &login, const QString &password,
                                         const QString &apiId, const QString &phoneNumber,
                                         const QString &textMessage, const QString &sender)
{
    // The credentials are sent in every request body; the fields are form-encoded in this order.
    QList<QPair<QString, QString>> fields = {{QStringLiteral("user"), login},
                                             {QStringLiteral("password"), password},
                                             {QStringLiteral("api_id"), apiId},
                                             {QStringLiteral("to"), phoneNumber},
                                             {QStringLiteral("text"), textMessage}};
    if (!sender.isEmpty())
        fields.append({QStringLiteral("from"), sender});
    return post(QStringLiteral("/http/sendmsg"), fields);
}

Expected<QString> ClickatellCom::getBalance(const QString &login, const QString &password,
                                            const QString &apiId)
{
    return post(QStringLiteral("/http/getbalance"), {{QStringLiteral("user"), login},
                                                     {QStringLiteral("password"), password},
                                                     {QStringLiteral("api_id"), apiId}});
}

Expected<QString> ClickatellCom::getMessageStatus(const QString &login, const QString &password,
                                                  const QString &apiId, const QString &messageId)
{
    return post(QStringLiteral("/http/querymsg"), {{QStringLiteral("user"), login},
                                                   {QStringLiteral("password"), password},
                                                   {QStringLiteral("api_id"), apiId},
                                                   {QStringLiteral("apimsgid"), messageId}});
}

} // namespace quorix::services
