#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vlm::net {

using Header = std::pair<std::string, std::string>;
using Headers = std::vector<Header>;

// What happens when the server redirects.
//  - Follow: the platform's default. The follow-up keeps the request's headers (without
//    "Authorization" when it leaves the origin); a POST answered with 301, 302 or 303
//    becomes a GET without body.
//  - Hook: the follow-up is a new GET to the target, without body, carrying only the
//    headers that redirectHeaders() gives at that moment. "Authorization" among them is
//    kept only when the target has the same scheme, host and port as the request it
//    follows.
// In both, a redirect from https to http fails, and a target that does not pass the
// address gate fails.
enum class RedirectPolicy { Follow, Hook };

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    Headers headers;
    std::string body;
    RedirectPolicy redirectPolicy = RedirectPolicy::Follow;
    std::function<Headers()> redirectHeaders;  // for RedirectPolicy::Hook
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

// The HTTP client. Each send is independent (no shared cookies, cache or queue). The
// completion runs exactly once on the main loop, never inside send(). A stalled transfer
// fails after 60 s without progress, measured on the main run loop's clock (so a test moves
// it with advance()); there is no other time-out and no retry.
class HttpClient {
  public:
    using Completion = std::function<void(const HttpResponse&)>;
    static void send(HttpRequest request, Completion completion);
    // Sends whose completion has not run yet (tests wait for work in flight with it).
    static std::size_t openRequestCount();
};

// The address gate: https, or http to a loopback host. Everything else (file:, data:,
// qrc:, other schemes, http to another host) is refused before anything loads it.
bool isLoadableAddress(const std::string& url);

// "Forms an address": the text parses strictly as a URL with a scheme; absolute also asks
// for a host.
bool formsAddress(const std::string& text, bool absolute = false);

// Percent-encodes a query component (RFC 3986 unreserved characters kept).
std::string percentEncode(const std::string& text);

}  // namespace vlm::net
