// Registration group: the web and mail functions. The web functions share one HTTP client
// (user agent, accepted character set, cookies, redirects followed, 5 s connect and read
// time-outs); HTTPS is verified against the trusted CAs (SSL_CERT_FILE when set, else the
// system store) with TLS 1.2 or later. Mail goes out over SMTP with STARTTLS.
#include "script/FunctionArgs.h"
#include "script/Groups.h"

#include "core/Dialogs.h"
#include "core/Engine.h"
#include "core/Shell.h"
#include "forms/AnsiText.h"
#include "pascal/Types.h"
#include "services/HttpClient.h"
#include "services/MailSender.h"

#include <QFileInfo>
#include <QSaveFile>

#include <iconv.h>

#include <memory>

namespace quorix::script {

namespace {

using pascal::raiseError;

const QString kNoTls = QStringLiteral("Could not load SSL library.");
const QString kOpenSslPage = QStringLiteral("https://www.openssl.org/source/");

// Trusted CAs of this process: the OpenSSL convention SSL_CERT_FILE, else the system store.
QString TrustedCaFile()
{
    return QString::fromLocal8Bit(qgetenv("SSL_CERT_FILE"));
}

services::HttpClient &WebClient()
{
    static std::unique_ptr<services::HttpClient> client = [] {
        services::HttpOptions options;
        options.allowPlainHttp = true;
        options.followRedirects = true;
        options.connectTimeoutSeconds = 5;
        options.readTimeoutSeconds = 5;
        options.timeoutSeconds = 0;
        options.userAgent = "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0; MAAU)";
        options.headers = {"Accept-Charset: UTF-8"};
        return std::make_unique<services::HttpClient>(options);
    }();
    client->options().caFile = TrustedCaFile();
    return *client;
}

struct WebFailure {
    QString text;
    QString className;
};

// One request through the shared client; an answer with an error status is a failure too.
std::optional<WebFailure> Request(const QString &url, const QByteArray *form, services::HttpResponse *response)
{
    if (url.trimmed().startsWith(QLatin1String("https:"), Qt::CaseInsensitive) && !services::HttpClient::TlsAvailable())
        return WebFailure{kNoTls, QStringLiteral("EIdOSSLCouldNotLoadSSLLibrary")};
    auto answer = form ? WebClient().post(url, "application/x-www-form-urlencoded", *form) : WebClient().get(url);
    if (!answer)
        return WebFailure{answer.error(), QStringLiteral("EIdSocketError")};
    if (answer->status >= 400)
        return WebFailure{QString::fromLatin1(answer->statusLine), QStringLiteral("EIdHTTPProtocolException")};
    *response = std::move(*answer);
    return std::nullopt;
}

// The advice when this build has no TLS at all.
void AdviseTls(ScriptHost &host, const QString &error, const QString &where)
{
    if (error.compare(kNoTls, Qt::CaseInsensitive) != 0)
        return;
    MessageRequest box;
    box.caption = kNoTls;
    box.icon = MessageIcon::Information;
    box.buttons = ButtonYes | ButtonNo;
    box.text = QStringLiteral("To use HTTPS protocol you need the OpenSSL library in your %1.\r\r"
                              "Do you want to open a web page to download SSL library?")
                   .arg(where);
    if (host.engine().dialogs().messageBox(box) == ButtonYes)
        host.engine().shell().open(kOpenSslPage);
}

// The failure handling of HTTPGet and HTTPGetFile: to the script, or a box and the advice.
void ReportFailure(ScriptHost &host, const WebFailure &failure, bool raise, const QString &where)
{
    if (raise)
        raiseError(failure.text, failure.className);
    MessageRequest box;
    box.text = failure.text;
    box.caption = QStringLiteral("Error");
    box.icon = MessageIcon::Error;
    box.buttons = ButtonOk;
    host.engine().dialogs().messageBox(box);
    AdviseTls(host, failure.text, where);
}

QString Decode(const QByteArray &bytes, const QByteArray &charset)
{
    const QByteArray name = charset.toUpper();
    if (name.isEmpty() || name == "UTF-8" || name == "UTF8")
        return QString::fromUtf8(bytes);
    iconv_t cd = iconv_open("UTF-8", name.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromUtf8(bytes);
    QByteArray out(bytes.size() * 4 + 4, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *dst = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0 && iconv(cd, &in, &inLeft, &dst, &outLeft) == size_t(-1)) {
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // An invalid byte is skipped as one replacement character.
        ++in;
        --inLeft;
        if (outLeft >= 3) {
            memcpy(dst, "\xEF\xBF\xBD", 3);
            dst += 3;
            outLeft -= 3;
        }
    }
    iconv_close(cd);
    out.resize(dst - out.data());
    return QString::fromUtf8(out);
}

// The body as text, in the character set the answer names (UTF-8 when it names none).
QString BodyText(const services::HttpResponse &response)
{
    QByteArray charset;
    for (const QByteArray &part : response.contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.toLower().startsWith("charset="))
            charset = p.mid(8).trimmed().replace('"', "");
    }
    return Decode(response.body, charset);
}

Value OpenUrlFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    host.engine().shell().open(a.text(0));
    return {};
}

// Form encoding over the ANSI code page: letters, digits and !$'()*-.@_ stay, a space is "+",
// every other byte is %XX.
Value HttpEncodeFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    const QByteArray bytes = ToAnsi(a.text(0));
    static const QByteArray kept = "!$'()*-.@_";
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto c = uchar(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || kept.contains(char(c)))
            out += QLatin1Char(char(c));
        else if (c == ' ')
            out += QLatin1Char('+');
        else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 15]);
        }
    }
    return Value::fromString(out);
}

Value HttpGetFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    services::HttpResponse response;
    if (auto failure = Request(a.text(0), nullptr, &response)) {
        ReportFailure(host, *failure, a.boolean(1), QStringLiteral("application folder"));
        return Value::fromString(QString());
    }
    return Value::fromString(BodyText(response));
}

// The body goes to a temporary file beside the target that replaces it only when complete:
// a failed download leaves an existing file as it was.
Value HttpGetFileFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    const QString target = a.text(1);
    services::HttpResponse response;
    if (auto failure = Request(a.text(0), nullptr, &response)) {
        ReportFailure(host, *failure, a.boolean(2), QStringLiteral("application path"));
        return Value::fromBool(false);
    }
    QSaveFile file(target);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(response.body) == response.body.size()
                         && file.commit();
    if (!written) {
        const WebFailure failure{QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()),
                                 QStringLiteral("EFCreateError")};
        ReportFailure(host, failure, a.boolean(2), QString());
        return Value::fromBool(false);
    }
    return Value::fromBool(QFileInfo::exists(target));
}

// The lines of a TStrings argument: a list the script made, or a class that offers Text.
QStringList LinesOf(HostCall &call, const Value &strings)
{
    QStringList lines;
    if (call.engine && call.engine->stringListLines(strings, lines))
        return lines;
    if (strings.type == pascal::VType::Object && strings.obj.ptr && strings.obj.cls) {
        const auto member = strings.obj.cls->find(QStringLiteral("TEXT"));
        if (member.prop && member.prop->get) {
            const Value text = member.prop->get(strings.obj.ptr, strings.obj.cls->name, QStringLiteral("Text"));
            if (text.type == pascal::VType::String) {
                lines = text.str().split(QLatin1Char('\n'));
                for (QString &line : lines) {
                    if (line.endsWith(QLatin1Char('\r')))
                        line.chop(1);
                }
                if (!lines.isEmpty() && lines.last().isEmpty())
                    lines.removeLast();
                return lines;
            }
        }
    }
    if (strings.type == pascal::VType::Object && !strings.obj.ptr)
        return lines;
    raiseError(QStringLiteral("HTTPPost needs a string list of fields"), QStringLiteral("EInvalidCast"));
}

// Each line is a field "name=value"; a line without "=" is a name with an empty value.
Value HttpPostFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    QList<QPair<QString, QString>> fields;
    for (const QString &line : LinesOf(call, a[1])) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        fields.append(eq < 0 ? qMakePair(line, QString()) : qMakePair(line.left(eq), line.mid(eq + 1)));
    }
    const QByteArray form = services::FormEncode(fields);
    services::HttpResponse response;
    if (auto failure = Request(a.text(0), &form, &response)) {
        AdviseTls(host, failure->text, QStringLiteral("application folder"));
        return Value::fromString(QString());
    }
    return Value::fromString(BodyText(response));
}

// Every line of FileName that names an existing file is attached, in order.
Value SendMailFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    services::SmtpSettings smtp;
    smtp.host = a.text(0).trimmed();
    smtp.userName = a.text(1);
    smtp.password = a.text(2);
    smtp.port = int(a.integer(3));
    smtp.caFile = TrustedCaFile();
    services::MailMessage message;
    message.from = a.text(4).trimmed();
    message.to = a.text(5).trimmed();
    message.subject = a.text(6).trimmed();
    message.body = a.text(7);
    for (QString line : a.text(8).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty() && QFileInfo(line).isFile())
            message.attachments << line;
    }
    const Status sent = services::SendMail(smtp, message);
    if (!sent) {
        MessageRequest box;
        box.text = sent.error();
        box.caption = QStringLiteral("Error");
        box.icon = MessageIcon::Error;
        box.buttons = ButtonOk;
        host.engine().dialogs().messageBox(box);
    }
    return Value::fromBool(sent.ok());
}

const FunctionRow kFunctions[] = {
    {"procedure OpenURL(Url: string)", OpenUrlFn},
    {"function HTTPEncode(const AStr: string): string", HttpEncodeFn},
    {"function HTTPGet(Url: string; EnableExeption: boolean = False): string", HttpGetFn},
    {"function HTTPGetFile(Url: string; SaveToFile: string; EnableExeption: boolean = False): boolean", HttpGetFileFn},
    {"function HTTPPost(Url: string; ASource: TStrings): string", HttpPostFn},
    {"function SendMail(Host, Username, Password: string; Port: integer; FromAddress, Recipient, Subject, Msg: string; "
     "FileName: string = ''): boolean",
     SendMailFn},
};

} // namespace

const Group kWebFunctionsGroup{.name = "web and mail functions", .functions = kFunctions};

} // namespace quorix::script
