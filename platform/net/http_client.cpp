#include "platform/net/http_client.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QHttpMultiPart>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "platform/foundation/run_loop.h"
#include "platform/net/redirect_p.h"
#include "platform/net/resolve_p.h"
#include "platform/net/transfer_progress_p.h"
#include "platform/net/trust_p.h"

namespace vlm::net {

namespace {

// Transfers alive (from send until their completion has run or been dropped); only touched
// on the main thread.
std::size_t openRequests = 0;
// Body bytes taken in by every transfer; only touched on the main thread.
std::size_t bodyBytesTakenIn = 0;
// The platform's default: a transfer without progress for this long fails.
constexpr foundation::Duration kStallTimeout = std::chrono::seconds(60);
// A whole send, redirects included, fails after this long even while bytes trickle in.
constexpr foundation::Duration kRequestDeadline = std::chrono::seconds(180);
// What a streamed transfer may hold that its owner has not taken yet. Kept small: the body
// then comes over in small pieces, each handed on as soon as it is read, and a reader waiting
// for the next bytes gets them sooner (a video's first frame came later with 1 MB here).
constexpr qint64 kStreamReadBufferBytes = 16 * 1024;
// A streamed body is handed on in pieces of at most this size, through one buffer that is
// kept: fresh memory for every piece costs more than the copy itself.
constexpr qint64 kStreamPieceBytes = 256 * 1024;

// Set only by tests: the TLS configuration that trusts their one certificate.
std::optional<QSslConfiguration>& trustForTesting() {
    static std::optional<QSslConfiguration> configuration;
    return configuration;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

QUrl strictUrl(const std::string& text) {
    return QUrl(QString::fromStdString(text), QUrl::StrictMode);
}

std::string textOf(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded).toStdString();
}

// The one network manager of the process (connections are reused between sends). It lives
// with the application object; redirects, cookies and the cache are handled per request.
QNetworkAccessManager& sharedManager() {
    static QPointer<QNetworkAccessManager> manager;
    if (manager.isNull()) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return *manager;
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
    auto text = method + " " + loggableAddress(textOf(url)) + ": " + (name ? name : "error");
    const auto detail = reply.errorString();
    const auto query = url.query(QUrl::FullyEncoded);
    const auto decodedQuery = url.query(QUrl::FullyDecoded);
    const bool carriesQuery =
        !query.isEmpty() && (detail.contains(query) || detail.contains(decodedQuery));
    const bool carriesUser = !url.userInfo().isEmpty() && detail.contains(url.userInfo());
    if (!detail.isEmpty() && !carriesQuery && !carriesUser)
        text += " (" + detail.toStdString() + ")";
    return text;
}

HttpResponse failure(const QUrl& url, std::string text) {
    HttpResponse response;
    response.url = textOf(url);
    response.transportError = std::move(text);
    return response;
}

// Why a transfer was cut short by us rather than by the network.
enum class Cut { None, Stalled, Deadline, TooLarge };

const char* textOf(Cut cut) {
    switch (cut) {
        case Cut::Stalled:
            return "timed out without progress";
        case Cut::Deadline:
            return "did not finish in time";
        case Cut::TooLarge:
            return "reply over the size limit";
        case Cut::None:
            break;
    }
    return "";
}

// The Qt form of a multipart body; a file part streams from its file. nullptr when a file
// cannot be opened.
QHttpMultiPart* multipartOf(const MultipartForm& form) {
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& part : form.parts) {
        QHttpPart qpart;
        QString disposition =
            QStringLiteral("form-data; name=\"%1\"").arg(QString::fromStdString(part.name));
        if (!part.fileName.empty()) {
            disposition +=
                QStringLiteral("; filename=\"%1\"").arg(QString::fromStdString(part.fileName));
            qpart.setRawHeader("Content-Type", QByteArray::fromStdString(part.contentType));
        }
        qpart.setRawHeader("Content-Disposition", disposition.toUtf8());
        if (part.filePath.empty()) {
            qpart.setBody(QByteArray::fromStdString(part.bytes));
        } else {
            auto* file = new QFile(QString::fromStdString(part.filePath), multipart);
            if (!file->open(QIODevice::ReadOnly)) {
                delete multipart;
                return nullptr;
            }
            qpart.setBodyDevice(file);
        }
        multipart->append(qpart);
    }
    return multipart;
}

// One send: the chain of requests it takes (redirects included) up to one completion.
class Transfer : public std::enable_shared_from_this<Transfer> {
  public:
    Transfer(HttpRequest request, HttpClient::Completion completion,
             std::shared_ptr<StreamHandlers> stream = nullptr)
        : request_(std::move(request)),
          completion_(std::move(completion)),
          url_(strictUrl(request_.url)),
          credentialOrigin_(request_.credentialOrigin.empty() ? request_.url
                                                              : request_.credentialOrigin),
          stream_(std::move(stream)) {
        ++openRequests;
    }
    ~Transfer() {
        releaseReplies();
        --openRequests;
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    void start() {
        if (!isLoadableAddress(request_.url)) {
            finish(refusal("address refused"));
            return;
        }
        std::weak_ptr<Transfer> weak = weak_from_this();
        deadlineTimer_ = foundation::RunLoop::main().schedule(kRequestDeadline, [weak] {
            if (auto self = weak.lock()) {
                self->deadlineTimer_ = 0;
                self->cut(Cut::Deadline);
            }
        });
        sendCurrent();
    }

    // A streamed transfer ends without a word to its handlers.
    void cancelStream() {
        stream_.reset();
        completion_ = nullptr;
        if (!finished_)
            finish(refusal("cancelled"));
    }

  private:
    HttpResponse refusal(const std::string& why) const {
        return failure(url_, request_.method + " " + loggableAddress(textOf(url_)) + ": " + why);
    }

    // The headers of this hop: "Authorization" only to the credential origin.
    Headers headersForThisHop() const {
        Headers headers = request_.headers;
        if (!detail::sameOrigin(textOf(url_), credentialOrigin_))
            removeHeader(headers, "Authorization");
        return headers;
    }

    // A literal host is connected to as it stands (the gate has checked it); a name is
    // resolved first, and the request goes to one of its checked addresses.
    void sendCurrent() {
        if (QHostAddress().setAddress(url_.host())) {
            sendTo(url_);
            return;
        }
        const std::string host = url_.host().toStdString();
        auto self = shared_from_this();
        detail::resolveHost(host, [self, host](const std::vector<std::string>& addresses) {
            if (self->finished_)
                return;
            const auto address = detail::connectableAddress(host, addresses);
            if (!address) {
                self->finish(self->refusal("host resolves to a refused address"));
                return;
            }
            QUrl wire = self->url_;
            wire.setHost(QString::fromStdString(*address));
            self->sendTo(wire);
        });
    }

    // Sends the current hop to wire, the request's address with its host possibly replaced
    // by a checked address; TLS and "Host" still name the request's own host.
    void sendTo(const QUrl& wire) {
        QNetworkRequest qrequest(wire);
        if (wire.host() != url_.host()) {
            qrequest.setRawHeader(
                "Host", url_.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toUtf8());
            qrequest.setPeerVerifyName(url_.host());
        }
        if (const auto& trust = trustForTesting())
            qrequest.setSslConfiguration(*trust);
        qrequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                              QNetworkRequest::ManualRedirectPolicy);
        qrequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        qrequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        qrequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                              QNetworkRequest::AlwaysNetwork);
        qrequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        for (const auto& [name, value] : headersForThisHop())
            qrequest.setRawHeader(QByteArray::fromStdString(name),
                                  QByteArray::fromStdString(value));
        const auto body = QByteArray::fromStdString(request_.body);
        const auto verb = QByteArray::fromStdString(request_.method);
        auto& manager = sharedManager();
        if (request_.form) {
            auto* multipart = multipartOf(*request_.form);
            if (multipart == nullptr) {
                finish(refusal("a file part cannot be read"));
                return;
            }
            reply_ = manager.sendCustomRequest(qrequest, verb, multipart);
            multipart->setParent(reply_);
        } else {
            reply_ = request_.method == "GET" && body.isEmpty()
                         ? manager.get(qrequest)
                         : manager.sendCustomRequest(qrequest, verb, body);
        }
        // A stream is read as its owner takes it: Qt holds back what it has not handed over
        // rather than reading the whole body ahead into memory.
        if (stream_)
            reply_->setReadBufferSize(kStreamReadBufferBytes);
        body_.clear();
        received_ = 0;
        auto self = shared_from_this();
        QObject::connect(reply_, &QNetworkReply::finished, reply_, [self] { self->onFinished(); });
        QObject::connect(reply_, &QNetworkReply::metaDataChanged, reply_,
                         [self] { self->checkAnnouncedLength(); });
        QObject::connect(reply_, &QNetworkReply::readyRead, reply_, [self] { self->readBody(); });
        QObject::connect(reply_, &QNetworkReply::downloadProgress, reply_,
                         [self](qint64, qint64) { self->armStallTimer(); });
        QObject::connect(reply_, &QNetworkReply::uploadProgress, reply_,
                         [self](qint64 sent, qint64 total) {
                             self->armStallTimer();
                             // Qt ends an upload with a (0, 0) report: not progress.
                             if (total == 0 && sent == 0)
                                 return;
                             if (self->request_.uploadProgress && !self->finished_)
                                 self->request_.uploadProgress(sent, total);
                         });
        armStallTimer();
    }

    void checkAnnouncedLength() {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toULongLong() > request_.maxBodyBytes)
            cut(Cut::TooLarge);
    }

    // The body is collected as it arrives so that an oversized one is refused before it is
    // all in memory.
    void readBody() {
        if (reply_ == nullptr || cut_ != Cut::None)
            return;
        if (stream_ && !isRedirect(currentStatus())) {
            readStreamPieces();
            return;
        }
        const QByteArray chunk = reply_->readAll();
        if (!chunk.isEmpty())
            armStallTimer();
        const auto size = static_cast<std::size_t>(chunk.size());
        if (received_ + size > request_.maxBodyBytes) {
            cut(Cut::TooLarge);
            return;
        }
        received_ += size;
        bodyBytesTakenIn += size;
        body_.append(chunk.constData(), size);
    }

    void readStreamPieces() {
        streamBuffer_.resize(static_cast<std::size_t>(kStreamPieceBytes));
        bool progressed = false;
        while (reply_ != nullptr && cut_ == Cut::None && stream_) {
            const qint64 got = reply_->read(streamBuffer_.data(), kStreamPieceBytes);
            if (got <= 0)
                break;
            const auto size = static_cast<std::size_t>(got);
            if (received_ + size > request_.maxBodyBytes) {
                cut(Cut::TooLarge);
                return;
            }
            received_ += size;
            bodyBytesTakenIn += size;
            if (!progressed)
                armStallTimer();
            progressed = true;
            streamPiece(streamBuffer_.data(), size);
        }
        if (!progressed && stream_ && reply_ != nullptr)
            streamPiece(nullptr, 0);  // the head, before any byte of the body
    }

    int currentStatus() const {
        return reply_ ? reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    }

    // Hands a piece of the final reply's body to the stream, its head first.
    void streamPiece(const char* data, std::size_t size) {
        const auto handlers = stream_;  // a handler may cancel, which drops stream_
        if (!headSent_) {
            headSent_ = true;
            HttpResponse head;
            head.status = currentStatus();
            head.url = textOf(url_);
            for (const auto& [name, value] : reply_->rawHeaderPairs())
                head.headers.emplace_back(name.toStdString(), value.toStdString());
            if (handlers->onResponse)
                handlers->onResponse(head);
        }
        if (size > 0 && stream_ && handlers->onData)
            handlers->onData(data, size);
    }

    // Progress only notes the time: the stall check, scheduled once, looks at it when due and
    // waits on for what is left. A timer moved for every piece of a stream would cost the
    // main thread a rescheduling per piece.
    void armStallTimer() {
        lastProgress_ = foundation::RunLoop::main().elapsed();
        if (stallTimer_ == 0)
            scheduleStallCheck(kStallTimeout);
    }

    void scheduleStallCheck(foundation::Duration after) {
        std::weak_ptr<Transfer> weak = weak_from_this();
        stallTimer_ = foundation::RunLoop::main().schedule(after, [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            self->stallTimer_ = 0;
            const auto quiet = foundation::RunLoop::main().elapsed() - self->lastProgress_;
            if (quiet >= kStallTimeout)
                self->cut(Cut::Stalled);
            else
                self->scheduleStallCheck(kStallTimeout - std::max(quiet, foundation::Duration{0}));
        });
    }

    void cancelTimers() {
        auto& loop = foundation::RunLoop::main();
        for (auto* timer : {&stallTimer_, &deadlineTimer_}) {
            if (*timer != 0)
                loop.cancel(*timer);
            *timer = 0;
        }
    }

    // Ends the transfer on our side; the aborted reply reports finished. While the host is
    // still being resolved there is no reply yet, and the transfer ends at once.
    void cut(Cut why) {
        if (!finished_ && cut_ == Cut::None && reply_ == nullptr) {
            finish(refusal(textOf(why)));
            return;
        }
        if (finished_ || cut_ != Cut::None || reply_ == nullptr || reply_->isFinished())
            return;
        cut_ = why;
        reply_->abort();
    }

    void onFinished() {
        if (finished_)
            return;
        if (cut_ != Cut::None) {
            finish(refusal(textOf(cut_)));
            return;
        }
        readBody();
        if (cut_ != Cut::None) {
            finish(refusal(textOf(cut_)));
            return;
        }
        auto& reply = *reply_;
        const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (isRedirect(status) && reply.hasRawHeader("Location"))
            followRedirect(status, reply);
        else if (stream_ && status > 0 && !headSent_) {
            streamPiece(nullptr, 0);
            if (!finished_)
                finish(responseOf(status, reply));
        } else
            finish(responseOf(status, reply));
    }

    HttpResponse responseOf(int status, QNetworkReply& reply) {
        HttpResponse response;
        response.status = status;
        response.url = textOf(url_);
        for (const auto& [name, value] : reply.rawHeaderPairs())
            response.headers.emplace_back(name.toStdString(), value.toStdString());
        response.body = std::move(body_);
        // HTTP error statuses are replies, not transport failures.
        const auto error = reply.error();
        const bool httpError = error >= QNetworkReply::ContentAccessDenied &&
                               error <= QNetworkReply::UnknownContentError;
        const bool serverError = error >= QNetworkReply::InternalServerError &&
                                 error <= QNetworkReply::UnknownServerError;
        if (error != QNetworkReply::NoError && !(status > 0 && (httpError || serverError)))
            response.transportError = errorText(request_.method, url_, reply);
        return response;
    }

    void followRedirect(int status, QNetworkReply& reply) {
        const QUrl target = url_.resolved(QUrl::fromEncoded(reply.rawHeader("Location")));
        const auto decision =
            detail::decideRedirect(textOf(url_), textOf(target), credentialOrigin_, redirects_);
        if (!decision.follow) {
            finish(refusal(decision.refusal));
            return;
        }
        const bool hasBody = request_.form || !request_.body.empty() || request_.method != "GET";
        if (request_.keepsMethodOnRedirect && hasBody) {
            if (!repeatsWithBody(status, target)) {
                finish(refusal("redirect of a " + request_.method + " refused"));
                return;
            }
            ++redirects_;
            prepareRepeatedSend();
        } else {
            ++redirects_;
            if (request_.redirectPolicy == RedirectPolicy::Hook)
                prepareHookedFollowUp();
            else
                prepareFollowUp(status);
        }
        retired_.push_back(reply_);
        reply_ = nullptr;
        url_ = target;
        request_.url = textOf(target);
        sendCurrent();
    }

    // Only a redirect that keeps method and body by its own rule, to the credential origin.
    bool repeatsWithBody(int status, const QUrl& target) const {
        return (status == 307 || status == 308) &&
               detail::sameOrigin(textOf(target), credentialOrigin_);
    }

    void prepareRepeatedSend() {
        if (request_.redirectPolicy != RedirectPolicy::Hook || !request_.redirectHeaders)
            return;
        Headers headers = request_.redirectHeaders();
        for (const auto& header : request_.headers)
            if (equalsIgnoringCase(header.first, "Content-Type"))
                headers.push_back(header);
        request_.headers = std::move(headers);
    }

    void prepareHookedFollowUp() {
        request_.method = "GET";
        request_.body.clear();
        request_.headers = request_.redirectHeaders ? request_.redirectHeaders() : Headers{};
    }

    void prepareFollowUp(int status) {
        const bool becomesGet =
            status == 303 || ((status == 301 || status == 302) && request_.method == "POST");
        if (!becomesGet || request_.method == "HEAD")
            return;
        request_.method = "GET";
        request_.body.clear();
        removeHeader(request_.headers, "Content-Type");
        removeHeader(request_.headers, "Content-Length");
    }

    // Deletes the replies of this transfer (and with them their connections); called outside
    // their signals.
    void releaseReplies() {
        if (reply_ != nullptr)
            retired_.push_back(reply_);
        reply_ = nullptr;
        for (auto& reply : retired_)
            delete reply.data();
        retired_.clear();
    }

    // Delivers the response on a later turn; the network objects are released there, outside
    // their own signal.
    void finish(HttpResponse response) {
        finished_ = true;
        cancelTimers();
        if (reply_ != nullptr && !reply_->isFinished()) {
            cut_ = Cut::Deadline;  // any later finished signal is ours and ignored
            reply_->abort();
        }
        auto self = shared_from_this();
        foundation::RunLoop::main().post([self, response = std::move(response)] {
            self->releaseReplies();
            auto completion = std::move(self->completion_);
            if (completion)
                completion(response);
        });
    }

    HttpRequest request_;
    HttpClient::Completion completion_;
    QUrl url_;
    std::string credentialOrigin_;
    QPointer<QNetworkReply> reply_;                 // the current hop's reply
    std::vector<QPointer<QNetworkReply>> retired_;  // replies of earlier hops
    std::string body_;
    std::vector<char> streamBuffer_;          // a stream's pieces pass through it
    std::shared_ptr<StreamHandlers> stream_;  // set for a streamed transfer
    std::size_t received_ = 0;                // body bytes of the current hop
    bool headSent_ = false;
    std::uint64_t stallTimer_ = 0;
    foundation::Duration lastProgress_{0};  // on the run loop's clock
    std::uint64_t deadlineTimer_ = 0;
    int redirects_ = 0;
    Cut cut_ = Cut::None;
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

namespace {

class StreamHandle : public HttpStream {
  public:
    explicit StreamHandle(std::weak_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
    void cancel() override {
        if (const auto transfer = transfer_.lock())
            transfer->cancelStream();
    }

  private:
    std::weak_ptr<Transfer> transfer_;
};

}  // namespace

Header rangeFrom(std::uint64_t from) {
    return {"Range", "bytes=" + std::to_string(from) + "-"};
}

Header rangeOfLast(std::uint64_t count) {
    return {"Range", "bytes=-" + std::to_string(count)};
}

std::optional<ContentRange> contentRangeOf(const HttpResponse& head) {
    const auto value = head.header("Content-Range");
    if (!value || !value->starts_with("bytes "))
        return std::nullopt;
    unsigned long long first = 0, last = 0, total = 0;
    char tail = 0;
    if (std::sscanf(value->c_str() + 6, "%llu-%llu/%llu%c", &first, &last, &total, &tail) != 3 ||
        last < first || total <= last)
        return std::nullopt;
    return ContentRange{first, total};
}

std::shared_ptr<HttpStream> streamBody(HttpRequest request, StreamHandlers handlers) {
    auto stream = std::make_shared<StreamHandlers>(std::move(handlers));
    auto transfer = std::make_shared<Transfer>(
        std::move(request),
        [stream](const HttpResponse& end) {
            if (stream->onEnd)
                stream->onEnd(end);
        },
        stream);
    transfer->start();
    return std::make_shared<StreamHandle>(transfer);
}

// A connection kept for reuse keeps the trust it was opened with: they are dropped.
void detail::setTrustedCertificateForTesting(const std::string& certificatePem) {
    sharedManager().clearConnectionCache();
    if (certificatePem.empty()) {
        trustForTesting().reset();
        return;
    }
    auto configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(
        {QSslCertificate(QByteArray::fromStdString(certificatePem), QSsl::Pem)});
    trustForTesting() = configuration;
}

std::size_t HttpClient::openRequestCount() {
    return openRequests;
}

std::size_t detail::bodyBytesTakenInForTesting() {
    return bodyBytesTakenIn;
}

}  // namespace vlm::net
