#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace quorix::test {

// An HTTPS server on 127.0.0.1 (fake_gateway.py) with a certificate from a test CA made for
// the run: it records each request and answers from a queue.
class FakeGateway {
public:
    struct Request {
        QString path;
        QMap<QString, QString> headers; // names in lower case
        QByteArray body;
    };
    struct Answer {
        int status = 200;
        QByteArray body;
        QMap<QString, QString> headers;
    };

    // Makes the CA and the server certificate (for 127.0.0.1 and localhost) and starts the
    // server; ok() tells whether it worked, error() why not.
    FakeGateway();
    ~FakeGateway();

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    QString baseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_port); }
    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    // A CA that did not sign the server's certificate.
    QString otherCaFile() const { return m_dir.filePath(QStringLiteral("other-ca.pem")); }

    void queue(const std::vector<Answer> &answers);
    // Requests received so far, oldest first; clears the record.
    std::vector<Request> takeRequests();

private:
    bool run(const QString &program, const QStringList &arguments);

    QTemporaryDir m_dir;
    QProcess m_server;
    int m_port = 0;
    QString m_error;
};

// The TurboSMS namespace of the default settings, as the envelopes carry it.
inline const char *const TurboSmsNamespace = "http://turbosms.in.ua/api/Turbo";

// The envelope TurboSMS receives for an operation, byte for byte.
inline std::string TurboSmsEnvelope(const QByteArray &operationAndParameters)
{
    return (QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
            + "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
              "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
            + operationAndParameters + "</SOAP-ENV:Body></SOAP-ENV:Envelope>")
        .toStdString();
}

// An answer of TurboSMS: the response element of the operation with the given content.
inline FakeGateway::Answer TurboSmsAnswer(const QByteArray &operation, const QByteArray &content,
                                          QMap<QString, QString> headers = {})
{
    FakeGateway::Answer answer;
    answer.body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                  "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                  "<soap:Body><" + operation + "Response xmlns=\"" + TurboSmsNamespace + "\">" + content
                  + "</" + operation + "Response></soap:Body></soap:Envelope>";
    answer.headers = std::move(headers);
    answer.headers.insert(QStringLiteral("Content-Type"), QStringLiteral("text/xml; charset=utf-8"));
    return answer;
}

// A SOAP fault with HTTP status 500.
inline FakeGateway::Answer TurboSmsFault(const QByteArray &text)
{
    FakeGateway::Answer answer;
    answer.status = 500;
    answer.body = "<?xml version=\"1.0\"?><soap:Envelope "
                  "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                  "<faultcode>soap:Server</faultcode><faultstring>" + text
                  + "</faultstring></soap:Fault></soap:Body></soap:Envelope>";
    return answer;
}

} // namespace quorix::test
