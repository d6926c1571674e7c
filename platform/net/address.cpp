/*
 * Decides which addresses the app may load from and connect to. Checks come in two stages:
 * isLoadable judges the address as written, and connectableAddress judges what its host name
 * resolved to, since a harmless-looking name can still lead to a local machine. decideRedirect
 * applies the first stage again at each hop and also settles whether credentials go along.
 * Loopback is the one exception to the local-network ban, open only while the configured API base
 * is itself plain http on loopback.
 */
#include <arpa/inet.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QUrl>
#include <algorithm>
#include <cctype>

#include "platform/foundation/bundle.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"
#include "platform/net/redirect_p.h"
#include "platform/net/resolve_p.h"

// The address gate, origins, redirect decisions and the log form of an address.
namespace vlm::net {

namespace {

// Strict mode makes malformed text an invalid URL instead of letting Qt repair it, so the checks
// judge what was really written.
QUrl strictUrl(const std::string& text) {
    return QUrl(QString::fromStdString(text), QUrl::StrictMode);
}

// The host as the network stack will see it: lower case, without a trailing dot.
std::string normalisedHost(const QUrl& url) {
    std::string host = url.host().toLower().toStdString();
    while (!host.empty() && host.back() == '.')
        host.pop_back();
    return host;
}

bool isPrivateOrLocalIPv4(quint32 ip) {
    const auto in = [ip](quint32 network, int bits) {
        const quint32 mask = bits == 0 ? 0 : ~quint32{0} << (32 - bits);
        return (ip & mask) == network;
    };
    return in(0x00000000, 8)      // "this network", 0.0.0.0 reaches the local host
           || in(0x0A000000, 8)   // 10/8
           || in(0x7F000000, 8)   // loopback
           || in(0xA9FE0000, 16)  // 169.254/16, link-local
           || in(0xAC100000, 12)  // 172.16/12
           || in(0xC0A80000, 16)  // 192.168/16
           || in(0xE0000000, 4)   // multicast
           || ip == 0xFFFFFFFF;   // broadcast
}

// A literal address in any form the resolver accepts ("127.1", "2130706433", "0x7f.1"),
// or none for a name.
std::optional<QHostAddress> literalAddress(const std::string& host) {
    QHostAddress address;
    if (address.setAddress(QString::fromStdString(host)))
        return address;
    // inet_aton takes the short, decimal and hexadecimal spellings, so "127.1" becomes 127.0.0.1.
    // Its result is in network byte order, while QHostAddress expects host order.
    in_addr parsed{};
    if (::inet_aton(host.c_str(), &parsed) != 0)
        return QHostAddress(ntohl(parsed.s_addr));
    return std::nullopt;
}

bool isLocalNetworkAddress(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);  // IPv4-mapped IPv6 included
    if (isV4)
        return isPrivateOrLocalIPv4(v4);
    return address.isLoopback() || address.isLinkLocal() || address.isUniqueLocalUnicast() ||
           address.isSiteLocal() || address.isMulticast() ||
           address == QHostAddress(QHostAddress::AnyIPv6);
}

bool isLoopbackAddress(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? (v4 >> 24) == 127 : address.isLoopback();
}

bool isLoopback(const std::string& host) {
    if (host == "localhost")
        return true;
    const auto address = literalAddress(host);
    return address && isLoopbackAddress(*address);
}

// Loopback, private-range, link-local and the like: hosts of this machine or its network.
// Names other than localhost pass here; what they resolve to is checked before connecting.
bool isLocalNetworkHost(const std::string& host) {
    if (host == "localhost")
        return true;
    const auto address = literalAddress(host);
    return address && isLocalNetworkAddress(*address);
}

// The demo API and the tests run on loopback over plain http; only then may anything load
// from the loopback host.
bool apiBaseIsLoopbackHttp() {
    const QUrl base = strictUrl(foundation::Bundle::main().infoValue(foundation::kApiBaseKey));
    return base.isValid() && base.scheme().toLower() == QLatin1String("http") &&
           isLoopback(normalisedHost(base));
}

bool isLoadable(const QUrl& url) {
    if (!url.isValid())
        return false;
    const auto host = normalisedHost(url);
    if (host.empty())
        return false;
    const auto scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return false;
    // Loopback is settled before the general rule, because isLocalNetworkHost would refuse it too.
    // With a loopback API base both http and https pass here; any other host needs https and must
    // not be a local literal.
    if (isLoopback(host))
        return apiBaseIsLoopbackHttp();
    return scheme == QLatin1String("https") && !isLocalNetworkHost(host);
}

int portOf(const QUrl& url) {
    // Fills in the scheme's default port, so that an address with ":443" and one without compare
    // equal under https.
    return url.port(url.scheme().toLower() == QLatin1String("https") ? 443 : 80);
}

// RFC 3986 unreserved characters, independent of the process's locale.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

detail::Resolver& testResolver() {
    static detail::Resolver resolver;
    return resolver;
}

}  // namespace

bool isLoadableAddress(const std::string& url) {
    return isLoadable(strictUrl(url));
}

// Checks form only, not whether loading is permitted: "mailto:x" passes unless absolute is set,
// which also asks for a host, and "/path" fails for want of a scheme.
bool formsAddress(const std::string& text, bool absolute) {
    const QUrl url = strictUrl(text);
    if (text.empty() || !url.isValid() || url.scheme().isEmpty())
        return false;
    return !absolute || !url.host().isEmpty();
}

std::string loggableAddress(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url));
    if (parsed.isValid() && !parsed.scheme().isEmpty()) {
        return parsed.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
            .toString()
            .toStdString();
    }
    // Not a URL: keep what comes before any query, fragment or user information.
    std::string text = url.substr(0, url.find_first_of("?#"));
    if (const auto at = text.find('@'); at != std::string::npos)
        text.erase(0, at + 1);
    return text;
}

std::string percentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Works on bytes, so a UTF-8 "é" becomes "%C3%A9". The unsigned type keeps the shifted index
    // within 0 to 15 for bytes above 0x7F.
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

namespace detail {

// Scheme, host and effective port must agree. Only the first host is tested for being empty, since
// the comparison then rules out an empty second one.
bool sameOrigin(const std::string& a, const std::string& b) {
    const QUrl first = strictUrl(a);
    const QUrl second = strictUrl(b);
    if (!first.isValid() || !second.isValid() || normalisedHost(first).empty())
        return false;
    return first.scheme().toLower() == second.scheme().toLower() &&
           normalisedHost(first) == normalisedHost(second) && portOf(first) == portOf(second);
}

// Refusals are tried in order and the first that applies gives the reason. hopsSoFar counts
// redirects already followed, so reaching kMaxRedirects refuses the next one. Credentials depend
// on the target matching credentialOrigin, not on the previous hop: a chain that leaves that
// origin loses them and one that returns gets them again.
RedirectDecision decideRedirect(const std::string& from, const std::string& target,
                                const std::string& credentialOrigin, int hopsSoFar) {
    RedirectDecision decision;
    const QUrl source = strictUrl(from);
    const QUrl destination = strictUrl(target);
    if (hopsSoFar >= kMaxRedirects) {
        decision.refusal = "too many redirects";
    } else if (source.scheme().toLower() == QLatin1String("https") &&
               destination.scheme().toLower() != QLatin1String("https")) {
        decision.refusal = "redirect from https to http refused";
    } else if (!isLoadable(destination)) {
        decision.refusal = "redirect target refused";
    } else {
        decision.follow = true;
        decision.sendsCredentials = sameOrigin(target, credentialOrigin);
    }
    return decision;
}

void setResolverForTesting(Resolver resolver) {
    testResolver() = std::move(resolver);
}

void resolveHost(const std::string& host,
                 std::function<void(std::vector<std::string>)> completion) {
    // An empty function counts as no test resolver. A set one is called right here, but its answer
    // is still delivered on a later turn, as a real lookup's would be.
    if (const auto& resolver = testResolver()) {
        foundation::dispatchAsync([addresses = resolver(host), completion = std::move(completion)] {
            completion(addresses);
        });
        return;
    }
    QHostInfo::lookupHost(QString::fromStdString(host), QCoreApplication::instance(),
                          [completion = std::move(completion)](const QHostInfo& info) {
                              std::vector<std::string> addresses;
                              for (const auto& address : info.addresses())
                                  addresses.push_back(address.toString().toStdString());
                              completion(addresses);
                          });
}

std::optional<std::string> connectableAddress(const std::string& host,
                                              const std::vector<std::string>& resolved) {
    std::string lowered = host;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    while (!lowered.empty() && lowered.back() == '.')
        lowered.pop_back();
    const bool loopbackAllowed = isLoopback(lowered) && apiBaseIsLoopbackHttp();
    std::optional<std::string> chosen;
    bool chosenIsV4 = false;
    for (const auto& text : resolved) {
        QHostAddress address;
        if (!address.setAddress(QString::fromStdString(text)))
            return std::nullopt;
        if (isLocalNetworkAddress(address) && !(loopbackAllowed && isLoopbackAddress(address)))
            return std::nullopt;
        const bool isV4 = address.protocol() == QAbstractSocket::IPv4Protocol;
        // The first address is kept until the first IPv4 one replaces it; later entries no longer
        // change the choice, though they are still checked.
        if (!chosen || (isV4 && !chosenIsV4)) {
            chosen = address.toString().toStdString();
            chosenIsV4 = isV4;
        }
    }
    return chosen;
}

}  // namespace detail

}  // namespace vlm::net
