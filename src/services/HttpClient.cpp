#include "services/HttpClient.h"

#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace quorix::services {

namespace {

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

size_t AppendBody(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
    return size * count;
}

} // namespace

struct HttpClient::Handle {
    std::unique_ptr<CURL, EasyDeleter> curl;
};

HttpClient::HttpClient(HttpOptions options) : m_options(std::move(options)) {}

HttpClient::~HttpClient() = default;

Expected<HttpResponse> HttpClient::post(const QString &url, const QByteArray &contentType,
                                        const QByteArray &body, const QList<QByteArray> &headers)
{
    GlobalInit();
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
    auto addHeader = [&headerList](const QByteArray &line) {
        curl_slist *grown = curl_slist_append(headerList.get(), line.constData());
        if (grown) {
            (void)headerList.release();
            headerList.reset(grown);
        }
    };
    addHeader("Content-Type: " + contentType);
    // No "Expect: 100-continue" round trip for larger bodies.
    addHeader("Expect:");
    for (const QByteArray &line : headers)
        addHeader(line);

    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(m_options.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(m_options.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode rc = curl_easy_perform(curl);
    // The header list and buffers die with this call: leave no pointers to them behind.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr);
    if (rc != CURLE_OK) {
        const QString detail = errorText[0] ? QString::fromUtf8(errorText)
                                            : QString::fromUtf8(curl_easy_strerror(rc));
        return Error{QStringLiteral("%1: %2").arg(url, detail)};
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    return response;
}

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
