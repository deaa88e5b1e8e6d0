/*
 * Sends GET and POST requests through one libcurl easy handle per HttpClient, made on the first
 * request and kept afterwards, so connections and in-memory cookies carry over between calls.
 * perform sets every option again on each call, points the body and header callbacks at a local
 * HttpResponse, runs the transfer, then clears the pointers to its locals. Transport failures
 * become an Error with the URL and libcurl's text; any HTTP status is a response. FormEncode
 * builds form bodies, and CheckHttpsUrl checks addresses taken from settings.
 */
#include "services/HttpClient.h"

#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace quorix::services {

namespace {

void GlobalInit()
{
    // curl_global_init runs once per process, on whichever request or TlsAvailable call comes
    // first.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

// libcurl write callback: appends each chunk to the QByteArray given as WRITEDATA. Returning less
// than the full size would make libcurl abort the transfer.
size_t AppendBody(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// Keeps the status line and the content type of the last response (a redirect brings several).
size_t KeepHeader(char *data, size_t size, size_t count, void *target)
{
    auto *response = static_cast<HttpResponse *>(target);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // libcurl hands over one header line per call, CRLF included, which trimmed drops. A new
    // status line starts a new response, so the content type of the previous one is cleared.
    // Example: "Content-Type: text/html" gives "text/html"; 13 is the length of "content-type:".
    if (line.startsWith("HTTP/")) {
        response->statusLine = line;
        response->contentType.clear();
    } else if (line.toLower().startsWith("content-type:")) {
        response->contentType = line.mid(13).trimmed();
    }
    return size * count;
}

} // namespace

struct HttpClient::Handle {
    std::unique_ptr<CURL, EasyDeleter> curl;
};

HttpClient::HttpClient(HttpOptions options) : m_options(std::move(options)) {}

HttpClient::~HttpClient() = default;

bool HttpClient::TlsAvailable()
{
    GlobalInit();
    const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
    return info && (info->features & CURL_VERSION_SSL);
}

Expected<HttpResponse> HttpClient::get(const QString &url)
{
    return perform(url, nullptr, {});
}

Expected<HttpResponse> HttpClient::post(const QString &url, const QByteArray &contentType,
                                        const QByteArray &body, const QList<QByteArray> &headers)
{
    QList<QByteArray> lines{"Content-Type: " + contentType,
                            // No "Expect: 100-continue" round trip for larger bodies.
                            "Expect:"};
    lines += headers;
    return perform(url, &body, lines);
}

Expected<HttpResponse> HttpClient::perform(const QString &url, const QByteArray *body,
                                           const QList<QByteArray> &headers)
{
    GlobalInit();
    // A failed curl_easy_init leaves m_handle empty, so the next request tries again.
    if (!m_handle) {
        auto handle = std::make_unique<Handle>();
        handle->curl.reset(curl_easy_init());
        if (!handle->curl)
            return Error{QStringLiteral("cannot start an HTTP client")};
        // Cookies live in memory for this client's lifetime (a session cookie set by a login
        // goes with every later request).
        curl_easy_setopt(handle->curl.get(), CURLOPT_COOKIEFILE, "");
        m_handle = std::move(handle);
    }
    CURL *curl = m_handle->curl.get();

    const QByteArray urlBytes = url.toUtf8();
    const QByteArray caFile = m_options.caFile.toLocal8Bit();
    std::unique_ptr<curl_slist, ListDeleter> headerList;
    // curl_slist_append returns the head of the grown list, or null and leaves the list as it was.
    // The old head is released before reset because reset with the same pointer would free the
    // list it has just taken. A failed append drops only that line.
    auto addHeader = [&headerList](const QByteArray &line) {
        curl_slist *grown = curl_slist_append(headerList.get(), line.constData());
        if (grown) {
            (void)headerList.release();
            headerList.reset(grown);
        }
    };
    for (const QByteArray &line : m_options.headers)
        addHeader(line);
    for (const QByteArray &line : headers)
        addHeader(line);

    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};
    // The first request and every redirect are limited to these schemes, so a redirect can leave
    // HTTPS only when allowPlainHttp is set.
    const char *protocols = m_options.allowPlainHttp ? "http,https" : "https";
    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, m_options.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 15L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    // The client is reused: without a CA file of its own it goes back to libcurl's built-in store.
    const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
    curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.isEmpty() ? info->cainfo : caFile.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(m_options.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(m_options.timeoutSeconds));
    // Less than 1 byte per second for readTimeoutSeconds fails the transfer; a limit of 0 turns
    // the check off.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, m_options.readTimeoutSeconds > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(m_options.readTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_USERAGENT,
                     m_options.userAgent.isEmpty() ? nullptr : m_options.userAgent.constData());
    // The reused handle keeps the method of the previous request, so a GET sets HTTPGET
    // explicitly. POSTFIELDS does not copy the body, so the caller's array must outlive
    // curl_easy_perform.
    if (body) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->size()));
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, KeepHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode rc = curl_easy_perform(curl);
    // The header list and buffers die with this call: leave no pointers to them behind.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr);
    // errorText holds libcurl's detailed message when it wrote one; otherwise the generic text of
    // the code is used.
    if (rc != CURLE_OK) {
        const QString detail = errorText[0] ? QString::fromUtf8(errorText)
                                            : QString::fromUtf8(curl_easy_strerror(rc));
        return Error{QStringLiteral("%1: %2").arg(url, detail)};
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    return response;
}

// Example: {("q", "a b~"), ("n", "1*2")} gives "q=a+b%7E&n=1*2". The "*" is kept, the "~" is
// encoded, and a space becomes %20 and then "+". A literal "+" is already %2B, so it is never
// confused with a space.
QByteArray FormEncode(const QList<QPair<QString, QString>> &fields)
{
    QByteArray out;
    for (const auto &[name, value] : fields) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(name, "*", "~");
        out += '=';
        QByteArray encoded = QUrl::toPercentEncoding(value, "*", "~");
        out += encoded.replace("%20", "+");
    }
    return out;
}

Status CheckHttpsUrl(const QString &url, const QString &settingName)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || parsed.host().isEmpty())
        return Error{QStringLiteral("The setting %1 must be an https:// address, not \"%2\"")
                         .arg(settingName, url)};
    return Status::success();
}

} // namespace quorix::services
