#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Name resolution for the address gate (private to the net layer; tests reach it directly).
// A request to a host name connects only to an address the name resolved to and the gate
// accepts, never to one the network stack looks up again on its own.
namespace vlm::net::detail {

// The addresses a name resolves to, as text ("127.0.0.1", "::1"); empty: it does not.
using Resolver = std::function<std::vector<std::string>(const std::string& host)>;

// Tests: answers lookups instead of the system's resolver; nullptr restores the system's.
void setResolverForTesting(Resolver resolver);

// Looks host up (on a later turn of the main loop) and hands over its addresses.
void resolveHost(const std::string& host, std::function<void(std::vector<std::string>)> completion);

// The address a request to host may connect to, given every address host resolved to: none
// when there is none, or when any of them is loopback, private-range, link-local or the like
// (loopback passes only for a loopback name, "localhost", while the API base is loopback
// http). An IPv4 address is preferred.
std::optional<std::string> connectableAddress(const std::string& host,
                                              const std::vector<std::string>& resolved);

}  // namespace vlm::net::detail
