#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include "devserver/server.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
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
    bool loadable;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.url;
}

class HttpClientAddressGateTest : public testing::PlatformTest,
                                  public ::testing::WithParamInterface<AddressCase> {};

TEST_P(HttpClientAddressGateTest, LoadsOnlyHttpsAndLoopbackHttp) {
    EXPECT_EQ(isLoadableAddress(GetParam().url), GetParam().loadable) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HttpClientAddressGateTest,
    ::testing::Values(
        AddressCase{"https://api.example.com/api?do=x", true},
        AddressCase{"HTTPS://Example.com/", true}, AddressCase{"http://127.0.0.1:8080/api", true},
        AddressCase{"http://127.4.5.6/", true}, AddressCase{"http://localhost/", true},
        AddressCase{"http://[::1]:9000/x", true}, AddressCase{"http://example.com/", false},
        AddressCase{"http://10.0.0.1/", false}, AddressCase{"http://127.0.0.1.example.com/", false},
        AddressCase{"file:///etc/passwd", false}, AddressCase{"data:text/html,<b>x</b>", false},
        AddressCase{"qrc:/images/logo.png", false}, AddressCase{"ftp://example.com/a", false},
        AddressCase{"javascript:alert(1)", false}, AddressCase{"", false},
        AddressCase{"https://", false}, AddressCase{"/api/?do=x", false}));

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

TEST_F(HttpClientTest, EndlessRedirectsStopAfterTen) {
    server_.on("/loop", Reply::redirect("/loop"));
    auto response = fetch(request("GET", address("/loop")));
    EXPECT_TRUE(response.transportError);
    EXPECT_EQ(server_.requests().size(), 11u);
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

}  // namespace
}  // namespace vlm::net
