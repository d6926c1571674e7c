/*
 * Checks that push registration results and notifications reach the application's delegate. The
 * fixture installs a recording delegate on the shared application. Each test sets up the shared
 * push service, starts a registration or a delivery, lets the run loop turn, and reads what the
 * delegate recorded. Both shared objects outlive a single case, so the fixture resets them around
 * each one.
 */
#include "platform/media/push_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "tests/support/platform_test.h"

namespace vlm::media {
namespace {

class RecordingAppDelegate : public ui::ApplicationDelegate {
  public:
    std::vector<std::string> events;
    std::vector<std::uint8_t> token;

    void didRegisterForRemoteNotifications(const std::vector<std::uint8_t>& deviceToken) override {
        token = deviceToken;
        events.push_back("registered");
    }
    void didFailToRegisterForRemoteNotifications(const std::string&) override {
        events.push_back("failed");
    }
    void didReceiveRemoteNotification(const std::string& payload) override {
        events.push_back("push " + payload);
    }
};

class PushServiceTest : public testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The service is a process-wide object, so a token or failure setting left by an earlier
        // case would otherwise carry into this one.
        PushService::shared().reset();
        ui::Application::shared().setDelegate(delegate);
    }
    void TearDown() override {
        ui::Application::shared().reset();
        PushService::shared().reset();
        PlatformTest::TearDown();
    }

    std::shared_ptr<RecordingAppDelegate> delegate = std::make_shared<RecordingAppDelegate>();
};

TEST_F(PushServiceTest, DefaultTokenIs32BytesAndComesBackAfterReset) {
    const auto original = PushService::shared().deviceToken();
    EXPECT_EQ(original.size(), 32u);
    // Two bytes cannot equal the 32-byte default, so the comparison below passes only if reset()
    // really put the old token back.
    PushService::shared().setDeviceToken({0xab, 0x01});
    PushService::shared().reset();
    EXPECT_EQ(PushService::shared().deviceToken(), original);
}

TEST_F(PushServiceTest, NotificationReachesApplicationDelegateOnLaterTurn) {
    PushService::shared().deliverNotification(R"({"aps":{}})");
    // Delivery is deferred: the call returns before the delegate hears anything, and runPending()
    // then brings the payload through unchanged.
    EXPECT_TRUE(delegate->events.empty());
    runPending();
    EXPECT_EQ(delegate->events, std::vector<std::string>{R"(push {"aps":{}})"});
}

TEST_F(PushServiceTest, RegistrationHandsTheServiceTokenToTheDelegate) {
    PushService::shared().setDeviceToken(std::vector<std::uint8_t>(32, 0xab));
    ui::Application::shared().registerForRemoteNotifications();
    // Registration answers on a later turn, so the test waits for the first event whatever it is.
    // A failure would end the wait too and show up in the comparison below.
    ASSERT_TRUE(runUntil([&] { return !delegate->events.empty(); }));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"registered"});
    EXPECT_EQ(delegate->token, std::vector<std::uint8_t>(32, 0xab));
}

TEST_F(PushServiceTest, FailingRegistrationTellsTheDelegate) {
    PushService::shared().setRegistrationFails(true);
    ui::Application::shared().registerForRemoteNotifications();
    ASSERT_TRUE(runUntil([&] { return !delegate->events.empty(); }));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"failed"});
}

}  // namespace
}  // namespace vlm::media
