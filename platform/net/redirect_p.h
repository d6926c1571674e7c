#pragma once

#include <string>

// The rules of redirects and origins, as pure functions of addresses (private to the net
// layer; tests reach them directly).
namespace vlm::net::detail {

// A chain of redirects stops after this many hops.
inline constexpr int kMaxRedirects = 5;

struct RedirectDecision {
    bool follow = false;
    // "Authorization" may travel with the follow-up: the target has the credential origin.
    bool sendsCredentials = false;
    std::string refusal;  // why the redirect is not followed (for the log), when it is not
};

// The decision for one hop: from is the address that answered with the redirect, target
// the resolved "Location", credentialOrigin the address whose origin alone may receive
// "Authorization", hopsSoFar the redirects already followed in this chain. Refused: a
// chain over kMaxRedirects, https to http, a target the address gate refuses.
RedirectDecision decideRedirect(const std::string& from, const std::string& target,
                                const std::string& credentialOrigin, int hopsSoFar);

// Same scheme, host and port (default ports filled in); false when either does not parse.
bool sameOrigin(const std::string& a, const std::string& b);

}  // namespace vlm::net::detail
