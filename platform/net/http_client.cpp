#include "platform/net/http_client.h"

#include <QHostAddress>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/foundation/run_loop.h"

namespace vlm::net {

namespace {

constexpr int kMaxRedirects = 10;

// Transfers alive (from send until their completion has run or been dropped); only touched
// on the main thread.
std::size_t openRequests = 0;
// The platform's default: a transfer without progress for this long fails.
constexpr foundation::Duration kStallTimeout = std::chrono::seconds(60);

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

QUrl strictUrl(const std::string& text) {
    return QUrl(QString::fromStdString(text), QUrl::StrictMode);
}

// The address for the log and error texts: no query, no fragment, no user info.
std::string addressWithoutQuery(const QUrl& url) {
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString()
        .toStdString();
}

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

bool isLoadable(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const auto scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    auto defaultPort = [](const QUrl& url) { return url.scheme().toLower() == "https" ? 443 : 80; };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(a)) == b.port(defaultPort(b));
}

// RFC 3986 unreserved characters, independent of the process's locale.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

void removeHeader(Headers& headers, std::string_view name) {
    std::erase_if(headers, [&](const Header& h) { return equalsIgnoringCase(h.first, name); });
}

// A text for the log that carries neither the query nor a header value: the error's name,
// and the platform's own text only when it does not repeat the query.
std::string errorText(const std::string& method, const QUrl& url, QNetworkReply& reply) {
    const auto name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply.error());
    auto text = method + " " + addressWithoutQuery(url) + ": " + (name ? name : "error");
    const auto detail = reply.errorString();
    const auto query = url.query(QUrl::FullyEncoded);
    const auto decodedQuery = url.query(QUrl::FullyDecoded);
    bool carriesQuery =
        !query.isEmpty() && (detail.contains(query) || detail.contains(decodedQuery));
    if (!detail.isEmpty() && !carriesQuery)
        text += " (" + detail.toStdString() + ")";
    return text;
}

HttpResponse failure(const QUrl& url, std::string text) {
    HttpResponse response;
    response.url = url.toString().toStdString();
    response.transportError = std::move(text);
    return response;
}

// One send: the chain of requests it takes (redirects included) up to one completion.
class Transfer : public std::enable_shared_from_this<Transfer> {
  public:
    Transfer(HttpRequest request, HttpClient::Completion completion)
        : request_(std::move(request)),
          completion_(std::move(completion)),
          url_(strictUrl(request_.url)),
          manager_(std::make_unique<QNetworkAccessManager>()) {
        ++openRequests;
        manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        manager_->setCookieJar(nullptr);
    }
    ~Transfer() { --openRequests; }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    void start() {
        if (!isLoadable(url_)) {
            finish(failure(
                url_, request_.method + " " + addressWithoutQuery(url_) + ": address refused"));
            return;
        }
        sendCurrent();
    }

  private:
    void sendCurrent() {
        QNetworkRequest qrequest(url_);
        qrequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                              QNetworkRequest::ManualRedirectPolicy);
        qrequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        qrequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        qrequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                              QNetworkRequest::AlwaysNetwork);
        qrequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        for (const auto& [name, value] : request_.headers)
            qrequest.setRawHeader(QByteArray::fromStdString(name),
                                  QByteArray::fromStdString(value));
        const auto body = QByteArray::fromStdString(request_.body);
        const auto verb = QByteArray::fromStdString(request_.method);
        reply_ = request_.method == "GET" && body.isEmpty()
                     ? manager_->get(qrequest)
                     : manager_->sendCustomRequest(qrequest, verb, body);
        auto self = shared_from_this();
        QObject::connect(reply_, &QNetworkReply::finished, reply_, [self] { self->onFinished(); });
        QObject::connect(reply_, &QNetworkReply::downloadProgress, reply_,
                         [self](qint64, qint64) { self->armStallTimer(); });
        QObject::connect(reply_, &QNetworkReply::uploadProgress, reply_,
                         [self](qint64, qint64) { self->armStallTimer(); });
        armStallTimer();
    }

    void armStallTimer() {
        auto& loop = foundation::RunLoop::main();
        if (stallTimer_ != 0)
            loop.cancel(stallTimer_);
        std::weak_ptr<Transfer> weak = weak_from_this();
        stallTimer_ = loop.schedule(kStallTimeout, [weak] {
            if (auto self = weak.lock())
                self->onStalled();
        });
    }

    void cancelStallTimer() {
        if (stallTimer_ != 0)
            foundation::RunLoop::main().cancel(stallTimer_);
        stallTimer_ = 0;
    }

    void onStalled() {
        stallTimer_ = 0;
        if (reply_ == nullptr || reply_->isFinished())
            return;
        stalled_ = true;
        reply_->abort();  // emits finished
    }

    void onFinished() {
        if (finished_)
            return;
        cancelStallTimer();
        auto& reply = *reply_;
        const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (stalled_) {
            finish(failure(url_, request_.method + " " + addressWithoutQuery(url_) +
                                     ": timed out without progress"));
        } else if (isRedirect(status) && reply.hasRawHeader("Location")) {
            followRedirect(status, reply);
        } else {
            finish(responseOf(status, reply));
        }
    }

    HttpResponse responseOf(int status, QNetworkReply& reply) const {
        HttpResponse response;
        response.status = status;
        response.url = url_.toString().toStdString();
        for (const auto& [name, value] : reply.rawHeaderPairs())
            response.headers.emplace_back(name.toStdString(), value.toStdString());
        response.body = reply.readAll().toStdString();
        // HTTP error statuses are replies, not transport failures.
        const auto error = reply.error();
        bool httpError = error >= QNetworkReply::ContentAccessDenied &&
                         error <= QNetworkReply::UnknownContentError;
        bool serverError = error >= QNetworkReply::InternalServerError &&
                           error <= QNetworkReply::UnknownServerError;
        if (error != QNetworkReply::NoError && !(status > 0 && (httpError || serverError)))
            response.transportError = errorText(request_.method, url_, reply);
        return response;
    }

    void followRedirect(int status, QNetworkReply& reply) {
        const QUrl target = url_.resolved(QUrl::fromEncoded(reply.rawHeader("Location")));
        const auto refuse = [&](const char* why) {
            finish(failure(url_, request_.method + " " + addressWithoutQuery(url_) + ": " + why));
        };
        if (++redirects_ > kMaxRedirects)
            return refuse("too many redirects");
        if (url_.scheme().toLower() == "https" && target.scheme().toLower() == "http")
            return refuse("redirect from https to http refused");
        if (!isLoadable(target))
            return refuse("redirect target refused");
        const bool keepsOrigin = sameOrigin(url_, target);
        if (request_.redirectPolicy == RedirectPolicy::Hook)
            prepareHookedFollowUp();
        else
            prepareFollowUp(status);
        if (!keepsOrigin)
            removeHeader(request_.headers, "Authorization");
        url_ = target;
        request_.url = target.toString().toStdString();
        sendCurrent();
    }

    void prepareHookedFollowUp() {
        request_.method = "GET";
        request_.body.clear();
        request_.headers = request_.redirectHeaders ? request_.redirectHeaders() : Headers{};
    }

    void prepareFollowUp(int status) {
        bool becomesGet =
            status == 303 || ((status == 301 || status == 302) && request_.method == "POST");
        if (!becomesGet || request_.method == "HEAD")
            return;
        request_.method = "GET";
        request_.body.clear();
        removeHeader(request_.headers, "Content-Type");
        removeHeader(request_.headers, "Content-Length");
    }

    // Delivers the response on a later turn; the network objects are released there, outside
    // their own signal.
    void finish(HttpResponse response) {
        finished_ = true;
        cancelStallTimer();
        auto self = shared_from_this();
        foundation::RunLoop::main().post([self, response = std::move(response)] {
            self->manager_.reset();
            self->reply_ = nullptr;
            auto completion = std::move(self->completion_);
            if (completion)
                completion(response);
        });
    }

    HttpRequest request_;
    HttpClient::Completion completion_;
    QUrl url_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    QNetworkReply* reply_ = nullptr;  // owned by manager_
    std::uint64_t stallTimer_ = 0;
    int redirects_ = 0;
    bool stalled_ = false;
    bool finished_ = false;
};

}  // namespace

std::optional<std::string> HttpResponse::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (equalsIgnoringCase(key, name))
            return value;
    return std::nullopt;
}

void HttpClient::send(HttpRequest request, Completion completion) {
    auto transfer = std::make_shared<Transfer>(std::move(request), std::move(completion));
    transfer->start();
}

std::size_t HttpClient::openRequestCount() {
    return openRequests;
}

bool isLoadableAddress(const std::string& url) {
    return isLoadable(strictUrl(url));
}

bool formsAddress(const std::string& text, bool absolute) {
    const QUrl url = strictUrl(text);
    if (text.empty() || !url.isValid() || url.scheme().isEmpty())
        return false;
    return !absolute || !url.host().isEmpty();
}

std::string percentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace vlm::net
