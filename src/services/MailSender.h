#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace quorix::services {

// One message: plain UTF-8 text with files attached.
struct MailMessage {
    QString from;
    QString to;                 // handed to the server as one address, as given
    QString subject;
    QString body;
    QStringList attachments;    // paths of files that exist
};

// Where and how a message is sent: SMTP with STARTTLS on the given port (never in the clear),
// TLS 1.2 or later with the server's certificate and host name verified, AUTH with the user
// name and password when a user name is given.
struct SmtpSettings {
    QString host;
    int port = 25;
    QString userName;
    QString password;
    QString caFile;             // trusted CA certificates (PEM); empty: the system store
    int connectTimeoutSeconds = 5;
    int readTimeoutSeconds = 2;     // fails when the server sends nothing for this long
};

// The message as MIME text: RFC 2047 encoded-word subject, a base64 UTF-8 text part and the
// attachments as base64 parts of a multipart/mixed message. Lines end in CRLF. A file that
// cannot be read is an error naming it.
Expected<QByteArray> BuildMime(const MailMessage &message, const QDateTime &date);

// Sends the message; the error text says what failed (connection, TLS, login, a refused
// address, a file that cannot be read).
Status SendMail(const SmtpSettings &settings, const MailMessage &message);

} // namespace quorix::services
