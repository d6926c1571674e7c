#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/multipart.h"

namespace vlm::net {

using Header = std::pair<std::string, std::string>;
using Headers = std::vector<Header>;

// The largest body of an API reply: a JSON reply is small, so anything bigger is refused
// as it streams in (the transfer is aborted and fails as a transport failure).
inline constexpr std::size_t kMaxReplyBytes = 8 * 1024 * 1024;

// What happens when the server redirects.
//  - Follow: the platform's default. The follow-up keeps the request's headers; a POST
//    answered with 301, 302 or 303 becomes a GET without body.
//  - Hook: the follow-up is a new GET to the target, without body, carrying only the
//    headers that redirectHeaders() gives at that moment.
// In both, "Authorization" goes only to an address with the credential origin (scheme, host
// and port of HttpRequest::credentialOrigin), checked at every hop, the first included; a
// redirect from https to http fails, a target that does not pass the address gate fails,
// and a chain stops after 5 hops.
enum class RedirectPolicy { Follow, Hook };

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    Headers headers;
    std::string body;
    RedirectPolicy redirectPolicy = RedirectPolicy::Follow;
    std::function<Headers()> redirectHeaders;  // for RedirectPolicy::Hook
    // The address whose origin alone receives "Authorization"; empty: the request's own url.
    std::string credentialOrigin;
    // A body over this many bytes is refused as it streams in. Documents and media set their
    // own bound; API replies keep kMaxReplyBytes.
    std::size_t maxBodyBytes = kMaxReplyBytes;
    // A multipart body in place of body: built anew for every hop, its file parts read from
    // disk as it streams out. A file that cannot be read fails the send.
    std::shared_ptr<const MultipartForm> form;
    // Called on the main loop as the body goes out: bytes sent and the total.
    std::function<void(std::int64_t sent, std::int64_t total)> uploadProgress;
    // For a request with a body: a redirect never turns it into a GET. A 307 or 308 to the
    // credential origin is sent again with its method, body and headers (a hook's headers
    // replace all but "Content-Type"); any other redirect fails.
    bool keepsMethodOnRedirect = false;
};

struct HttpResponse {
    int status = 0;    // 0 when no HTTP reply arrived
    Headers headers;   // names as sent by the server
    std::string body;  // the bytes of the reply body
    std::string url;   // the address of the final reply (after redirects)
    // Set for a transport failure (no reply, refused connection, time-out, refused
    // redirect or address): a text for the log that never carries the URL's query.
    std::optional<std::string> transportError;

    std::optional<std::string> header(const std::string& name) const;  // case-insensitive
};

// The HTTP client. One network manager serves every send, so connections are reused; each
// send keeps its own life and completion, and no cookies or cache are shared between sends.
// The completion runs exactly once on the main loop, never inside send(). A transfer fails
// after 60 s without progress, and a whole send (redirects included) after 180 s, both on
// the main run loop's clock (so a test moves them with advance()); there is no retry.
class HttpClient {
  public:
    using Completion = std::function<void(const HttpResponse&)>;
    static void send(HttpRequest request, Completion completion);
    // Sends whose completion has not run yet (tests wait for work in flight with it).
    static std::size_t openRequestCount();
};

// A streamed GET: the body is handed over in pieces as it arrives instead of being kept, so
// a long video never sits whole in memory. Everything else is a send's: the address gate,
// the redirect rule, the time-outs and HttpRequest::maxBodyBytes (counted over the pieces).
struct StreamHandlers {
    // Once, before any piece: the final reply's status and headers (redirects followed).
    std::function<void(const HttpResponse& head)> onResponse;
    // Each piece of the body, in order, on the main loop.
    std::function<void(const char* data, std::size_t size)> onData;
    // Once, last: the end of the body, or why it did not come (transportError); no body.
    // Not called after cancel().
    std::function<void(const HttpResponse& end)> onEnd;
};

// A streamed transfer in progress; cancelling ends it quietly (no further handler runs).
class HttpStream {
  public:
    virtual ~HttpStream() = default;
    virtual void cancel() = 0;
};

// "Range: bytes=from-" for a streamed read that starts at from.
Header rangeFrom(std::uint64_t from);
// "Range: bytes=-count": the last count bytes, asked for before the length is known.
Header rangeOfLast(std::uint64_t count);

// The first byte and the total length of a "Content-Range: bytes a-b/total" header; none
// when the header is absent or says something else.
struct ContentRange {
    std::uint64_t first = 0;
    std::uint64_t total = 0;
};
std::optional<ContentRange> contentRangeOf(const HttpResponse& head);

std::shared_ptr<HttpStream> streamBody(HttpRequest request, StreamHandlers handlers);

// The address gate, passed by every address before anything loads it: https to a public
// host. The loopback host (http or https) only while the API base is itself loopback http
// (the demo API and tests). Refused: loopback otherwise, private-range and link-local hosts
// (literal addresses in any form here; a host name is checked again when a request resolves
// it: every address it resolves to must pass, and the request connects only to one that did),
// plain http elsewhere, file:, data:, qrc: and every other scheme.
bool isLoadableAddress(const std::string& url);

// The address as it may be logged: no user information, query or fragment.
std::string loggableAddress(const std::string& url);

// "Forms an address": the text parses strictly as a URL with a scheme; absolute also asks
// for a host.
bool formsAddress(const std::string& text, bool absolute = false);

// Percent-encodes a query component (RFC 3986 unreserved characters kept).
std::string percentEncode(const std::string& text);

}  // namespace vlm::net
