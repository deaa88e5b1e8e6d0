/*
 * Turns a MailMessage into MIME text and sends it over SMTP with libcurl. BuildMime writes the
 * headers, with non-ASCII subjects and display names as encoded words. It then writes either one
 * base64 text part or a multipart/mixed body in which each attachment is read whole and
 * base64-encoded. SendMail checks the host and port and builds the MIME text before any connection
 * is made. It feeds that text to a fresh easy handle through ReadUpload, requires STARTTLS, and
 * takes the envelope addresses from EnvelopeAddress.
 */
#include "services/MailSender.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace quorix::services {

namespace {

const QByteArray kCrLf = "\r\n";

// A header value never carries a line break of its own: that would start a new header.
QString OneLine(QString text)
{
    // CRLF is replaced first, so a CRLF line break gives one space, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool IsPrintableAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

// RFC 2047 encoded words of at most 75 characters, folded onto continuation lines; a UTF-8
// sequence is never split between two words.
QByteArray EncodedWords(const QString &text)
{
    // Printable ASCII of up to 900 characters stays as it is. Anything else is cut into chunks of
    // at most 45 UTF-8 bytes. Each chunk gives 60 base64 characters, and with the 12 of
    // "=?UTF-8?B?" and "?=" that makes 72 per word.
    if (IsPrintableAscii(text) && text.size() <= 900)
        return text.toLatin1();
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    qsizetype start = 0;
    while (start < utf8.size()) {
        qsizetype end = std::min(start + 45, utf8.size());
        // An end that falls on a continuation byte (10xxxxxx) moves back to the lead byte of that
        // character, so the whole character goes into the next word.
        while (end < utf8.size() && end > start && (uchar(utf8[end]) & 0xC0) == 0x80)
            --end;
        if (!out.isEmpty())
            out += kCrLf + ' ';
        out += "=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    return out;
}

QByteArray Base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    // Base64 in lines of 76 characters, each ending in CRLF; empty data gives an empty result.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + kCrLf;
    return out;
}

// Text with every line break as CRLF.
QByteArray CrLfText(const QString &text)
{
    QString t = text;
    // Every break becomes LF first and then CRLF, so "a\r\nb\rc" becomes "a\r\nb\r\nc". Turning LF
    // into CRLF first would make an existing CRLF into CR CR LF.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t.toUtf8();
}

// filename="..." for plain names, the RFC 2231 form for any other.
QByteArray FileNameParameter(const QString &name)
{
    if (IsPrintableAscii(name)) {
        QString quoted = name;
        // Backslashes are escaped before quotes, so the backslash put in front of a quote is not
        // escaped a second time.
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
        return "filename=\"" + quoted.toLatin1() + '"';
    }
    // Percent-encoded UTF-8: "é.pdf" becomes filename*=UTF-8''%C3%A9.pdf.
    return "filename*=UTF-8''" + QUrl::toPercentEncoding(name);
}

QByteArray Boundary()
{
    // Two random 64-bit hex numbers. "_" is not in the base64 alphabet, so no base64 line of any
    // part can contain the boundary.
    return "=_quorix_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + "_"
           + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

// The bare address for the envelope: the part in angle brackets when there is one.
QByteArray EnvelopeAddress(const QString &address)
{
    // The last '<' and '>' are used. "Ann <a@b>" gives "<a@b>", and a bare "a@b" is wrapped the
    // same way.
    const QString a = OneLine(address).trimmed();
    const qsizetype open = a.lastIndexOf(QLatin1Char('<'));
    const qsizetype close = a.lastIndexOf(QLatin1Char('>'));
    const QString bare = open >= 0 && close > open ? a.mid(open + 1, close - open - 1).trimmed() : a;
    return '<' + bare.toUtf8() + '>';
}

// An address header: a display name outside ASCII becomes encoded words, the address stays.
QByteArray EncodedWordsOfAddress(const QString &address)
{
    const QString a = OneLine(address).trimmed();
    const qsizetype open = a.lastIndexOf(QLatin1Char('<'));
    // An address with no '<', or one that starts with it, has no display name; an all-ASCII
    // address also goes out as it is. Otherwise only the name before the last '<' is encoded:
    // "José <j@b>" becomes encoded words, a space and "<j@b>".
    if (open <= 0 || IsPrintableAscii(a))
        return a.toUtf8();
    const QString name = a.left(open).trimmed();
    return EncodedWords(name) + ' ' + a.mid(open).toUtf8();
}

struct Upload {
    const QByteArray *data;
    qsizetype offset = 0;
};

// libcurl read callback: copies from offset as much of the message as fits in libcurl's buffer,
// then advances offset. Once every byte is sent it returns 0, which libcurl takes as the end of
// the upload.
size_t ReadUpload(char *buffer, size_t size, size_t count, void *source)
{
    auto *upload = static_cast<Upload *>(source);
    const qsizetype room = qsizetype(size * count);
    const qsizetype n = std::min(room, upload->data->size() - upload->offset);
    memcpy(buffer, upload->data->constData() + upload->offset, size_t(n));
    upload->offset += n;
    return size_t(n);
}

struct EasyDeleter {
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

} // namespace

Expected<QByteArray> BuildMime(const MailMessage &message, const QDateTime &date)
{
    QByteArray mime;
    mime += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + kCrLf;
    mime += "From: " + EncodedWordsOfAddress(message.from) + kCrLf;
    mime += "To: " + EncodedWordsOfAddress(message.to) + kCrLf;
    mime += "Subject: " + EncodedWords(OneLine(message.subject)) + kCrLf;
    // A random 64-bit hex number, a dot and the date in milliseconds since the epoch.
    mime += "Message-ID: <" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + '.'
            + QByteArray::number(date.toMSecsSinceEpoch()) + "@quorix>" + kCrLf;
    mime += "MIME-Version: 1.0" + kCrLf;

    const QByteArray textHeaders = "Content-Type: text/plain; charset=utf-8" + kCrLf
                                   + "Content-Transfer-Encoding: base64" + kCrLf;
    const QByteArray text = Base64Lines(CrLfText(message.body));
    // Without attachments the text part is the whole body; with them it becomes the first part
    // after the preamble line.
    if (message.attachments.isEmpty()) {
        mime += textHeaders + kCrLf + text;
        return mime;
    }
    const QByteArray boundary = Boundary();
    mime += "Content-Type: multipart/mixed; boundary=\"" + boundary + '"' + kCrLf + kCrLf;
    mime += "This is a multi-part message in MIME format." + kCrLf;
    mime += "--" + boundary + kCrLf + textHeaders + kCrLf + text;
    QMimeDatabase types;
    for (const QString &path : message.attachments) {
        QFile file(path);
        // One unreadable attachment ends the whole build: no partial message is returned.
        if (!file.open(QIODevice::ReadOnly))
            return Error{QStringLiteral("Cannot read the attachment %1: %2").arg(path, file.errorString())};
        const QByteArray content = file.readAll();
        const QString name = QFileInfo(path).fileName();
        mime += "--" + boundary + kCrLf;
        // QMimeDatabase picks the content type for the file at path.
        mime += "Content-Type: " + types.mimeTypeForFile(path).name().toLatin1() + kCrLf;
        mime += "Content-Transfer-Encoding: base64" + kCrLf;
        mime += "Content-Disposition: attachment; " + FileNameParameter(name) + kCrLf + kCrLf;
        mime += Base64Lines(content);
    }
    // The closing delimiter, the boundary followed by "--", ends the multipart body.
    mime += "--" + boundary + "--" + kCrLf;
    return mime;
}

Status SendMail(const SmtpSettings &settings, const MailMessage &message)
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    const QString host = settings.host.trimmed();
    if (host.isEmpty())
        return Error{QStringLiteral("No mail server given")};
    // Ports outside 1..65535 are refused before anything else is done.
    if (settings.port <= 0 || settings.port > 65535)
        return Error{QStringLiteral("The mail server port %1 is not a port number").arg(settings.port)};
    // Built before a connection is opened, so an unreadable attachment fails without contacting
    // the server.
    auto mime = BuildMime(message, QDateTime::currentDateTime());
    if (!mime)
        return Error{mime.error()};

    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl)
        return Error{QStringLiteral("cannot start a mail client")};
    CURL *c = curl.get();
    // An IPv6 literal goes in brackets in the address.
    const QString hostPart = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    const QByteArray url = QStringLiteral("smtp://%1:%2").arg(hostPart).arg(settings.port).toUtf8();
    const QByteArray from = EnvelopeAddress(message.from);
    const QByteArray caFile = settings.caFile.toLocal8Bit();
    const QByteArray user = settings.userName.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    std::unique_ptr<curl_slist, ListDeleter> recipients(
        curl_slist_append(nullptr, EnvelopeAddress(message.to).constData()));
    // upload reads the text owned by mime, which lives until the function returns, past
    // curl_easy_perform.
    Upload upload{&*mime};
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    // CURLUSESSL_ALL fails the transfer when the server does not accept STARTTLS, so the message
    // is never sent in the clear.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    // Credentials are set only when a user name is given; a password alone is not used.
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    // The single recipient is message.to, reduced to one envelope address.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(mime->size()));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(settings.connectTimeoutSeconds));
    // Less than 1 byte per second for readTimeoutSeconds fails the transfer.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(settings.readTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        const QString detail = errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(rc));
        return Error{QStringLiteral("%1:%2: %3").arg(host).arg(settings.port).arg(detail)};
    }
    return Status::success();
}

} // namespace quorix::services
