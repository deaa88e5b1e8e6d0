#pragma once

#include "core/Result.h"
#include "services/HttpClient.h"
#include "services/Soap.h"

#include <QString>

#include <memory>
#include <optional>

namespace quorix {
class Dialogs;
class IniFile;
}

namespace quorix::services {

// Where the two SMS gateways are, from settings.ini [SMS]; absent keys keep the public
// addresses. Both gateways are reached over HTTPS with the peer's certificate verified.
struct SmsSettings {
    // TurboSMS: the SOAP endpoint, and the namespace URI of its operations (an identifier
    // that goes into the envelopes, not an address that is contacted).
    QString turboSmsEndpoint = QStringLiteral("https://turbosms.in.ua/api/soap.html");
    QString turboSmsNamespace = QStringLiteral("http://turbosms.in.ua/api/Turbo");
    // Clickatell: the HTTP API's base address; the paths /http/... follow it.
    QString clickatellAddress = QStringLiteral("https://api.clickatell.com");
    // Extra trusted CA certificates (PEM); empty: the system store.
    QString caFile;

    // Keys TurboSmsEndpoint, TurboSmsNamespace, ClickatellAddress and CaFile.
    static SmsSettings fromIni(const IniFile &ini);
};

// The TurboSMS gateway behind the script class TTurboSmsUa. Auth opens a session (the proxy:
// an HTTPS client keeping the session's cookies); the other operations need it. Every
// operation catches its own failures: it shows the operation's message through the plain
// message dialog and returns an empty text.
class TurboSmsUa {
public:
    TurboSmsUa(Dialogs &dialogs, SmsSettings settings);
    ~TurboSmsUa();

    // The answer text; Connected is true only after the exact success answer of this Auth.
    QString auth(const QString &login, const QString &password);
    // One answer element gives that element, two give "first,second", any other number an
    // empty text.
    QString sendSms(const QString &sender, const QString &phoneNumber, const QString &textMessage);
    QString getBalance();
    QString getMessageStatus(const QString &messageId);
    bool connected() const { return m_connected; }

    // The answer of a successful Auth.
    static QString successText();

private:
    // An error with the class name shown before its message.
    struct Failure {
        QString className;
        QString message;
    };
    struct Reply {
        std::optional<Failure> failure;
        SoapAnswer answer;
    };
    Reply call(const QString &operation, const QList<QPair<QString, QString>> &parameters);
    void report(const QString &format, const Failure &failure);

    Dialogs &m_dialogs;
    SmsSettings m_settings;
    std::unique_ptr<HttpClient> m_proxy;
    bool m_connected = false;
};

// The Clickatell HTTP interface behind the script class TClickatellCom: each call one
// form-encoded POST; the gateway's answer comes back unchanged, its own error answers
// included. Transport failures and HTTP error statuses are errors for the caller.
class ClickatellCom {
public:
    explicit ClickatellCom(SmsSettings settings);

    // "from" is sent only when sender is not empty.
    Expected<QString> sendSms(const QString &login, const QString &password, const QString &apiId,
                              const QString &phoneNumber, const QString &textMessage,
                              const QString &sender = {});
    Expected<QString> getBalance(const QString &login, const QString &password,
                                 const QString &apiId);
    Expected<QString> getMessageStatus(const QString &login, const QString &password,
                                       const QString &apiId, const QString &messageId);

private:
    Expected<QString> post(const QString &path, const QList<QPair<QString, QString>> &fields);

    SmsSettings m_settings;
};

} // namespace quorix::services
