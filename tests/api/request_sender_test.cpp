/*
 * Checks how API requests are addressed, authorised, sent and answered, against a local stub
 * server that records what it receives. The tests give the stub a reply for a command, send
 * through one of two helpers, and then look at the callback counts in the shared outcome or at the
 * recorded requests. The reply has to be registered before the send, and the records are read
 * after the wait. One redirect test adds a second server to get another origin.
 */
#include "Velmorandi/api/request_sender.h"

#include "Velmorandi/api/ws_request.h"
#include "platform/foundation/bundle.h"
#include "tests/api/api_test_fixture.h"

namespace vlm::testing {
namespace {

using devserver::Reply;

constexpr const char* kEarlierToken = "tok-FAKE-earlier-81b0";

// The request object is gone when this returns, before the reply arrives, so a send must carry
// with it whatever it still needs afterwards.
void sendCommand(const std::string& command, api::Success success, api::Failure failure) {
    api::WSRequest request;
    request.doParam = command;
    request.requestData(std::move(success), std::move(failure));
}

void postCommand(const std::string& command, api::Success success, api::Failure failure) {
    api::WSRequest request;
    request.doParam = command;
    request.requestPostData(std::move(success), std::move(failure));
}

class RequestSenderTest : public ApiTest {};

TEST_F(RequestSenderTest, AddressesFollowTheBundleBase) {
    foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, "https://h.example/api");
    EXPECT_EQ(api::baseAddress(), "https://h.example/api");
    // The host root drops the path of the base, while a command keeps it and gains a slash and the
    // do parameter, whose own slash stays unescaped.
    EXPECT_EQ(api::hostRootAddress(), "https://h.example");
    EXPECT_EQ(api::commandAddress("farmer/produces"), "https://h.example/api/?do=farmer/produces");
}

TEST_F(RequestSenderTest, AuthorizationValueWithoutTokenIsBearerNull) {
    EXPECT_EQ(api::authorizationValue(), "Bearer (null)");
    storeToken();
    EXPECT_EQ(redacted(api::authorizationValue()), "Bearer <token>");
}

struct RoutingCase {
    std::string name;
    Reply reply;
    bool reachesSuccess;
    std::string received;  // JSON text given to the callback; "none" for nothing
};

void PrintTo(const RoutingCase& tested, std::ostream* out) {
    *out << tested.name;
}

class RequestSenderRoutingTest : public ApiTest,
                                 public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(RequestSenderRoutingTest, ReplyReachesTheCallbackOfItsKind) {
    stub().on("cmd", GetParam().reply);
    auto outcome = sendAndWait([](auto success, auto failure) {
        sendCommand("cmd", std::move(success), std::move(failure));
    });
    EXPECT_EQ(outcome->successCalls, GetParam().reachesSuccess ? 1 : 0);
    EXPECT_EQ(outcome->failureCalls, GetParam().reachesSuccess ? 0 : 1);
    // An absent error body reads as "none", which keeps it apart from a JSON null, whose dump
    // would be "null".
    const std::string received = GetParam().reachesSuccess
                                     ? outcome->reply.dump()
                                     : (outcome->errorBody ? outcome->errorBody->dump() : "none");
    EXPECT_EQ(received, GetParam().received);
}

// The choice rests on the HTTP status and on whether the body parses as JSON. A 200 whose JSON
// says status 400 still goes to success, while a 200 with HTML goes to failure without a body.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestSenderRoutingTest,
    ::testing::Values(RoutingCase{"RefusalWithHttpSuccess",
                                  Reply::json(200,
                                              {{"status", 400}, {"errors", {{"phone", "Hatalı"}}}}),
                                  true, R"({"status":400,"errors":{"phone":"Hatalı"}})"},
                      RoutingCase{"TopLevelArray", Reply::json(200, api::Json::array({1, "a"})),
                                  true, R"([1,"a"])"},
                      RoutingCase{"ServerErrorWithJsonBody",
                                  Reply::json(500, {{"status", 500}, {"message", "Sunucu hatası"}}),
                                  false, R"({"status":500,"message":"Sunucu hatası"})"},
                      RoutingCase{"ServerErrorWithHtmlBody", Reply::html(500, "<html>hata</html>"),
                                  false, "none"},
                      RoutingCase{"SuccessStatusWithHtmlBody", Reply::html(200, "<html>ok</html>"),
                                  false, "none"}),
    caseName<RoutingCase>);

TEST_F(RequestSenderTest, RefusedConnectionReachesFailureWithNothing) {
    stub().on("cmd", Reply::envelope(nullptr));
    // This first exchange completes while the server still runs, so the later failure comes from
    // the stopped server and not from the setup.
    sendAndWait([](auto success, auto failure) {
        sendCommand("cmd", std::move(success), std::move(failure));
    });
    stub().server().stop();  // its address now refuses connections
    auto outcome = sendAndWait([](auto success, auto failure) {
        sendCommand("cmd", std::move(success), std::move(failure));
    });
    EXPECT_EQ(outcome->successCalls, 0);
    EXPECT_EQ(outcome->failureCalls, 1);
    EXPECT_FALSE(outcome->errorBody.has_value());
}

TEST_F(RequestSenderTest, CallbacksNeverRunInsideTheSendCall) {
    stub().on("cmd", Reply::envelope(nullptr));
    auto outcome = std::make_shared<Outcome>();
    sendCommand(
        "cmd", [outcome](const api::Json&) { ++outcome->successCalls; },
        [outcome](const std::optional<api::Json>&) { ++outcome->failureCalls; });
    // Delivery waits for runUntil below, so nothing may have been counted yet at this point.
    EXPECT_FALSE(outcome->done());
    ASSERT_TRUE(runUntil([&] { return outcome->done(); }));
    // Work still queued gets a chance to run here, so a second delivery would show in the counts.
    runPending();
    EXPECT_EQ(outcome->successCalls, 1);
    EXPECT_EQ(outcome->failureCalls, 0);
}

TEST_F(RequestSenderTest, RedirectedPostFollowsAsGetWithOnlyTheTokenStoredAtThatMoment) {
    storeToken(kEarlierToken);
    Reply redirect = Reply::redirect("/moved", 307);
    // The delay keeps the redirect from arriving before the second token is stored; without it the
    // follow-up could be built with the earlier one.
    redirect.delay = std::chrono::milliseconds(300);
    stub().on("farmer/logout", redirect);
    stub()->onPath("/moved", Reply::envelope(nullptr));

    auto outcome = sendAndWait([this](auto success, auto failure) {
        postCommand("farmer/logout", std::move(success), std::move(failure));
        storeToken(kFakeToken);  // changes before the redirect arrives
    });

    EXPECT_EQ(outcome->successCalls, 1);
    const auto requests = stub().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    // A plain truth check keeps the token out of the failure message, which an equality check
    // would print.
    EXPECT_TRUE(requests[0].header("Authorization") == "Bearer " + std::string(kEarlierToken));
    // The follow-up is a GET without a content type, and its header is built anew from the store.
    EXPECT_EQ(requestAsText(requests[1]), "GET /moved | Authorization: Bearer <token>");
}

TEST_F(RequestSenderTest, RedirectToAnotherOriginCarriesNoAuthorization) {
    // With a token in the store, its absence from the followed request comes from the change of
    // origin.
    storeToken();
    devserver::Server elsewhere;
    elsewhere.start();
    elsewhere.onPath("/elsewhere", Reply::envelope(nullptr));
    stub().on("cmd", Reply::redirect(elsewhere.rootAddress() + "/elsewhere", 302));

    auto outcome = sendAndWait([](auto success, auto failure) {
        postCommand("cmd", std::move(success), std::move(failure));
    });

    EXPECT_EQ(outcome->successCalls, 1);
    const auto followed = elsewhere.requests();
    ASSERT_EQ(followed.size(), 1u);
    EXPECT_EQ(requestAsText(followed[0]), "GET /elsewhere");
}

}  // namespace
}  // namespace vlm::testing
