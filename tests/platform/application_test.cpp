/*
 * Checks the shared application object: push registration, lifecycle events, opening of addresses,
 * termination and reset. A delegate that records its calls as short strings is set before each
 * test, so order and content can be compared in one step. Registration answers come on a later
 * turn of the run loop and need runPending(), while lifecycle events arrive inside the call. The
 * push service and the application are reset afterwards because both outlive a test.
 */
#include "platform/ui/application.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include "platform/media/push_service.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

// Appends one entry per call, in the order the calls arrive; the types and the token are kept so
// that their values can be checked too.
class RecordingAppDelegate : public ApplicationDelegate {
  public:
    std::vector<std::string> events;
    std::vector<std::uint8_t> token;
    void didRegisterUserNotificationSettings(unsigned types) override {
        events.push_back("settings:" + std::to_string(types));
    }
    void didRegisterForRemoteNotifications(const std::vector<std::uint8_t>& value) override {
        events.push_back("token");
        token = value;
    }
    void didFailToRegisterForRemoteNotifications(const std::string&) override {
        events.push_back("failed");
    }
    void didBecomeActive() override { events.push_back("active"); }
    void willEnterForeground() override { events.push_back("foreground"); }
};

class ApplicationTest : public vlm::testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Application::shared().setDelegate(delegate);
    }
    void TearDown() override {
        // One test makes registration fail; without this reset that setting would stay on for
        // later tests.
        media::PushService::shared().reset();
        Application::shared().reset();
        PlatformTest::TearDown();
    }
    Application& app = Application::shared();
    std::shared_ptr<RecordingAppDelegate> delegate = std::make_shared<RecordingAppDelegate>();
};

TEST_F(ApplicationTest, PushRegistrationAnswersOnALaterTurn) {
    app.registerUserNotificationSettings(7);
    app.registerForRemoteNotifications();
    // Neither answer may come from inside the register calls, so a caller can finish its own work
    // before the delegate is told.
    EXPECT_TRUE(delegate->events.empty());
    runPending();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"settings:7", "token"}));
    EXPECT_EQ(delegate->token, media::PushService::shared().deviceToken());
    EXPECT_EQ(delegate->token.size(), 32u);

    media::PushService::shared().setRegistrationFails(true);
    app.registerForRemoteNotifications();
    runPending();
    // Only the newest entry is looked at, as the events of the first round are still in the list.
    EXPECT_EQ(delegate->events.back(), "failed");
}

TEST_F(ApplicationTest, LifecycleEventsReachTheDelegate) {
    app.becomeActive();
    app.enterForeground();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"active", "foreground"}));
}

TEST_F(ApplicationTest, OpenURLRecordsEveryAddressButOpensNothingInTests) {
    EXPECT_TRUE(app.openURL("tel:05321234567"));
    EXPECT_TRUE(app.openURL(Application::kOpenSettingsURL));
    // A refused address returns false but is still recorded, as the list below shows. canOpenURL()
    // answers without adding to it.
    EXPECT_FALSE(app.openURL("file:///etc/passwd"));
    EXPECT_EQ(app.openedURLs(),
              (std::vector<std::string>{"tel:05321234567", "app-settings:", "file:///etc/passwd"}));
    EXPECT_FALSE(app.canOpenURL("javascript:alert(1)"));
    EXPECT_TRUE(app.canOpenURL("https://www.talvenco.invalid/"));
}

TEST_F(ApplicationTest, TerminateCallsTheExitHook) {
    // Starts at -1, so a hook that is never called cannot pass for one that received 3.
    int code = -1;
    app.setExitHook([&](int value) { code = value; });
    app.terminate(3);
    EXPECT_EQ(code, 3);
}

TEST_F(ApplicationTest, ResetForgetsEverything) {
    app.setApplicationIconBadgeNumber(4);
    app.openURL("tel:1");
    // The test keeps this window alive through the reset, so keyWindow() turning null comes from
    // the application letting go and not from the window's end.
    auto window = Window::make(Screen::main().bounds());
    window->makeKeyAndVisible();
    app.reset();
    EXPECT_EQ(app.delegate(), nullptr);
    EXPECT_EQ(app.keyWindow(), nullptr);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(app.openedURLs().empty());
}

}  // namespace
}  // namespace vlm::ui
