/*
 * Sends real HTTP requests from the JSON session to a loopback stub and checks both ends: which
 * callback ran with what value, and what the server received. A common helper starts a send, turns
 * the run loop until a callback has run, and checks that exactly one did. Later cases cover
 * redirects, where headers may be renewed or withheld depending on the origin, and the log, which
 * must name commands without exposing private values. Query encoding is tested directly through a
 * table.
 */
#include "platform/net/json_session.h"

#include <gtest/gtest.h>

#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "tests/support/platform_test.h"
#include "tests/support/stub_api.h"

namespace vlm::net {
namespace {

using devserver::Reply;
using json::Json;

// What reached the callbacks of one send.
struct Outcome {
    int successes = 0;
    int failures = 0;
    std::optional<Json> value;  // the reply (success) or the error body (failure)
};

class JsonSessionTest : public testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The session under test is pointed at the stub's own address, which is known only once
        // the stub exists.
        foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, stub_.baseAddress());
    }

    enum class Method { Get, Post };

    Outcome send(const JsonSession& session, Method method, const std::string& url,
                 const Json& parameters = Json::object()) {
        // The callbacks share ownership of the outcome, so one that runs after a timed-out wait
        // still writes to live memory.
        auto outcome = std::make_shared<Outcome>();
        auto success = [outcome](const Json& reply) {
            ++outcome->successes;
            outcome->value = reply;
        };
        auto failure = [outcome](const std::optional<Json>& body) {
            ++outcome->failures;
            outcome->value = body;
        };
        if (method == Method::Get)
            session.get(url, parameters, success, failure);
        else
            session.post(url, parameters, success, failure);
        // Neither callback may run before the send returns; callers can rely on finishing their
        // own setup first.
        EXPECT_EQ(outcome->successes + outcome->failures, 0) << "callback ran inside the send";
        EXPECT_TRUE(runUntil([&] { return outcome->successes + outcome->failures > 0; }));
        // Runs whatever is still queued, so that a wrongly delivered second callback is counted
        // before the total is checked.
        runPending();
        EXPECT_EQ(outcome->successes + outcome->failures, 1);
        return *outcome;
    }

    // The command is already part of this address. A case that also passes "do" as a parameter
    // therefore sends it twice.
    std::string command(const std::string& name) const {
        return stub_.baseAddress() + "/?do=" + name;
    }

    testing::StubApi stub_;
};

struct RoutingCase {
    const char* name;
    Reply reply;
    bool success;
    std::optional<Json> value;
};

// Prints the row's name on failure in place of its raw contents.
void PrintTo(const RoutingCase& c, std::ostream* os) {
    *os << c.name;
}

class JsonSessionRoutingTest : public JsonSessionTest,
                               public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(JsonSessionRoutingTest, RoutesTheReplyToOneCallback) {
    const auto& c = GetParam();
    stub_.on("probe", c.reply);
    for (auto method : {Method::Get, Method::Post}) {
        auto outcome = send(JsonSession(), method, command("probe"));
        // The helper has already checked that one callback ran in total, so zero successes here
        // means one failure.
        EXPECT_EQ(outcome.successes, c.success ? 1 : 0) << c.name;
        EXPECT_EQ(outcome.value, c.value) << c.name;
    }
}

// The status inside this body is 400, yet the row sends it with HTTP 200 and expects success.
// Routing follows the HTTP status and leaves the body's own status to the caller.
const Json kRefusal = {{"status", 400}, {"data", nullptr}, {"errors", {{"phone", "Hatalı"}}}};
const Json kServerError = {{"status", 500}, {"message", {{"text", "Sunucu hatası"}}}};

// Success needs both a successful HTTP status and a body that parses as JSON, whatever its content
// type says; arrays and bare values count. All else goes to failure, which still gets the body if
// it parsed, as with the HTTP 500 JSON row, and nothing when it is HTML, empty or never arrived.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonSessionRoutingTest,
    ::testing::Values(
        RoutingCase{"refusal in HTTP 200", Reply::json(200, kRefusal), true, kRefusal},
        RoutingCase{"top-level array", Reply::json(200, Json::array({1, 2})), true,
                    Json::array({1, 2})},
        RoutingCase{"bare value", Reply::json(201, Json(42)), true, Json(42)},
        RoutingCase{"JSON under another type", Reply::bytes(R"({"a":1})", "text/html"), true,
                    Json{{"a", 1}}},
        RoutingCase{"HTTP 500 with JSON", Reply::json(500, kServerError), false, kServerError},
        RoutingCase{"HTTP 500 with HTML", Reply::html(500, "<h1>Hata</h1>"), false, std::nullopt},
        RoutingCase{"HTTP 200 with HTML", Reply::html(200, "<p>bakım</p>"), false, std::nullopt},
        RoutingCase{"HTTP 200 empty", Reply::bytes("", "application/json"), false, std::nullopt},
        RoutingCase{"HTTP 404 with JSON", Reply::json(404, Json{{"status", 404}}), false,
                    Json{{"status", 404}}},
        RoutingCase{"dropped connection", Reply::dropped(), false, std::nullopt}),
    [](const auto& caseInfo) {
        std::string name;
        // Test names may not contain spaces or hyphens, so "HTTP 404 with JSON" becomes
        // "HTTP404withJSON". The cast is needed because isalnum is undefined for negative char
        // values.
        for (char c : std::string(caseInfo.param.name))
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
        return name;
    });

TEST_F(JsonSessionTest, RefusedConnectionReachesFailureWithNothing) {
    const auto url = command("popup");
    // Stopping the server after taking its address leaves a port that nobody listens on, so the
    // connection itself fails.
    stub_->stop();
    auto outcome = send(JsonSession(), Method::Get, url);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.value, std::nullopt);
}

TEST_F(JsonSessionTest, GetAppendsTheQueryAndKeepsDuplicateCommand) {
    stub_.on("maintenance", Reply::envelope({{"maintenance", false}}));
    // The address already ends in a query, so the parameters are joined to it and the command
    // appears twice. The second send starts from an address with no query, which is also why its
    // path has no trailing slash.
    send(JsonSession(), Method::Get, command("maintenance"), {{"do", "maintenance"}});
    stub_.on("popup", Reply::envelope(nullptr));
    send(JsonSession(), Method::Get, stub_.baseAddress(), {{"do", "popup"}, {"bearer", "jeton"}});
    auto maintenance = stub_.lastRequestFor("maintenance");
    ASSERT_TRUE(maintenance);
    EXPECT_EQ(maintenance->queryValues("do"),
              (std::vector<std::string>{"maintenance", "maintenance"}));
    EXPECT_EQ(maintenance->path, "/api/");
    // A session with no headers set adds neither of these to a GET.
    EXPECT_FALSE(maintenance->header("Content-Type"));
    EXPECT_FALSE(maintenance->header("Authorization"));
    auto popup = stub_.lastRequestFor("popup");
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->path, "/api");
    EXPECT_EQ(popup->query, (devserver::Pairs{{"do", "popup"}, {"bearer", "jeton"}}));
    EXPECT_EQ(popup->body, "");
}

TEST_F(JsonSessionTest, SessionHeadersAreSentOnceWithTheLastValue) {
    stub_.on("notifications", Reply::envelope({{"unreadCount", 2}}));
    JsonSession session;
    session.setHeader("Content-Type", "application/json; charset=UTF-8");
    session.setHeader("Authorization", "Bearer eski");
    // Setting a header again replaces the earlier value; the server must not see both tokens.
    session.setHeader("Authorization", "Bearer yeni");
    auto outcome = send(session, Method::Get, command("notifications"), {{"ignore_read", "1"}});
    EXPECT_EQ(outcome.successes, 1);
    auto request = stub_.lastRequestFor("notifications");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->header("Content-Type"), "application/json; charset=UTF-8");
    EXPECT_EQ(request->header("Authorization"), "Bearer yeni");
    EXPECT_EQ(request->queryValue("ignore_read"), "1");
}

TEST_F(JsonSessionTest, PostSendsParametersAsJsonInObjectOrder) {
    stub_.on("farmer/register", Reply::envelope(nullptr));
    const Json body = {{"phone", "05321234567"},
                       {"name", "Ayşe"},
                       {"deviceType", 2},
                       {"products", Json::array({1, 2})}};
    send(JsonSession(), Method::Post, command("farmer/register"), body);
    auto request = stub_.lastRequestFor("farmer/register");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    // Comparing with the dump checks member order as well as content, because "phone" has to stay
    // ahead of "name".
    EXPECT_EQ(request->body, body.dump());
    EXPECT_EQ(request->header("Content-Type"), "application/json");
}

TEST_F(JsonSessionTest, HookedPostRedirectBecomesGetWithTheTokenOfThatMoment) {
    // The target is a relative address, so it has to be resolved against the one that redirected.
    stub_.on("farmer/update", Reply::redirect("/api/?do=farmer/updated", 302));
    stub_.on("farmer/updated", Reply::envelope(nullptr));
    std::string token = "eski-jeton";
    JsonSession session;
    session.setHeader("Content-Type", "application/json; charset=UTF-8");
    session.setHeader("Authorization", "Bearer " + token);
    // The token is captured by reference, so the hook reads its value when the redirect is
    // followed, not when the hook was set.
    session.setRedirectHook([&token] { return Headers{{"Authorization", "Bearer " + token}}; });
    bool done = false;
    session.post(
        command("farmer/update"), {{"name", "Ali"}}, [&](const Json&) { done = true; },
        [&](const std::optional<Json>&) { done = true; });
    // The request has been handed over but the run loop has not turned yet. The change therefore
    // comes after the headers were set and before the redirect is handled, and only a hook called
    // at that point can send the new token.
    token = "yeni-jeton";
    ASSERT_TRUE(runUntil([&] { return done; }));
    auto followUp = stub_.lastRequestFor("farmer/updated");
    ASSERT_TRUE(followUp);
    // A 302 answer to a POST is followed with a GET. The body is dropped, and the content type
    // that described it goes too, although the session had set one.
    EXPECT_EQ(followUp->method, "GET");
    EXPECT_EQ(followUp->body, "");
    EXPECT_EQ(followUp->header("Authorization"), "Bearer yeni-jeton");
    EXPECT_FALSE(followUp->header("Content-Type"));
}

TEST_F(JsonSessionTest, HookedRedirectToAnotherOriginCarriesNoAuthorization) {
    devserver::Server other;
    other.start();
    other.on("/elsewhere", Reply::json(200, Json::object()));
    stub_.on("popup", Reply::redirect(other.rootAddress() + "/elsewhere"));
    JsonSession session;
    session.setHeader("Authorization", "Bearer jeton");
    // The hook offers the token even for this redirect, so the session itself has to withhold it
    // when the origin changes.
    session.setRedirectHook([] { return Headers{{"Authorization", "Bearer jeton"}}; });
    auto outcome = send(session, Method::Get, command("popup"));
    EXPECT_EQ(outcome.successes, 1);
    auto arrived = other.requestsFor("/elsewhere");
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_FALSE(arrived[0].header("Authorization"));
}

TEST_F(JsonSessionTest, FileAndDataAddressesFailWithNothing) {
    // The data address holds valid JSON, so its failure comes from the kind of address and not
    // from the content.
    for (const char* url : {"file:///etc/passwd", "data:application/json,{\"a\":1}"}) {
        auto outcome = send(JsonSession(), Method::Get, url);
        EXPECT_EQ(outcome.failures, 1) << url;
        EXPECT_EQ(outcome.value, std::nullopt) << url;
    }
}

TEST_F(JsonSessionTest, LogHoldsNoQueryNorBody) {
    // The secret in the reply and the one in the query share a prefix, so a single search covers
    // both.
    stub_.on("sms/validate", Reply::json(200, {{"status", 200}, {"data", {{"token", "gizli-t"}}}}));
    foundation::clearLoggedLines();
    send(JsonSession(), Method::Get, stub_.baseAddress(),
         {{"do", "sms/validate"}, {"code", "gizli-kod"}});
    auto lines = foundation::loggedLines();
    // Without this check an empty log would pass the loop without testing anything.
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines)
        EXPECT_EQ(line.find("gizli"), std::string::npos) << line;
}

// Every command goes to one address: the line names the command, nothing else of the query.
TEST_F(JsonSessionTest, LogLineNamesTheCommand) {
    stub_.on("sms/validate", Reply::envelope(nullptr));
    stub_.on("farmer/register", Reply::envelope(nullptr));
    foundation::clearLoggedLines();
    send(JsonSession(), Method::Get, stub_.baseAddress(),
         {{"do", "sms/validate"}, {"code", "gizli-kod"}, {"hash", "gizli-hash"}});
    // For a POST the command travels in the body, not in the address, and the log line must still
    // name it.
    send(JsonSession(), Method::Post, stub_.baseAddress(),
         {{"do", "farmer/register"}, {"token", "gizli-jeton"}});
    const std::string base = stub_.baseAddress();
    // The exact comparison expects two lines per send, one at the start and one with the status,
    // and rules out any trace of the code, hash or token.
    EXPECT_EQ(foundation::loggedLines(),
              (std::vector<std::string>{"GET " + base + " do=sms/validate",
                                        "GET " + base + " do=sms/validate -> 200",
                                        "POST " + base + " do=farmer/register",
                                        "POST " + base + " do=farmer/register -> 200"}));
}

TEST_F(JsonSessionTest, LogHoldsNoUserInformationOfTheAddress) {
    stub_.on("popup", Reply::envelope({{"popup", nullptr}}));
    const auto withUser = "http://kullanici:gizli-parola@" +
                          stub_.rootAddress().substr(std::string("http://").size()) + "/api";
    foundation::clearLoggedLines();
    auto outcome = send(JsonSession(), Method::Get, withUser, {{"do", "popup"}});
    EXPECT_EQ(outcome.successes, 1);
    // The second send fails to connect, so the error path's log lines are searched as well.
    stub_->stop();
    send(JsonSession(), Method::Get, withUser, {{"do", "popup"}});
    const auto lines = foundation::loggedLines();
    // The answered send gives two lines, so a third shows that the refused one was logged too.
    ASSERT_GE(lines.size(), 3u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("gizli"), std::string::npos) << line;
        EXPECT_EQ(line.find("kullanici"), std::string::npos) << line;
    }
}

TEST_F(JsonSessionTest, AuthorizationGoesOnlyToTheCredentialOriginAtEveryHop) {
    devserver::Server other;
    other.start();
    other.on("/first", Reply::redirect("/second"));
    other.on("/second", Reply::json(200, Json::object()));
    stub_.on("popup", Reply::redirect(other.rootAddress() + "/first"));
    JsonSession session;
    // Ties the token to the stub's origin. The header below remains set for the whole session, so
    // each hop has to be compared with this origin before the token is attached.
    session.setCredentialOrigin(stub_.baseAddress());
    session.setHeader("Authorization", "Bearer jeton");
    session.setRedirectHook([] { return Headers{{"Authorization", "Bearer jeton"}}; });
    EXPECT_EQ(send(session, Method::Get, command("popup")).successes, 1);
    EXPECT_EQ(send(session, Method::Get, other.rootAddress() + "/second").successes, 1);
    // The first send reaches /first and then /second through redirects, and the second send goes
    // straight to /second, which makes three. The redirect between the two stays on one server, so
    // following a same-origin hop must not bring the token back.
    ASSERT_EQ(other.requests().size(), 3u);
    for (const auto& arrived : other.requests())
        EXPECT_FALSE(arrived.header("Authorization")) << arrived.path;
    EXPECT_EQ(stub_.lastRequestFor("popup")->header("Authorization"), "Bearer jeton");
}

TEST_F(JsonSessionTest, MultipartCarriesFieldsThenFiles) {
    stub_->onPath("/omr/upload/", Reply::envelope({{"uploaded", true}}));
    // The length is given because the text contains a zero byte; without it the string would end
    // after three bytes instead of nine.
    const std::string jpeg("\xff\xd8\xff\0\x10JFIF", 9);
    JsonSession session;
    // This JSON type must give way to the multipart one, since the server needs the boundary to
    // split the parts.
    session.setHeader("Content-Type", "application/json; charset=UTF-8");
    session.setHeader("Authorization", "Bearer jeton");
    bool succeeded = false;
    session.postMultipart(
        stub_.rootAddress() + "/omr/upload/",
        {{"do", "messages/create"}, {"subject", "Yaprak lekesi"}, {"id", 12}},
        {{"upload[0]", "photo.jpg", "image/jpeg", jpeg}}, [&](const Json&) { succeeded = true; },
        [](const auto&) {});
    ASSERT_TRUE(runUntil([&] { return succeeded; }));
    auto request = stub_.lastRequestFor("messages/create");
    ASSERT_TRUE(request);
    // Fields keep the order of the parameters, and the number 12 arrives as text.
    EXPECT_EQ(
        request->formFields,
        (devserver::Pairs{{"do", "messages/create"}, {"subject", "Yaprak lekesi"}, {"id", "12"}}));
    ASSERT_EQ(request->files.size(), 1u);
    EXPECT_EQ(request->files[0].name, "upload[0]");
    EXPECT_EQ(request->files[0].fileName, "photo.jpg");
    EXPECT_EQ(request->files[0].contentType, "image/jpeg");
    EXPECT_EQ(request->files[0].bytes, jpeg);
    EXPECT_EQ(request->header("Authorization"), "Bearer jeton");
    EXPECT_TRUE(request->header("Content-Type")->starts_with("multipart/form-data; boundary="));
}

struct QueryCase {
    Json parameters;
    const char* query;
};

void PrintTo(const QueryCase& c, std::ostream* os) {
    *os << c.query;
}

class JsonSessionQueryTest : public testing::PlatformTest,
                             public ::testing::WithParamInterface<QueryCase> {};

TEST_P(JsonSessionQueryTest, EncodesInOrderWithPercentEscapes) {
    EXPECT_EQ(JsonSession::encodeQuery(GetParam().parameters), GetParam().query);
}

// Escapes work on UTF-8 bytes, so "İ" becomes %C4%B0, and a space becomes %20 rather than a plus.
// Whole doubles lose their fraction, so 4.0 gives 4, and booleans become 1 or 0. An array repeats
// its key with [] for each element, while a nested object puts the inner key in the brackets. An
// empty object and a null both give an empty query.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonSessionQueryTest,
    ::testing::Values(QueryCase{{{"do", "popup"}, {"bearer", "abc"}}, "do=popup&bearer=abc"},
                      QueryCase{{{"city", "İzmir Çiğli"}}, "city=%C4%B0zmir%20%C3%87i%C4%9Fli"},
                      QueryCase{{{"q", "a+b&c=d/e?"}}, "q=a%2Bb%26c%3Dd%2Fe%3F"},
                      QueryCase{{{"safe", "A-z_0.9~"}}, "safe=A-z_0.9~"},
                      QueryCase{
                          {{"category", 3}, {"ratio", 2.5}, {"whole", 4.0}, {"strict_location", 0}},
                          "category=3&ratio=2.5&whole=4&strict_location=0"},
                      QueryCase{{{"forced", true}, {"ignore", false}}, "forced=1&ignore=0"},
                      QueryCase{{{"ids", Json::array({1, 2})}}, "ids%5B%5D=1&ids%5B%5D=2"},
                      QueryCase{{{"filter", {{"plant", 5}}}}, "filter%5Bplant%5D=5"},
                      QueryCase{Json::object(), ""}, QueryCase{Json(), ""}));

TEST_F(JsonSessionTest, TurkishTextArrivesIntact) {
    stub_.on("region/counties", Reply::envelope({{"counties", Json::array()}}));
    // The ampersand and plus sign would split the value or turn into a space if sent unescaped, so
    // this checks the full round trip through the server's parser.
    send(JsonSession(), Method::Get, stub_.baseAddress(),
         {{"do", "region/counties"}, {"name", "Şanlıurfa & Iğdır + Ödemiş"}});
    auto request = stub_.lastRequestFor("region/counties");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryValue("name"), "Şanlıurfa & Iğdır + Ödemiş");
}

}  // namespace
}  // namespace vlm::net
