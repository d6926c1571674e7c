/*
 * Exercises the development server over real connections: how a request finds its reply, what is
 * recorded about it, and what a client sees when nothing matches, the server is stopped or a large
 * file is served. The fixture starts the server first, and tests add replies while it runs. An
 * exact path route is tried before the command, which is taken from the query, then the body, and
 * otherwise is the path itself. Requests go through the platform's HTTP client, and fetch waits
 * for its callback.
 */
#include "devserver/server.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "devserver/demo.h"
#include "platform/foundation/bundle.h"
#include "platform/net/http_client.h"
#include "tests/support/platform_test.h"

namespace vlm::devserver {
namespace {

class ServerTest : public testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        server_.start();
        foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, server_.baseAddress());
    }

    net::HttpResponse fetch(std::string method, const std::string& pathAndQuery,
                            net::Headers headers = {}, std::string body = {}) {
        net::HttpRequest request;
        request.method = std::move(method);
        // The root address is used here, not the API base, so a test can reach paths outside
        // "/api". The path must therefore begin with a slash.
        request.url = server_.rootAddress() + pathAndQuery;
        request.headers = std::move(headers);
        request.body = std::move(body);
        std::optional<net::HttpResponse> response;
        net::HttpClient::send(std::move(request),
                              [&](const net::HttpResponse& r) { response = r; });
        // On a timeout the expectation fails and a default response is returned, so callers always
        // get an object to inspect.
        EXPECT_TRUE(runUntil([&] { return response.has_value(); }));
        return response.value_or(net::HttpResponse{});
    }

    Server server_;
};

// One row of the routing table: the request to send and the command the server should find in it.
// An empty contentType sends no such header.
struct CommandCase {
    const char* method;
    const char* pathAndQuery;
    const char* contentType;
    const char* body;
    const char* command;
};

// googletest finds this by its name and argument type, and uses it to show the request when a row
// fails.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.method << " " << c.pathAndQuery;
}

class ServerRoutingTest : public ServerTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ServerRoutingTest, RoutesByTheCommandOfTheRequest) {
    const auto& c = GetParam();
    // The reply repeats the command it was registered for, so the body shows which route answered.
    server_.on(c.command, Reply::json(200, {{"served", c.command}}));
    net::Headers headers;
    // The first character of an empty C string is the terminator, so this is false for rows
    // without a content type.
    if (*c.contentType)
        headers.emplace_back("Content-Type", c.contentType);
    auto response = fetch(c.method, c.pathAndQuery, headers, c.body);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, Json({{"served", c.command}}).dump());
    ASSERT_EQ(server_.requests().size(), 1u);
    EXPECT_EQ(server_.requests()[0].command, c.command);
    EXPECT_EQ(server_.requestsFor(c.command).size(), 1u);
}

// The rows fix where the command comes from. The first "do" beats a repeated one and need not lead
// the query; the query beats a JSON body; without one in the query, a JSON or form body supplies
// it, so "sms%2Fvalidate" is decoded to "sms/validate". With no "do" at all the command is the
// path without its query, trailing slash kept. A JSON array has no members to look in, so it falls
// back to the path too.
INSTANTIATE_TEST_SUITE_P(
    Table, ServerRoutingTest,
    ::testing::Values(CommandCase{"GET", "/api/?do=maintenance&do=other", "", "", "maintenance"},
                      CommandCase{"GET", "/api?bearer=t&do=popup", "", "", "popup"},
                      CommandCase{"POST", "/api/?do=farmer/register", "application/json",
                                  R"({"do":"x"})", "farmer/register"},
                      CommandCase{"POST", "/api", "application/json",
                                  R"({"phone":"1","do":"sms/get"})", "sms/get"},
                      CommandCase{"POST", "/api", "application/x-www-form-urlencoded",
                                  "a=1&do=sms%2Fvalidate", "sms/validate"},
                      CommandCase{"GET", "/check?test=1", "", "", "/check"},
                      CommandCase{"POST", "/omr/upload/", "application/json", "[1]",
                                  "/omr/upload/"}));

TEST_F(ServerTest, PathRouteWinsOverTheCommand) {
    // The length is given because the text ends in two zero bytes, which a plain C string
    // conversion would cut off.
    const std::string png("\x89PNG\r\n\x1a\n\0\0", 10);
    // Both routes fit the request below, so the body tells which of them was preferred.
    server_.on("popup", Reply::json(200, Json::object()));
    server_.onPath("/static/logo.png", Reply::bytes(png, "image/png"));
    auto response = fetch("GET", "/static/logo.png?do=popup");
    EXPECT_EQ(response.body, png);
    EXPECT_EQ(response.header("Content-Type"), "image/png");
}

TEST_F(ServerTest, UnmatchedRequestGets404Json) {
    auto response = fetch("GET", "/api?do=unknown");
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body, R"({"status":404})");
    // Adding and then removing the route must lead back to the same 404 as before it existed.
    server_.on("unknown", Reply::envelope(nullptr));
    server_.remove("unknown");
    EXPECT_EQ(fetch("GET", "/api?do=unknown").status, 404);
}

TEST_F(ServerTest, HandlerAnswersFromTheRequest) {
    // A callable in place of a fixed reply is run with the request, so one route can answer two
    // phone numbers differently.
    server_.on("sms/get", [](const Request& request) {
        return request.queryValue("phone") == "05320000000" ? Reply::envelope(nullptr)
                                                            : Reply::envelope(nullptr, 400);
    });
    EXPECT_EQ(fetch("GET", "/api?do=sms/get&phone=05320000000").body,
              Reply::envelope(nullptr).body);
    EXPECT_EQ(fetch("GET", "/api?do=sms/get&phone=05551112233").body,
              Reply::envelope(nullptr, 400).body);
}

TEST_F(ServerTest, RecordsQueryInOrderHeadersAndBody) {
    // Covers decoding and order together: "%C4%B0" is the UTF-8 form of "İ", "+" becomes a space,
    // and the repeated "x" keeps both values in the order sent.
    fetch("POST", "/api/?do=a&x=%C4%B0zmir&x=2&plus=a+b",
          {{"X-Trace", "7"}, {"Content-Type", "application/json"}}, R"({"k":"v"})");
    ASSERT_EQ(server_.requests().size(), 1u);
    // This is a copy, so clearing the log at the end does not touch it.
    const auto request = server_.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/");
    EXPECT_EQ(request.query, (Pairs{{"do", "a"}, {"x", "İzmir"}, {"x", "2"}, {"plus", "a b"}}));
    EXPECT_EQ(request.queryValues("x"), (std::vector<std::string>{"İzmir", "2"}));
    // Looked up in lower case although it was sent as "X-Trace": header names ignore case.
    EXPECT_EQ(request.header("x-trace"), "7");
    EXPECT_EQ(request.body, R"({"k":"v"})");
    EXPECT_EQ(request.jsonBody(), (Json{{"k", "v"}}));
    server_.clearRequests();
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(ServerTest, RelativeRedirectPointsAtTheServerRoot) {
    // A path can be registered as a command here, since a request without "do" uses its path as
    // the command. The client follows the redirect, so the response carries the final address.
    server_.on("/from", Reply::redirect("/to", 301));
    server_.on("/to", Reply::json(200, Json::object()));
    auto response = fetch("GET", "/from");
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.url, server_.rootAddress() + "/to");
}

TEST_F(ServerTest, StoppedServerRefusesConnections) {
    server_.stop();
    EXPECT_FALSE(server_.isRunning());
    auto response = fetch("GET", "/api?do=popup");
    // Status 0 together with transportError means no HTTP answer arrived, unlike a 404, which the
    // server itself sends.
    EXPECT_EQ(response.status, 0);
    EXPECT_TRUE(response.transportError);
    // No route for "popup" exists, so the 404 after the restart proves that the server is
    // answering again. fetch asks for the root address on each call, so it uses the one current
    // after the restart.
    server_.start();
    EXPECT_EQ(fetch("GET", "/api?do=popup").status, 404);
}

// Looks at the names directly inside the folder and does not descend into subfolders.
std::size_t demoVideoFilesInTemporaryFolder() {
    std::size_t found = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        found += entry.path().filename().string().starts_with("vlm-demo-video") ? 1 : 0;
    return found;
}

// The generated video goes with the process however it ends (the app ends without running
// destructors): no name of it is left in the temporary folder even while it is served.
TEST_F(ServerTest, GeneratedVideoIsServedWholeAndLeavesNoFileBehind) {
    // 3 MiB, that is 3,145,728 bytes. The generator treats it as a lower bound, so the served size
    // is compared with the file's real size as well.
    const std::size_t minimum = 3 * 1024 * 1024;
    const std::string path = largeDemoVideo(minimum);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(demoVideoFilesInTemporaryFolder(), 0u);
    // A second request for the same size must give back the same path, and that path must still be
    // readable when the route below serves it.
    EXPECT_EQ(largeDemoVideo(minimum), path) << "made once per size";

    server_.on("/video.avi", Reply::file(path, "video/x-msvideo"));
    const auto response = fetch("GET", "/video.avi");
    EXPECT_EQ(response.status, 200);
    EXPECT_GE(response.body.size(), minimum);
    EXPECT_EQ(response.body.size(), std::filesystem::file_size(path));
    // A RIFF file starts with its tag, then four bytes of size, then the form type, which is why
    // the second tag is read at offset 8.
    EXPECT_EQ(response.body.substr(0, 4), "RIFF");
    EXPECT_EQ(response.body.substr(8, 4), "AVI ");
}

}  // namespace
}  // namespace vlm::devserver
