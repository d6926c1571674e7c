#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include "devserver/server.h"
#include "devserver/tls_identity.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/redirect_p.h"
#include "platform/net/resolve_p.h"
#include "platform/net/transfer_progress_p.h"
#include "platform/net/trust_p.h"
#include "tests/support/case_name.h"
#include "tests/support/held_replies.h"
#include "tests/support/platform_test.h"

namespace vlm::net {
namespace {

using devserver::Reply;
using namespace std::chrono_literals;

class HttpClientTest : public testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        server_.start();
        // Loopback addresses load only while the API base is itself on loopback.
        foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, server_.baseAddress());
    }

    // Sends and waits for the completion, which must come exactly once.
    HttpResponse fetch(HttpRequest request) {
        int calls = 0;
        HttpResponse response;
        HttpClient::send(std::move(request), [&](const HttpResponse& r) {
            ++calls;
            response = r;
        });
        EXPECT_EQ(calls, 0) << "completion ran inside send()";
        EXPECT_TRUE(runUntil([&] { return calls > 0; }));
        runPending();
        EXPECT_EQ(calls, 1);
        return response;
    }

    static HttpRequest request(std::string method, std::string url, Headers headers = {},
                               std::string body = {}) {
        HttpRequest r;
        r.method = std::move(method);
        r.url = std::move(url);
        r.headers = std::move(headers);
        r.body = std::move(body);
        return r;
    }

    std::string address(const std::string& pathAndQuery) const {
        return server_.rootAddress() + pathAndQuery;
    }

    devserver::Server server_;
};

struct AddressCase {
    const char* url;
    bool loadable;            // with the API base on the public internet (https)
    bool loadableOnLoopback;  // with the API base on loopback http (demo API, tests)
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.url;
}

class HttpClientAddressGateTest : public testing::PlatformTest,
                                  public ::testing::WithParamInterface<AddressCase> {};

TEST_P(HttpClientAddressGateTest, LoadsHttpsToPublicHostsAndLoopbackOnlyForALoopbackApi) {
    auto& bundle = foundation::Bundle::main();
    bundle.setInfoValue(foundation::kApiBaseKey, "https://api.example.com/api");
    EXPECT_EQ(isLoadableAddress(GetParam().url), GetParam().loadable) << GetParam().url;
    bundle.setInfoValue(foundation::kApiBaseKey, "http://127.0.0.1:8080/api");
    EXPECT_EQ(isLoadableAddress(GetParam().url), GetParam().loadableOnLoopback) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HttpClientAddressGateTest,
    ::testing::Values(AddressCase{"https://api.example.com/api?do=x", true, true},
                      AddressCase{"HTTPS://Example.com/", true, true},
                      AddressCase{"https://172.32.0.1/", true, true},
                      AddressCase{"http://127.0.0.1:8080/api", false, true},
                      AddressCase{"https://127.0.0.1/", false, true},
                      AddressCase{"http://127.4.5.6/", false, true},
                      AddressCase{"http://localhost/", false, true},
                      AddressCase{"http://LOCALHOST./", false, true},
                      AddressCase{"http://[::1]:9000/x", false, true},
                      AddressCase{"http://2130706433/", false, true},
                      AddressCase{"http://user:secret@127.0.0.1/api", false, true},
                      AddressCase{"http://example.com/", false, false},
                      AddressCase{"http://10.0.0.1/", false, false},
                      AddressCase{"https://10.0.0.1/", false, false},
                      AddressCase{"https://167772161/", false, false},
                      AddressCase{"https://172.16.5.4/", false, false},
                      AddressCase{"https://172.31.255.255/", false, false},
                      AddressCase{"https://192.168.1.1/", false, false},
                      AddressCase{"https://169.254.169.254/latest", false, false},
                      AddressCase{"https://0.0.0.0/", false, false},
                      AddressCase{"https://[fc00::1]/", false, false},
                      AddressCase{"https://[fd12:3456::1]/", false, false},
                      AddressCase{"https://[fe80::1]/", false, false},
                      AddressCase{"https://[::ffff:192.168.0.1]/", false, false},
                      AddressCase{"http://127.0.0.1.example.com/", false, false},
                      AddressCase{"file:///etc/passwd", false, false},
                      AddressCase{"data:text/html,<b>x</b>", false, false},
                      AddressCase{"qrc:/images/logo.png", false, false},
                      AddressCase{"ftp://example.com/a", false, false},
                      AddressCase{"javascript:alert(1)", false, false},
                      AddressCase{"", false, false}, AddressCase{"https://", false, false},
                      AddressCase{"/api/?do=x", false, false}));

struct FormsCase {
    const char* text;
    bool forms;
    bool formsAbsolute;
};

void PrintTo(const FormsCase& c, std::ostream* os) {
    *os << c.text;
}

class HttpClientFormsAddressTest : public testing::PlatformTest,
                                   public ::testing::WithParamInterface<FormsCase> {};

TEST_P(HttpClientFormsAddressTest, NeedsSchemeAndForAbsoluteAHost) {
    EXPECT_EQ(formsAddress(GetParam().text), GetParam().forms) << GetParam().text;
    EXPECT_EQ(formsAddress(GetParam().text, true), GetParam().formsAbsolute) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, HttpClientFormsAddressTest,
                         ::testing::Values(FormsCase{"https://www.example.com/a.pdf", true, true},
                                           FormsCase{"tel:05321234567", true, false},
                                           FormsCase{"mailto:kvkk@example.com", true, false},
                                           FormsCase{"www.example.com/a.pdf", false, false},
                                           FormsCase{"https://example.com/a b.pdf", false, false},
                                           FormsCase{"", false, false},
                                           FormsCase{"/relative/path", false, false}));

TEST_F(HttpClientTest, RefusedAddressFailsLaterWithoutAnyRequest) {
    for (const char* url :
         {"file:///etc/passwd", "data:text/plain,hello", "http://example.com/x"}) {
        auto response = fetch(request("GET", url));
        EXPECT_EQ(response.status, 0) << url;
        ASSERT_TRUE(response.transportError) << url;
    }
    EXPECT_TRUE(server_.requests().empty());
}

struct ResolvedCase {
    const char* name;
    std::vector<std::string> addresses;  // what "localhost" resolves to
    bool connects;
};

class HttpClientResolvedHostTest : public HttpClientTest,
                                   public ::testing::WithParamInterface<ResolvedCase> {
  protected:
    void TearDown() override {
        detail::setResolverForTesting(nullptr);
        HttpClientTest::TearDown();
    }
};

// A name is resolved before connecting: every address it resolves to passes the gate, or
// nothing is sent; the request goes to a checked address and still names its host.
TEST_P(HttpClientResolvedHostTest, NameConnectsOnlyWhenEveryAddressItResolvesToPasses) {
    server_.onPath("/p.png", Reply::bytes("png", "image/png"));
    std::vector<std::string> looked;
    detail::setResolverForTesting([&](const std::string& host) {
        looked.push_back(host);
        return GetParam().addresses;
    });
    const std::string url = "http://localhost:" + std::to_string(server_.port()) + "/p.png";

    const auto response = fetch(request("GET", url));
    EXPECT_EQ(looked, std::vector<std::string>{"localhost"});
    if (GetParam().connects) {
        EXPECT_EQ(response.status, 200);
        ASSERT_EQ(server_.requests().size(), 1u);
        EXPECT_EQ(server_.requests().front().header("Host"),
                  "localhost:" + std::to_string(server_.port()));
        EXPECT_EQ(response.url, url);
    } else {
        ASSERT_TRUE(response.transportError);
        EXPECT_TRUE(server_.requests().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, HttpClientResolvedHostTest,
    ::testing::Values(ResolvedCase{"Loopback", {"127.0.0.1"}, true},
                      ResolvedCase{"LoopbackPreferringIPv4", {"::1", "127.0.0.1"}, true},
                      ResolvedCase{"AlsoPrivate", {"127.0.0.1", "192.168.1.7"}, false},
                      ResolvedCase{"AlsoLinkLocal", {"127.0.0.1", "169.254.169.254"}, false},
                      ResolvedCase{"Nothing", {}, false}),
    testing::CaseName{});

struct NamedHostCase {
    const char* name;
    std::vector<std::string> addresses;
    bool connectable;
};

class HttpClientNamedHostGateTest : public testing::PlatformTest,
                                    public ::testing::WithParamInterface<NamedHostCase> {};

// With the API on the internet, a name that passes the literal rules is still refused when
// it leads to this machine or its network; loopback passes only for a loopback API.
TEST_P(HttpClientNamedHostGateTest, NameLeadingHomeIsRefusedUnderAPublicApi) {
    foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, "https://api.example.com/api");
    EXPECT_EQ(detail::connectableAddress("cdn.example.com", GetParam().addresses).has_value(),
              GetParam().connectable);
    EXPECT_FALSE(detail::connectableAddress("localhost", {"127.0.0.1"}));
    foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, "http://127.0.0.1:8080/api");
    EXPECT_TRUE(detail::connectableAddress("localhost", {"127.0.0.1"}));
    EXPECT_FALSE(detail::connectableAddress("cdn.example.com", {"127.0.0.1"}))
        << "only a loopback name may lead to loopback";
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, HttpClientNamedHostGateTest,
    ::testing::Values(NamedHostCase{"Public", {"93.184.216.34"}, true},
                      NamedHostCase{"PublicBoth", {"2606:2800:220:1::1", "93.184.216.34"}, true},
                      NamedHostCase{"Loopback", {"127.0.0.1"}, false},
                      NamedHostCase{"HomeNetwork", {"192.168.1.20"}, false},
                      NamedHostCase{"OneOfThemPrivate", {"93.184.216.34", "10.1.2.3"}, false},
                      NamedHostCase{"LinkLocal", {"169.254.169.254"}, false},
                      NamedHostCase{"UniqueLocal", {"fd00::5"}, false},
                      NamedHostCase{"MappedPrivate", {"::ffff:192.168.0.1"}, false},
                      NamedHostCase{"NotAnAddress", {"nonsense"}, false},
                      NamedHostCase{"Nothing", {}, false}),
    testing::CaseName{});

TEST_F(HttpClientTest, HttpErrorStatusIsAReplyWithItsBinaryBody) {
    const std::string bytes("\x89PNG\0\x01\xff", 7);
    server_.onPath("/static/missing.png",
                   Reply::bytes(bytes, "image/png").withStatus(404).withHeader("X-Reason", "gone"));
    auto response = fetch(request("GET", address("/static/missing.png")));
    EXPECT_EQ(response.status, 404);
    EXPECT_FALSE(response.transportError);
    EXPECT_EQ(response.body, bytes);
    EXPECT_EQ(response.header("x-reason"), "gone");
    EXPECT_EQ(response.header("CONTENT-TYPE"), "image/png");
}

TEST_F(HttpClientTest, FollowedPostBecomesGetAndKeepsHeadersOnTheSameOrigin) {
    server_.on("/old", Reply::redirect("/new", 302));
    server_.on("/new", Reply::json(200, {{"ok", true}}));
    auto response = fetch(request(
        "POST", address("/old"),
        {{"Authorization", "Bearer t1"}, {"X-Client", "app"}, {"Content-Type", "application/json"}},
        R"({"a":1})"));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.url, address("/new"));
    auto followUp = server_.requestsFor("/new");
    ASSERT_EQ(followUp.size(), 1u);
    EXPECT_EQ(followUp[0].method, "GET");
    EXPECT_EQ(followUp[0].body, "");
    EXPECT_EQ(followUp[0].header("Authorization"), "Bearer t1");
    EXPECT_EQ(followUp[0].header("X-Client"), "app");
}

TEST_F(HttpClientTest, FollowedTemporaryRedirectKeepsMethodAndBody) {
    server_.on("/old", Reply::redirect("/new", 307));
    server_.on("/new", Reply::json(200, devserver::Json::object()));
    fetch(request("POST", address("/old"), {{"Content-Type", "application/json"}}, R"({"a":1})"));
    auto followUp = server_.requestsFor("/new");
    ASSERT_EQ(followUp.size(), 1u);
    EXPECT_EQ(followUp[0].method, "POST");
    EXPECT_EQ(followUp[0].body, R"({"a":1})");
}

TEST_F(HttpClientTest, RedirectLeavingTheOriginDropsAuthorization) {
    devserver::Server other;
    other.start();
    other.on("/landing", Reply::json(200, devserver::Json::object()));
    server_.on("/old", Reply::redirect(other.rootAddress() + "/landing"));
    for (auto policy : {RedirectPolicy::Follow, RedirectPolicy::Hook}) {
        auto r =
            request("GET", address("/old"), {{"Authorization", "Bearer t1"}, {"X-Client", "app"}});
        r.redirectPolicy = policy;
        r.redirectHeaders = [] { return Headers{{"Authorization", "Bearer t2"}}; };
        EXPECT_EQ(fetch(std::move(r)).status, 200);
    }
    auto arrived = other.requestsFor("/landing");
    ASSERT_EQ(arrived.size(), 2u);
    for (const auto& followUp : arrived)
        EXPECT_FALSE(followUp.header("Authorization"));
    EXPECT_EQ(arrived[0].header("X-Client"), "app");
}

TEST_F(HttpClientTest, HookedRedirectSendsOnlyTheHookHeadersOfThatMoment) {
    server_.on("/old", Reply::redirect("/new", 307));
    server_.on("/new", Reply::json(200, devserver::Json::object()));
    std::string token = "before";
    auto r = request("POST", address("/old"),
                     {{"Authorization", "Bearer before"}, {"Content-Type", "application/json"}},
                     R"({"a":1})");
    r.redirectPolicy = RedirectPolicy::Hook;
    r.redirectHeaders = [&token] { return Headers{{"Authorization", "Bearer " + token}}; };
    int calls = 0;
    HttpClient::send(std::move(r), [&](const HttpResponse&) { ++calls; });
    token = "after";
    ASSERT_TRUE(runUntil([&] { return calls == 1; }));
    auto followUp = server_.requestsFor("/new");
    ASSERT_EQ(followUp.size(), 1u);
    EXPECT_EQ(followUp[0].method, "GET");
    EXPECT_EQ(followUp[0].body, "");
    EXPECT_EQ(followUp[0].header("Authorization"), "Bearer after");
    EXPECT_FALSE(followUp[0].header("Content-Type"));
}

TEST_F(HttpClientTest, RedirectToARefusedAddressFailsWithoutFollowing) {
    for (const char* target : {"file:///etc/passwd", "http://example.com/x", "data:text/plain,x"}) {
        server_.on("/old", Reply::redirect(target));
        auto response = fetch(request("GET", address("/old")));
        EXPECT_EQ(response.status, 0) << target;
        EXPECT_TRUE(response.transportError) << target;
    }
    EXPECT_EQ(server_.requests().size(), 3u);
}

TEST_F(HttpClientTest, EndlessRedirectsStopAfterFive) {
    server_.on("/loop", Reply::redirect("/loop"));
    auto response = fetch(request("GET", address("/loop")));
    EXPECT_TRUE(response.transportError);
    EXPECT_EQ(server_.requests().size(), 6u);
}

// The credential origin is where the request began, never the hop it follows: a chain that
// leaves it and then stays on the foreign host carries no "Authorization" there, and gets it
// back only on returning.
TEST_F(HttpClientTest, AuthorizationNeverReachesAForeignHostOnLaterHops) {
    devserver::Server other;
    other.start();
    other.on("/hop1", Reply::redirect("/hop2", 307));
    other.on("/hop2", Reply::redirect(address("/home"), 307));
    server_.on("/old", Reply::redirect(other.rootAddress() + "/hop1"));
    server_.on("/home", Reply::json(200, devserver::Json::object()));
    for (auto policy : {RedirectPolicy::Follow, RedirectPolicy::Hook}) {
        auto r = request("GET", address("/old"), {{"Authorization", "Bearer t1"}});
        r.redirectPolicy = policy;
        r.redirectHeaders = [] { return Headers{{"Authorization", "Bearer t1"}}; };
        EXPECT_EQ(fetch(std::move(r)).status, 200);
    }
    ASSERT_EQ(other.requests().size(), 4u);
    for (const auto& arrived : other.requests())
        EXPECT_FALSE(arrived.header("Authorization")) << arrived.path;
    const auto home = server_.requestsFor("/home");
    ASSERT_EQ(home.size(), 2u);
    for (const auto& arrived : home)
        EXPECT_EQ(arrived.header("Authorization"), "Bearer t1");
}

TEST_F(HttpClientTest, AuthorizationGoesOnlyToTheCredentialOrigin) {
    devserver::Server other;
    other.start();
    other.on("/x", Reply::json(200, devserver::Json::object()));
    auto r = request("GET", other.rootAddress() + "/x", {{"Authorization", "Bearer t1"}});
    r.credentialOrigin = server_.baseAddress();
    EXPECT_EQ(fetch(std::move(r)).status, 200);
    ASSERT_EQ(other.requests().size(), 1u);
    EXPECT_FALSE(other.requests()[0].header("Authorization"));
}

struct RedirectCase {
    const char* from;
    const char* target;
    int hopsSoFar;
    bool follows;
    bool sendsCredentials;
};

void PrintTo(const RedirectCase& c, std::ostream* os) {
    *os << c.from << " -> " << c.target << " after " << c.hopsSoFar;
}

class HttpClientRedirectDecisionTest : public testing::PlatformTest,
                                       public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(HttpClientRedirectDecisionTest, FollowsOnlySafeHopsAndCredentialsOnlyToTheApiOrigin) {
    const auto decision = detail::decideRedirect(
        GetParam().from, GetParam().target, "https://api.example.com/api", GetParam().hopsSoFar);
    EXPECT_EQ(decision.follow, GetParam().follows);
    EXPECT_EQ(decision.sendsCredentials, GetParam().sendsCredentials);
    EXPECT_EQ(decision.refusal.empty(), GetParam().follows);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HttpClientRedirectDecisionTest,
    ::testing::Values(
        RedirectCase{"https://api.example.com/a", "https://api.example.com/b", 0, true, true},
        RedirectCase{"https://api.example.com/a", "https://API.example.com:443/b", 4, true, true},
        RedirectCase{"https://api.example.com/a", "https://api.example.com:8443/b", 0, true, false},
        RedirectCase{"https://api.example.com/a", "https://cdn.example.net/b", 0, true, false},
        RedirectCase{"https://cdn.example.net/b", "https://api.example.com/c", 1, true, true},
        RedirectCase{"https://api.example.com/a", "http://api.example.com/b", 0, false, false},
        RedirectCase{"https://cdn.example.net/a", "http://cdn.example.net/b", 1, false, false},
        RedirectCase{"https://api.example.com/a", "https://api.example.com/b", 5, false, false},
        RedirectCase{"https://api.example.com/a", "https://10.1.2.3/b", 0, false, false},
        RedirectCase{"https://api.example.com/a", "file:///etc/passwd", 0, false, false}));

// The stand-in host also listens over TLS with a certificate made for this case; the client
// trusts it only while trustStandIn() holds.
class HttpClientTlsTest : public HttpClientTest {
  protected:
    void SetUp() override {
        HttpClientTest::SetUp();
        secure_.startSecure(identity_);
        secure_.onPath("/hello", Reply::json(200, {{"merhaba", true}}));
    }
    void TearDown() override {
        detail::setTrustedCertificateForTesting("");
        secure_.stop();
        HttpClientTest::TearDown();
    }
    void trustStandIn() { detail::setTrustedCertificateForTesting(identity_.certificatePem); }
    std::string secureAddress(const std::string& path) const {
        return secure_.rootAddress() + path;
    }

    devserver::TlsIdentity identity_ = devserver::TlsIdentity::selfSigned();
    devserver::Server secure_;
};

TEST_F(HttpClientTlsTest, StandInHttpsHostIsReachedOnlyWhileItsCertificateIsTrusted) {
    ASSERT_EQ(secure_.rootAddress().rfind("https://127.0.0.1:", 0), 0u);
    auto untrusted = fetch(request("GET", secureAddress("/hello")));
    EXPECT_EQ(untrusted.status, 0);
    EXPECT_TRUE(untrusted.transportError);

    trustStandIn();
    auto trusted = fetch(request("GET", secureAddress("/hello")));
    EXPECT_EQ(trusted.status, 200);
    EXPECT_FALSE(trusted.transportError) << *trusted.transportError;
    EXPECT_EQ(trusted.body, R"({"merhaba":true})");

    detail::setTrustedCertificateForTesting("");
    EXPECT_TRUE(fetch(request("GET", secureAddress("/hello"))).transportError)
        << "the platform's own trust came back";
    EXPECT_EQ(secure_.requestsFor("/hello").size(), 1u);
}

// An https reply that sends the client to plain http ends the request as a transport
// failure, and the http address never hears of it; a hop that stays on https is followed.
TEST_F(HttpClientTlsTest, RedirectFromHttpsToHttpFailsWithNothingSentToTheHttpTarget) {
    trustStandIn();
    server_.onPath("/landing", Reply::json(200, devserver::Json::object()));
    secure_.onPath("/down", Reply::redirect(address("/landing")));
    secure_.onPath("/moved", Reply::redirect("/hello", 301));
    for (auto policy : {RedirectPolicy::Follow, RedirectPolicy::Hook}) {
        auto down = request("GET", secureAddress("/down"), {{"Authorization", "Bearer t1"}});
        down.redirectPolicy = policy;
        down.redirectHeaders = [] { return Headers{{"Authorization", "Bearer t2"}}; };
        auto refused = fetch(std::move(down));
        EXPECT_EQ(refused.status, 0);
        EXPECT_TRUE(refused.transportError);

        auto moved = request("GET", secureAddress("/moved"));
        moved.redirectPolicy = policy;
        auto followed = fetch(std::move(moved));
        EXPECT_EQ(followed.status, 200);
        EXPECT_EQ(followed.url, secureAddress("/hello"));
    }
    EXPECT_EQ(secure_.requestsFor("/down").size(), 2u);
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(HttpClientTest, TransportErrorTextsCarryNoQueryNorHeader) {
    const int port = server_.port();
    server_.stop();
    const std::string query = "?do=popup&bearer=gizli-jeton";
    const std::string refusedPort = "http://127.0.0.1:" + std::to_string(port) + "/api" + query;
    for (const auto& url : {refusedPort, std::string("file:///etc/passwd") + query}) {
        foundation::clearLoggedLines();
        auto response = fetch(request("GET", url, {{"Authorization", "Bearer gizli-baslik"}}));
        ASSERT_TRUE(response.transportError) << url;
        EXPECT_EQ(response.transportError->find("gizli"), std::string::npos)
            << foundation::maskSecrets(*response.transportError);
        EXPECT_EQ(response.transportError->find("do=popup"), std::string::npos);
    }
}

TEST_F(HttpClientTest, DroppedConnectionIsATransportFailure) {
    server_.on("/drop", Reply::dropped());
    auto response = fetch(request("GET", address("/drop")));
    EXPECT_EQ(response.status, 0);
    EXPECT_TRUE(response.transportError);
}

TEST_F(HttpClientTest, StalledTransferFailsAfterSixtySecondsWithoutProgress) {
    server_.on("/slow", Reply::json(200, devserver::Json::object()).withDelay(10min));
    bool done = false;
    HttpResponse response;
    HttpClient::send(request("GET", address("/slow")), [&](const HttpResponse& r) {
        done = true;
        response = r;
    });
    ASSERT_TRUE(runUntil([&] { return !server_.requestsFor("/slow").empty(); }));
    advance(59s);
    EXPECT_FALSE(done);
    advance(2s);
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(response.status, 0);
    EXPECT_TRUE(response.transportError);
}

// The 60 s count from the last byte: a byte at 30 s moves the end to 90 s.
TEST_F(HttpClientTest, StallCountsFromTheLastProgress) {
    testing::HeldReplies held;
    server_.onPath("/late", [released = held.released()](const devserver::Request&) {
        released.wait();
        return Reply::drip("ab", std::chrono::minutes(10), "text/plain");
    });
    bool gotByte = false;
    std::optional<HttpResponse> end;
    StreamHandlers handlers;
    handlers.onData = [&](const char*, std::size_t) { gotByte = true; };
    handlers.onEnd = [&](const HttpResponse& r) { end = r; };
    auto stream = streamBody(request("GET", address("/late")), std::move(handlers));
    ASSERT_TRUE(runUntil([&] { return !server_.requestsFor("/late").empty(); }));
    advance(30s);
    held.release();
    ASSERT_TRUE(runUntil([&] { return gotByte; }));
    advance(59s);
    runPending();
    EXPECT_FALSE(end) << "ended 59 s after the last byte";
    advance(2s);
    ASSERT_TRUE(runUntil([&] { return end.has_value(); }));
    EXPECT_TRUE(end->transportError);
}

struct OversizeCase {
    const char* name;
    // Made when the case runs, not when the table is: every process of the suite makes the
    // table, and the bodies are large.
    devserver::Reply (*reply)();
};

void PrintTo(const OversizeCase& c, std::ostream* os) {
    *os << c.name;
}

class HttpClientOversizeTest : public HttpClientTest,
                               public ::testing::WithParamInterface<OversizeCase> {};

// Announced or not (a compressed body is small on the wire), a body over the limit is
// refused as it streams in and reaches the completion as a transport failure.
TEST_P(HttpClientOversizeTest, BodyOverTheLimitIsATransportFailure) {
    server_.onPath("/big", GetParam().reply());
    auto response = fetch(request("GET", address("/big")));
    EXPECT_EQ(response.status, 0);
    ASSERT_TRUE(response.transportError);
    EXPECT_NE(response.transportError->find("size limit"), std::string::npos);
    EXPECT_TRUE(response.body.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, HttpClientOversizeTest,
    ::testing::Values(OversizeCase{"Announced",
                                   [] {
                                       return Reply::bytes(std::string(kMaxReplyBytes + 1, 'x'),
                                                           "text/plain");
                                   }},
                      OversizeCase{"Compressed",
                                   [] {
                                       return Reply::bytes(std::string(kMaxReplyBytes + 1, 'x'),
                                                           "text/plain")
                                           .withCompression();
                                   }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(HttpClientTest, DocumentWithItsOwnLimitArrivesWhole) {
    server_.onPath("/document.pdf",
                   Reply::bytes(std::string(kMaxReplyBytes + 10, 'd'), "application/pdf"));
    auto r = request("GET", address("/document.pdf"));
    r.maxBodyBytes = 2 * kMaxReplyBytes;
    auto response = fetch(std::move(r));
    EXPECT_EQ(response.status, 200);
    EXPECT_FALSE(response.transportError);
    EXPECT_EQ(response.body.size(), kMaxReplyBytes + 10);
}

// Bytes keep trickling in, so the time-out without progress never fires; the deadline of
// the whole request does. Each jump of the clock waits until the client itself has taken in
// more bytes: what the host has sent may still be on its way on a loaded machine, and a jump
// over it would be 60 s without progress.
TEST_F(HttpClientTest, DrippingReplyFailsAtTheRequestDeadline) {
    server_.onPath("/drip", Reply::drip(std::string(100000, ' ') + "{}", 5ms));
    bool done = false;
    HttpResponse response;
    HttpClient::send(request("GET", address("/drip")), [&](const HttpResponse& r) {
        done = true;
        response = r;
    });
    const auto takenIn = [] { return detail::bodyBytesTakenInForTesting(); };
    for (int step = 0; step < 3; ++step) {
        const auto before = takenIn();
        ASSERT_TRUE(runUntil([&] { return takenIn() > before + 2; }));
        advance(50s);
        runPending();
        ASSERT_FALSE(done) << "ended after " << (step + 1) * 50
                           << " s: " << response.transportError.value_or("");
    }
    const auto before = takenIn();
    ASSERT_TRUE(runUntil([&] { return takenIn() > before + 2; }));
    advance(31s);  // 181 s since the send
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(response.status, 0);
    ASSERT_TRUE(response.transportError);
    EXPECT_NE(response.transportError->find("in time"), std::string::npos);
}

TEST_F(HttpClientTest, JsonRepliesTravelUncompressedUnlessAsked) {
    server_.onPath("/plain", Reply::json(200, {{"text", std::string(4000, 'a')}}));
    server_.onPath("/packed",
                   Reply::json(200, {{"text", std::string(4000, 'a')}}).withCompression());
    const Headers accepts{{"Accept-Encoding", "gzip, deflate, br"}};
    auto plain = fetch(request("GET", address("/plain"), accepts));
    auto packed = fetch(request("GET", address("/packed"), accepts));
    EXPECT_FALSE(plain.header("Content-Encoding"));
    EXPECT_TRUE(packed.header("Content-Encoding"));
}

TEST(HttpClientLoggableAddressTest, LeavesOutUserInformationQueryAndFragment) {
    EXPECT_EQ(loggableAddress("http://user:secret@host.example/api/?do=x&bearer=t#f"),
              "http://host.example/api/");
    EXPECT_EQ(loggableAddress("https://host.example:8443/a"), "https://host.example:8443/a");
}

}  // namespace
}  // namespace vlm::net
