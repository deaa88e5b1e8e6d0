#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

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

} // namespace quorix::test
