#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

namespace quorix::services {

// What a request needs besides its address and body.
struct HttpOptions {
    // Extra trusted CA certificates (PEM file) for a gateway behind a private CA; empty: the
    // system store only.
    QString caFile;
    int connectTimeoutSeconds = 15;
    int timeoutSeconds = 60;      // whole request; 0: no limit
    // A request fails when no byte arrives for this long; 0: no limit.
    int readTimeoutSeconds = 0;
    // Plain http:// addresses as well (the script's web functions); otherwise HTTPS only.
    bool allowPlainHttp = false;
    bool followRedirects = false;
    QByteArray userAgent;
    QList<QByteArray> headers;    // "Name: value" lines sent with every request
};

struct HttpResponse {
    long status = 0;
    QByteArray statusLine;        // "HTTP/1.1 404 Not Found" (of the last response)
    QByteArray contentType;
    QByteArray body;
};

// An HTTP client on libcurl: HTTPS with the peer's certificate and host name verified and TLS
// 1.2 or later; plain HTTP only when the options allow it. One object keeps its connection and
// its cookies between requests, the way a session-based web service expects.
class HttpClient {
public:
    explicit HttpClient(HttpOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    HttpOptions &options() { return m_options; }

    // Whether this libcurl speaks TLS at all (without it no https:// request can work).
    static bool TlsAvailable();

    // GETs url. Any answer the server gives is a response; transport and TLS failures are errors.
    Expected<HttpResponse> get(const QString &url);

    // POSTs body to url with the given content type and extra header lines ("Name: value").
    // Any answer the server gives is a response; transport and TLS failures are errors.
    Expected<HttpResponse> post(const QString &url, const QByteArray &contentType,
                                const QByteArray &body, const QList<QByteArray> &headers = {});

private:
    Expected<HttpResponse> perform(const QString &url, const QByteArray *body, const QList<QByteArray> &headers);

    struct Handle;
    HttpOptions m_options;
    std::unique_ptr<Handle> m_handle;
};

// application/x-www-form-urlencoded text of the fields in the given order: UTF-8,
// space as "+", everything but letters, digits and "*-._" percent-encoded.
QByteArray FormEncode(const QList<QPair<QString, QString>> &fields);

// Checks that a gateway address is an https:// URL with a host; the error names the setting.
Status CheckHttpsUrl(const QString &url, const QString &settingName);

} // namespace quorix::services
