/*
 * Sets up an HTTPS test server that talks to the test only through files in a temporary folder.
 * The constructor uses openssl to make two test CAs and a server certificate signed by the first
 * one. It then starts the Python gateway with the certificate, key and folder, and waits until the
 * gateway writes a port file. After that, queue writes the answers the server should give to
 * answers.json. takeRequests reads the requests the server logged to requests.jsonl and then
 * deletes that file. Each failing step stores its reason in m_error and returns at once, so ok()
 * is true only when every step succeeded.
 */
#include "FakeGateway.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

namespace quorix::test {

FakeGateway::FakeGateway()
{
    // Every later file lives in this folder, so nothing can continue without it.
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QString dir = m_dir.path();
    auto path = [&](const char *name) { return m_dir.filePath(QString::fromLatin1(name)); };
    QFile ext(path("server.ext"));
    if (!ext.open(QIODevice::WriteOnly)
        || ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                     "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
                     "extendedKeyUsage=serverAuth\n")
               < 0) {
        m_error = QStringLiteral("cannot write the certificate extensions");
        return;
    }
    ext.close();
    const QString openssl = QStringLiteral("openssl");
    // The && chain stops at the first failing openssl step; run has already recorded why. The
    // other CA signs nothing and exists only for rejection tests.
    const bool made =
        run(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                      "-subj", "/CN=Quorix Test CA", "-keyout", path("ca-key.pem"),
                      "-out", path("ca.pem")})
        && run(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                         "-subj", "/CN=Other Test CA", "-keyout", path("other-ca-key.pem"),
                         "-out", path("other-ca.pem")})
        && run(openssl, {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
                         "-keyout", path("server-key.pem"), "-out", path("server.csr")})
        && run(openssl, {"x509", "-req", "-in", path("server.csr"), "-CA", path("ca.pem"),
                         "-CAkey", path("ca-key.pem"), "-CAcreateserial", "-days", "2",
                         "-extfile", path("server.ext"), "-out", path("server.pem")});
    if (!made)
        return;

    // The server's stderr goes straight to the test's output, so its failures show up in the log.
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(QUORIX_FAKE_GATEWAY), path("server.pem"),
                    path("server-key.pem"), dir});
    if (!m_server.waitForStarted(10000)) {
        m_error = QStringLiteral("cannot start the fake gateway: ") + m_server.errorString();
        return;
    }
    // Polls every 20 ms for up to 20 s; the port file appearing means the server is up. The loop
    // ends early if the server process exits.
    QDeadlineTimer deadline(20000);
    QFile portFile(path("port"));
    while (!portFile.exists()) {
        if (deadline.hasExpired() || m_server.state() != QProcess::Running) {
            m_error = QStringLiteral("the fake gateway did not come up");
            return;
        }
        QThread::msleep(20);
    }
    portFile.open(QIODevice::ReadOnly);
    // The file holds the port as text; anything that is not a number becomes 0.
    m_port = portFile.readAll().trimmed().toInt();
}

FakeGateway::~FakeGateway()
{
    // Asks the server to stop, kills it if it has not exited after 5 s, then waits for it to end.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
}

bool FakeGateway::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // Merges stdout and stderr, so the stored error carries everything the tool printed.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Counts a tool that fails to start, runs past 60 s, crashes or exits nonzero as a failure.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        m_error = QStringLiteral("%1 %2 failed: %3")
                      .arg(program, arguments.join(QLatin1Char(' ')),
                           QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

void FakeGateway::queue(const std::vector<Answer> &answers)
{
    QJsonArray list;
    for (const Answer &answer : answers) {
        QJsonObject object;
        object[QStringLiteral("status")] = answer.status;
        object[QStringLiteral("body")] = QString::fromUtf8(answer.body);
        QJsonObject headers;
        for (auto it = answer.headers.begin(); it != answer.headers.end(); ++it)
            headers[it.key()] = it.value();
        object[QStringLiteral("headers")] = headers;
        list.append(object);
    }
    QFile file(m_dir.filePath(QStringLiteral("answers.json")));
    // Truncate means each call replaces the whole queue instead of adding to it.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QJsonDocument(list).toJson());
}

std::vector<FakeGateway::Request> FakeGateway::takeRequests()
{
    std::vector<Request> requests;
    QFile file(m_dir.filePath(QStringLiteral("requests.jsonl")));
    // A missing file means no requests have been logged yet, so the list is empty.
    if (!file.open(QIODevice::ReadOnly))
        return requests;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        Request request;
        request.path = object[QStringLiteral("path")].toString();
        const QJsonObject headers = object[QStringLiteral("headers")].toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it)
            request.headers.insert(it.key().toLower(), it.value().toString());
        // The body arrives base64-encoded so that binary content survives the JSON line.
        request.body = QByteArray::fromBase64(object[QStringLiteral("body")].toString().toLatin1());
        requests.push_back(request);
    }
    file.close();
    // Deleting the file makes the next call return only the requests that arrive after this one.
    file.remove();
    return requests;
}

} // namespace quorix::test
