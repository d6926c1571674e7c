#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/net/http_client.h"

namespace vlm::net {

// The JSON session: the one sending path of the request objects. A request object makes a
// new session per request, sets its headers and (optionally) the redirect hook, and calls
// one of the send operations.
//
// Reply rules:
//  - an HTTP success status (200-299) with a body that parses as JSON reaches success with
//    the parsed value, whatever it is (object, array, bare value);
//  - everything else (transport failure, another status, a body that is not JSON) reaches
//    failure, with the reply's body parsed as JSON when there is one that parses, else none.
// Exactly one callback runs, once, on the main loop, on a later turn than the send call.
class JsonSession {
  public:
    using Success = std::function<void(const json::Json& reply)>;
    using Failure = std::function<void(const std::optional<json::Json>& errorBody)>;

    JsonSession() = default;

    void setHeader(const std::string& name, const std::string& value);
    // The redirect hook: on a redirect, the follow-up is a GET carrying only the headers
    // this gives at that moment (see RedirectPolicy::Hook).
    void setRedirectHook(std::function<Headers()> headersForRedirect);
    // The address whose origin alone receives "Authorization", at every hop (the API base);
    // unset: the origin of the request's own address.
    void setCredentialOrigin(const std::string& address);
    // Requests with a body are never turned into a GET by a redirect: see
    // HttpRequest::keepsMethodOnRedirect.
    void setKeepsMethodOnRedirect(bool keeps);

    // GET: parameters percent-encoded into the query, appended with "&" when url already
    // has a query and with "?" otherwise; no body.
    void get(const std::string& url, const json::Json& parameters, Success success,
             Failure failure) const;
    // POST: parameters as the JSON body.
    void post(const std::string& url, const json::Json& parameters, Success success,
              Failure failure) const;

    struct FilePart {
        std::string name;         // form field name, e.g. "upload[0]"
        std::string fileName;     // e.g. "photo.jpg"
        std::string contentType;  // e.g. "image/jpeg"
        std::string bytes;
    };
    // Multipart form POST: every parameter as a text field (numbers as numberText), then
    // the file parts; the form sets its own content type.
    void postMultipart(const std::string& url, const json::Json& parameters,
                       const std::vector<FilePart>& parts, Success success, Failure failure) const;

    // Multipart form POST of form's parts in their order, streamed (file parts from disk);
    // the form sets its own content type. progress hears the bytes sent.
    void postForm(
        const std::string& url, MultipartForm form, Success success, Failure failure,
        std::function<void(std::int64_t sent, std::int64_t total)> progress = nullptr) const;

    // Query text of parameters: key=value pairs in the object's order, percent-encoded,
    // values written as "%@" writes them (numbers as numberText, booleans as 1 / 0).
    static std::string encodeQuery(const json::Json& parameters);

    const Headers& headers() const { return headers_; }

  private:
    void send(HttpRequest request, Success success, Failure failure) const;

    Headers headers_;
    std::function<Headers()> redirectHook_;
    std::string credentialOrigin_;
    bool keepsMethodOnRedirect_ = false;
};

}  // namespace vlm::net
