/*
 * Runs API calls against a stub server and turns what was sent and received into values a test can
 * compare. A test may sign in first, then send through a helper that makes the stub, runs the loop
 * until a callback arrives and returns the recorded outcome. The stub is shared by the helpers of
 * one test and dropped at teardown.
 */
#include "tests/api/api_test_fixture.h"

#include "Velmorandi/api/stored_state.h"
#include "platform/foundation/keychain.h"

namespace vlm::testing {

void ApiTest::SetUp() {
    PlatformTest::SetUp();
}

StubApi& ApiTest::stub() {
    if (!stub_)
        stub_ = std::make_unique<StubApi>();
    return *stub_;
}

void ApiTest::TearDown() {
    stub_.reset();
    PlatformTest::TearDown();
}

// ASSERT_TRUE leaves only this helper when sign-in fails; the test itself goes on.
void ApiTest::storeToken(const std::string& token) {
    // A token is used only together with a user record, as after a sign-in.
    ASSERT_TRUE(api::signIn({{"type", "farmer"}, {"token", token}}, nullptr));
}

std::shared_ptr<Outcome> ApiTest::sendAndWait(
    const std::function<void(api::Success, api::Failure)>& send) {
    stub();  // the bundle's addresses point at the stub from here on
    // The callbacks share ownership, so one that arrives after the wait has given up still writes
    // to a live object.
    auto outcome = std::make_shared<Outcome>();
    send(
        [outcome](const api::Json& reply) {
            ++outcome->successCalls;
            outcome->reply = reply;
        },
        [outcome](const std::optional<api::Json>& body) {
            ++outcome->failureCalls;
            outcome->errorBody = body;
        });
    EXPECT_TRUE(runUntil([&] { return outcome->done(); })) << "no callback ran";
    return outcome;
}

std::string ApiTest::redacted(std::string text) {
    const std::string token = kFakeToken;
    // Searching resumes where the replacement starts, so adjacent tokens are all masked. The token
    // must not occur within the replacement text, or the loop would not end.
    for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at))
        text.replace(at, token.size(), "<token>");
    return text;
}

std::string ApiTest::requestAsText(const devserver::Request& request) {
    std::string text = request.method + ' ' + request.path;
    // The first pair gets '?' and later ones '&': a=1 and b=2 on /x give "/x?a=1&b=2".
    char separator = '?';
    for (const auto& [key, value] : request.query) {
        text += separator + key + '=' + value;
        separator = '&';
    }
    for (const char* name : {"Content-Type", "Authorization"})
        if (auto value = request.header(name))
            text += std::string(" | ") + name + ": " + *value;
    if (!request.body.empty())
        text += " | " + request.body;
    return redacted(text);
}

std::string ApiTest::onlyRequestAsText() {
    const auto requests = stub().requests();
    // The count is returned as text, so a comparison shows it, and front() is not called on an
    // empty list.
    if (requests.size() != 1)
        return "expected one request, got " + std::to_string(requests.size());
    return requestAsText(requests.front());
}

void expectReachedItsCallback(const Outcome& outcome, const ReplyCase& tested) {
    EXPECT_EQ(outcome.successCalls, tested.reachesSuccess ? 1 : 0);
    EXPECT_EQ(outcome.failureCalls, tested.reachesSuccess ? 0 : 1);
    // A success always holds a value here, so a case that reaches success must also set
    // passesBody; only a failure can match nullopt.
    const std::optional<api::Json> received =
        tested.reachesSuccess ? std::optional<api::Json>(outcome.reply) : outcome.errorBody;
    if (tested.passesBody) {
        EXPECT_EQ(received, api::Json::parse(tested.reply.body));
    } else {
        EXPECT_EQ(received, std::nullopt);
    }
}

}  // namespace vlm::testing
