/*
 * Turns a set of parameters and headers into one HTTP request, sends it, and sorts the reply into
 * success or failure. The four public senders differ only in where the parameters go: the query, a
 * JSON body, a multipart body built in memory, or a form the client streams. All of them end in
 * the private send, which adds the session's redirect and credential settings, logs the request
 * without its query, and parses the reply. The observer for refused credentials is the one state
 * shared by the whole process; everything else belongs to a session and is copied into each
 * request.
 */
#include "platform/net/json_session.h"

#include <QUrl>
#include <QUrlQuery>
#include <random>

#include "platform/foundation/log.h"
#include "platform/json/dictionary.h"
#include "platform/net/refused_credential.h"

namespace vlm::net {

namespace {

using json::Json;

// The sizes are compared first because std::equal takes its length from name alone and would run
// past a shorter header name. The casts to unsigned char are needed because tolower is undefined
// for negative char values.
bool hasHeader(const Headers& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [&](const Header& header) {
        return header.first.size() == name.size() &&
               std::equal(name.begin(), name.end(), header.first.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    });
}

// Query pairs of one value under key; lists as key[]=v, objects as key[member]=v.
void appendPairs(const std::string& key, const Json& value,
                 std::vector<std::pair<std::string, std::string>>& pairs) {
    // Recursion extends the key at each level: {"a": {"b": ["x", "y"]}} gives the pairs a[b][]=x
    // and a[b][]=y. An empty object or list adds no pair, so its key does not appear in the query
    // at all.
    if (value.is_object()) {
        for (const auto& [member, inner] : value.items())
            appendPairs(key + "[" + member + "]", inner, pairs);
    } else if (value.is_array()) {
        for (const auto& inner : value)
            appendPairs(key + "[]", inner, pairs);
    } else {
        pairs.emplace_back(key, json::dict::description(&value));
    }
}

// The result is "Boundary+" followed by 16 random hexadecimal digits, 25 characters in all. It is
// drawn anew for each call, and the same text must reach both the Content-Type header and the
// body.
std::string formBoundary() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    std::string boundary = "Boundary+";
    for (int i = 0; i < 16; ++i)
        boundary += "0123456789ABCDEF"[digit(device)];
    return boundary;
}

std::string multipartBody(const Json& parameters, const std::vector<JsonSession::FilePart>& parts,
                          const std::string& boundary) {
    std::string body;
    // Parameters that are not an object add no text fields. A nested object or list stays one
    // field holding its description, unlike in encodeQuery, which flattens it into several pairs.
    if (parameters.is_object()) {
        for (const auto& [name, value] : parameters.items()) {
            body += "--" + boundary + "\r\n";
            body += "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
            body += json::dict::description(&value) + "\r\n";
        }
    }
    for (const auto& part : parts) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + part.name + "\"; filename=\"" +
                part.fileName + "\"\r\n";
        body += "Content-Type: " + part.contentType + "\r\n\r\n";
        body += part.bytes + "\r\n";
    }
    // The two extra hyphens after the boundary mark the end of the form; a receiver would
    // otherwise wait for another part.
    body += "--" + boundary + "--\r\n";
    return body;
}

// The command a request carries: `do` of its query, else of its JSON body; empty when none.
// Only the command's name goes to the log, never the other parameters.
std::string commandOf(const HttpRequest& request) {
    const QUrlQuery query(QUrl(QString::fromStdString(request.url)));
    if (query.hasQueryItem(QStringLiteral("do")))
        return query.queryItemValue(QStringLiteral("do"), QUrl::FullyDecoded).toStdString();
    // A multipart body does not parse as JSON and a streamed form leaves body empty, so for those
    // only the query can name a command. A "do" that is not a string counts as none.
    const auto body = json::parse(request.body);
    if (body && body->is_object()) {
        const auto found = body->find("do");
        if (found != body->end() && found->is_string())
            return found->get<std::string>();
    }
    return {};
}

// Each header is wrapped in a list of one so that hasHeader's comparison without regard to case
// serves here too. The first match wins.
std::optional<std::string> headerValue(const Headers& headers, std::string_view name) {
    for (const auto& header : headers)
        if (hasHeader({header}, name))
            return header.second;
    return std::nullopt;
}

// The static lives inside the function, so it is constructed on first use, whatever the order in
// which other globals are initialised. Returning a reference lets the setter assign through it.
std::function<void(const std::string&)>& refusedCredentialObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

}  // namespace

void reportRefusedCredential(const std::string& authorization) {
    // The observer is copied before the call, so one that replaces or clears the observer while
    // running does not destroy the function being executed.
    if (const auto observer = refusedCredentialObserver())
        observer(authorization);
}

void setRefusedCredentialObserver(std::function<void(const std::string& authorization)> observer) {
    refusedCredentialObserver() = std::move(observer);
}

// A name already present, in whatever case, keeps its position and spelling and only gets the new
// value, so the session holds at most one header per name.
void JsonSession::setHeader(const std::string& name, const std::string& value) {
    for (auto& header : headers_) {
        if (hasHeader({header}, name)) {
            header.second = value;
            return;
        }
    }
    headers_.emplace_back(name, value);
}

void JsonSession::setRedirectHook(std::function<Headers()> headersForRedirect) {
    redirectHook_ = std::move(headersForRedirect);
}

void JsonSession::setCredentialOrigin(const std::string& address) {
    credentialOrigin_ = address;
}

void JsonSession::setKeepsMethodOnRedirect(bool keeps) {
    keepsMethodOnRedirect_ = keeps;
}

std::string JsonSession::encodeQuery(const Json& parameters) {
    // Anything but an object yields an empty query, which get takes as nothing to append.
    if (!parameters.is_object())
        return {};
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [key, value] : parameters.items())
        appendPairs(key, value, pairs);
    std::string query;
    for (const auto& [key, value] : pairs) {
        if (!query.empty())
            query += '&';
        // Keys are encoded as well, brackets included: {"q": "a b", "n": ["x", "y"]} becomes
        // q=a%20b&n%5B%5D=x&n%5B%5D=y.
        query += percentEncode(key) + '=' + percentEncode(value);
    }
    return query;
}

void JsonSession::get(const std::string& url, const Json& parameters, Success success,
                      Failure failure) const {
    HttpRequest request;
    request.method = "GET";
    request.url = url;
    if (auto query = encodeQuery(parameters); !query.empty())
        request.url += (url.find('?') == std::string::npos ? "?" : "&") + query;
    request.headers = headers_;
    send(std::move(request), std::move(success), std::move(failure));
}

void JsonSession::post(const std::string& url, const Json& parameters, Success success,
                       Failure failure) const {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = headers_;
    // Null means no body and no added Content-Type, whereas an empty object is still sent as "{}".
    if (!parameters.is_null()) {
        request.body = parameters.dump();
        // The JSON serialiser labels its body itself when no header set did.
        if (!hasHeader(request.headers, "Content-Type"))
            request.headers.emplace_back("Content-Type", "application/json");
    }
    send(std::move(request), std::move(success), std::move(failure));
}

void JsonSession::postMultipart(const std::string& url, const Json& parameters,
                                const std::vector<FilePart>& parts, Success success,
                                Failure failure) const {
    const auto boundary = formBoundary();
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = headers_;
    // A Content-Type set on the session would lack this body's boundary, without which the
    // receiver cannot split the parts, so it is dropped from the request's copy. The session's own
    // headers stay as they were.
    std::erase_if(request.headers,
                  [](const Header& header) { return hasHeader({header}, "Content-Type"); });
    request.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + boundary);
    request.body = multipartBody(parameters, parts, boundary);
    send(std::move(request), std::move(success), std::move(failure));
}

void JsonSession::postForm(const std::string& url, MultipartForm form, Success success,
                           Failure failure,
                           std::function<void(std::int64_t, std::int64_t)> progress) const {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = headers_;
    // Here the Content-Type is removed and not replaced, because the boundary is chosen by the
    // client when it builds the form's body.
    std::erase_if(request.headers,
                  [](const Header& header) { return hasHeader({header}, "Content-Type"); });
    request.form = std::make_shared<const MultipartForm>(std::move(form));
    request.uploadProgress = std::move(progress);
    send(std::move(request), std::move(success), std::move(failure));
}

void JsonSession::send(HttpRequest request, Success success, Failure failure) const {
    if (redirectHook_) {
        request.redirectPolicy = RedirectPolicy::Hook;
        request.redirectHeaders = redirectHook_;
    }
    // An empty origin is passed on as it is and makes the client use the request's own address.
    request.credentialOrigin = credentialOrigin_;
    request.keepsMethodOnRedirect = keepsMethodOnRedirect_;
    // The query may carry the token and the address user information: neither is logged.
    const std::string command = commandOf(request);
    const std::string what = request.method + " " + loggableAddress(request.url) +
                             (command.empty() ? "" : " do=" + command);
    foundation::log(what);
    // This and the log text are taken before the request is moved away below. The completion
    // captures them by value and does not capture the session, which may therefore be gone by the
    // time the reply arrives.
    const auto authorization = headerValue(request.headers, "Authorization");
    HttpClient::send(std::move(request), [what, authorization, success = std::move(success),
                                          failure = std::move(failure)](const HttpResponse& reply) {
        if (reply.transportError) {
            foundation::log(*reply.transportError);
        } else {
            foundation::log(what + " -> " + std::to_string(reply.status));
        }
        // A 401 to a request without "Authorization" refused no credential and is not reported.
        // The report comes before the failure callback, so that callback already sees whatever the
        // observer changed.
        if (!reply.transportError && reply.status == 401 && authorization)
            reportRefusedCredential(*authorization);
        // After a transport failure the body is not parsed, even if part of it arrived. Otherwise
        // a 404 with a JSON body hands that JSON to failure, while a 200 whose body is not JSON
        // reaches failure with none.
        auto parsed = reply.transportError ? std::nullopt : json::parse(reply.body);
        const bool accepted = !reply.transportError && reply.status >= 200 && reply.status < 300;
        if (accepted && parsed) {
            if (success)
                success(*parsed);
        } else if (failure) {
            failure(parsed);
        }
    });
}

}  // namespace vlm::net
