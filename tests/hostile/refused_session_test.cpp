#include <gtest/gtest.h>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/api/ws_request.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "platform/foundation/keychain.h"
#include "tests/hostile/command_cases.h"
#include "tests/support/case_name.h"

namespace vlm::testing::hostile {
namespace {

using devserver::Reply;

class RefusedSessionTest : public AppHarness {
  protected:
    void sendWithToken(const std::string& command) {
        api::WSRequest request;
        request.doParam = command;
        request.requestData([](const json::Json&) {}, [](const std::optional<json::Json>&) {});
    }
};

// The server refuses the token a request carried: the session ends here as a sign-out does
// (token and user record gone), without asking the server to sign out, and the sign-in
// screen shows in place of what was shown, a presented screen included.
TEST_F(RefusedSessionTest, ARefusedTokenEndsTheSessionAndShowsTheSignInScreen) {
    api().on("popup", Reply::bytes("", "application/json").withStatus(401));
    storeSignedInUser(userRecord("farmer", {0, 1, 5}), kCanaryToken);
    launch();
    root()->presentViewController(std::make_shared<ui::ViewController>(), false);

    sendWithToken("popup");
    settle();
    advance(std::chrono::seconds(1));

    EXPECT_FALSE(api::isSignedIn());
    EXPECT_FALSE(api::storedUserInfo());
    EXPECT_FALSE(foundation::Keychain::standard().stringForName(api::kTokenItem));
    EXPECT_EQ(contentStack(), std::vector<std::string>{"loginVC"});
    EXPECT_EQ(presented(), nullptr);
    EXPECT_TRUE(api().requestsFor("farmer/logout").empty()) << requestsAsText();
}

// A refusal of a token that is no longer the stored one (another user signed in meanwhile)
// ends nobody's session.
TEST_F(RefusedSessionTest, ARefusalOfAnEarlierTokenLeavesTheNewSession) {
    api().on("popup", Reply::json(401, {{"status", 401}}));
    storeSignedInUser(userRecord("farmer", {0, 1, 5}), kCanaryToken);
    launch();

    sendWithToken("popup");
    storeSignedInUser(userRecord("farmer", {0, 1, 5}), "second-token");
    settle();

    EXPECT_TRUE(api::isSignedIn());
    EXPECT_EQ(foundation::Keychain::standard().stringForName(api::kTokenItem), "second-token");
    EXPECT_NE(topScreen(), "loginVC");
}

struct CodeReplyCase {
    std::string name;
    json::Json data;
};

// An SMS code reply that does not say, in texts, what the code is for and its hash: the
// phone step stays with the general message; neither the code step nor a registration
// follows, and nothing is stored for the code check.
class MalformedCodeReplyTest : public AppHarness,
                               public ::testing::WithParamInterface<CodeReplyCase> {};

TEST_P(MalformedCodeReplyTest, StaysOnThePhoneStepWithTheGeneralMessage) {
    api().on("sms/get", Reply::envelope(GetParam().data));
    launch();
    ASSERT_EQ(topScreen(), "loginVC");
    auto screen =
        std::dynamic_pointer_cast<shell::LoginViewController>(content()->topViewController());
    ASSERT_TRUE(screen);

    screen->txtLoginPhone->type("05550000001");
    screen->getSmsCodeForLogin();
    settle();

    EXPECT_EQ(alertAsText(), "Uyarı|İşleminiz gerçekleştirilemedi, lütfen tekrar deneyiniz.|Tamam");
    EXPECT_TRUE(screen->viewLoginCode->isHidden());
    EXPECT_FALSE(screen->viewLogin->isHidden());
    EXPECT_FALSE(hasPreference(api::kHashCodeKey));
    ASSERT_TRUE(tapAlertButton("Tamam"));
    advance(std::chrono::seconds(1));
    EXPECT_TRUE(screen->viewRegister->isHidden()) << "the registration began";
}

INSTANTIATE_TEST_SUITE_P(
    Replies, MalformedCodeReplyTest,
    ::testing::Values(CodeReplyCase{"NextActionNumber", {{"nextAction", 1}, {"hash", "h-1"}}},
                      CodeReplyCase{"NextActionObject",
                                    {{"nextAction", {{"a", "login"}}}, {"hash", "h-1"}}},
                      CodeReplyCase{"HashNull", {{"nextAction", "register"}, {"hash", nullptr}}},
                      CodeReplyCase{"HashNumber", {{"nextAction", "login"}, {"hash", 42}}},
                      CodeReplyCase{"NextActionMissing", {{"hash", "h-1"}}},
                      CodeReplyCase{"DataArray", json::Json::array({"register", "h-1"})}),
    CaseName{});

}  // namespace
}  // namespace vlm::testing::hostile
